/*
 * A toggling segment: builds a centred, touch-transparent title label over its own frame, paints
 * the two colours by selection state, and on each press flips that state and reports the new one
 * with its index to a weakly held delegate.
 */
#include "tools/RFSegmentItem.h"

#include <QMouseEvent>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

RFSegmentItem::RFSegmentItem(const QRectF &frame, long long index, const QString &title,
                             const QColor &norColor, const QColor &selColor, bool isSelected, QWidget *parent)
    : View(frame, parent),
      norColor_(norColor),
      selColor_(selColor),
      titleLabel_(new Label(QRectF(QPointF(0, 0), frame.size()))),
      index_(index) {
  titleLabel_->setFont(Font::systemFont(14));
  titleLabel_->setTextAlignment(Qt::AlignHCenter);
  titleLabel_->setBackgroundColor(Qt::transparent);
  titleLabel_->setText(title);
  // The item takes the touches, not its label.
  titleLabel_->setUserInteractionEnabled(false);
  addSubview(titleLabel_);
  // Set only after the label exists, because paintSelection writes to it.
  isSelected_ = isSelected;
  paintSelection();
}

void RFSegmentItem::setIsSelected(bool selected) {
  isSelected_ = selected;
  paintSelection();
}

void RFSegmentItem::setSelColor(const QColor &color) {
  // An equal colour skips the repaint.
  if (color == selColor_) return;
  selColor_ = color;
  paintSelection();
}

void RFSegmentItem::paintSelection() {
  // The colours swap: selected shows normal-coloured text on the selection colour, unselected the
  // reverse.
  titleLabel_->setTextColor(isSelected_ ? norColor_ : selColor_);
  setBackgroundColor(isSelected_ ? selColor_ : norColor_);
}

void RFSegmentItem::mousePressEvent(QMouseEvent *event) {
  event->accept();
  // The item flips itself before reporting, so the delegate sees the new state and may overrule
  // it.
  setIsSelected(!isSelected_);
  if (auto *delegate = delegate_.get())
    delegate->ItemStateChanged_index_isSelected(*this, index_, isSelected_);
}
