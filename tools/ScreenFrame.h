#pragma once

#include <QString>
#include <optional>

#include "platform/ui/StatusBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"
#include "tools/TitleBarDelegate.h"

class Button;
class TitleBar;
class View;

// The frame most pushed screens start from.

// A root as large as the screen, black where it shows through the status
// bar; the screen makes it its view.
View *newScreenRoot();

// The bars the screens lay out around, in points: the status bar's strip at
// the top, which the screens leave free; the title bar right under it (or a
// bar of the screen's own in its place); and the tab bar at the bottom of
// the tabs' screens.
inline constexpr double kStatusBarHeight = StatusBar::kHeight;
inline constexpr double kTitleBarHeight = 44;
// Where the title bar under the status bar ends.
inline constexpr double kTitleBarBottom = kStatusBarHeight + kTitleBarHeight;
inline constexpr double kTabBarHeight = TabBar::kHeight;

// The title bar, kTitleBarHeight high and screen-wide, right under the status bar, added
// to parent on top of what is already there. An empty title leaves the
// label as it is. The flags are those of the TitleBar constructor.
TitleBar *addTitleBar(View *parent, TitleBarDelegate *target, const QString &title, bool showHome,
                      bool showSearch, int titlePos);

// A 28-point square button with a picture and its pressed look, at (0, 8):
// the navigation bar's left or right button of the screens that set one.
Button *newBarImageButton(const QString &image, const QString &highlightedImage);

// How pushScreen pushes a screen.
struct PushOptions {
  bool animated = true;
  // The pushed screen hides the tab bar; otherwise it keeps its own setting.
  bool hidesBottomBar = false;
  // What is not there when there is no screen (its folder has not installed
  // or registered it yet), named in the log as "<from's class>: no <missing>
  // installed"; empty: nothing logged.
  QString missing;
};

// Pushes screen onto the navigation stack of `from`. No screen pushes
// nothing; without a stack the screen is deleted.
void pushScreen(ViewController &from, ViewController *screen, const PushOptions &options = {});

// A screen pushed onto a navigation stack under a title bar: the bar's
// return button pops it, the home button pops the stack to its root. Each
// screen still says which of the two its bar answers (respondsTo...), and
// overrides the one it handles its own way.
class PushedScreen : public ViewController, public TitleBarDelegate {
  Q_OBJECT

 public:
  using ViewController::ViewController;

  void backAction() override;
  void homeAction() override;
};

// A screen whose controls sit in the platform's navigation bar (its title
// and bar buttons): the stack shows its bar while the screen is on top and
// hides it again, as it was, when the screen goes, so that the screens
// below keep their own title bars.
class NavigationBarScreen : public ViewController {
  Q_OBJECT

 public:
  using ViewController::ViewController;

 protected:
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  std::optional<bool> barHiddenBefore_;
};
