/*
 * Builds the filter form in its constructor: four captioned text fields at fixed row tops, each
 * with an underline, and two orange buttons side by side. Searching runs checkData over the fitted
 * texts and calls the delegate only when refusalFor returns empty; resetting clears all four
 * fields before telling the delegate. The delegate is held weakly, so an owner that has gone is
 * simply not told.
 */
#include "campus/SearchFitterView.h"

#include <algorithm>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

// Counts code points: an emoji outside the basic plane is two UTF-16 units but one here, so "a😀"
// counts 2.
qsizetype SearchFitterView::characterCount(const QString &text) { return text.toUcs4().size(); }

SearchFitterView::SearchFitterView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  setBackgroundColor(Qt::white);
  orderCodeTF_ = addField(0, QStringLiteral("订单号:"), QStringLiteral("请输入订单号"),
                          TextField::KeyboardType::Default);
  cardNoTF_ = addField(1, QStringLiteral("身份证号:"), QStringLiteral("请输入身份证号"),
                       TextField::KeyboardType::NumbersAndPunctuation);
  phoneNumTF_ = addField(2, QStringLiteral("手机号码:"), QStringLiteral("请输入手机号码"),
                         TextField::KeyboardType::NumbersAndPunctuation);
  deviceCodeTF_ = addField(3, QStringLiteral("宽带设备号:"), QStringLiteral("请输入宽带设备号"),
                           TextField::KeyboardType::Default);

  // For a 365-point form each button is 365 / 2 - 50 = 132.5 points wide.
  const double buttonWidth = frame.width() / 2 - 50;
  resetBtn_ = addButton(40, QStringLiteral("重置"));
  // The search button keeps its place unless the form is so wide that the
  // reset button would reach under it; then it keeps 10 points away.
  seachBtn_ = addButton(std::max(170.0, 40 + buttonWidth + 10), QStringLiteral("搜索"));
  resetBtn_->addTarget(
      Button::Event::TouchDown, [this] { resetAction(); }, this);
  seachBtn_->addTarget(
      Button::Event::TouchDown, [this] { seachAction(); }, this);
}

TextField *SearchFitterView::addField(int row, const QString &caption, const QString &placeholder,
                                      TextField::KeyboardType keyboard) {
  // Fields span the form's width less 2 points on each side.
  const double width = frame().width() - 4;
  // row must be 0 to 3, the four entries of kRowTops.
  const double top = kRowTops[row];
  auto *field = new TextField(QRectF(2, top, width, kFieldHeight), this);
  field->setFont(Font::systemFont(14));
  field->setPlaceholder(placeholder);
  field->setKeyboardType(keyboard);
  field->setClearButtonMode(TextField::ViewMode::WhileEditing);
  field->setReturnKeyType(TextField::ReturnKeyType::Done);
  field->setDelegate(this);

  // The caption is the field's left view, 80 points wide and shown at all times, editing or not.
  auto *label = new Label(QRectF(0, 0, kCaptionWidth, kFieldHeight));
  label->setFont(Font::systemFont(14));
  label->setTextColor(QColor(51, 51, 51));
  label->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setText(caption);
  field->setLeftView(label);
  field->setLeftViewMode(TextField::ViewMode::Always);

  // The underline fills the field's last point, at top + 32.
  auto *line = new View(QRectF(2, top + kFieldHeight - 1, width, 1), this);
  line->setBackgroundColor(lineColor());
  line->setAlpha(0.3);
  return field;
}

QString SearchFitterView::fittedText(const TextField *field) {
  // A null text becomes an empty, non-null string, so the search's params always carry all four
  // keys.
  return field->text().isNull() ? QString("") : field->text();
}

Button *SearchFitterView::addButton(double x, const QString &title) {
  // Every button has the same width as the constructor's buttonWidth.
  auto *button = new Button(QRectF(x, kButtonsY, frame().width() / 2 - 50, kButtonHeight), this);
  button->setTitle(title);
  button->setTitleColor(Qt::white);
  button->setTitleFont(Font::systemFont(15));
  button->setBackgroundColor(orange());
  button->setCornerRadius(8);
  return button;
}

QString SearchFitterView::refusalFor(const QString &orderCode, const QString &cardNo, const QString &phoneNum,
                                     const QString &deviceCode) {
  // Checks run in order and the first refusal wins: all four empty, then an ID number not 18
  // characters, then a phone number not 11; order number and device code are only checked for
  // presence. A 10-digit phone with an empty ID number gives the phone refusal.
  if (orderCode.isEmpty() && cardNo.isEmpty() && phoneNum.isEmpty() && deviceCode.isEmpty()) {
    return QStringLiteral("请至少正确输入一条数据");
  }
  if (!cardNo.isEmpty() && characterCount(cardNo) != kIdNumberLength) {
    return QStringLiteral("您的身份证号输入格式不正确");
  }
  if (!phoneNum.isEmpty() && characterCount(phoneNum) != kPhoneNumberLength) {
    return QStringLiteral("请正确输入11位手机号码");
  }
  // A null string means the texts may be sent; checkData tests it with isEmpty.
  return QString();
}

bool SearchFitterView::checkData() {
  const QString refusal = refusalFor(fittedText(orderCodeTF_), fittedText(cardNoTF_), fittedText(phoneNumTF_),
                                     fittedText(deviceCodeTF_));
  if (refusal.isEmpty()) return true;
  (new AlertView(QStringLiteral("提示"), refusal, nullptr, QStringLiteral("确定")))->show();
  return false;
}

void SearchFitterView::seachAction() {
  if (!checkData()) return;
  // Skipped silently when the delegate is gone.
  if (SearchFitterViewDelegate *owner = delegate_.get()) owner->searchBtnAction();
}

void SearchFitterView::resetAction() {
  // The fields are emptied first, so the delegate's resetBtnAction meets an empty form.
  for (TextField *field : {orderCodeTF_, cardNoTF_, phoneNumTF_, deviceCodeTF_})
    field->setText(QStringLiteral(""));
  if (SearchFitterViewDelegate *owner = delegate_.get()) owner->resetBtnAction();
}

bool SearchFitterView::textFieldShouldReturn(TextField &field) {
  // Closes the keyboard of the field whose return key was pressed.
  field.resignFirstResponder();
  return true;
}
