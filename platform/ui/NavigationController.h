#pragma once

#include <QColor>
#include <QList>

#include "platform/ui/ViewController.h"

class NavigationBar;

// A stack of screens, the top one shown. The platform's own bar is hidden
// by default: the screens draw their own title bars. Shown, it carries the
// top screen's title and right button and a back button that pops. Only the
// top screen's view is loaded when the stack is shown; a screen below loads
// when a pop makes it the top.
class NavigationController : public ViewController {
  Q_OBJECT

 public:
  explicit NavigationController(ViewController *root, QObject *parent = nullptr);

  QList<ViewController *> viewControllers() const;
  ViewController *topViewController() const;

  // The stack owns pushed screens; a popped screen is deleted later with its
  // view unless the caller keeps it alive. A subclass may override these four
  // to change how a screen comes and goes (the back button pops through them).
  virtual void pushViewController(ViewController *controller, bool animated);
  virtual ViewController *popViewControllerAnimated(bool animated);
  virtual QList<ViewController *> popToRootViewControllerAnimated(bool animated);
  // Nothing is popped when `controller` is not in the stack.
  virtual QList<ViewController *> popToViewController(ViewController *controller, bool animated);

  // Made with the stack's view.
  NavigationBar *navigationBar();
  bool isNavigationBarHidden() const { return navigationBarHidden_; }
  void setNavigationBarHidden(bool hidden);
  QColor navigationBarTintColor() const { return barTintColor_; }
  void setNavigationBarTintColor(const QColor &color);

  // Whether any screen above the root asks for the bottom bar to go.
  bool wantsBottomBarHidden() const;

 protected:
  void loadView() override;
  ViewController *visibleChild() const override { return topViewController(); }
  void installChildView(ViewController *child) override;

 private:
  // Screens tell of a new title or right button.
  friend class ViewController;

  // Shows `to` in place of `from`, with the appearance calls when on screen.
  void transition(ViewController *from, ViewController *to, bool animated);
  QList<ViewController *> popTo(int index, bool animated);
  void layoutChildren();
  void notifyTabFrame();
  void updateNavigationBar();

  QList<QPointer<ViewController>> stack_;
  NavigationBar *bar_ = nullptr;
  bool navigationBarHidden_ = true;
  QColor barTintColor_ = QColor(0xF6, 0xF6, 0xF6);
};
