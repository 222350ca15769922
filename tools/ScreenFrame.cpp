/*
 * Builds and pushes screens and supplies two base screens. The free functions make a screen-sized
 * root, add a title bar under the status strip, make a bar button and push a screen by options;
 * PushedScreen turns the title bar's back and home actions into pops, and NavigationBarScreen
 * records whether the navigation bar was hidden when it appears and restores that when it goes.
 */
#include "tools/ScreenFrame.h"

#include "platform/Log.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "tools/TitleBar.h"

View *newScreenRoot() {
  auto *root = new View(QRectF(QPointF(0, 0), QSizeF(ApplicationWindow::screenSize())));
  root->setBackgroundColor(Qt::black);
  return root;
}

TitleBar *addTitleBar(View *parent, TitleBarDelegate *target, const QString &title, bool showHome,
                      bool showSearch, int titlePos) {
  auto *bar = new TitleBar(QRectF(0, kStatusBarHeight, ScreenMetrics::width(), kTitleBarHeight), showHome,
                           showSearch, titlePos);
  if (!title.isEmpty()) bar->setTitle(title);
  bar->setTarget(target);
  parent->addSubview(bar);
  return bar;
}

Button *newBarImageButton(const QString &image, const QString &highlightedImage) {
  auto *button = new Button(QRectF(0, 8, 28, 28));
  button->setImage(Image::named(image), Button::Normal);
  button->setImage(Image::named(highlightedImage), Button::Highlighted);
  button->setTitleColor(Qt::black);
  return button;
}

void pushScreen(ViewController &from, ViewController *screen, const PushOptions &options) {
  if (screen == nullptr) {
    // A null screen is logged only when options.missing names what was absent.
    if (!options.missing.isEmpty())
      Log::info(QStringLiteral("%1: no %2 installed")
                    .arg(QLatin1String(from.metaObject()->className()), options.missing));
    return;
  }
  NavigationController *nav = from.navigationController();
  if (nav == nullptr) {
    // pushScreen took the screen, and without a stack nothing else would own it.
    delete screen;
    return;
  }
  // The option only ever turns hiding on; otherwise the screen's own setting stands.
  if (options.hidesBottomBar) screen->setHidesBottomBarWhenPushed(true);
  nav->pushViewController(screen, options.animated);
}

void PushedScreen::backAction() {
  if (NavigationController *nav = navigationController()) nav->popViewControllerAnimated(true);
}

void PushedScreen::homeAction() {
  if (NavigationController *nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void NavigationBarScreen::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  NavigationController *nav = navigationController();
  if (nav == nullptr) return;
  // The state is recorded only while none is held, so a second appearance before a disappearance
  // keeps the original value rather than the shown bar this screen set.
  if (!barHiddenBefore_) barHiddenBefore_ = nav->isNavigationBarHidden();
  nav->setNavigationBarHidden(false);
}

void NavigationBarScreen::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  NavigationController *nav = navigationController();
  // Nothing is restored when no state was recorded, as when the screen had no stack on appearing;
  // resetting lets the next appearance record afresh.
  if (nav == nullptr || !barHiddenBefore_) return;
  nav->setNavigationBarHidden(*barHiddenBefore_);
  barHiddenBefore_.reset();
}
