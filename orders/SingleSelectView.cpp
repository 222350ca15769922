/*
 * Builds one row of three radio buttons, for either the order type or the open state. Each button
 * has an unchecked and a checked image, and its title shrinks to fit. Every tap goes to segment,
 * which selects the button and stores its value from singleSelectValue. It then unselects the
 * other tags and tells the delegate. The constructor selects the first button the same way;
 * delegate_ is still empty then, so no delegate hears of it.
 */
#include "orders/SingleSelectView.h"

#include <QFontMetricsF>
#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

namespace {
constexpr double kSingleSelectMarkHeight = 12;
constexpr double kSingleSelectTitleGap = 4;
constexpr double kSingleSelectFontSize = 13;
constexpr double kSingleSelectMinFontSize = 9;
constexpr int kSingleSelectLastTag = 109;

// The value each button stands for, by tag, in each row.
int singleSelectValue(bool isOrderType, int tag) {
  switch (tag) {
    case 100:
      return isOrderType ? 3 : 0;
    case 101:
      return 1;
    case 102:
      return 2;
    default:
      return 0;
  }
}
}  // namespace

SingleSelectView::SingleSelectView(const QRectF &frame, bool isOrderType, QWidget *parent)
    : View(frame, parent), isOrderType_(isOrderType) {
  if (isOrderType_) {
    layoutOrderTypeView();
  } else {
    layoutOpenStatusView();
  }
}

void SingleSelectView::layoutOpenStatusView() {
  const double h = frame().height();
  // The buttons stand 10 apart and take the row's full height.
  setOneBtnToViewWithFrame_Title_Tag(QRectF(0, 0, 43.5, h), QStringLiteral("全部"), 100);
  setOneBtnToViewWithFrame_Title_Tag(QRectF(53.5, 0, 54, h), QStringLiteral("未开户"), 101);
  setOneBtnToViewWithFrame_Title_Tag(QRectF(117.5, 0, 54, h), QStringLiteral("已开户"), 102);
  selectFirstButton();
}

void SingleSelectView::layoutOrderTypeView() {
  setOneBtnToViewWithFrame_Title_Tag(QRectF(0, 0, 80, 30), QStringLiteral("Tasvel者订单"), 100);
  setOneBtnToViewWithFrame_Title_Tag(QRectF(90, 0, 70, 30), QStringLiteral("电话营销"), 101);
  // The third order-type button starts a second line at y 25.
  setOneBtnToViewWithFrame_Title_Tag(QRectF(0, 25, 70, 20), QStringLiteral("集中开户"), 102);
  selectFirstButton();
}

void SingleSelectView::selectFirstButton() {
  // Going through segment stores the first value, so orderType_ becomes 3 for the order-type row.
  if (auto *first = qobject_cast<Button *>(viewWithTag(kFirstButtonTag))) segment(*first);
}

void SingleSelectView::setOneBtnToViewWithFrame_Title_Tag(const QRectF &frame, const QString &title,
                                                          int tag) {
  auto *button = new Button(frame, this);
  button->setTag(tag);
  button->setBackgroundColor(Qt::transparent);
  button->setTitle(title);
  button->setTitleColor(Qt::black);

  const Image unchecked = Image::named(QStringLiteral("un-check.png"));
  const Image checked = Image::named(QStringLiteral("check.png"));
  button->setImage(unchecked);
  button->setImage(checked, Button::Selected);
  button->setImage(checked, Button::Highlighted);
  button->setImage(checked, Button::Selected | Button::Highlighted);

  // The mark at the left edge, the title after it: the content is pushed to
  // the left by the room it leaves free.
  const double markHeight = std::min(kSingleSelectMarkHeight, frame.height());
  // The mark keeps the image's aspect at a height of at most 12. A 24×24 image gives 12×12, and a
  // missing image takes no width.
  const double markWidth =
      unchecked.isNull() ? 0 : unchecked.size().width() * markHeight / unchecked.size().height();
  // A title too wide for the room after the mark is drawn smaller rather
  // than cut.
  QFont font = Font::systemFont(kSingleSelectFontSize);
  // Shrinks the font one point at a time from 13 until mark plus title fit the frame. It stops at
  // 9 even if the title still overflows.
  for (double size = kSingleSelectFontSize;
       size > kSingleSelectMinFontSize &&
       markWidth + QFontMetricsF(font).horizontalAdvance(title) > frame.width();) {
    size -= 1;
    font = Font::withSize(font, size);
  }
  button->setTitleFont(font);
  const double titleWidth = QFontMetricsF(font).horizontalAdvance(title);
  // Equal top and bottom insets centre the mark vertically.
  const double vertical = std::max(0.0, (frame.height() - markHeight) / 2);
  // A small gap after the mark where the width leaves room for it.
  const double free = std::max(0.0, frame.width() - markWidth - titleWidth);
  const double gap = std::min(kSingleSelectTitleGap, free);
  button->setContentEdgeInsets(EdgeInsets{vertical, 0, vertical, free});
  // Title insets move the title by half their difference.
  button->setTitleEdgeInsets(EdgeInsets{0, 2 * gap, 0, 0});

  button->addTarget(
      Button::Event::TouchUpInside, [this, button] { segment(*button); }, this);
  addSubview(button);
}

void SingleSelectView::segment(Button &button) {
  // Tapping the selected button again changes nothing and tells no one.
  if (button.isSelected()) return;
  button.setSelected(true);
  const int value = singleSelectValue(isOrderType_, button.tag());
  if (isOrderType_) {
    orderType_ = value;
  } else {
    openStatus_ = value;
  }
  // Tags 100 to 109 are scanned. Tags with no button give null and are skipped.
  for (int tag = kFirstButtonTag; tag <= kSingleSelectLastTag; ++tag) {
    if (tag == button.tag()) continue;
    if (auto *other = qobject_cast<Button *>(viewWithTag(tag))) other->setSelected(false);
  }
  // The delegate is told only after the value is stored and the other buttons are cleared.
  if (SingleSelectViewDelegate *listener = delegate_.get()) listener->singleSelectViewdidSelectValue(*this);
}
