/*
 * Builds a cell with a tick image at the right and an orange 15-point label at the left, both on
 * the content view; the owning list decides which tick shows.
 */
#include "orders/ChooseCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ChooseCell::ChooseCell(TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
  SelectedimgView_ = new ImageView(QRectF(280, 20, 18, 15));
  SelectedimgView_->setImage(Image::named(QStringLiteral("iocn_right")));
  contentView()->addSubview(SelectedimgView_);

  style_ = new Label(QRectF(30, 5, 200, 40));
  style_->setFont(Font::systemFont(15));
  style_->setTextColor(QColor::fromRgbF(1, 0.5f, 0));
  contentView()->addSubview(style_);
}
