#pragma once

#include <QVariantMap>

#include "platform/WeakRef.h"

class ImagePickerController;

// What an image picker tells its delegate. Both operations are optional:
// one a delegate does not take over dismisses the picker, as does a picker
// without a delegate.
class ImagePickerControllerDelegate : public virtual Trackable {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  // A picture was chosen; `info` holds it under the picker's info keys.
  virtual void imagePickerController_didFinishPickingMediaWithInfo(ImagePickerController &picker,
                                                                   const QVariantMap &info);
  virtual void imagePickerControllerDidCancel(ImagePickerController &picker);
};
