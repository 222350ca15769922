/*
 * Lays six caption-and-value label pairs down a cell, one pair per row. addRow makes both labels,
 * keeps the caption in captions_ and returns the value label, which addSubviews stores in that
 * row's field; valueLabels gives them back in the same order.
 */
#include "orders/OrderCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

OrderCell::OrderCell(TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
  addSubviews();
}

void OrderCell::addSubviews() {
  orderPrice_ = addRow(1, QStringLiteral("订单金额"), QStringLiteral("Y0"));
  orderPayType_ = addRow(2, QStringLiteral("支付方式"), QStringLiteral("货到付款"));
  orderStatus_ = addRow(3, QStringLiteral("订单状态"), QStringLiteral("未支付"));
  orderTime_ = addRow(4, QStringLiteral("下单日期"), QStringLiteral("2014-11-18 10:38"));
  sendNum_ = addRow(5, QStringLiteral("物流编号"), QStringLiteral("889988778"));
  sendType_ = addRow(6, QStringLiteral("快递方式"), QStringLiteral("顺丰快递"));
}

Label *OrderCell::addRow(int row, const QString &caption, const QString &sample) {
  // Rows count from 1, so the first pair sits at y 33 and the sixth at 198, ending at 231. Value x
  // 128 is the caption's x 28 plus its width of 100, so each value starts where its caption ends.
  const double y = row * kLabelHeight;
  auto *captionLabel = new Label(QRectF(kCaptionX, y, kLabelWidth, kLabelHeight));
  captionLabel->setText(caption);
  captionLabel->setFont(Font::systemFont(kFontSize));
  contentView()->addSubview(captionLabel);
  captions_.append(captionLabel);

  auto *value = new Label(QRectF(kValueX, y, kLabelWidth, kLabelHeight));
  value->setText(sample);
  value->setFont(Font::systemFont(kFontSize));
  value->setAdjustsFontSizeToFitWidth(true);
  contentView()->addSubview(value);
  return value;
}

QList<Label *> OrderCell::valueLabels() const {
  return {orderPrice_, orderPayType_, orderStatus_, orderTime_, sendNum_, sendType_};
}
