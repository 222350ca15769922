#pragma once

#include <QPointer>
#include <QVariantMap>

#include "orders/SendOrderView.h"
#include "orders/SendOrderViewDelegate.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Retained.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "tools/ScreenFrame.h"
class TitleBar;

// "现场开户": the on-site order list under a title bar. From an order the
// agent opens its progress ("流程") or, while its line is not opened, the
// SIM opening ("开卡", the screen "PhotoCertIDVC" made by name with the
// record under ScreenRegistry::kOrderInfoArgument). Also owns the remark
// overlay, whose text is kept as the user default "remarksText".
class SendOrderVC : public PushedScreen,
                    public SendOrderViewDelegate,
                    public TextFieldDelegate,
                    public AlertViewDelegate {
  Q_OBJECT

 public:
  static constexpr const char *kRemarksTextKey = "remarksText";
  // The remark overlay's parts, found by tag.
  enum RemarkTag { kRemarkBoxTag = 1000, kRemarkFieldTag = 1001 };
  // How far the remark box moves up while its field edits.
  static constexpr double kRemarkLift = 50;

  explicit SendOrderVC(QObject *parent = nullptr);
  ~SendOrderVC() override;

  TitleBar *titleBar() const { return titleBar_; }
  SendOrderView *orderView() const { return orderView_; }
  // The remark overlay once made; kept while the screen lives.
  View *remarksView() const { return remarksView_.get(); }

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }

  // SendOrderViewDelegate
  void didGoToCloseOrder(const QVariantMap &order) override;
  void didGoToPhotoView(const QVariantMap &order) override;
  void didGoToFlowVC(const QVariantMap &order) override;
  void didGoToRemarks(const QVariantMap &order) override;

  // "提交" on the remark overlay: keeps the text and says so.
  void commit();
  // "关闭" on the remark overlay.
  void closeRemarks();
  // An alert titled "提示信息" with the text and "确定".
  void showSimpleAlertView(const QString &text);

  // TextFieldDelegate (the remark field)
  void textFieldDidBeginEditing(TextField &field) override;
  void textFieldDidEndEditing(TextField &field) override;
  bool textFieldShouldReturn(TextField &field) override;

  // AlertViewDelegate
  void alertView_didDismissWithButtonIndex(AlertView &alert, int buttonIndex) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  void buildRemarksView();
  // Moves the remark box up by `lift` points from where it rests.
  void liftRemarkBox(double lift);

  TitleBar *titleBar_ = nullptr;
  QPointer<SendOrderView> orderView_;
  Retained<View> remarksView_;
  double remarkLift_ = 0;
};
