#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/ui/Image.h"

class Button;
class QVariantAnimation;
class View;
class ViewController;
class NavigationController;
class TabBarController;

// What a screen shows in the tab bar when it is the root of a tab.
struct TabBarItem {
  QString title;
  QString imageName;
  int tag = 0;
};

// What the navigation bar shows for a screen besides its title: a button at
// either end; the left one takes the back button's place. The screen owns
// the buttons; they go with the screen.
class NavigationItem {
 public:
  Button *rightBarButtonItem() const;
  // The bar shows the new button at once while the screen is on top; the
  // button replaced is deleted.
  void setRightBarButtonItem(Button *button);
  Button *leftBarButtonItem() const;
  void setLeftBarButtonItem(Button *button);

 private:
  friend class ViewController;
  explicit NavigationItem(ViewController *owner) : owner_(owner) {}

  ViewController *owner_;
  QPointer<Button> rightBarButtonItem_;
  QPointer<Button> leftBarButtonItem_;
};

// Orientations as the platform numbers them; the window itself stays portrait.
enum InterfaceOrientation {
  kOrientationPortrait = 1,
  kOrientationPortraitUpsideDown = 2,
  kOrientationLandscapeRight = 3,
  kOrientationLandscapeLeft = 4
};
enum InterfaceOrientationMask { kOrientationMaskPortrait = 1 << kOrientationPortrait };

// The edges of the screen a view may reach under the bars, as flags.
enum RectEdge {
  kRectEdgeNone = 0,
  kRectEdgeTop = 1,
  kRectEdgeLeft = 2,
  kRectEdgeBottom = 4,
  kRectEdgeRight = 8,
  kRectEdgeAll = kRectEdgeTop | kRectEdgeLeft | kRectEdgeBottom | kRectEdgeRight
};

// A screen: it makes its view on first use and is told when that view comes
// and goes. The controller lives as long as its view (it becomes the view's
// child once loaded), so a container that drops a screen's view drops the
// screen with it. A container holds a screen whose view is not loaded yet and
// loads it only when the screen is first shown, so a screen's viewDidLoad (and
// whatever it sends) waits until the user gets there.
class ViewController : public QObject {
  Q_OBJECT

 public:
  explicit ViewController(QObject *parent = nullptr);
  ~ViewController() override;

  // Loads the view on first use: loadView(), then viewDidLoad(). A screen in
  // a container then joins the container's view (hidden unless shown).
  View *view();
  bool isViewLoaded() const { return !view_.isNull(); }

  // Loads this view and, for a container, the views of the children it shows,
  // down the chain: what must exist before the screen is seen.
  View *loadShownViews();

  // Whether the screen is the window's root or the shown child of containers
  // that lead up to it.
  bool isShownInWindow() const;

  QString title() const { return title_; }
  // Shown at once by the navigation bar while this screen is on top.
  void setTitle(const QString &title);

  NavigationItem &navigationItem() { return navigationItem_; }

  TabBarItem &tabBarItem() { return tabBarItem_; }
  const TabBarItem &tabBarItem() const { return tabBarItem_; }

  // Asks the enclosing tab frame to hide its bar while this screen is in
  // a navigation stack above the root.
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

  // The containers this screen sits in; nullptr when none.
  ViewController *parentViewController() const { return parent_; }

  // A screen that puts another screen's view into its own makes that screen
  // its child: the child finds this screen's containers as its own. It goes
  // with its view once that is loaded, with this screen until then. A child
  // of another screen leaves that one first.
  void addChildViewController(ViewController *child);
  // Leaves the screen that took it in with addChildViewController; its view
  // stays where it is. A screen in a container's stack or tabs stays there.
  void removeFromParentViewController();

  // The edges the view extends to under the bars (RectEdge flags), kept for
  // the screen; every edge unless set.
  int edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
  void setEdgesForExtendedLayout(int edges) { edgesForExtendedLayout_ = edges; }
  NavigationController *navigationController() const;
  TabBarController *tabBarController() const;

  // Rotation questions; containers pass them on to the screen they show.
  virtual bool shouldAutorotate() const { return true; }
  virtual int supportedInterfaceOrientations() const { return kOrientationMaskPortrait; }
  virtual int preferredInterfaceOrientationForPresentation() const { return kOrientationPortrait; }
  // The orientation the screen's interface is in: portrait, as the window
  // never turns. Tests set another to see what a screen does when turned.
  int interfaceOrientation() const { return interfaceOrientation_; }
  void setInterfaceOrientation(int orientation) { interfaceOrientation_ = orientation; }

  // Modal screens. The presented screen covers the window (under the status
  // bar), sliding up from the bottom when animated; the screens beneath keep
  // their views and state. A screen in a container presents from its
  // outermost container, the window's root or a presented screen, which
  // disappears and appears again as a whole. The completion runs once, after
  // the animation; with animations off (not animated, or
  // ScrollView::animationsInstant()) before the call returns. Presenting
  // from a screen that presents already, or from one not in the window, or
  // a screen that is shown already, does nothing but warn in the log.
  void presentViewController_animated_completion(ViewController *controller, bool animated,
                                                 std::function<void()> completion = {});
  // On a presenter: dismisses what it presents, and whatever that presents
  // in turn. On a presented screen that presents nothing: asks its presenter
  // to dismiss it. The dismissed screens go with their views once control
  // returns to the event loop, unless the caller keeps a screen alive (its
  // view goes anyway). With nothing to dismiss, nothing happens and the
  // completion does not run.
  void dismissViewControllerAnimated_completion(bool animated, std::function<void()> completion = {});
  // What this screen, or its outermost container, presents; nullptr when none.
  ViewController *presentedViewController() const;
  // Who presented this screen, or its outermost container; nullptr when none.
  ViewController *presentingViewController() const;

  // Whether the view is currently on screen as far as the appearance calls go.
  bool isAppeared() const { return appeared_; }

  // The window's root screen. The previous root disappears; its view, and
  // the screen with it, is deleted once control returns to the event loop.
  static void setRootViewController(ViewController *controller);
  static ViewController *rootViewController();

  // Appearance, forwarded to the child a container shows.
  void beginAppearance(bool appearing, bool animated);
  void endAppearance(bool appearing, bool animated);

 protected:
  // Makes the view; the default is a plain view of the screen size.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
  virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
  virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
  virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
  void setView(View *view);

  // The child that shares this container's appearance.
  virtual ViewController *visibleChild() const { return nullptr; }

  // Containers adopt their children with this; the view is not loaded.
  void adoptChild(ViewController *child);
  // A container puts the view of one of its children, just loaded, into its
  // own view. A plain screen leaves that to whoever took the child in; the
  // child then goes with its view.
  virtual void installChildView(ViewController *child);
  // Makes a child's loaded view a subview of this view; from then on the
  // child goes with its view.
  void embedChildView(ViewController *child, bool shown);

 private:
  friend class NavigationItem;

  // The container at the top of this screen's chain of containers.
  ViewController *outermost() const;
  // Slides this presented screen's view from `fromY` to `toY`, then calls
  // `done`; at once when not animated.
  void slideModalView(double fromY, double toY, bool animated, std::function<void()> done);
  // A slide under way jumps to its end.
  void finishModalSlide();
  // Takes away what this screen presents, and what that presents, at once
  // and without appearance calls.
  void retirePresented();
  void navigationItemChanged();

  QPointer<View> view_;
  QPointer<ViewController> parent_;
  // The children taken in with addChildViewController.
  QList<QPointer<ViewController>> addedChildren_;
  int edgesForExtendedLayout_ = kRectEdgeAll;
  QString title_;
  TabBarItem tabBarItem_;
  NavigationItem navigationItem_{this};
  QPointer<ViewController> presented_;
  QPointer<ViewController> presenting_;
  QPointer<QVariantAnimation> modalSlide_;
  std::function<void()> modalSlideDone_;
  bool dismissing_ = false;
  bool hidesBottomBarWhenPushed_ = false;
  int interfaceOrientation_ = kOrientationPortrait;
  bool appeared_ = false;
  bool loading_ = false;
};
