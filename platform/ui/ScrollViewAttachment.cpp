#include "platform/ui/ScrollViewAttachment.h"

#include <QEvent>
#include <utility>

#include "platform/ui/ScrollView.h"

ScrollViewAttachment::ScrollViewAttachment(const QRectF &frame, ScrollView *scrollView, QObject *context,
                                           std::function<void()> action)
    : View(frame),
      scrollView_(scrollView),
      context_(context),
      hasContext_(context != nullptr),
      action_(std::move(action)) {}

void ScrollViewAttachment::startWatching() {
  scrollView_->addSubview(this);
  scrollView_->installEventFilter(this);
  connect(scrollView_, &ScrollView::draggingEnded, this, &ScrollViewAttachment::scrollViewDraggingEnded);
}

bool ScrollViewAttachment::eventFilter(QObject *watched, QEvent *event) {
  // The type first: a scroll view being destroyed still sends events, and
  // reading the pointer then would cast a half-destroyed object.
  if (event->type() == QEvent::Resize && watched == scrollView_) scrollViewResized();
  return View::eventFilter(watched, event);
}
