/*
 * Manages screens: lazy loading of each screen's view, containment through parent_ links,
 * appearance callbacks, the window's root screen, and modal presentation with a slide. A screen
 * with no QObject parent is made a child of its view, and a contained screen is held by its
 * container until its view exists, so a screen goes with its view. Appearance calls run from a
 * screen down its chain of visible children, with will-calls before the change and did-calls after
 * it. Presentation links live on the outermost screen of a container chain. A modal slide keeps
 * its done callback, so finishModalSlide can jump to its end; presenting, dismissing and replacing
 * the root call it first so that earlier slides are settled.
 */
#include "platform/ui/ViewController.h"

#include <QEvent>
#include <QVariantAnimation>

#include "platform/Log.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace {
// Length of the modal slide in milliseconds, run with an out-cubic ease.
constexpr int kModalSlideMs = 350;

// A QPointer, so it reads null once the root screen is deleted.
QPointer<ViewController> &windowRoot() {
  static QPointer<ViewController> root;
  return root;
}

// Class name and address in hex, to tell screens apart in the warnings below.
QString nameOf(const QObject *object) {
  return QStringLiteral("%1(%2)").arg(QString::fromLatin1(object->metaObject()->className()),
                                      QString::number(reinterpret_cast<quintptr>(object), 16));
}

// Keeps a presented view the size of the window when the window changes size.
class WindowFill : public QObject {
 public:
  // A child of the view, so it goes with it; it watches the application window itself.
  explicit WindowFill(View *view) : QObject(view), view_(view) {
    ApplicationWindow::shared().installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Resize) {
      const QSizeF size = qobject_cast<QWidget *>(watched)->size();
      // Keeps the view's current top, so a slide under way is not reset; only the size follows the
      // window.
      view_->setFrame(QRectF(QPointF(0, view_->frame().top()), size));
    }
    // Returning false lets the window still handle its own resize.
    return false;
  }

 private:
  View *view_;
};
}  // namespace

Button *NavigationItem::rightBarButtonItem() const { return rightBarButtonItem_; }

void NavigationItem::setRightBarButtonItem(Button *button) {
  // Setting the same button again does nothing, so it is not deleted.
  if (rightBarButtonItem_ == button) return;
  // Possibly the button being tapped right now.
  if (rightBarButtonItem_) rightBarButtonItem_->deleteLater();
  rightBarButtonItem_ = button;
  // Lets the navigation bar redraw with the new button.
  owner_->navigationItemChanged();
}

Button *NavigationItem::leftBarButtonItem() const { return leftBarButtonItem_; }

void NavigationItem::setLeftBarButtonItem(Button *button) {
  if (leftBarButtonItem_ == button) return;
  if (leftBarButtonItem_) leftBarButtonItem_->deleteLater();
  leftBarButtonItem_ = button;
  owner_->navigationItemChanged();
}

ViewController::ViewController(QObject *parent) : QObject(parent) {}

// The buttons are deleted later, as they may be in the middle of a tap; every screen this one
// presents is hidden and deleted.
ViewController::~ViewController() {
  if (navigationItem_.rightBarButtonItem_) navigationItem_.rightBarButtonItem_->deleteLater();
  if (navigationItem_.leftBarButtonItem_) navigationItem_.leftBarButtonItem_->deleteLater();
  retirePresented();
  // Gone without a dismissal: what lay beneath shows again.
  if (presenting_ && presenting_->presented_ == this) {
    presenting_->presented_ = nullptr;
    if (presenting_->view_) presenting_->view_->setHidden(false);
  }
}

void ViewController::setTitle(const QString &title) {
  title_ = title;
  navigationItemChanged();
}

// Only a screen inside a navigation controller has a bar to refresh.
void ViewController::navigationItemChanged() {
  if (NavigationController *nav = navigationController()) nav->updateNavigationBar();
}

View *ViewController::view() {
  // loading_ guards reentry: a view() call from inside loadView returns null instead of loading
  // again.
  if (view_.isNull() && !loading_) {
    loading_ = true;
    loadView();
    // An override of loadView that sets no view gets a plain view the size of the screen.
    if (view_.isNull()) {
      setView(new View(QRectF(QPointF(0, 0), ApplicationWindow::screenSize())));
    }
    loading_ = false;
    // viewDidLoad runs with view_ set and loading_ cleared, so it may call view().
    viewDidLoad();
    // A contained screen held by its container now moves to its own view.
    if (parent_ && view_) {
      parent_->installChildView(this);
    }
  }
  return view_;
}

// Loads this view and those of each visible child down the chain, so a screen going on screen has
// every shown view ready; returns its own view.
View *ViewController::loadShownViews() {
  View *own = view();
  if (ViewController *child = visibleChild()) {
    child->loadShownViews();
  }
  return own;
}

// Shown only if each screen up the chain is its container's visible child and the outermost one is
// the window root or presented; for example, a tab that is not selected gives false.
bool ViewController::isShownInWindow() const {
  const ViewController *c = this;
  while (c->parent_ != nullptr) {
    if (c->parent_->visibleChild() != c) {
      return false;
    }
    c = c->parent_;
  }
  return c == windowRoot() || c->presenting_ != nullptr;
}

void ViewController::loadView() { setView(new View(QRectF(QPointF(0, 0), ApplicationWindow::screenSize()))); }

// Only an unparented screen takes its view as QObject parent; a contained one stays with its
// container until installChildView.
void ViewController::setView(View *view) {
  view_ = view;
  // The screen goes with its view; an unparented screen would otherwise leak.
  if (view != nullptr && parent() == nullptr) {
    setParent(view);
  }
}

// Looks only above this screen, nearest first.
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

// parent_ is the screen link; the QObject parent decides deletion, and it moves to the child's
// view as soon as that exists.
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

void ViewController::addChildViewController(ViewController *child) {
  // A null screen, or one that is already a child here, is ignored.
  if (child == nullptr || child->parent_ == this) return;
  // Never a screen's own container, nor the screen itself.
  for (const ViewController *c = this; c != nullptr; c = c->parent_) {
    if (c == child) return;
  }
  // Leaves its old container; this works only for screens added with addChildViewController.
  if (child->parent_) child->removeFromParentViewController();
  // A screen of a container's stack or tabs stays there.
  if (child->parent_) return;
  addedChildren_.append(child);
  adoptChild(child);
}

void ViewController::installChildView(ViewController *child) {
  // Only when this screen holds the child, so ownership set elsewhere stays.
  if (child->parent() == this) child->setParent(child->view_);
}

void ViewController::removeFromParentViewController() {
  ViewController *from = parent_;
  // Only screens added with addChildViewController leave; stack or tab screens stay linked.
  if (from == nullptr || !from->addedChildren_.contains(this)) return;
  from->addedChildren_.removeAll(this);
  parent_ = nullptr;
  // Held by the screen it leaves: from now on it goes with its own view.
  if (parent() == from) setParent(view_);
}

// Loads both views, hands the child to its view, adds that view as a subview once, and shows it
// only when `shown` is true.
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

// This screen first, then down the visible-child chain.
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
  // Set before the did-callbacks, so they see the new state.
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

// Order: settle the slides of screens over the old root, will-disappear on the topmost, switch the
// root, load and will-appear the new one, did-disappear, drop the presented screens, swap the
// window content, then did-appear.
void ViewController::setRootViewController(ViewController *controller) {
  QPointer<ViewController> old = windowRoot();
  // The same screen, or null twice: no callbacks.
  if (old == controller) {
    return;
  }
  // What the old root presents goes with it; the topmost is what disappears.
  QPointer<ViewController> shown = old;
  if (old) {
    for (ViewController *c = old->presented_; c != nullptr; c = c->presented_) {
      // Runs each pending slide's done callback first, so the appearance calls of earlier presents
      // and dismissals finish before these.
      c->finishModalSlide();
    }
    while (shown->presented_) {
      shown = shown->presented_;
    }
    shown->beginAppearance(false, false);
  }
  // Set first: what loads from here on is on screen.
  windowRoot() = controller;
  if (controller != nullptr) {
    controller->loadShownViews();
    controller->beginAppearance(true, false);
  }
  if (shown) {
    shown->endAppearance(false, false);
  }
  if (old) {
    // Hides every screen over the old root and schedules its deletion.
    old->retirePresented();
  }
  // The old screen goes with its view once control returns to the event
  // loop: the replacement is often made from one of that screen's own buttons.
  if (QWidget *oldContent = ApplicationWindow::shared().takeContent()) {
    oldContent->deleteLater();
  }
  // With null, the window shows no content.
  ApplicationWindow::shared().setContent(controller != nullptr ? controller->view() : nullptr);
  if (controller != nullptr) {
    // It may be hidden from having been covered by a presented screen earlier.
    controller->view()->setHidden(false);
    controller->endAppearance(true, false);
  }
}

ViewController *ViewController::rootViewController() { return windowRoot(); }

// Presentation links live here, so any screen in a container chain presents and dismisses through
// its outermost screen.
ViewController *ViewController::outermost() const {
  const ViewController *c = this;
  while (c->parent_ != nullptr) {
    c = c->parent_;
  }
  return const_cast<ViewController *>(c);
}

ViewController *ViewController::presentedViewController() const { return outermost()->presented_; }

ViewController *ViewController::presentingViewController() const { return outermost()->presenting_; }

// Refused with a warning when the host presents a screen not being dismissed, when the host is
// neither root nor presented, or when the screen is already root, contained or presented.
void ViewController::presentViewController_animated_completion(ViewController *controller, bool animated,
                                                               std::function<void()> completion) {
  ViewController *host = outermost();
  if (controller == nullptr) {
    return;
  }
  if (host->presented_ && !host->presented_->dismissing_) {
    Log::info(QStringLiteral("Warning: Attempt to present %1 on %2 which is already presenting %3")
                  .arg(nameOf(controller), nameOf(host), nameOf(host->presented_)));
    return;
  }
  if (host != windowRoot() && host->presenting_ == nullptr) {
    Log::info(QStringLiteral("Warning: Attempt to present %1 on %2 whose view is not in the window hierarchy")
                  .arg(nameOf(controller), nameOf(host)));
    return;
  }
  if (controller == windowRoot() || controller->parent_ != nullptr || controller->presenting_ != nullptr) {
    Log::info(QStringLiteral("Warning: Attempt to present %1 on %2 which is shown already")
                  .arg(nameOf(controller), nameOf(host)));
    return;
  }
  // A dismissal still under way, or the host's own arrival, ends at once.
  if (host->presented_) {
    host->presented_->finishModalSlide();
  }
  host->finishModalSlide();

  // Linked first: what loads from here on is on screen.
  host->presented_ = controller;
  controller->presenting_ = host;
  View *view = controller->loadShownViews();
  ApplicationWindow &window = ApplicationWindow::shared();
  // The slide starts one window height down, just below the window.
  const double height = window.height();
  // The window widget now holds the view, and the screen still goes with it.
  view->setParent(&window);
  view->setFrame(QRectF(0, 0, window.width(), height));
  // Owned by the view; nothing keeps the pointer.
  new WindowFill(view);
  // Above the screens, under the status bar.
  view->stackUnder(window.statusBar());
  view->setHidden(false);

  // Either screen may be deleted before the slide ends.
  QPointer<ViewController> from = host;
  QPointer<ViewController> to = controller;
  // Will-disappear on the host comes before will-appear on the new screen.
  host->beginAppearance(false, animated);
  controller->beginAppearance(true, animated);
  controller->slideModalView(height, 0, animated, [from, to, animated, completion = std::move(completion)] {
    // The host's view is hidden only once it is fully covered.
    if (from && from->view_) {
      from->view_->setHidden(true);
    }
    if (to) {
      to->endAppearance(true, animated);
    }
    if (from) {
      from->endAppearance(false, animated);
    }
    if (completion) {
      completion();
    }
  });
}

void ViewController::dismissViewControllerAnimated_completion(bool animated,
                                                              std::function<void()> completion) {
  ViewController *host = outermost();
  // A screen that presents nothing is itself presented, so its presenter dismisses it.
  if (host->presented_ == nullptr) {
    host = host->presenting_;
  }
  // Nothing to dismiss, or a dismissal already under way: the call is ignored.
  if (host == nullptr || host->presented_ == nullptr || host->presented_->dismissing_) {
    return;
  }
  // Arrivals still under way end first, so every screen is in place.
  for (ViewController *c = host->presented_; c != nullptr; c = c->presented_) {
    c->finishModalSlide();
  }
  QList<QPointer<ViewController>> chain;
  // Every screen in the chain is marked, so a second dismissal is ignored and a new presentation
  // is let through while this one runs.
  for (ViewController *c = host->presented_; c != nullptr; c = c->presented_) {
    c->dismissing_ = true;
    chain.append(c);
  }
  // Only the topmost slides away; the ones between stay hidden.
  ViewController *top = chain.last();
  // Shown beneath before the slide, so it appears as the top screen moves away.
  if (host->view_) {
    host->view_->setHidden(false);
  }
  top->beginAppearance(false, animated);
  host->beginAppearance(true, animated);
  QPointer<ViewController> to = host;
  QPointer<ViewController> from = top;
  const double height = ApplicationWindow::shared().height();
  top->slideModalView(0, height, animated, [to, from, animated, completion = std::move(completion)] {
    if (to) {
      to->endAppearance(true, animated);
    }
    if (from) {
      from->endAppearance(false, animated);
    }
    if (to) {
      // Unlinks every screen of the chain, hides it and schedules its deletion.
      to->retirePresented();
    }
    if (completion) {
      completion();
    }
  });
}

void ViewController::slideModalView(double fromY, double toY, bool animated, std::function<void()> done) {
  View *view = view_;
  // Uses ScrollView's instant flag; when it is set, the view jumps to toY and done runs before
  // this returns.
  if (!animated || ScrollView::animationsInstant()) {
    view->setFrame(QRectF(QPointF(0, toY), view->frame().size()));
    done();
    return;
  }
  // Kept so finishModalSlide can run it when a slide is cut short.
  modalSlideDone_ = std::move(done);
  auto *slide = new QVariantAnimation(this);
  modalSlide_ = slide;
  slide->setDuration(kModalSlideMs);
  slide->setEasingCurve(QEasingCurve::OutCubic);
  slide->setStartValue(fromY);
  slide->setEndValue(toY);
  // The context is the view, so the connection goes if the view is deleted first.
  connect(slide, &QVariantAnimation::valueChanged, view, [view](const QVariant &y) {
    view->setFrame(QRectF(QPointF(0, y.toDouble()), view->frame().size()));
  });
  connect(slide, &QVariantAnimation::finished, this, [this] { finishModalSlide(); });
  // Placed at the start at once, before the first value arrives.
  view->setFrame(QRectF(QPointF(0, fromY), view->frame().size()));
  slide->start();
}

// Does nothing without a slide, so it may be called at any time; otherwise it places the view at
// the slide's end and runs done once.
void ViewController::finishModalSlide() {
  if (!modalSlide_) {
    return;
  }
  QVariantAnimation *slide = modalSlide_;
  // Cleared before done runs, so a call from inside done finds no slide.
  modalSlide_ = nullptr;
  std::function<void()> done = std::move(modalSlideDone_);
  modalSlideDone_ = nullptr;
  // Read before stop and deleteLater.
  const double endY = slide->endValue().toDouble();
  slide->stop();
  slide->deleteLater();
  if (view_) {
    view_->setFrame(QRectF(QPointF(0, endY), view_->frame().size()));
  }
  if (done) {
    done();
  }
}

// Walks the chain above this screen and unlinks each one; a slide under way is stopped without its
// done callback, and views are hidden and deleted later.
void ViewController::retirePresented() {
  // A QPointer, so the walk ends if a screen in the chain has been deleted.
  QPointer<ViewController> c = presented_;
  presented_ = nullptr;
  while (c) {
    QPointer<ViewController> next = c->presented_;
    c->presented_ = nullptr;
    c->presenting_ = nullptr;
    c->dismissing_ = false;
    if (c->modalSlide_) {
      c->modalSlide_->stop();
      c->modalSlide_->deleteLater();
      c->modalSlideDone_ = nullptr;
    }
    if (c->view_) {
      c->view_->setHidden(true);
      c->view_->deleteLater();
    }
    c = next;
  }
}
