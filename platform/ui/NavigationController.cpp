#include "platform/ui/NavigationController.h"

#include <QEvent>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ResizingView.h"
#include "platform/ui/TabBarController.h"

NavigationController::NavigationController(ViewController *root, QObject *parent) : ViewController(parent) {
  if (root != nullptr) {
    stack_.append(root);
    adoptChild(root);
  }
}

void NavigationController::loadView() {
  auto *container =
      new ResizingView(QRectF(QPointF(0, 0), ApplicationWindow::screenSize()), [this] { layoutChildren(); });
  bar_ = new NavigationBar(container);
  bar_->setBackgroundColor(barTintColor_);
  bar_->setHidden(navigationBarHidden_);
  bar_->onBackTapped = [this] { popViewControllerAnimated(true); };
  setView(container);
  for (const auto &c : stack_) {
    if (c && c->isViewLoaded()) {
      embedChildView(c, c == topViewController());
    }
  }
  layoutChildren();
  updateNavigationBar();
}

void NavigationController::installChildView(ViewController *child) {
  if (!stack_.contains(child)) {
    return;
  }
  embedChildView(child, child == topViewController());
  layoutChildren();
  updateNavigationBar();
}

QList<ViewController *> NavigationController::viewControllers() const {
  QList<ViewController *> list;
  for (const auto &c : stack_) {
    if (c) {
      list.append(c);
    }
  }
  return list;
}

ViewController *NavigationController::topViewController() const {
  for (auto it = stack_.crbegin(); it != stack_.crend(); ++it) {
    if (*it) {
      return *it;
    }
  }
  return nullptr;
}

void NavigationController::pushViewController(ViewController *controller, bool animated) {
  if (controller == nullptr || stack_.contains(controller)) {
    return;
  }
  ViewController *from = topViewController();
  stack_.append(controller);
  adoptChild(controller);
  // The bottom bar goes first, so the screen loads at the size it will have:
  // it lays itself out from its view's height.
  notifyTabFrame();
  if (isShownInWindow()) {
    controller->loadShownViews();
  }
  transition(from, controller, animated);
  updateNavigationBar();
}

ViewController *NavigationController::popViewControllerAnimated(bool animated) {
  const QList<ViewController *> popped = popTo(int(stack_.size()) - 2, animated);
  return popped.isEmpty() ? nullptr : popped.first();
}

QList<ViewController *> NavigationController::popToRootViewControllerAnimated(bool animated) {
  return popTo(0, animated);
}

QList<ViewController *> NavigationController::popToViewController(ViewController *controller, bool animated) {
  const int index = int(stack_.indexOf(controller));
  if (index < 0) {
    return {};
  }
  return popTo(index, animated);
}

QList<ViewController *> NavigationController::popTo(int index, bool animated) {
  if (index < 0 || index >= stack_.size() - 1) {
    return {};
  }
  ViewController *from = topViewController();
  QList<ViewController *> popped;
  while (stack_.size() > index + 1) {
    if (ViewController *c = stack_.takeLast()) {
      popped.prepend(c);
    }
  }
  ViewController *to = topViewController();
  if (to != nullptr && isShownInWindow()) {
    to->loadShownViews();
  }
  transition(from, to, animated);
  updateNavigationBar();
  for (ViewController *c : popped) {
    // Out of the stack: the view (and with it the screen) goes once control
    // returns to the event loop, so the caller may still look at it. A screen
    // never shown goes the same way.
    if (c->isViewLoaded()) {
      c->view()->setHidden(true);
      c->view()->deleteLater();
    }
    if (c->parent() == this) {
      c->deleteLater();
    }
  }
  notifyTabFrame();
  return popped;
}

void NavigationController::transition(ViewController *from, ViewController *to, bool animated) {
  const bool onScreen = isAppeared();
  if (onScreen && from != nullptr) {
    from->beginAppearance(false, animated);
  }
  if (onScreen && to != nullptr) {
    to->beginAppearance(true, animated);
  }
  if (from != nullptr && from->isViewLoaded()) {
    from->view()->setHidden(true);
  }
  if (to != nullptr && to->isViewLoaded()) {
    to->view()->setHidden(false);
    to->view()->raise();
  }
  if (onScreen && from != nullptr) {
    from->endAppearance(false, animated);
  }
  if (onScreen && to != nullptr) {
    to->endAppearance(true, animated);
  }
}

NavigationBar *NavigationController::navigationBar() {
  view();
  return bar_;
}

void NavigationController::updateNavigationBar() {
  if (bar_ == nullptr) {
    return;
  }
  ViewController *top = topViewController();
  bar_->setTitle(top != nullptr ? top->title() : QString());
  bar_->setBackShown(viewControllers().size() > 1);
  bar_->setRightButton(top != nullptr ? top->navigationItem().rightBarButtonItem() : nullptr);
  bar_->setLeftButton(top != nullptr ? top->navigationItem().leftBarButtonItem() : nullptr);
}

void NavigationController::setNavigationBarHidden(bool hidden) {
  navigationBarHidden_ = hidden;
  if (bar_ != nullptr) {
    bar_->setHidden(hidden);
    layoutChildren();
  }
}

void NavigationController::setNavigationBarTintColor(const QColor &color) {
  barTintColor_ = color;
  if (bar_ != nullptr) {
    bar_->setBackgroundColor(color);
  }
}

bool NavigationController::wantsBottomBarHidden() const {
  for (int i = 1; i < stack_.size(); ++i) {
    if (stack_[i] && stack_[i]->hidesBottomBarWhenPushed()) {
      return true;
    }
  }
  return false;
}

void NavigationController::layoutChildren() {
  if (!isViewLoaded()) {
    return;
  }
  const QSizeF size = view()->size();
  const double top = navigationBarHidden_ ? 0.0 : NavigationBar::kHeight;
  bar_->setFrame(QRectF(0, 0, size.width(), NavigationBar::kHeight));
  bar_->raise();
  for (const auto &c : stack_) {
    if (c && c->isViewLoaded()) {
      c->view()->setFrame(QRectF(0, top, size.width(), size.height() - top));
    }
  }
}

void NavigationController::notifyTabFrame() {
  if (TabBarController *tabs = tabBarController()) {
    tabs->updateTabBarVisibility();
  }
}
