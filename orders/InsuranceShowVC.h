#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// "下单完成": places the phone insurance order handed over by the form as soon
// as it loads ("qm0020") and shows the order number the server gives. The
// success text shows only once the server has taken the order. A failed
// request offers "重试", which sends the very same order again.
class InsuranceShowVC : public PushedScreen, public HttpBackDelegate, public AlertViewDelegate {
  Q_OBJECT

 public:
  // The failure alert whose "重试" sends SendDic() again.
  static constexpr int kRetryAlertTag = 10101;
  static constexpr double kPanelHeight = 100;

  explicit InsuranceShowVC(QObject *parent = nullptr);
  ~InsuranceShowVC() override;

  // The form's texts, set before the push.
  QString userName() const { return userName_; }
  void setUserName(const QString &text) { userName_ = text; }
  QString userPhoneNum() const { return userPhoneNum_; }
  void setUserPhoneNum(const QString &text) { userPhoneNum_ = text; }
  QString certNum() const { return certNum_; }
  void setCertNum(const QString &text) { certNum_ = text; }
  QString phoneName() const { return phoneName_; }
  void setPhoneName(const QString &text) { phoneName_ = text; }
  QString imeiNub() const { return imeiNub_; }
  void setImeiNub(const QString &text) { imeiNub_ = text; }
  QString phoneType() const { return phoneType_; }
  void setPhoneType(const QString &text) { phoneType_ = text; }

  // The order number of the server's reply; empty until it has come.
  QString orderCode() const { return orderCode_; }
  // What the order request sent, kept for "重试".
  const QVariantMap &SendDic() const { return SendDic_; }

  TitleBar *titleBar() const { return titleBar_; }
  View *panel() const { return panel_; }
  Label *successLabel() const { return successLabel_; }
  Label *captionLabel() const { return captionLabel_; }
  Label *odNum() const { return odNum_; }

  // An alert titled "提示信息" with the message and "确定".
  void showSimpleAlertView(const QString &message);
  void showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
      const QString &cancelButtonTitle, const QStringList &otherButtonTitles);

  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  void layoutV();
  // Sends SendDic() with the page as the dispatcher's target.
  void sendOrder();

  QString userName_;
  QString userPhoneNum_;
  QString certNum_;
  QString phoneName_;
  QString imeiNub_;
  QString phoneType_;
  QString orderCode_;
  QVariantMap SendDic_;

  TitleBar *titleBar_ = nullptr;
  QPointer<View> panel_;
  QPointer<Label> successLabel_;
  QPointer<Label> captionLabel_;
  QPointer<Label> odNum_;
};
