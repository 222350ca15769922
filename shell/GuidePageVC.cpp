/*
 * Builds a paged, full-screen scroll of five guide pictures with a start button on the last page;
 * pressing it has the application build the tab frame and stores "isFirst" as "NO" in the user
 * defaults. loadView makes a white root of the phone's size and fills it, and currentPage and
 * scrollToPage convert between the scroll offset and a page index using the scroll view's width.
 * initTabBar builds a four-tab frame of its own, installs it as the window's root and stores the
 * same flag.
 */
#include "shell/GuidePageVC.h"

#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "shell/AppDelegate.h"
#include "shell/MainVC.h"
#include "shell/ScreenRegistry.h"
#include "tools/ComponentsFactory.h"

namespace {

// A tab's root in its navigation stack, with a new item of tag 0.
NavigationController *guideTabStack(ViewController *root, const QString &title, const QString &image) {
  root->tabBarItem() = TabBarItem{title, image, 0};
  auto *nav = new NavigationController(root);
  nav->setNavigationBarTintColor(ComponentsFactory::createColorByHex(QStringLiteral("#F6F6F6")));
  return nav;
}

// A screen the registry cannot make still yields a tab: an empty ViewController takes its place,
// so the tab list keeps four entries in the same order.
ViewController *guideTabScreen(const QString &name) {
  ViewController *screen = ScreenRegistry::create(name);
  return screen != nullptr ? screen : new ViewController();
}

}  // namespace

GuidePageVC::GuidePageVC(QObject *parent) : ViewController(parent) {}

QString GuidePageVC::imageFileForPage(int page, double screenHeight) {
  const QString format =
      screenHeight == 568 ? QStringLiteral("GuidePage%1@2x") : QStringLiteral("GuidePage4s_%1@2x");
  return format.arg(page) + QStringLiteral(".png");
}

void GuidePageVC::loadView() {
  auto *root = new View(QRectF(0, 0, AppDelegate::sharePhoneWidth(), AppDelegate::sharePhoneHeight()));
  root->setBackgroundColor(Qt::white);
  setView(root);
  initMainView();
}

void GuidePageVC::initMainView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  scrollView_ = new ScrollView(QRectF(0, 0, width, height));
  scrollView_->setPagingEnabled(true);
  // Page i starts at x = i × width, so on a 320-point screen the pages start at 0, 320, 640, 960
  // and 1280; their tags run 1 to 5, matching the page number in each picture's file name.
  for (int i = 0; i < kPageCount; ++i) {
    auto *page = new ImageView(QRectF(i * width, 0, width, height));
    page->setUserInteractionEnabled(true);
    page->setTag(i + 1);
    page->setImage(Image::fromResourceFile(imageFileForPage(i + 1, height)));
    scrollView_->addSubview(page);
    if (i == kPageCount - 1) {
      auto *button = new Button(QRectF(0, 0, 120, 44));
      button->setTag(kBeginButtonTag);
      // Centred across the width and at 86% of the height, about y = 488 on a 568-point screen.
      button->setCenter(QPointF(width / 2, height * 0.86));
      connect(button, &Button::touchUpInside, this, &GuidePageVC::begin);
      page->addSubview(button);
    }
  }
  // Five screens wide, for example 1600 points on a 320-point screen, with a content height of 0.
  scrollView_->setContentSize(QSizeF(width * kPageCount, 0));
  view()->addSubview(scrollView_);
}

int GuidePageVC::currentPage() const {
  const double width = scrollView_->frame().width();
  // Rounds the offset to the nearest page: with width 320 an offset of 500 gives 1.56, which
  // rounds to page 2. A zero width gives page 0 instead of dividing by zero.
  return width > 0 ? qRound(scrollView_->contentOffset().x() / width) : 0;
}

void GuidePageVC::scrollToPage(int page) {
  // Requests outside the range go to the nearest end: -3 gives page 0 and 9 gives page 4, which is
  // an offset of 4 × width.
  const int clamped = std::clamp(page, 0, kPageCount - 1);
  scrollView_->setContentOffset(QPointF(clamped * scrollView_->frame().width(), 0));
}

void GuidePageVC::begin() {
  // The frame replaces this screen, which goes with its old view.
  AppDelegate::shareMyApplication().initTabBar();
  // Stored as the text "NO", not as a boolean; synchronize writes it out at once rather than
  // waiting for the defaults' own schedule.
  UserDefaults::standard().setObject(QStringLiteral("NO"), QStringLiteral("isFirst"));
  UserDefaults::standard().synchronize();
}

void GuidePageVC::initTabBar() {
  auto *tabs = new TabBarController();
  // The system's orange, as the frame of today.
  tabs->setTintColor(QColor(255, 128, 0));
  // The tabs in order are the shop home (MainVC), then search, login and settings made through the
  // registry; setSelectedIndex(0) opens on the home tab.
  tabs->setViewControllers(
      {guideTabStack(new MainVC(), QStringLiteral("商城"), QStringLiteral("icon_navbar_home.png")),
       guideTabStack(guideTabScreen(QStringLiteral("NewMainSearchVC")), QStringLiteral("搜索"),
                     QStringLiteral("icon_navbar_search.png")),
       guideTabStack(guideTabScreen(QStringLiteral("MyQlmrVC")), QStringLiteral("登陆"),
                     QStringLiteral("icon_navbar_Diamond.png")),
       guideTabStack(guideTabScreen(QStringLiteral("SettingVC")), QStringLiteral("设置"),
                     QStringLiteral("icon_navbar_set.png"))});
  tabs->setBarTintColor(ComponentsFactory::createColorByHex(QStringLiteral("#2b2c2d")));
  tabs->setSelectedIndex(0);
  // This screen goes with its old view.
  ViewController::setRootViewController(tabs);
  // The same key and text that begin writes, so either path marks the guide as passed.
  UserDefaults::standard().setObject(QStringLiteral("NO"), QStringLiteral("isFirst"));
  UserDefaults::standard().synchronize();
}
