/*
 * Builds a table cell with a caption label on the left and a wrapping value label on the right of
 * the content view. setLabel1Text_label2Text fills both labels and colours the value blue for link
 * captions. Label frames are set once from the screen width and are not changed when texts change.
 */
#include "tools/CellStyle.h"

#include <QColor>
#include <algorithm>

#include "platform/ScreenMetrics.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

CellStyle::CellStyle(TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
  const double width = ScreenMetrics::width();
  const QFont font = Font::systemFont(kFontSize);

  // The caption runs from x = 30 to the middle of the screen, as tall as the cell.
  label1_ = new Label(QRectF(30, 0, width / 2 - 30, height()));
  label1_->setFont(font);
  contentView()->addSubview(label1_);

  // At least 33 points, so that a short value sits level with its caption.
  const double valueHeight =
      std::max(33.0, Label::textSize(QString(), font, QSizeF(width / 2 - 20, 10000)).height());
  label2_ = new Label(QRectF(width / 2 - 30, 5, width / 2 + 10, valueHeight));
  label2_->setFont(font);
  label2_->setLineBreakMode(LineBreakMode::WordWrap);
  label2_->setNumberOfLines(0);
  // The tag lets other code find the value label via viewWithTag.
  label2_->setTag(kValueTag);
  label2_->setText(QStringLiteral("2222222"));
  contentView()->addSubview(label2_);

  // Tapping the row shows no highlight.
  setSelectionStyle(TableViewCellSelectionStyle::None);
}

bool CellStyle::isLinkCaption(const QString &caption) {
  return caption == QStringLiteral("查看证件:") || caption == QStringLiteral("物流查询:") ||
         caption == QStringLiteral("查看协议:");
}

void CellStyle::setLabel1Text_label2Text(const QString &caption, const QString &value) {
  label1_->setText(caption);
  label2_->setText(value);
  // The colour is set on every call, so a reused cell that once showed a link goes back to black.
  label2_->setTextColor(isLinkCaption(caption) ? QColor(Qt::blue) : QColor(Qt::black));
}
