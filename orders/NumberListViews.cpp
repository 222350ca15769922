/*
 * Builds the pieces both phone number lists share. These are a list sized to sit between the title
 * bar and a bottom bar, the white bar itself, and a back-to-top button with normal and pressed
 * images. There is also a label text with the searched digits coloured, and a cancel-or-retry
 * alert tagged for its delegate.
 */
#include "orders/NumberListViews.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tools/ScreenFrame.h"

namespace NumberListViews {

TableView *makeList(double width, double height, double barHeight, double rowHeight,
                    TableViewDataSource *source, TableViewDelegate *delegate) {
  // The height leaves out the title bar and the bar; a 568-high screen with a 50-high bar gives
  // 518 − kTitleBarBottom.
  auto *list = new TableView(QRectF(0, kTitleBarBottom, width, height - kTitleBarBottom - barHeight),
                             TableViewStyle::Plain);
  list->setRowHeight(rowHeight);
  list->setDataSource(source);
  list->setDelegate(delegate);
  return list;
}

View *addBottomBar(View *root, double width, double height, double barHeight) {
  auto *bar = new View(QRectF(0, height - barHeight, width, barHeight));
  bar->setBackgroundColor(Qt::white);
  root->addSubview(bar);
  return bar;
}

Button *addTopButton(View *root, const QRectF &frame) {
  auto *button = new Button(frame);
  button->setImage(Image::named(QStringLiteral("btn_list_top_n")));
  button->setImage(Image::named(QStringLiteral("btn_list_top_p")), Button::Highlighted);
  root->addSubview(button);
  return button;
}

void showNumber(Label *label, const QString &number, const QString &digits, const QColor &colour) {
  // Every text contains the empty one: no digits, no colour.
  const qsizetype at = digits.isEmpty() ? -1 : number.indexOf(digits);
  if (at < 0) {
    label->setText(number);
    return;
  }
  TextAttributes coloured;
  coloured.foregroundColor = colour;
  AttributedString text(number.left(at));
  text.append(number.mid(at, digits.size()), coloured);
  text.append(number.mid(at + digits.size()));
  label->setAttributedText(text);
}

void showRetryAlert(AlertViewDelegate *delegate, const QString &text, int tag) {
  auto *alert =
      new AlertView(QStringLiteral("提示"), text, delegate, QStringLiteral("取消"), {QStringLiteral("重试")});
  // The tag lets one delegate tell this alert from its others when a button is tapped.
  alert->setTag(tag);
  alert->show();
}

}  // namespace NumberListViews
