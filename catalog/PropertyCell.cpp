/*
 * A property row in Value1 style whose labels use a 15-point font, with a wrapping title. Its
 * white background and content sit one point below the row's top.
 */
#include "catalog/PropertyCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

PropertyCell::PropertyCell(TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(TableViewCellStyle::Value1, reuseIdentifier, parent) {
  Q_UNUSED(style);
  setBackgroundColor(Qt::transparent);
  auto *white = new View();
  white->setBackgroundColor(Qt::white);
  setBackgroundView(white);
  textLabel()->setFont(Font::systemFont(15));
  textLabel()->setNumberOfLines(0);
  detailTextLabel()->setFont(Font::systemFont(15));
}

void PropertyCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  // The row keeps its place in the table; its look starts one point lower.
  const QRectF content = contentView()->frame();
  // The cell's own background is transparent, so the one-point strip left at the top shows
  // whatever lies behind the cell.
  contentView()->setFrame(QRectF(content.x(), 1, content.width(), height() - 1));
  if (View *white = backgroundView()) white->setFrame(QRectF(0, 1, width(), height() - 1));
}
