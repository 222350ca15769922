/*
 * Builds the order search form: a bordered box holding four text fields and two single-choice
 * rows, with reset and search buttons beneath it. The fields are found again by tag rather than
 * kept as members. The two choices are stored as numbers that the rows' delegate callback sets.
 * Search closes the keyboard, turns the fields and choices into the request map, and hands it to
 * the weakly held owner. A tap elsewhere on the form closes the keyboard, while taps on buttons
 * and fields are left to those controls.
 */
#include "orders/OrderSearchConditionView.h"

#include <QLineEdit>
#include <QPalette>

#include "orders/SingleSelectView.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tools/ComponentsFactory.h"
#include "tools/UIButton+VzkButton.h"

namespace {
const QString kOrderSearchAgentIdPlaceholder = QStringLiteral("Tasvel者ID");
constexpr double kOrderSearchRowHeight = 30;
constexpr double kOrderSearchButtonsY = 225;
constexpr double kOrderSearchButtonHeight = 37;

QColor orderSearchColor(const char *hex) {
  return ComponentsFactory::createColorByHex(QString::fromLatin1(hex));
}

Button *orderSearchActionButton(const QRectF &frame, const QString &title, QWidget *parent) {
  auto *button = new Button(frame, parent);
  const QColor orange = orderSearchColor("#F96C00");
  button->setTitle(title);
  button->setTitleColor(Qt::white);
  button->setTitleFont(Font::systemFont(13));
  button->setBackgroundColor(orange);
  button->setCornerRadius(5);
  button->setBorderWidth(1);
  button->setBorderColor(orange);
  VzkButton::setMagiaShow(*button, true);
  return button;
}
}  // namespace

OrderSearchConditionView::OrderSearchConditionView(const QRectF &frame, QWidget *parent)
    : View(frame, parent) {
  setBackgroundColor(Qt::white);
  layoutContentView();
  // This view is the recognizer's delegate, so gestureRecognizer_shouldReceiveTouch decides which
  // taps reach it.
  auto *tap = new TapGestureRecognizer([this](GestureRecognizer &) { hiddenkeyWindows(); }, this);
  tap->setDelegate(this);
  addGestureRecognizer(tap);
}

void OrderSearchConditionView::layoutContentView() {
  const double w = frame().width();
  const QColor textColor = orderSearchColor("#333333");
  const QColor lineColor = orderSearchColor("#959595");
  const QFont font = Font::systemFont(13);

  // The box is 200 high from y 12.5, so it ends at 212.5, and the buttons start just under it at
  // 225.
  auto *box = new View(QRectF(13.5, 12.5, w - 27, 200), this);
  box->setTag(kBoxTag);
  box->setBackgroundColor(Qt::transparent);
  box->setCornerRadius(5);
  box->setBorderWidth(1);
  box->setBorderColor(lineColor);
  const double boxWidth = box->frame().width();

  const struct {
    double y;
    const char *placeholder;
    int tag;
  } fields[] = {{0, "订单号", kOrderCodeFieldTag},
                {30, "收货人手机号码", kPhoneFieldTag},
                {60, "入网人证件号码", kCertNumFieldTag},
                {90, "Tasvel者ID", kAgentIdFieldTag}};
  // Fields are 30 high at y 0, 30, 60 and 90, so the separator lines at 30 to 150 fall on their
  // borders and on the tops of the two choice rows.
  for (const auto &entry : fields) {
    auto *field = new TextField(QRectF(11, entry.y, boxWidth - 22, kOrderSearchRowHeight), box);
    field->setTag(entry.tag);
    field->setFont(font);
    field->setTextColor(textColor);
    field->setTextAlignment(Qt::AlignLeft);
    field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    field->setReturnKeyType(TextField::ReturnKeyType::Done);
    field->setDelegate(this);
    // The placeholder colour goes through the inner line edit's palette and is set before the
    // placeholder text.
    QPalette palette = field->lineEdit()->palette();
    palette.setColor(QPalette::PlaceholderText, lineColor);
    field->lineEdit()->setPalette(palette);
    field->setPlaceholder(QString::fromUtf8(entry.placeholder));
  }
  // The agent's own developer id, when the login left one.
  const QString developerId = UserDefaults::standard().stringForKey(QStringLiteral("qq"));
  if (!developerId.isEmpty()) field(kAgentIdFieldTag)->setText(developerId);

  for (double y : {30.0, 60.0, 90.0, 120.0, 150.0}) insertSeperViewToSuperView_withSeperY(*box, y);

  auto *openLabel = new Label(QRectF(11, 120, 60, kOrderSearchRowHeight), box);
  openLabel->setFont(font);
  openLabel->setTextColor(textColor);
  openLabel->setText(QStringLiteral("开户状态:"));
  auto *openRow = new SingleSelectView(QRectF(73, 120, boxWidth - 84, kOrderSearchRowHeight), false, box);
  openRow->setDelegate(this);

  auto *typeLabel = new Label(QRectF(11, 150, 60, kOrderSearchRowHeight), box);
  typeLabel->setFont(font);
  typeLabel->setTextColor(textColor);
  typeLabel->setText(QStringLiteral("订单类型:"));
  // The order-type row is 50 high, so it ends at 200, the box's bottom edge.
  auto *typeRow = new SingleSelectView(QRectF(73, 150, boxWidth - 84, 50), true, box);
  typeRow->setDelegate(this);
  // Until a row reports a choice both values are 0, so a search then gives orderTypeResult "0" and
  // an empty orderResult.
  selectOpenStatus_ = 0;
  selectOrderType_ = 0;

  // The two equal buttons have 13.5 side margins and a 5 gap; on a 320-wide form each is 144 wide,
  // and the second spans 162.5 to 306.5.
  const double buttonWidth = (w - 32) / 2;
  Button *resetButton =
      orderSearchActionButton(QRectF(13.5, kOrderSearchButtonsY, buttonWidth, kOrderSearchButtonHeight),
                              QStringLiteral("重置"), this);
  resetButton->addTarget(
      Button::Event::TouchUpInside, [this] { reset(); }, this);
  Button *searchButton = orderSearchActionButton(
      QRectF(13.5 + buttonWidth + 5, kOrderSearchButtonsY, buttonWidth, kOrderSearchButtonHeight),
      QStringLiteral("查询"), this);
  searchButton->setImage(Image::named(QStringLiteral("iconSearch.png")));
  searchButton->addTarget(
      Button::Event::TouchUpInside, [this] { search(); }, this);
}

void OrderSearchConditionView::insertSeperViewToSuperView_withSeperY(View &view, double y) {
  auto *line = new View(QRectF(0, y, view.frame().width(), 1), &view);
  line->setBackgroundColor(orderSearchColor("#959595"));
}

TextField *OrderSearchConditionView::field(int tag) { return qobject_cast<TextField *>(viewWithTag(tag)); }

QString OrderSearchConditionView::fieldText(int tag) {
  TextField *found = field(tag);
  const QString text = found != nullptr ? found->text() : QString();
  // A missing field and a null text both become an empty, non-null string, so every condition
  // value is a string.
  return text.isNull() ? QStringLiteral("") : text;
}

void OrderSearchConditionView::hiddenkeyWindows() {
  for (int tag : {kOrderCodeFieldTag, kPhoneFieldTag, kCertNumFieldTag, kAgentIdFieldTag}) {
    TextField *found = field(tag);
    // Only the field that is editing is told to resign.
    if (found != nullptr && found->isEditing()) found->resignFirstResponder();
  }
}

void OrderSearchConditionView::clearMessage() {
  for (int tag : {kOrderCodeFieldTag, kPhoneFieldTag, kCertNumFieldTag, kAgentIdFieldTag}) {
    if (TextField *found = field(tag)) found->setText(QStringLiteral(""));
  }
}

void OrderSearchConditionView::reset() {
  // Reset clears only the four texts; the two choices and the agent-id placeholder stay as they
  // are.
  hiddenkeyWindows();
  clearMessage();
}

QVariantMap OrderSearchConditionView::conditions() {
  // Types 1 and 2 map to themselves; 0 and any other value give "0".
  QString orderTypeResult = QStringLiteral("0");
  if (selectOrderType_ == 1) orderTypeResult = QStringLiteral("1");
  if (selectOrderType_ == 2) orderTypeResult = QStringLiteral("2");
  const QString agentId = fieldText(kAgentIdFieldTag);
  const QString none = QStringLiteral("");
  QString orderResult = none;
  // Open status 1 gives "1", 2 gives "0", and anything else an empty orderResult.
  if (selectOpenStatus_ == 1) orderResult = QStringLiteral("1");
  if (selectOpenStatus_ == 2) orderResult = QStringLiteral("0");
  // The agent id is placed under one key chosen by the type, and the other two keys stay empty.
  // With type 2 and id "A1", enterWorker is "A1" while developCode and telePhoneOrderId are empty.
  return {
      {QStringLiteral("phone"), fieldText(kPhoneFieldTag)},
      {QStringLiteral("orderCode"), fieldText(kOrderCodeFieldTag)},
      {QStringLiteral("certNum"), fieldText(kCertNumFieldTag)},
      {QStringLiteral("orderTypeResult"), orderTypeResult},
      {QStringLiteral("developCode"), orderTypeResult == QStringLiteral("0") ? agentId : none},
      {QStringLiteral("telePhoneOrderId"), orderTypeResult == QStringLiteral("1") ? agentId : none},
      {QStringLiteral("enterWorker"), orderTypeResult == QStringLiteral("2") ? agentId : none},
      {QStringLiteral("orderResult"), orderResult},
      {QStringLiteral("start"), QStringLiteral("0")},
      {QStringLiteral("count"), QStringLiteral("20")},
  };
}

void OrderSearchConditionView::search() {
  hiddenkeyWindows();
  const QVariantMap found = conditions();
  // The owner is held weakly; if it is gone, the conditions are built and then dropped.
  if (OrderSeachConditionDelegate *owner = delegate_.get()) owner->didOrderConditionSearch(found);
}

void OrderSearchConditionView::singleSelectViewdidSelectValue(SingleSelectView &row) {
  hiddenkeyWindows();
  // A row reporting order type 0 is taken as the open-status row, and only its open status is
  // kept.
  if (row.orderType() == 0) {
    selectOpenStatus_ = row.openStatus();
    return;
  }
  selectOrderType_ = row.orderType();
  // A new order type clears all four fields, including a filled-in developer id. It then sets the
  // agent-id placeholder for that type; any type other than 1 or 2 gets the default placeholder.
  clearMessage();
  QString placeholder = kOrderSearchAgentIdPlaceholder;
  if (selectOrderType_ == 1) placeholder = QStringLiteral("电话营销ID");
  if (selectOrderType_ == 2) placeholder = QStringLiteral("工号");
  if (TextField *agentId = field(kAgentIdFieldTag)) agentId->setPlaceholder(placeholder);
}

bool OrderSearchConditionView::gestureRecognizer_shouldReceiveTouch(GestureRecognizer & /*recognizer*/,
                                                                    const Touch &touch) {
  // The loop walks from the touched widget up to this view, and a Button or TextField on the way
  // declines the tap so that control handles it. A touch on this view itself skips the loop and is
  // accepted.
  for (QWidget *widget = touch.widget(); widget != nullptr && widget != this;
       widget = widget->parentWidget()) {
    if (qobject_cast<Button *>(widget) != nullptr || qobject_cast<TextField *>(widget) != nullptr)
      return false;
  }
  return true;
}

bool OrderSearchConditionView::textFieldShouldReturn(TextField &field) {
  // The Done key only closes the keyboard; a search runs only from the search button.
  field.resignFirstResponder();
  return true;
}
