/*
 * Keeps, for each text field, its mode number in a hidden tagged child label and an `item` child
 * that the field takes as its delegate. Every edit passes through `item`, which looks the mode up
 * in a fixed rule table, holds the text to the mode's length with a banner, then forwards the call
 * to the screen's delegate; the end of editing runs the mode's check. A field without the label
 * reads as mode 0, which has no rule, so its `item` only forwards. The validators match anchored
 * regular expressions against the text they are given and ignore the field argument.
 */
#include <QRegularExpression>

#include "platform/ui/Label.h"
#include "platform/ui/TextChange.h"
#include "platform/ui/TopAlertBanner.h"
#include "tools/UITextField+UITextFiledTypeMode.h"

namespace {

// One row per mode: its keyboard, the longest text allowed with its banner, and an optional
// end-of-editing check with its banner; a null check leaves the mode only length-limited.
struct TypeModeRule {
  int mode;
  TextField::KeyboardType keyboard;
  int longest;
  const char *limitText;
  bool (*check)(const TextField &);
  const char *failureText;
};

const TypeModeRule *typeModeRule(int mode) {
  using namespace UITextFiledTypeMode;
  using Keyboard = TextField::KeyboardType;
  // Built on first call, so pointers into it stay valid for the rest of the program.
  static const TypeModeRule rules[] = {
      {kMobile, Keyboard::NumbersAndPunctuation, 11, "手机号码应为11位！", isMobliePhoneNumBer,
       "请输入正确号码"},
      {kIdentityCard, Keyboard::NumbersAndPunctuation, 18, "身份证号不大于19位！", isCertificate,
       "请输入正确身份证号码"},
      {kBankCard, Keyboard::NumbersAndPunctuation, 19, "银行卡号不大于19位！", isBankCard,
       "请输入正确银行卡号"},
      {kVerificationCode, Keyboard::NumbersAndPunctuation, 6, "验证码为6位！", nullptr, nullptr},
      {kAddress, Keyboard::Default, 40, "请输入小于40个字地址", nullptr, nullptr},
  };
  for (const TypeModeRule &rule : rules) {
    if (rule.mode == mode) return &rule;
  }
  // Unknown modes, 0 among them, get no keyboard change, no limit and no check.
  return nullptr;
}

// The field's window; the key window for a field in none.
QWidget *typeModeWindow(TextField &field) {
  QWidget *window = field.window();
  // A field that is its own top-level window has no separate window to show the banner in.
  return window == &field ? nullptr : window;
}

bool typeModeMatches(const QString &pattern, const QString &text) {
  // \d stays ASCII: without Unicode properties it takes no full-width digits.
  const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
  return expression.match(text).hasMatch();
}

// Each of the four patterns takes exactly 11 digits starting with 1.
const QString kTypeModeGeneral = QStringLiteral(R"(^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$)");
const QString kTypeModeFirst = QStringLiteral(R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[278])\d)\d{7}$)");
const QString kTypeModeSecond = QStringLiteral(R"(^1(3[0-2]|5[256]|8[56])\d{8}$)");
const QString kTypeModeThird = QStringLiteral(R"(^1((33|53|8[09])[0-9]|349)\d{7}$)");

// Holds the field to the mode's longest text. An edit that does not lengthen
// the text applies as typed. One that does, on a full field, first cuts the
// text to one less than the longest; what would still be too long (a paste)
// is cut to the longest. Either cut shows the mode's banner. False: the field
// holds the cut text instead of the edit.
bool typeModeLimit(TextField &field, const TypeModeRule &rule, const TextChange &change) {
  const QString text = field.text();
  // The new length is old length minus replaced plus inserted, so replacing 2 characters with 1
  // passes untouched, even on a field already over its limit.
  if (text.size() - change.length + change.replacement.size() <= text.size()) return true;
  // An 11-character field in mobile mode keeps its first 10 so the typed character still fits.
  const QString base = text.size() >= rule.longest ? text.left(rule.longest - 1) : text;
  const QString result = change.appliedTo(base);
  // A field under its limit whose edit stays within it applies as typed with no banner.
  if (base == text && result.size() <= rule.longest) return true;
  TopAlertBanner::showInWindow(typeModeWindow(field), QString::fromUtf8(rule.limitText));
  // Pasting 10 digits into a 3-digit mobile field gives a 13-character result: the field gets its
  // first 11 and the edit itself is refused.
  if (result.size() <= rule.longest) {
    field.setText(base);
    return true;
  }
  field.setText(result.left(rule.longest));
  return false;
}

}  // namespace

namespace UITextFiledTypeMode {

void setReturnKeyAndClearBtn(TextField &field) {
  field.setReturnKeyType(TextField::ReturnKeyType::Done);
  field.setClearButtonMode(TextField::ViewMode::WhileEditing);
}

void setTextFiledType_delegate(TextField &field, int mode, TextFieldDelegate *delegate) {
  setReturnKeyAndClearBtn(field);
  // A field put in a mode again keeps its one label and item.
  auto *label = qobject_cast<Label *>(viewWithTag(&field, kModeLabelTag));
  if (label == nullptr) {
    label = new Label(&field);
    label->setTag(kModeLabelTag);
    label->setHidden(true);
  }
  // The mode passes through quint32 and modeOf casts it back to int, so any int value comes back
  // unchanged.
  label->setText(QString::number(static_cast<quint32>(mode)));
  auto *answerer = qobject_cast<item *>(viewWithTag(&field, kItemTag));
  if (answerer == nullptr) {
    answerer = new item(&field);
    answerer->setTag(kItemTag);
  }
  answerer->setHelper(delegate);
  field.setDelegate(answerer);
  // A mode with no rule keeps whatever keyboard the field had.
  if (const TypeModeRule *rule = typeModeRule(mode)) field.setKeyboardType(rule->keyboard);
}

int modeOf(const TextField &field) {
  // The tag lookup takes a non-const view; the field is only read.
  auto *label = qobject_cast<Label *>(viewWithTag(const_cast<TextField *>(&field), kModeLabelTag));
  return label != nullptr ? static_cast<int>(label->text().toUInt()) : 0;
}

bool isMobliePhoneNumBer(const TextField &field) { return validateMobile(field, field.text()); }
bool isCertificate(const TextField &field) { return validateIdentityCard(field, field.text()); }
bool isBankCard(const TextField &field) { return validateBankCard(field, field.text()); }
QString mobliePhoneNumBerType(const TextField &field) { return validateMobileTpype(field, field.text()); }

bool validateMobile(const TextField & /*field*/, const QString &mobile) {
  // The patterns cover one another, so the order here changes only which one matches first.
  for (const QString &pattern : {kTypeModeGeneral, kTypeModeFirst, kTypeModeThird, kTypeModeSecond}) {
    if (typeModeMatches(pattern, mobile)) return true;
  }
  return false;
}

QString validateMobileTpype(const TextField & /*field*/, const QString &mobile) {
  // Checked in order; the first carrier pattern that matches decides the name.
  if (!typeModeMatches(kTypeModeGeneral, mobile)) return QStringLiteral("不是号码");
  if (typeModeMatches(kTypeModeFirst, mobile)) return QStringLiteral("移动");
  if (typeModeMatches(kTypeModeThird, mobile)) return QStringLiteral("电信");
  if (typeModeMatches(kTypeModeSecond, mobile)) return QStringLiteral("Veltra");
  return QStringLiteral("");
}

bool validateBankCard(const TextField & /*field*/, const QString &cardNumber) {
  return !cardNumber.isEmpty() && typeModeMatches(QStringLiteral(R"(^(\d{15,30}))"), cardNumber);
}

bool validateIdentityCard(const TextField & /*field*/, const QString &identityCard) {
  // "12345678901234567X" (18 characters) passes; a 16-character text fails.
  return !identityCard.isEmpty() &&
         typeModeMatches(QStringLiteral(R"(^(\d{14}|\d{17})(\d|[xX])$)"), identityCard);
}

}  // namespace UITextFiledTypeMode

// A zero-sized child that only answers delegate calls; touches are off so it takes none meant for
// the field.
item::item(QWidget *parent) : View(QRectF(), parent) { setUserInteractionEnabled(false); }

item::~item() = default;

bool item::textFieldShouldBeginEditing(TextField &field) {
  // The helper's answer is discarded.
  if (TextFieldDelegate *helper = helper_.get()) helper->textFieldShouldBeginEditing(field);
  return true;
}

void item::textFieldDidBeginEditing(TextField &field) {
  if (TextFieldDelegate *helper = helper_.get()) helper->textFieldDidBeginEditing(field);
}

bool item::textFieldShouldEndEditing(TextField &field) {
  if (TextFieldDelegate *helper = helper_.get()) helper->textFieldShouldEndEditing(field);
  return true;
}

void item::textFieldDidEndEditing(TextField &field) {
  // A passing check, or a mode without one, shows no banner.
  const TypeModeRule *rule = typeModeRule(UITextFiledTypeMode::modeOf(field));
  // Runs before the helper hears the end, so the banner is already showing when it does.
  if (rule != nullptr && rule->check != nullptr && !rule->check(field)) {
    TopAlertBanner::showInWindow(typeModeWindow(field), QString::fromUtf8(rule->failureText));
  }
  if (TextFieldDelegate *helper = helper_.get()) helper->textFieldDidEndEditing(field);
}

bool item::textField_shouldChangeCharactersInRange_replacementString(TextField &field, int location,
                                                                     int length, const QString &replacement) {
  bool asTyped = true;
  if (const TypeModeRule *rule = typeModeRule(UITextFiledTypeMode::modeOf(field))) {
    // The limit runs first and may rewrite the field's text before the helper sees the original
    // arguments; the helper's answer does not change the result.
    asTyped = typeModeLimit(field, *rule, TextChange{location, length, replacement});
  }
  if (TextFieldDelegate *helper = helper_.get()) {
    helper->textField_shouldChangeCharactersInRange_replacementString(field, location, length, replacement);
  }
  return asTyped;
}

bool item::textFieldShouldClear(TextField &field) {
  if (TextFieldDelegate *helper = helper_.get()) helper->textFieldShouldClear(field);
  return true;
}

bool item::textFieldShouldReturn(TextField &field) {
  // Done closes the keyboard before the helper is told.
  field.resignFirstResponder();
  if (TextFieldDelegate *helper = helper_.get()) helper->textFieldShouldReturn(field);
  return true;
}
