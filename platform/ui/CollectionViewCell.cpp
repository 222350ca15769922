#include "platform/ui/CollectionViewCell.h"

CollectionViewCell::CollectionViewCell(QWidget *parent) : CollectionViewCell(QRectF(), parent) {}

CollectionViewCell::CollectionViewCell(const QRectF &frame, QWidget *parent)
    : View(frame, parent), contentView_(new View(bounds(), this)) {}

void CollectionViewCell::prepareForReuse() {
  setHighlighted(false);
  setSelected(false);
}

void CollectionViewCell::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  fitContentView();
}

// A hidden widget hears of its new size only once shown: the collection
// view fits the content view as it places the cell, so the screen's
// subviews can be laid out against it at once.
void CollectionViewCell::fitContentView() { contentView_->setFrame(QRectF(QPointF(), frame().size())); }
