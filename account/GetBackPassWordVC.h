#pragma once

#include <QVariantMap>

#include "account/SmsCodeFormVC.h"

class Button;

// The page on which an agent who forgot the password sets a new one with an
// SMS code, the registration page's twin (same code button and countdown,
// request type "1"). Nothing is stored on the device: the new password is
// only sent, and the code the server sent is only sent back.
class GetBackPassWordVC : public SmsCodeFormVC {
  Q_OBJECT

 public:
  enum FieldTag {
    kNumberTag = 6000,
    kCodeTag = 6001,
    kNewPasswordTag = 6002,
  };

  explicit GetBackPassWordVC(QObject *parent = nullptr);
  ~GetBackPassWordVC() override;

  Button *submitButton() const;

  // What the recovery sends; made empty on first use.
  QVariantMap &getBackPassWordDict() { return formDict(); }
  void setGetBackPassWordDict(const QVariantMap &dict) { setFormDict(dict); }

  // The submit button's action.
  void getBackPassWord();
  // The field checks; the first that fails shows its text, puts the keyboard
  // into its field and answers false.
  bool inputCheck();
  // The code check, then "qm0037" with getBackPassWordDict().
  void sendGetBackPwdRequest();

 protected:
  void initMainView() override;
  void formRequestDidFinish(const QString &bussineCode) override;
  void formRequestFailed(const QString &bussineCode, const std::optional<QString> &message) override;

 private:
  QPointer<Button> submitButton_;
};
