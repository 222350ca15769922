#pragma once

#include <QImage>
#include <QString>

#include "platform/WeakRef.h"

class RemoteImageView;

// Hears a RemoteImageView's pictures and touches. All optional.
class RemoteImageViewDelegate : public virtual Trackable {
 public:
  virtual ~RemoteImageViewDelegate() = default;
  virtual void remoteImageDidLoadEnd_image(RemoteImageView & /*view*/, const QImage & /*image*/) {}
  virtual void remoteImageView_clickImageBegan(RemoteImageView & /*view*/, const QString & /*imageUrl*/) {}
  virtual void remoteImageView_clickImageEnd(RemoteImageView & /*view*/, const QString & /*imageUrl*/) {}
};
