#include "tools/ScreenFrame.h"

#include "platform/ScreenMetrics.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"
#include "tools/TitleBar.h"

View *newScreenRoot() {
  auto *root = new View(QRectF(QPointF(0, 0), QSizeF(ApplicationWindow::screenSize())));
  root->setBackgroundColor(Qt::black);
  return root;
}

TitleBar *addTitleBar(View *parent, TitleBarDelegate *target, const QString &title, bool showHome,
                      bool showSearch, int titlePos) {
  const double top = StatusBar::kHeight;
  auto *bar = new TitleBar(QRectF(0, top, ScreenMetrics::width(), kTitleBarBottom - top), showHome,
                           showSearch, titlePos);
  if (!title.isEmpty()) bar->setTitle(title);
  bar->setTarget(target);
  parent->addSubview(bar);
  return bar;
}

void PushedScreen::backAction() {
  if (NavigationController *nav = navigationController()) nav->popViewControllerAnimated(true);
}

void PushedScreen::homeAction() {
  if (NavigationController *nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}
