#pragma once

#include "platform/WeakRef.h"

class GestureRecognizer;
class Touch;

// What a gesture recogniser asks its delegate. Every operation is optional.
class GestureRecognizerDelegate : public virtual Trackable {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  // The recogniser is about to leave the possible state (a pan that moved
  // far enough, a press held long enough); false makes it fail instead.
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer & /*recognizer*/) { return true; }
  // A finger went down in the recogniser's view; false keeps this touch
  // from the recogniser (a backdrop's tap that ignores touches on the list
  // above it).
  virtual bool gestureRecognizer_shouldReceiveTouch(GestureRecognizer & /*recognizer*/,
                                                    const Touch & /*touch*/) {
    return true;
  }
};
