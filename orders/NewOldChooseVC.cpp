/*
 * Builds the phone-reservation screen: a full-height picture under the title bar and two outlined
 * buttons near the bottom, each routing an address to the in-app browser. Each address is a
 * configured host plus a fixed path. The tab bar is hidden on appear and shown again on disappear
 * and on back. A separate pop-up is put on the key window rather than on this screen's view. It
 * grows from a folded transform, and on closing shrinks back before its views are deleted; its two
 * buttons share one closing path.
 */
#include "orders/NewOldChooseVC.h"

#include <QPointer>

#include "platform/Config.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "shell/ShowWebVC.h"
#include "shell/UrlParser.h"
#include "tools/TitleBar.h"

namespace {

const QColor kNewOldGray(128, 128, 128);
const QColor kNewOldOrange(255, 128, 0);
// The pop-up's panel starts from, and shrinks back to, this scale.
const Transform kNewOldPopFolded = Transform::makeScale(1.0 / 300, 1.0 / 270);

// Trailing slashes are cut from the host because each path begins with one, so a host "a//" and a
// path "/b" give "a/b".
QString newOldAddress(const QString &hostKey, const QString &path) {
  QString host = Config::shared().value(hostKey);
  while (host.endsWith(u'/')) host.chop(1);
  return host + path;
}

Button *newOldPopButton(View *panel, double x, const QString &title) {
  auto *button = new Button(QRectF(x, 60, 100, 33), panel);
  button->setBackgroundColor(kNewOldOrange);
  button->setTitle(title);
  button->setTitleColor(Qt::white);
  return button;
}

}  // namespace

NewOldChooseVC::NewOldChooseVC(QObject *parent) : PushedScreen(parent) {}

NewOldChooseVC::~NewOldChooseVC() = default;

QString NewOldChooseVC::oldUserAddress() {
  return newOldAddress(QStringLiteral("web/shop_base_url"), QStringLiteral("/emalloldorder/choicemobile.do"));
}

QString NewOldChooseVC::newUserAddress() {
  return newOldAddress(QStringLiteral("web/national_shop_url"),
                       QStringLiteral("/mobilegoodsdetail/591509115054.html"));
}

void NewOldChooseVC::loadView() { setView(newScreenRoot()); }

void NewOldChooseVC::viewDidLoad() {
  View *root = view();
  pictureView_ = new ImageView(QRectF(0, kTitleBarBottom, root->width(), root->height() - kTitleBarBottom));
  pictureView_->setBackgroundColor(kNewOldGray);
  pictureView_->setImage(Image::named(QStringLiteral("iphone6IMG01.jpg")));
  pictureView_->setUserInteractionEnabled(false);
  root->addSubview(pictureView_);

  initTitleBar();

  // The buttons are added after the picture and the title bar, so they lie on top of both; at x 30
  // and 170, each 120 wide, they sit side by side with a 20-point gap.
  oldUserButton_ = addChoiceButton(30, QStringLiteral("老用户办理"));
  oldUserButton_->addTarget(
      Button::Event::TouchDown, [this] { oldClick(); }, this);
  newUserButton_ = addChoiceButton(170, QStringLiteral("新用户办理"));
  newUserButton_->addTarget(
      Button::Event::TouchDown, [this] { newClick(); }, this);
}

void NewOldChooseVC::initTitleBar() {
  titleBar_ = addTitleBar(view(), this, QStringLiteral("手机预约"), true, false, 0);
  titleBar_->setLeftIsHiden(false);
}

Button *NewOldChooseVC::addChoiceButton(double x, const QString &title) {
  View *root = view();
  // The y is 70 above the bottom of the root as it is at the time of the call, so the root must
  // already have its final height.
  auto *button = new Button(QRectF(x, root->height() - 70, 120, 30));
  button->setBackgroundColor(Qt::transparent);
  button->setTitle(title);
  button->setTitleColor(kNewOldGray);
  button->setBorderWidth(1);
  button->setBorderColor(kNewOldGray);
  button->setCornerRadius(5);
  root->addSubview(button);
  return button;
}

// ---- shown and left ----

void NewOldChooseVC::viewWillAppear(bool animated) {
  PushedScreen::viewWillAppear(animated);
  // The tab bar is hidden on every appearance, so a return from the browser hides it again.
  setTabBarHidden(true);
}

void NewOldChooseVC::viewWillDisappear(bool animated) {
  PushedScreen::viewWillDisappear(animated);
  // Whenever this screen leaves, the tab bar is restored for whatever screen comes next.
  setTabBarHidden(false);
}

void NewOldChooseVC::setTabBarHidden(bool hidden) {
  if (TabBarController *tabs = tabBarController()) tabs->setTabBarHidden(hidden);
}

void NewOldChooseVC::backAction() {
  // The bar is shown before the home action so it is already visible when the first screen
  // appears.
  setTabBarHidden(false);
  PushedScreen::homeAction();
}

// ---- the two pages ----

void NewOldChooseVC::oldClick() { openPage(oldUserAddress()); }

void NewOldChooseVC::newClick() {
  // Only the new-customer path clears this flag before the push; the existing-customer path leaves
  // it as it is.
  setHidesBottomBarWhenPushed(false);
  openPage(newUserAddress());
}

void NewOldChooseVC::openPage(const QString &address) {
  UrlParser::gotoNewVCWithUrl_VC(address, this);
  // Back from the page comes back here, not to the tab's first screen.
  NavigationController *nav = navigationController();
  // With no navigation controller, or with a top screen of another class, the cast yields null and
  // nothing is set.
  if (auto *browser = qobject_cast<ShowWebVC *>(nav != nullptr ? nav->topViewController() : nullptr))
    browser->setReturnsToOpener(true);
}

// ---- the phone-number pop-up ----

void NewOldChooseVC::showPop() {
  ApplicationWindow &window = ApplicationWindow::keyWindow();
  const double width = view()->width();

  // The dim view spans this screen's size from the window's origin at half opacity, and it is
  // raised before the panel so the panel ends up above it.
  auto *dim = new View(QRectF(QPointF(0, 0), view()->frame().size()), &window);
  dim->setTag(kPopDimTag);
  dim->setBackgroundColor(Qt::black);
  dim->setAlpha(0.5);
  dim->show();
  dim->raise();

  // On a 320-wide screen the panel is 240 wide at (40, 200), its field is 220 wide, and the two
  // 100-wide buttons at x 15 and 130 fit inside it.
  auto *panel = new View(QRectF(40, 200, width - 80, 100), &window);
  panel->setTag(kPopPanelTag);
  panel->setBackgroundColor(Qt::white);
  panel->setCornerRadius(5);

  auto *field = new TextField(QRectF(10, 5, panel->width() - 20, 44), panel);
  field->setPlaceholder(QStringLiteral("请输入手机号码"));
  field->setBorderWidth(1);
  field->setBorderColor(kNewOldGray);

  newOldPopButton(panel, 15, QStringLiteral("确定"))
      ->addTarget(
          Button::Event::TouchDown, [this] { yesAction(); }, this);
  newOldPopButton(panel, 130, QStringLiteral("取消"))
      ->addTarget(
          Button::Event::TouchDown, [this] { noAction(); }, this);

  panel->show();
  panel->raise();
  // The folded transform is applied after the panel is shown and raised, then animated to identity
  // over kPopSeconds, so the panel grows to full size.
  panel->setTransform(kNewOldPopFolded);
  View::animateWithDuration_animations(kPopSeconds, [panel] { panel->setTransform(Transform::identity()); });
}

void NewOldChooseVC::hidePop() {
  QWidget &window = ApplicationWindow::keyWindow();
  // Both views are found by tag and held as QPointer, so a view already gone reads as null and
  // each step below skips it.
  const QPointer<View> dim = viewWithTag(&window, kPopDimTag);
  const QPointer<View> panel = viewWithTag(&window, kPopPanelTag);
  // Resetting to identity first makes the shrink always start from full size.
  if (panel) panel->setTransform(Transform::identity());
  View::animateWithDuration_animations_completion(
      kPopSeconds,
      [dim, panel] {
        if (panel) panel->setTransform(kNewOldPopFolded);
        if (dim) dim->setAlpha(0);
      },
      [dim, panel](bool) {
        // deleteLater: a touch-down on the panel's own button may have led here.
        if (dim) dim->deleteLater();
        if (panel) panel->deleteLater();
      });
}

// The typed number is not read: both buttons only close the pop-up.
void NewOldChooseVC::yesAction() { hidePop(); }

void NewOldChooseVC::noAction() { hidePop(); }
