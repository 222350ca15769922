#include "platform/ui/TableViewHeaderFooterView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {
const QColor kBandColor(0xf7, 0xf7, 0xf7);
const QColor kTitleColor(0x33, 0x33, 0x33);
constexpr double kHeaderFooterMargin = 15;
constexpr double kTitleFontSize = 15;
}  // namespace

TableViewHeaderFooterView::TableViewHeaderFooterView(const QString &reuseIdentifier, QWidget *parent)
    : View(QRectF(0, 0, 320, 28), parent),
      reuseIdentifier_(reuseIdentifier),
      contentView_(new View(bounds(), this)) {
  setBackgroundColor(kBandColor);
}

Label *TableViewHeaderFooterView::textLabel() {
  if (textLabel_ == nullptr) {
    textLabel_ = new Label(contentView_);
    textLabel_->setFont(Font::boldSystemFont(kTitleFontSize));
    textLabel_->setTextColor(kTitleColor);
    layoutContent();
  }
  return textLabel_;
}

void TableViewHeaderFooterView::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  layoutContent();
}

void TableViewHeaderFooterView::layoutContent() {
  contentView_->setFrame(bounds());
  if (textLabel_ != nullptr)
    textLabel_->setFrame(QRectF(kHeaderFooterMargin, 0, std::max(0.0, width() - 2 * kHeaderFooterMargin), height()));
}
