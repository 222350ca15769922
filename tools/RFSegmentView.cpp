/*
 * Lays a bordered white box across the view, splits it into equal segments with thin separators
 * between them, and redraws the border over them on top. Each segment reports touches back here;
 * this view makes the touched one the only selected segment and passes its index on to its own
 * delegate. The tint colours the border, separators and every segment's selection colour.
 */
#include "tools/RFSegmentView.h"

RFSegmentView::RFSegmentView(const QRectF &frame, const QStringList &items, QWidget *parent)
    : View(frame, parent), titlesArray_(checkedItems(items)) {
  setBackgroundColor(Qt::transparent);
  const QColor tint = defaultTint();
  // The box is inset 15 points from each side and keeps a fixed height, centred vertically: a
  // frame 50 high puts it at y 10.
  const double boxWidth = frame.width() - 30;
  bgView_ = new View(QRectF(15, (frame.height() - kBoxHeight) / 2, boxWidth, kBoxHeight));
  bgView_->setBackgroundColor(Qt::white);
  bgView_->setCornerRadius(5);
  bgView_->setBorderWidth(0.5);
  bgView_->setBorderColor(tint);
  addSubview(bgView_);

  // At least two titles are guaranteed here, so the division is safe: a box 270 wide with three
  // titles gives segments 90 wide.
  const double itemWidth = boxWidth / double(titlesArray_.size());
  for (int i = 0; i < titlesArray_.size(); ++i) {
    auto *item = new RFSegmentItem(QRectF(i * itemWidth, 0, itemWidth, kBoxHeight), i, titlesArray_[i],
                                   Qt::white, tint, i == 0);
    item->setDelegate(this);
    bgView_->addSubview(item);
    itemsArray_.append(item);
  }
  // Starting at 1 gives one separator fewer than segments, each on a shared edge.
  for (int i = 1; i < titlesArray_.size(); ++i) {
    auto *line = new View(QRectF(i * itemWidth, 0, 0.5, kBoxHeight));
    line->setBackgroundColor(tint);
    line->setUserInteractionEnabled(false);
    bgView_->addSubview(line);
    linesArray_.append(line);
  }
  // The segments fill the box and would hide its border: the same border
  // is drawn again over them.
  outline_ = new View(bgView_->bounds());
  outline_->setBackgroundColor(Qt::transparent);
  outline_->setCornerRadius(bgView_->cornerRadius());
  outline_->setBorderWidth(bgView_->borderWidth());
  outline_->setBorderColor(tint);
  outline_->setUserInteractionEnabled(false);
  bgView_->addSubview(outline_);
}

const QStringList &RFSegmentView::checkedItems(const QStringList &items) {
  if (items.size() < 2) throw RFSegmentItemsCountError();
  return items;
}

void RFSegmentView::setTintColor(const QColor &color) {
  // tintColor() answers an invalid colour, so this skips only an invalid colour or a view with
  // fewer than two segments.
  if (itemsArray_.size() < 2 || color == tintColor()) return;
  bgView_->setBorderColor(color);
  outline_->setBorderColor(color);
  for (RFSegmentItem *item : itemsArray_) item->setSelColor(color);
  for (View *line : linesArray_) line->setBackgroundColor(color);
}

void RFSegmentView::ItemStateChanged_index_isSelected(RFSegmentItem &item, long long index,
                                                      bool /*isSelected*/) {
  if (itemsArray_.size() < 2) return;
  // Clearing every segment and then selecting the touched one overrides the item's own toggle, so
  // a touch on the selected segment keeps it selected and is still reported.
  for (RFSegmentItem *each : itemsArray_) each->setIsSelected(false);
  item.setIsSelected(true);
  if (auto *delegate = delegate_.get()) delegate->segmentViewSelectIndex(index);
}
