#pragma once

#include <QColor>
#include <QList>

#include "platform/ui/ViewController.h"

class TabBar;

// Screens side by side behind a bar of tabs, 49 points high at the bottom;
// one is shown at a time. A tab's screens load when the tab is first shown.
class TabBarController : public ViewController {
  Q_OBJECT

 public:
  explicit TabBarController(QObject *parent = nullptr);

  // The tabs, in order; each takes its bar item from its screen's tabBarItem().
  // The first tab is selected.
  void setViewControllers(const QList<ViewController *> &controllers);
  QList<ViewController *> viewControllers() const;

  int selectedIndex() const { return selectedIndex_; }
  // Out-of-range indexes are ignored.
  void setSelectedIndex(int index);
  ViewController *selectedViewController() const;

  TabBar *tabBar();
  // Tint of the selected item.
  void setTintColor(const QColor &color);
  // Background of the bar.
  void setBarTintColor(const QColor &color);

  // Hides the bar while the selected navigation stack asks for it, or while
  // a screen has hidden it.
  void updateTabBarVisibility();
  // A screen hides the bar for as long as it is shown, whatever the stack
  // asks, and shows it again when it goes.
  bool isTabBarHidden() const { return tabBarHiddenByScreen_; }
  void setTabBarHidden(bool hidden);

 signals:
  void selectedIndexChanged(int index);

 protected:
  void loadView() override;
  ViewController *visibleChild() const override { return selectedViewController(); }
  void installChildView(ViewController *child) override;

 private:
  void layoutChildren();

  QList<QPointer<ViewController>> controllers_;
  int selectedIndex_ = -1;
  TabBar *tabBar_ = nullptr;
  bool tabBarHiddenByScreen_ = false;
};
