#pragma once

#include <QString>

#include "tools/ScreenFrame.h"

class Button;
class ImageView;
class TitleBar;

// "手机预约": the phone-reservation page, a promotional picture with two
// buttons that open the existing-customer and the new-customer web pages in
// the in-app browser through the link router. It keeps no state and sends
// nothing to the sales server. The tab bar is hidden while it shows.
class NewOldChooseVC : public PushedScreen {
  Q_OBJECT

 public:
  // The phone-number pop-up, on the key window.
  enum PopTag { kPopDimTag = 440, kPopPanelTag = 441 };
  // How long the pop-up takes to grow and to shrink.
  static constexpr double kPopSeconds = 0.35;

  explicit NewOldChooseVC(QObject *parent = nullptr);
  ~NewOldChooseVC() override;

  // The existing-customer page: the branch mall's host ("web/shop_base_url")
  // with "/emalloldorder/choicemobile.do".
  static QString oldUserAddress();
  // The new-customer page: the operator's national online shop
  // ("web/national_shop_url") with "/mobilegoodsdetail/591509115054.html".
  static QString newUserAddress();

  TitleBar *titleBar() const { return titleBar_; }
  ImageView *pictureView() const { return pictureView_; }
  Button *oldUserButton() const { return oldUserButton_; }
  Button *newUserButton() const { return newUserButton_; }

  // The buttons: each opens its page through the link router on this
  // screen's stack.
  void oldClick();
  void newClick();

  // The phone-number pop-up: a dimming view and a panel with a number field,
  // "确定" and "取消", growing from a point; both buttons only close it.
  void showPop();
  void hidePop();
  void yesAction();
  void noAction();

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }
  // Shows the tab bar again and goes back to the stack's first screen.
  void backAction() override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  void initTitleBar();
  Button *addChoiceButton(double x, const QString &title);
  void setTabBarHidden(bool hidden);
  // Opens the address in the browser through the router.
  void openPage(const QString &address);

  TitleBar *titleBar_ = nullptr;
  ImageView *pictureView_ = nullptr;
  Button *oldUserButton_ = nullptr;
  Button *newUserButton_ = nullptr;
};
