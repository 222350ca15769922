#pragma once

#include <QVariantMap>

#include "account/SmsCodeFormVC.h"
#include "platform/ui/AlertViewDelegate.h"

class Button;

// The page on which a new agent opens an account: mobile number, SMS code
// (asked for with the resend countdown of SmsCode), password twice
// and an optional referrer. On success the number becomes the login account
// ("UserName") and the page closes. The code the server sent is kept only to
// be sent back with the registration: never compared, shown or logged.
class RegisterVC : public SmsCodeFormVC, public AlertViewDelegate {
  Q_OBJECT

 public:
  enum FieldTag {
    kNumberTag = 8000,
    kCodeTag = 8001,
    kPasswordTag = 8002,
    kReferrerTag = 8003,
    kConfirmTag = 8004,
  };
  // The registration's failure alert; its "重试" sends the same dictionary again.
  static constexpr int kRetryAlertTag = 10101;

  explicit RegisterVC(QObject *parent = nullptr);
  ~RegisterVC() override;

  Button *registerButton() const;

  // What the registration sends; made with "userType" "1" on first use.
  QVariantMap &registerDict() { return formDict(); }
  void setRegisterDict(const QVariantMap &dict) { setFormDict(dict); }

  // The register button's action.
  void registerClicked();
  // The field checks; the first that fails shows its text, puts the keyboard
  // into its field and answers false.
  bool dataCheck();
  // The code and confirmation checks, then "c0006" with registerDict().
  void sendRegisterRequest();

  void textFieldDidBeginEditing(TextField &field) override;
  void textFieldDidEndEditing(TextField &field) override;

  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

 protected:
  void initMainView() override;
  Label *newRowLabel(const SmsCode::FormRow &row, const QRectF &frame) override;
  void formRequestDidFinish(const QString &bussineCode) override;
  void formRequestFailed(const QString &bussineCode, const std::optional<QString> &message) override;

 private:
  // Moves the root view up or back for the keyboard.
  void shiftView(double y, double seconds);
  void liftForKeyboard(const TextField &field);

  QPointer<Button> registerButton_;
};
