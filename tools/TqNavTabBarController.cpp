#include "tools/TqNavTabBarController.h"

#include <cmath>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavTabStrip.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "tools/ScreenFrame.h"

namespace {

constexpr double kTqMenuToggleSeconds = 0.5;

double tqScreenWidth() { return ApplicationWindow::screenSize().width(); }

}  // namespace

TqNavTabBarController::TqNavTabBarController(bool showArrowButton) : showArrowButton_(showArrowButton) {}

TqNavTabBarController::TqNavTabBarController(const QStringList &subTitles) : subTitles_(subTitles) {}

TqNavTabBarController::TqNavTabBarController(ViewController *parentViewController) {
  addParentController(parentViewController);
}

TqNavTabBarController::TqNavTabBarController(const QStringList &subTitles,
                                             ViewController *parentViewController, bool showArrowButton)
    : showArrowButton_(showArrowButton), subTitles_(subTitles) {
  addParentController(parentViewController);
}

void TqNavTabBarController::addParentController(ViewController *viewController) {
  if (viewController == nullptr) return;
  viewController->setEdgesForExtendedLayout(kRectEdgeNone);
  viewController->addChildViewController(this);
  viewController->view()->addSubview(view());
}

void TqNavTabBarController::viewDidLoad() {
  initConfig();
  viewConfig();
}

void TqNavTabBarController::initConfig() {
  currentIndex_ = 1;
  if (!navTabBarColor_.isValid()) navTabBarColor_ = defaultNavTabBarColor();
}

void TqNavTabBarController::viewConfig() { viewInit(); }

void TqNavTabBarController::viewInit() {
  const double width = tqScreenWidth();
  const double height = ApplicationWindow::screenSize().height();
  navTabBar_ = new NavTabStrip(QRectF(0, 0, width, kStripHeight), showArrowButton_);
  navTabBar_->setDelegate(this);
  navTabBar_->setBackgroundColor(Qt::white);
  navTabBar_->setLineColor(Qt::transparent);
  navTabBar_->setItemTitles(subTitles_);
  navTabBar_->setArrowImage(navTabBarArrowImage_);
  navTabBar_->update();

  const double below = navTabBar_->frame().bottom();
  mainView_ = new ScrollView(QRectF(0, below, width, kStripHeight));
  mainView_->setPagingEnabled(true);
  mainView_->setBounces(mainViewBounces_);
  mainView_->setShowsHorizontalScrollIndicator(false);
  mainView_->setDelegate(this);
  mainView_->setContentSize(QSizeF(width * double(subTitles_.size()), kStripHeight));

  // What lies under the content area: the status bar's strip and a bar of
  // the strip's height.
  contentView_ = new ScrollView(QRectF(0, below, width, height - below - kStatusBarHeight - kStripHeight));
  contentView_->setPagingEnabled(true);
  contentView_->setBounces(mainViewBounces_);
  contentView_->setShowsHorizontalScrollIndicator(false);

  view()->addSubview(mainView_);
  view()->addSubview(navTabBar_);
  view()->addSubview(contentView_);
}

void TqNavTabBarController::setNavTabbarColor(const QColor &color) {
  const bool allZero = color.isValid() && color.redF() == 0 && color.greenF() == 0 && color.blueF() == 0 &&
                       color.alphaF() == 0;
  navTabBarColor_ = allZero ? defaultNavTabBarColor() : color;
}

void TqNavTabBarController::scrollViewDidScroll(ScrollView &scrollView) {
  if (&scrollView != mainView_) return;
  currentIndex_ = static_cast<long long>(std::trunc(mainView_->contentOffset().x() / tqScreenWidth()));
  navTabBar_->setCurrentItemIndex(int(currentIndex_));
}

void TqNavTabBarController::navTabStrip_itemDidSelectWithIndex(NavTabStrip & /*strip*/, int index) {
  mainView_->setContentOffset_animated(QPointF(index * tqScreenWidth(), 0), scrollAnimation_);
  if (auto *delegate = delegate_.get()) delegate->itemDidSelectedWithIndex(index);
}

void TqNavTabBarController::navTabStrip_menuDidToggle(NavTabStrip &strip, bool open, double menuHeight) {
  QRectF frame = strip.frame();
  if (open) {
    // The strip has grown at once; it drops its menu from the bar instead.
    frame.setHeight(kStripHeight);
    strip.setFrame(frame);
  }
  frame.setHeight(open ? menuHeight + kStripHeight : kStripHeight);
  QPointer<NavTabStrip> guarded(&strip);
  View::animateWithDuration_animations(kTqMenuToggleSeconds, [guarded, frame] {
    if (guarded) guarded->setFrame(frame);
  });
  strip.update();
}
