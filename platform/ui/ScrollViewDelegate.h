#pragma once

#include "platform/WeakRef.h"

class ScrollView;
class View;

// What a scroll view tells its delegate. Every operation is optional.
class ScrollViewDelegate : public virtual Trackable {
 public:
  virtual ~ScrollViewDelegate() = default;
  // The content offset changed, by a finger, the wheel, an animation or code.
  virtual void scrollViewDidScroll(ScrollView & /*scrollView*/) {}
  virtual void scrollViewWillBeginDragging(ScrollView & /*scrollView*/) {}
  // The finger lifted; `decelerate` tells whether the content moves on (a
  // flick, a page to settle on, or a bounce back from past an edge).
  virtual void scrollViewDidEndDragging_willDecelerate(ScrollView & /*scrollView*/, bool /*decelerate*/) {}
  virtual void scrollViewDidEndDecelerating(ScrollView & /*scrollView*/) {}
  // An animated setContentOffset_animated or scrollRectToVisible_animated ended.
  virtual void scrollViewDidEndScrollingAnimation(ScrollView & /*scrollView*/) {}
  virtual void scrollViewDidZoom(ScrollView & /*scrollView*/) {}
  // The view that zooming scales; none means the scroll view does not zoom.
  virtual View *viewForZoomingInScrollView(ScrollView & /*scrollView*/) { return nullptr; }
};
