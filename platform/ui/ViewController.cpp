#include "platform/ui/ViewController.h"

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace {
QPointer<ViewController> &windowRoot() {
  static QPointer<ViewController> root;
  return root;
}
}  // namespace

ViewController::ViewController(QObject *parent) : QObject(parent) {}

ViewController::~ViewController() = default;

View *ViewController::view() {
  if (view_.isNull() && !loading_) {
    loading_ = true;
    loadView();
    if (view_.isNull()) {
      setView(new View(QRectF(QPointF(0, 0), ApplicationWindow::screenSize())));
    }
    loading_ = false;
    viewDidLoad();
    if (parent_ && view_) {
      parent_->installChildView(this);
    }
  }
  return view_;
}

View *ViewController::loadShownViews() {
  View *own = view();
  if (ViewController *child = visibleChild()) {
    child->loadShownViews();
  }
  return own;
}

bool ViewController::isShownInWindow() const {
  const ViewController *c = this;
  while (c->parent_ != nullptr) {
    if (c->parent_->visibleChild() != c) {
      return false;
    }
    c = c->parent_;
  }
  return c == windowRoot();
}

void ViewController::loadView() { setView(new View(QRectF(QPointF(0, 0), ApplicationWindow::screenSize()))); }

void ViewController::setView(View *view) {
  view_ = view;
  // The screen goes with its view; an unparented screen would otherwise leak.
  if (view != nullptr && parent() == nullptr) {
    setParent(view);
  }
}

NavigationController *ViewController::navigationController() const {
  for (ViewController *c = parent_; c != nullptr; c = c->parent_) {
    if (auto *nav = qobject_cast<NavigationController *>(c)) {
      return nav;
    }
  }
  return nullptr;
}

TabBarController *ViewController::tabBarController() const {
  for (ViewController *c = parent_; c != nullptr; c = c->parent_) {
    if (auto *tabs = qobject_cast<TabBarController *>(c)) {
      return tabs;
    }
  }
  return nullptr;
}

void ViewController::adoptChild(ViewController *child) {
  child->parent_ = this;
  // Held here until it has a view to go with.
  if (child->parent() == nullptr) {
    child->setParent(this);
  }
  if (child->isViewLoaded()) {
    installChildView(child);
  }
}

void ViewController::embedChildView(ViewController *child, bool shown) {
  View *container = view();
  View *childView = child->view();
  if (child->parent() == this) {
    child->setParent(childView);
  }
  if (childView->parentWidget() != container) {
    container->addSubview(childView);
  }
  childView->setHidden(!shown);
}

void ViewController::beginAppearance(bool appearing, bool animated) {
  if (appearing) {
    viewWillAppear(animated);
  } else {
    viewWillDisappear(animated);
  }
  if (ViewController *child = visibleChild()) {
    child->beginAppearance(appearing, animated);
  }
}

void ViewController::endAppearance(bool appearing, bool animated) {
  appeared_ = appearing;
  if (appearing) {
    viewDidAppear(animated);
  } else {
    viewDidDisappear(animated);
  }
  if (ViewController *child = visibleChild()) {
    child->endAppearance(appearing, animated);
  }
}

void ViewController::setRootViewController(ViewController *controller) {
  QPointer<ViewController> old = windowRoot();
  if (old == controller) {
    return;
  }
  if (old) {
    old->beginAppearance(false, false);
  }
  // Set first: what loads from here on is on screen.
  windowRoot() = controller;
  if (controller != nullptr) {
    controller->loadShownViews();
    controller->beginAppearance(true, false);
  }
  if (old) {
    old->endAppearance(false, false);
  }
  // The old screen goes with its view once control returns to the event
  // loop: the replacement is often made from one of that screen's own buttons.
  if (QWidget *oldContent = ApplicationWindow::shared().takeContent()) {
    oldContent->deleteLater();
  }
  ApplicationWindow::shared().setContent(controller != nullptr ? controller->view() : nullptr);
  if (controller != nullptr) {
    controller->view()->setHidden(false);
    controller->endAppearance(true, false);
  }
}

ViewController *ViewController::rootViewController() { return windowRoot(); }
