/*
 * Checks the pushed-screen helpers: back and home actions on a navigation stack, how pushScreen
 * handles the hidden bottom bar, null screens and a screen with no stack, and the scale
 * ServerPicture gives a server image. Each navigation test builds its own NavigationController
 * over a root. The picture test changes the global ScreenMetrics size and puts the saved one back
 * at its end.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <utility>

#include "platform/ScreenMetrics.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/LogCapture.h"
#include "tools/ScreenFrame.h"
#include "tools/ServerPicture.h"

namespace {

// A pushed screen with nothing of its own.
class PlainScreen : public PushedScreen {
 public:
  using PushedScreen::PushedScreen;
};

// The root plus three pushed screens make four entries. backAction pops only the top one, and
// homeAction from a lower screen pops everything above the root.
TEST(ScreenFrameTest, PushedScreensGoBackOneOrToTheRoot) {
  auto *root = new ViewController();
  NavigationController nav(root);
  QPointer<PlainScreen> first = new PlainScreen();
  QPointer<PlainScreen> second = new PlainScreen();
  QPointer<PlainScreen> third = new PlainScreen();
  for (PlainScreen *screen : {first.data(), second.data(), third.data()})
    nav.pushViewController(screen, false);

  third->backAction();
  EXPECT_EQ(nav.viewControllers().size(), 3);
  EXPECT_EQ(nav.topViewController(), second);

  second->homeAction();
  EXPECT_EQ(nav.viewControllers().size(), 1);
  EXPECT_EQ(nav.topViewController(), root);

  // Off any stack both do nothing.
  PlainScreen alone;
  alone.backAction();
  alone.homeAction();
}

TEST(ScreenFrameTest, PushScreenHidesTheTabBarWhenAskedAndLogsWhatIsMissing) {
  auto *root = new PlainScreen();
  NavigationController nav(root);
  // Each case sets the screen's own flag, then pushes with options. The flag afterwards is the
  // screen's own wish unless hidesBottomBar in the options turns it on, as in the third and fourth
  // rows.
  struct Case {
    const char *name;
    PushOptions options;
    bool screenHides;  // what the screen asked for itself
    bool hides;
  };
  const Case cases[] = {
      {"default", {}, false, false},
      {"keeps the screen's own wish", {}, true, true},
      {"hidden", {.hidesBottomBar = true}, false, true},
      {"unanimated and hidden", {.animated = false, .hidesBottomBar = true}, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto *screen = new PlainScreen();
    screen->setHidesBottomBarWhenPushed(c.screenHides);
    pushScreen(*root, screen, c.options);
    EXPECT_EQ(nav.topViewController(), screen);
    EXPECT_EQ(screen->hidesBottomBarWhenPushed(), c.hides);
    // Popping back to the root starts each case on a one-entry stack.
    nav.popToRootViewControllerAnimated(false);
  }

  LogCapture log;
  // A null screen with a missing name logs one line that names it. A null screen without a name
  // logs nothing containing "installed", so the filter over all lines counts exactly one. Neither
  // push adds to the stack.
  pushScreen(*root, nullptr, {.missing = QStringLiteral("order form")});
  pushScreen(*root, nullptr);
  EXPECT_EQ(log.lines.filter(QStringLiteral("PushedScreen: no order form installed")).size(), 1);
  EXPECT_EQ(log.lines.filter(QStringLiteral("installed")).size(), 1);
  EXPECT_EQ(nav.viewControllers().size(), 1);

  // Without a stack the screen is not kept.
  PlainScreen alone;
  QPointer<PlainScreen> dropped = new PlainScreen();
  // Pushing from a screen that is on no stack deletes the screen it was given, which the QPointer
  // then reads as null.
  pushScreen(alone, dropped);
  EXPECT_TRUE(dropped.isNull());
}

TEST(ScreenFrameTest, ServerPicturesTakeOnePixelPerPointOrTheScreensScale) {
  const QSizeF saved = ScreenMetrics::size();
  const QImage picture(120, 60, QImage::Format_ARGB32);
  // A 375-point-wide screen gives a scale of 2 and a 414-wide one a scale of 3. At scale 3 the
  // 120×60 pixel picture measures 40×20 points.
  for (const auto &[screen, scale] : {std::pair{QSizeF(375, 667), 2.0}, std::pair{QSizeF(414, 736), 3.0}}) {
    SCOPED_TRACE(screen.width());
    ScreenMetrics::setSize(screen);
    const Image plain = ServerPicture::atOnePixelPerPoint(picture);
    EXPECT_EQ(plain.scale(), 1.0);
    EXPECT_EQ(plain.size(), QSizeF(120, 60));
    const Image dense = ServerPicture::atScreenScale(picture);
    EXPECT_EQ(dense.scale(), scale);
    EXPECT_EQ(dense.size(), QSizeF(120 / scale, 60 / scale));
  }
  // The size is global, so it is put back for later tests.
  ScreenMetrics::setSize(saved);
}

}  // namespace
