#pragma once

#include <QList>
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
#include "tools/ScreenFrame.h"

class Button;
class Label;
class ScrollView;
class TitleBar;
class View;

// The SMS-code form the registration and recovery pages both are: a grey
// scroll view of white rows (the number with the code button, the code, the
// password), one wide button, the same field checks, the same one-second
// overlay texts and the same handling of the code reply. Kept here once so
// the two pages cannot drift apart; each page names its own fields, texts
// and requests.
class SmsCodeFormVC : public PushedScreen, public TextFieldDelegate, public HttpBackDelegate {
  Q_OBJECT

 public:
  ~SmsCodeFormVC() override;

  TitleBar *titleBar() const { return titleBar_; }
  Button *codeButton() const;
  TextField *field(int tag) const;

  // The code button's action: checks the number, sends "c0007" with the
  // page's request type and starts the countdown without waiting for the reply.
  void sendCheckNumberRequest(Button *sender);
  // Ends editing of the page's fields; a tap on the page does the same.
  void resignAllFirstResponder();

  // A text-only overlay on the key window for one second.
  void ShowProgressHUDwithMessage(const QString &text);
  // Toggles the button and shows the password in clear while it is selected.
  void changeSecureTextEntry(Button *sender);
  // The notice "提示信息" with the message and the one button "确定".
  void showSimpleAlertView(const QString &message);
  // An alert with that tag: the cancel button, then the others in order.
  void showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
      const QString &cancelButtonTitle, const QStringList &otherButtonTitles);

  bool respondsToBackAction() const override { return true; }

  bool textFieldShouldReturn(TextField &field) override;

  // A code reply fills the form's dictionary; other replies go to the page.
  void requestDidFinished(const QVariantMap &result) override;
  // A failed code request shows its text while the countdown runs on; other
  // failures go to the page.
  void requestFailed(const QVariantMap &result) override;

 protected:
  // What tells one page's form from the other's.
  struct Form {
    QString title;
    QString requestType;  // of the code request: "0" registration, "1" recovery
    double fieldX;        // where the rows' fields start
    int numberTag;
    int codeTag;
    int passwordTag;
    QList<int> resignedTags;  // the fields resignAllFirstResponder ends
    QVariantMap firstDict;    // the dictionary as it is made on first use
  };
  SmsCodeFormVC(Form form, QObject *parent);

  // The root, the title bar and the scroll view; then the page's rows.
  void loadView() override;
  void viewDidLoad() override;
  virtual void initMainView() = 0;

  ScrollView *scrollView() const;
  // A white row of the form on the scroll view: its label and field.
  View *addRow(const SmsCode::FormRow &row);
  // The number's row, with the code button at its right end.
  void addNumberRow(const SmsCode::FormRow &row);
  // The wide button under the rows; the page connects it.
  Button *addWideButton(double y, const QString &title);
  // The label of a row; a page may draw its labels its own way.
  virtual Label *newRowLabel(const SmsCode::FormRow &row, const QRectF &frame);

  // What the page sends, with what the code reply left.
  QVariantMap &formDict();
  void setFormDict(const QVariantMap &dict) { dict_ = dict; }

  // The checks of the number, the code and the password; the first that
  // fails shows its text, puts the keyboard into its field and answers false.
  bool checkFields(const char *noPasswordText);
  // Whether a code reply has come; when not, says so.
  bool hasCodeReply();
  // The typed number, code and password into formDict().
  void putTypedFields();

  // A reply or failure of the page's own request. The failure's "MSG" is
  // there when the server sent one.
  virtual void formRequestDidFinish(const QString &bussineCode) = 0;
  virtual void formRequestFailed(const QString &bussineCode, const std::optional<QString> &message) = 0;

 private:
  const Form form_;
  TitleBar *titleBar_ = nullptr;
  QPointer<ScrollView> scrollView_;
  QPointer<Button> codeButton_;
  std::optional<QVariantMap> dict_;
};
