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

// The page on which an agent who forgot the password sets a new one with an
// SMS code, the registration page's twin (same code button and countdown,
// request type "1"). Nothing is stored on the device: the new password is
// only sent, and the code the server sent is only sent back.
class GetBackPassWordVC : public ViewController,
                          public TitleBarDelegate,
                          public TextFieldDelegate,
                          public HttpBackDelegate {
  Q_OBJECT

 public:
  enum FieldTag {
    kNumberTag = 6000,
    kCodeTag = 6001,
    kNewPasswordTag = 6002,
  };

  explicit GetBackPassWordVC(QObject *parent = nullptr);
  ~GetBackPassWordVC() override;

  TitleBar *titleBar() const { return titleBar_; }
  Button *codeButton() const;
  Button *submitButton() const;
  TextField *field(int tag) const;

  // What the recovery sends; made empty on first use.
  QVariantMap &getBackPassWordDict();
  void setGetBackPassWordDict(const QVariantMap &dict) { getBackPassWordDict_ = dict; }

  // The code button's action: checks the number, sends "c0007" with request
  // type "1" and starts the countdown without waiting for the reply.
  void sendCheckNumberRequest(Button *sender);
  // The submit button's action.
  void getBackPassWord();
  // The field checks; the first that fails shows its text, puts the keyboard
  // into its field and answers false.
  bool inputCheck();
  // The code check, then "qm0037" with getBackPassWordDict().
  void sendGetBackPwdRequest();
  void resignAllFirstResponder();

  // A text-only overlay on the key window for one second.
  void ShowProgressHUDwithMessage(const QString &text);
  void showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
      const QString &cancelButtonTitle, const QStringList &otherButtonTitles);
  void showSimpleAlertView(const QString &text);
  // Toggles the button and shows the new password in clear while it is selected.
  void changeSecureTextEntry(Button *sender);

  bool respondsToBackAction() const override { return true; }
  void backAction() override;

  bool textFieldShouldReturn(TextField &field) override;

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  void initTitleBar();
  void initMainView();
  // A white row of the form: its label and field.
  View *addRow(const SmsCode::FormRow &row);

  TitleBar *titleBar_ = nullptr;
  QPointer<ScrollView> scrollView_;
  QPointer<Button> codeButton_;
  QPointer<Button> submitButton_;
  std::optional<QVariantMap> getBackPassWordDict_;
};
