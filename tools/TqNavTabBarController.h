#pragma once

#include <QColor>
#include <QStringList>

#include "platform/WeakRef.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavTabStripDelegate.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "tools/TqNavTabBarControllerDelegate.h"

class NavTabStrip;
class ScrollView;

// A tab strip of titles over paging areas one screen wide per title: a tapped
// title scrolls its page into sight, a scrolled page marks its title, and the
// strip's arrow drops a menu of every title.
class TqNavTabBarController : public ViewController, public ScrollViewDelegate, public NavTabStripDelegate {
  Q_OBJECT

 public:
  static constexpr double kStripHeight = 42;
  // The strip's colour when none is set (and for a colour all of zeros).
  static QColor defaultNavTabBarColor() { return QColor(244, 86, 9); }

  explicit TqNavTabBarController(bool showArrowButton);
  explicit TqNavTabBarController(const QStringList &subTitles);
  // Becomes the parent's child (see addParentController).
  explicit TqNavTabBarController(ViewController *parentViewController);
  TqNavTabBarController(const QStringList &subTitles, ViewController *parentViewController,
                        bool showArrowButton);

  // The parent stops extending under the bars and takes this controller in
  // as its child; this controller's view goes into the parent's view.
  void addParentController(ViewController *viewController);

  long long currentIndex() const { return currentIndex_; }
  NavTabStrip *navTabBar() const { return navTabBar_; }
  ScrollView *mainView() const { return mainView_; }
  ScrollView *contentView() const { return contentView_; }

  // Set before the view loads.
  bool showArrowButton() const { return showArrowButton_; }
  void setShowArrowButton(bool show) { showArrowButton_ = show; }
  bool scrollAnimation() const { return scrollAnimation_; }
  void setScrollAnimation(bool animated) { scrollAnimation_ = animated; }
  bool mainViewBounces() const { return mainViewBounces_; }
  void setMainViewBounces(bool bounces) { mainViewBounces_ = bounces; }
  QStringList subTitles() const { return subTitles_; }
  void setSubTitles(const QStringList &titles) { subTitles_ = titles; }
  QColor navTabBarColor() const { return navTabBarColor_; }
  void setNavTabbarColor(const QColor &color);
  // Kept for the owner; the strip's line is drawn clear.
  QColor navTabBarLineColor() const { return navTabBarLineColor_; }
  void setNavTabBarLineColor(const QColor &color) { navTabBarLineColor_ = color; }
  Image navTabBarArrowImage() const { return navTabBarArrowImage_; }
  void setNavTabBarArrowImage(const Image &image) { navTabBarArrowImage_ = image; }

  TqNavTabBarControllerDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(TqNavTabBarControllerDelegate *delegate) { delegate_ = delegate; }

  void scrollViewDidScroll(ScrollView &scrollView) override;
  void navTabStrip_itemDidSelectWithIndex(NavTabStrip &strip, int index) override;
  void navTabStrip_menuDidToggle(NavTabStrip &strip, bool open, double menuHeight) override;

 protected:
  void viewDidLoad() override;

 private:
  void initConfig();
  void viewConfig();
  void viewInit();

  long long currentIndex_ = 0;
  NavTabStrip *navTabBar_ = nullptr;
  ScrollView *mainView_ = nullptr;
  ScrollView *contentView_ = nullptr;
  bool showArrowButton_ = false;
  bool scrollAnimation_ = false;
  bool mainViewBounces_ = false;
  QStringList subTitles_;
  QColor navTabBarColor_;
  QColor navTabBarLineColor_;
  Image navTabBarArrowImage_;
  WeakRef<TqNavTabBarControllerDelegate> delegate_;
};
