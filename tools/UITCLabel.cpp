/*
 * Records the time of a left-button press and, on release, runs the short-press or long-press
 * action by the elapsed time.
 */
#include "tools/UITCLabel.h"

#include <QMouseEvent>

#include "platform/Clock.h"

namespace {
constexpr qint64 kLongPressMs = 500;
}  // namespace

UITCLabel::UITCLabel(const QRectF &frame, QWidget *parent) : Label(frame, parent) {}

void UITCLabel::LineNum_ColumnNum_target_action1_action2(int line, int column, QObject *target, Action action1,
                                                         Action action2) {
  nLineNum_ = line;
  nColumnNum_ = column;
  target_ = target;
  hasTarget_ = target != nullptr;
  myaction1_ = std::move(action1);
  myaction2_ = std::move(action2);
}

void UITCLabel::touchesBegan() { pressMs_ = Clock::elapsedMs(); }

void UITCLabel::touchesEnded() {
  // A label set up with no target still runs its actions; only one whose target has since been
  // destroyed stays silent.
  if (hasTarget_ && target_.isNull()) return;
  // Press at 1000 ms and release at 1400 ms gives 400, under 500: the short-press action.
  const bool shortPress = Clock::elapsedMs() - pressMs_ < kLongPressMs;
  const Action &action = shortPress ? myaction1_ : myaction2_;
  if (action) action(*this);
}

void UITCLabel::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) touchesBegan();
  Label::mousePressEvent(event);
}

void UITCLabel::mouseReleaseEvent(QMouseEvent *event) {
  // The action may delete the label, so the base handler runs only if it still exists.
  const QPointer<UITCLabel> self(this);
  if (event->button() == Qt::LeftButton) touchesEnded();
  if (self) Label::mouseReleaseEvent(event);
}
