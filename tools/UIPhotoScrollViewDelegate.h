#pragma once

#include "platform/WeakRef.h"

class PhotoScrollView;
class ScrollView;
class UITCLabel;

// Hears a photo strip's taps and scrolling. Both operations are required.
class UIPhotoScrollViewDelegate : public virtual Trackable {
 public:
  virtual ~UIPhotoScrollViewDelegate() = default;
  // A short press on a cell's label; its nColumnNum is the cell's index.
  virtual void clickPhoto_withSender(PhotoScrollView &strip, UITCLabel &sender) = 0;
  virtual void scrollDidEnd_withScrollView(PhotoScrollView &strip, ScrollView &scrollView) = 0;
};
