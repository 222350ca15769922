#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "account/SmsCode.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/TitleBarDelegate.h"

class Button;
class ScrollView;
class TitleBar;

// The page on which a new agent opens an account: mobile number, SMS code
// (asked for with the resend countdown of SmsCode), password twice
// and an optional referrer. On success the number becomes the login account
// ("UserName") and the page closes. The code the server sent is kept only to
// be sent back with the registration: never compared, shown or logged.
class RegisterVC : public ViewController,
                   public TitleBarDelegate,
                   public TextFieldDelegate,
                   public HttpBackDelegate,
                   public AlertViewDelegate {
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

  TitleBar *titleBar() const { return titleBar_; }
  Button *codeButton() const;
  Button *registerButton() const;
  TextField *field(int tag) const;

  // What the registration sends; made with "userType" "1" on first use.
  QVariantMap &registerDict();
  void setRegisterDict(const QVariantMap &dict) { registerDict_ = dict; }

  // The code button's action: checks the number, sends "c0007" and starts
  // the countdown without waiting for the reply.
  void sendCheckNumberRequest(Button *sender);
  // The register button's action.
  void registerClicked();
  // The field checks; the first that fails shows its text, puts the keyboard
  // into its field and answers false.
  bool dataCheck();
  // The code and confirmation checks, then "c0006" with registerDict().
  void sendRegisterRequest();
  // Ends editing of every field but the confirmation field.
  void resignAllFirstResponder();

  // A text-only overlay on the key window for one second.
  void ShowProgressHUDwithMessage(const QString &text);
  void showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
      const QString &cancelButtonTitle, const QStringList &otherButtonTitles);
  void showSimpleAlertView(const QString &text);
  // Toggles the button and shows the password in clear while it is selected.
  void changeSecureTextEntry(Button *sender);

  bool respondsToBackAction() const override { return true; }
  void backAction() override;

  bool textFieldShouldReturn(TextField &field) override;
  void textFieldDidBeginEditing(TextField &field) override;
  void textFieldDidEndEditing(TextField &field) override;

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  void initTitleBar();
  void initMainView();
  // A white row of the form: its label and field.
  View *addRow(const SmsCode::FormRow &row);
  // Moves the root view up or back for the keyboard.
  void shiftView(double y, double seconds);

  TitleBar *titleBar_ = nullptr;
  QPointer<ScrollView> scrollView_;
  QPointer<Button> codeButton_;
  QPointer<Button> registerButton_;
  std::optional<QVariantMap> registerDict_;
};
