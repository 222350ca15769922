/*
 * Builds three single-line labels once, then lays them out each time reloadData is called after
 * the texts change. Each text is measured in the same font, its label placed right after the
 * previous one, and the view resized to fit.
 */
#include "tools/UIKeywordView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "tools/ComponentsFactory.h"

namespace {

// Each text is measured in a box this large.
const QSizeF kKeywordMeasureBox(300, 800);

}  // namespace

UIKeywordView::UIKeywordView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  for (Label *&label : labels_) {
    label = new Label(QRectF());
    label->setBackgroundColor(Qt::transparent);
    label->setNumberOfLines(1);
    label->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#646464")));
    label->setFont(Font::systemFont(kFontSize));
    label->setLineBreakMode(LineBreakMode::WordWrap);
    addSubview(label);
  }
}

void UIKeywordView::reloadData() {
  const QFont font = Font::systemFont(kFontSize);
  const QString texts[3] = {beforeStr_, keywordStr_, behindStr_};
  double x = 0;
  double height = 0;
  for (int i = 0; i < 3; ++i) {
    const QSizeF size = Label::textSize(texts[i], font, kKeywordMeasureBox, 0, LineBreakMode::WordWrap);
    labels_[i]->setFrame(QRectF(QPointF(x, 0), size));
    labels_[i]->setText(texts[i]);
    labels_[i]->setFont(font);
    // Only the first text sets the height, so a taller keyword or trailing text is not counted.
    if (i == 0) height = size.height();
    // Widths 40, 60 and 30 put the labels at x 0, 40 and 100 and make the view 130 wide.
    x += size.width();
  }
  // Set on every reload, so it overrides the grey given to all three labels in the constructor.
  labels_[1]->setTextColor(QColor::fromRgbF(1, 0.5, 0));
  setFrame(QRectF(frame().topLeft(), QSizeF(x, height)));
}
