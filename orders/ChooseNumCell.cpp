/*
 * Builds a cell with a tick image at the right and a 15-point number label at the left, both on
 * the content view; the list sets their visibility, colour and text.
 */
#include "orders/ChooseNumCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ChooseNumCell::ChooseNumCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier, parent) {
  SelectedimgView_ = new ImageView(QRectF(280, 20, 18, 15));
  SelectedimgView_->setImage(Image::named(QStringLiteral("iocn_right")));
  contentView()->addSubview(SelectedimgView_);

  numLable_ = new Label(QRectF(20, 5, 200, 40));
  numLable_->setFont(Font::systemFont(15));
  contentView()->addSubview(numLable_);
}
