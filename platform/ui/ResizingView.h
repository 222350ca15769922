#pragma once

#include <functional>
#include <utility>

#include "platform/ui/View.h"

// A view that tells its owner when its size changes, so a container can lay
// out the views of its child screens again.
class ResizingView : public View {
 public:
  ResizingView(const QRectF &frame, std::function<void()> onResize)
      : View(frame), onResize_(std::move(onResize)) {}

 protected:
  void resizeEvent(QResizeEvent *event) override {
    View::resizeEvent(event);
    if (onResize_) onResize_();
  }

 private:
  std::function<void()> onResize_;
};
