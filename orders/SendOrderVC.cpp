/*
 * Runs the "现场开户" screen: a title bar over a SendOrderView that fills the rest of the root view
 * and reports its header actions here. "流程" pushes a ShowOpenUserFlowVC with the order record, and
 * "开卡" pushes whatever the registry builds from the name "PhotoCertIDVC". "填写备注" shows a remark
 * overlay that is built on first use and kept afterwards. While the overlay's field edits, its box
 * rises by the smaller of kRemarkLift and the keyboard's covered height. "提交" stores the text in
 * the user defaults and confirms with an alert whose first button closes the overlay.
 */
#include "orders/SendOrderVC.h"

#include <algorithm>

#include "orders/SendOrderView.h"
#include "orders/ShowOpenUserFlowVC.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

namespace {

const QColor kSendOrderOrange(255, 127, 0);

}  // namespace

SendOrderVC::SendOrderVC(QObject *parent) : PushedScreen(parent) {
  // A keyboard panel's height may be told after editing began.
  NotificationCenter::defaultCenter().addObserver_name_object(
      this, Keyboard::willShowNotification, nullptr, [this](const NotificationCenter::Notification &) {
        // Only editing inside the remark overlay moves the box; a keyboard shown for any other
        // field is ignored. The lift set when editing began is redone here with the height now
        // known.
        if (remarksView_ && remarksView_->isAncestorOf(Responder::firstResponderView()))
          liftRemarkBox(std::min(kRemarkLift, Keyboard::coveredHeight()));
      });
}

SendOrderVC::~SendOrderVC() = default;

void SendOrderVC::loadView() { setView(newScreenRoot()); }

void SendOrderVC::viewDidLoad() {
  View *root = view();
  // The bar is hidden both on load and in viewWillAppear, so only this screen's own title bar
  // shows whenever it appears.
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
  titleBar_ = addTitleBar(root, this, QStringLiteral("现场开户"), false, false, 0);

  // The list starts under the title bar and takes the root's remaining height.
  orderView_ = new SendOrderView(QRectF(0, kTitleBarBottom, root->width(), root->height() - kTitleBarBottom));
  orderView_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#F0F0F0")));
  orderView_->setDelegate(this);
  root->addSubview(orderView_);
  orderView_->raise();
}

void SendOrderVC::viewWillAppear(bool /*animated*/) {
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
}

// ---- where the orders lead ----

void SendOrderVC::didGoToCloseOrder(const QVariantMap & /*order*/) {}

void SendOrderVC::didGoToPhotoView(const QVariantMap &order) {
  ViewController *opening = ScreenRegistry::create(
      QStringLiteral("PhotoCertIDVC"), {{QString::fromLatin1(ScreenRegistry::kOrderInfoArgument), order}});
  // If the registry cannot build the named screen it returns nullptr, and nothing is pushed.
  if (opening == nullptr) return;
  if (NavigationController *nav = navigationController()) nav->pushViewController(opening, true);
}

void SendOrderVC::didGoToFlowVC(const QVariantMap &order) {
  auto *flow = new ShowOpenUserFlowVC();
  // The flow screen gets the whole order record, not just its code.
  flow->setOrderDic(order);
  if (NavigationController *nav = navigationController()) nav->pushViewController(flow, true);
}

void SendOrderVC::didGoToRemarks(const QVariantMap & /*order*/) {
  // The overlay is built once. Later calls re-add the same overlay, which closeRemarks only
  // detached, and bring it to the front.
  if (!remarksView_) buildRemarksView();
  view()->addSubview(remarksView_.get());
  remarksView_->raise();
}

// ---- the remark overlay ----

void SendOrderVC::buildRemarksView() {
  const double screenWidth = ApplicationWindow::screenSize().width();
  const double screenHeight = ApplicationWindow::screenSize().height();
  // The overlay is transparent and covers the window below the status bar; only the box inside it
  // is drawn.
  auto *overlay = new View(QRectF(0, kStatusBarHeight, screenWidth, screenHeight - kStatusBarHeight));
  overlay->setBackgroundColor(Qt::transparent);
  remarksView_ = overlay;

  // Example: on a phone 375 by 667 points, the box is 335 by 407 and is centred in the overlay.
  const double boxWidth = AppDelegate::sharePhoneWidth() - 40;
  const double boxHeight = AppDelegate::sharePhoneHeight() - 260;
  auto *box = new View(
      QRectF((overlay->width() - boxWidth) / 2, (overlay->height() - boxHeight) / 2, boxWidth, boxHeight));
  box->setTag(kRemarkBoxTag);
  box->setBackgroundColor(Qt::white);
  box->setCornerRadius(5);
  overlay->addSubview(box);

  auto *bar = new View(QRectF(0, 0, boxWidth, 44));
  bar->setBackgroundColor(kSendOrderOrange);
  box->addSubview(bar);
  auto *title = new Label(QRectF(10, 0, 100, 44));
  title->setText(QStringLiteral("填写备注"));
  title->setTextColor(Qt::white);
  bar->addSubview(title);
  auto *close = new Button(QRectF(boxWidth - 40, 2, 40, 40));
  close->setTitle(QStringLiteral("关闭"));
  close->setTitleColor(Qt::white);
  close->addTarget(
      Button::Event::TouchUpInside, [this] { closeRemarks(); }, this);
  bar->addSubview(close);

  auto *field = new TextField(QRectF(boxWidth / 2 - 120, 80, boxWidth - 40, 50));
  field->setTag(kRemarkFieldTag);
  field->setBackgroundColor(Qt::white);
  field->setFont(Font::systemFont(15));
  field->setBorderStyle(TextField::BorderStyle::RoundedRect);
  field->setReturnKeyType(TextField::ReturnKeyType::Done);
  field->setPlaceholder(QStringLiteral("备注"));
  field->setDelegate(this);
  // A remark saved by an earlier "提交" is put back in the field. With none saved, the field shows
  // its placeholder.
  const QString kept = UserDefaults::standard().stringForKey(QString::fromLatin1(kRemarksTextKey));
  if (!kept.isNull()) field->setText(kept);
  box->addSubview(field);

  // The button's top sits 70 points above the box's bottom: for a box 407 high, that is y 337.
  auto *submit = new Button(QRectF(30, boxHeight - 40 - 30, boxWidth - 60, 30));
  submit->setTitle(QStringLiteral("提交"));
  submit->setTitleColor(Qt::white);
  submit->setBackgroundColor(kSendOrderOrange);
  submit->setCornerRadius(8);
  submit->addTarget(
      Button::Event::TouchUpInside, [this] { commit(); }, this);
  box->addSubview(submit);
}

void SendOrderVC::closeRemarks() {
  if (remarksView_) remarksView_->removeFromSuperview();
}

void SendOrderVC::commit() {
  if (!remarksView_) return;
  auto *field = qobject_cast<TextField *>(remarksView_->viewWithTag(kRemarkFieldTag));
  // Each submit overwrites the single saved remark, whichever order opened the overlay.
  UserDefaults::standard().setObject(field->text(), QString::fromLatin1(kRemarksTextKey));
  showSimpleAlertView(QStringLiteral("提交成功"));
}

void SendOrderVC::showSimpleAlertView(const QString &text) {
  ComponentsFactory::showSimpleAlertView(text, ComponentsFactory::NoticeButton::Cancel, this);
}

void SendOrderVC::alertView_didDismissWithButtonIndex(AlertView & /*alert*/, int buttonIndex) {
  // Index 0 closes the overlay, so dismissing "提交成功" also ends the remark. Any other alert of this
  // screen that reports index 0 closes it too.
  if (buttonIndex == 0) closeRemarks();
}

void SendOrderVC::liftRemarkBox(double lift) {
  if (!remarksView_) return;
  View *box = remarksView_->viewWithTag(kRemarkBoxTag);
  // remarkLift_ holds the current offset, so dy is only the change. Example: from rest, a lift of
  // 50 gives dy -50 (up 50), and a lift of 0 afterwards gives +50 back. Asking for the same lift
  // twice moves nothing.
  const double dy = remarkLift_ - lift;
  remarkLift_ = lift;
  View::animateWithDuration_animations(0.3, [box, dy] { box->setFrame(box->frame().translated(0, dy)); });
}

// The lift makes room for a phone's keyboard: no more than a panel covers of
// the window, so on a desktop the box stays.
void SendOrderVC::textFieldDidBeginEditing(TextField & /*field*/) {
  // Example: a panel covering 300 points lifts the box 50, and one covering 20 lifts it 20.
  liftRemarkBox(std::min(kRemarkLift, Keyboard::coveredHeight()));
}

// The box returns to its resting place, whatever the lift was.
void SendOrderVC::textFieldDidEndEditing(TextField & /*field*/) { liftRemarkBox(0); }

bool SendOrderVC::textFieldShouldReturn(TextField &field) {
  // The Done key drops the field's focus instead of inserting anything.
  field.resignFirstResponder();
  return true;
}
