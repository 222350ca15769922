#pragma once

#include <QString>

#include "platform/WeakRef.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

// Typed text fields: a mobile number, an ID-card number, a bank-card number,
// a verification code or an address. A field in a mode gets the keyboard of
// the mode, is held to its longest text while the agent types (a warning
// banner says so), has its text checked when editing ends, and hands every
// event on to the screen's own delegate.
namespace UITextFiledTypeMode {

inline constexpr int kMobile = 1919191;
inline constexpr int kIdentityCard = 1919192;
inline constexpr int kBankCard = 1919193;
inline constexpr int kVerificationCode = 1919194;
inline constexpr int kAddress = 1919195;

// The hidden label holding the mode number, and the `item`.
inline constexpr int kModeLabelTag = 1111111111;
inline constexpr int kItemTag = 100;

// Puts the field in the mode: clear button while editing, the Done key, the
// field answering its own events (through its `item`, which keeps the
// screen's delegate, not owned), and the keyboard of the mode.
void setTextFiledType_delegate(TextField &field, int mode, TextFieldDelegate *delegate);
// The Done key and the clear button while editing, nothing else.
void setReturnKeyAndClearBtn(TextField &field);

// The checks on the field's text.
bool isMobliePhoneNumBer(const TextField &field);
bool isCertificate(const TextField &field);
bool isBankCard(const TextField &field);
QString mobliePhoneNumBerType(const TextField &field);

// A mobile number of any carrier.
bool validateMobile(const TextField &field, const QString &mobile);
// "不是号码", or the carrier: "移动", "电信", "Veltra", or "" for none of them.
QString validateMobileTpype(const TextField &field, const QString &mobile);
// 15 to 30 digits.
bool validateBankCard(const TextField &field, const QString &cardNumber);
// 15 or 18 characters, digits but for a last "x" or "X".
bool validateIdentityCard(const TextField &field, const QString &identityCard);

// The mode of a field put in one, else 0.
int modeOf(const TextField &field);

}  // namespace UITextFiledTypeMode

// What a field in a mode answers its events with: the length limit and the
// check, then the screen's delegate (`helper`, not owned) hears the same.
// Every answer is yes, whatever the screen's delegate says.
class item : public View, public TextFieldDelegate {
  Q_OBJECT

 public:
  explicit item(QWidget *parent = nullptr);
  ~item() override;

  TextFieldDelegate *helper() const { return helper_.get(); }
  void setHelper(TextFieldDelegate *helper) { helper_ = helper; }

  bool textFieldShouldBeginEditing(TextField &field) override;
  void textFieldDidBeginEditing(TextField &field) override;
  bool textFieldShouldEndEditing(TextField &field) override;
  void textFieldDidEndEditing(TextField &field) override;
  bool textField_shouldChangeCharactersInRange_replacementString(TextField &field, int location, int length,
                                                                 const QString &replacement) override;
  bool textFieldShouldClear(TextField &field) override;
  bool textFieldShouldReturn(TextField &field) override;

 private:
  WeakRef<TextFieldDelegate> helper_;
};
