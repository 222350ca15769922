#include "platform/ui/TabBarController.h"

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ResizingView.h"
#include "platform/ui/TabBar.h"

// A navigation stack without an item of its own shows its root's.
static TabBarItem itemFor(ViewController *controller) {
  const TabBarItem &own = controller->tabBarItem();
  auto *nav = qobject_cast<NavigationController *>(controller);
  if (nav != nullptr && own.title.isEmpty() && own.imageName.isEmpty() && !nav->viewControllers().isEmpty()) {
    return nav->viewControllers().first()->tabBarItem();
  }
  return own;
}

TabBarController::TabBarController(QObject *parent) : ViewController(parent) {}

void TabBarController::loadView() {
  auto *container =
      new ResizingView(QRectF(QPointF(0, 0), ApplicationWindow::screenSize()), [this] { layoutChildren(); });
  container->setBackgroundColor(Qt::white);
  tabBar_ = new TabBar(container);
  tabBar_->onItemTapped = [this](int index) { setSelectedIndex(index); };
  setView(container);
}

TabBar *TabBarController::tabBar() {
  view();
  return tabBar_;
}

void TabBarController::setViewControllers(const QList<ViewController *> &controllers) {
  view();
  ViewController *old = selectedViewController();
  const bool onScreen = isAppeared();
  if (onScreen && old != nullptr) {
    old->beginAppearance(false, false);
    old->endAppearance(false, false);
  }
  for (const auto &c : controllers_) {
    if (!c || controllers.contains(c.data())) {
      continue;
    }
    if (c->isViewLoaded()) {
      c->view()->deleteLater();
    }
    if (c->parent() == this) {
      c->deleteLater();
    }
  }
  controllers_.clear();
  // Nothing selected while the tabs are taken in, so loaded views join hidden.
  selectedIndex_ = -1;
  QList<TabBarItem> items;
  for (ViewController *c : controllers) {
    controllers_.append(c);
    adoptChild(c);
    items.append(itemFor(c));
  }
  tabBar_->setItems(items);
  tabBar_->raise();
  if (!controllers_.isEmpty()) {
    setSelectedIndex(0);
  }
  layoutChildren();
}

QList<ViewController *> TabBarController::viewControllers() const {
  QList<ViewController *> list;
  for (const auto &c : controllers_) {
    list.append(c);
  }
  return list;
}

ViewController *TabBarController::selectedViewController() const {
  if (selectedIndex_ < 0 || selectedIndex_ >= controllers_.size()) {
    return nullptr;
  }
  return controllers_[selectedIndex_];
}

void TabBarController::setSelectedIndex(int index) {
  if (index < 0 || index >= controllers_.size() || index == selectedIndex_) {
    return;
  }
  ViewController *from = selectedViewController();
  ViewController *to = controllers_[index];
  const bool onScreen = isAppeared();
  // Selected first, so that the tab's views load as the shown ones.
  selectedIndex_ = index;
  if (to != nullptr && isShownInWindow()) {
    to->loadShownViews();
  }
  if (onScreen && from != nullptr) {
    from->beginAppearance(false, false);
  }
  if (onScreen && to != nullptr) {
    to->beginAppearance(true, false);
  }
  if (from != nullptr && from->isViewLoaded()) {
    from->view()->setHidden(true);
  }
  if (to != nullptr && to->isViewLoaded()) {
    to->view()->setHidden(false);
  }
  tabBar_->setSelectedIndex(index);
  updateTabBarVisibility();
  if (onScreen && from != nullptr) {
    from->endAppearance(false, false);
  }
  if (onScreen && to != nullptr) {
    to->endAppearance(true, false);
  }
  emit selectedIndexChanged(index);
}

void TabBarController::installChildView(ViewController *child) {
  if (!controllers_.contains(child)) {
    return;
  }
  embedChildView(child, child == selectedViewController());
  layoutChildren();
}

void TabBarController::setTintColor(const QColor &color) { tabBar()->setTintColor(color); }

void TabBarController::setBarTintColor(const QColor &color) { tabBar()->setBarTintColor(color); }

void TabBarController::updateTabBarVisibility() {
  auto *nav = qobject_cast<NavigationController *>(selectedViewController());
  tabBar()->setHidden(tabBarHiddenByScreen_ || (nav != nullptr && nav->wantsBottomBarHidden()));
  layoutChildren();
}

void TabBarController::setTabBarHidden(bool hidden) {
  tabBarHiddenByScreen_ = hidden;
  updateTabBarVisibility();
}

void TabBarController::layoutChildren() {
  if (!isViewLoaded() || tabBar_ == nullptr) {
    return;
  }
  const QSizeF size = view()->size();
  const bool barShown = !tabBar_->hidden();
  const double contentHeight = barShown ? size.height() - TabBar::kHeight : size.height();
  tabBar_->setFrame(QRectF(0, size.height() - TabBar::kHeight, size.width(), TabBar::kHeight));
  tabBar_->raise();
  for (const auto &c : controllers_) {
    if (c && c->isViewLoaded()) {
      c->view()->setFrame(QRectF(0, 0, size.width(), contentHeight));
    }
  }
}
