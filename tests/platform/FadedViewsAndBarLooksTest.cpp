#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "platform/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "tests/support/Screenshots.h"
#include "tests/support/VirtualAnimations.h"

namespace {

// A button under a cover that takes touches of its own: the finger reaches
// the button only while the cover is out of touch.
class FadedViewTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.setFrame(QRectF(0, 0, 200, 200));
    below = new Button(QRectF(0, 0, 200, 200), &root);
    cover = new Button(QRectF(0, 0, 200, 200), &root);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  }
  // Which of the two the finger reached.
  QString tapped() {
    QSignalSpy coverTaps(cover, &Button::touchUpInside);
    QSignalSpy belowTaps(below, &Button::touchUpInside);
    QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
    return coverTaps.count() == 1 ? "cover" : belowTaps.count() == 1 ? "below" : "none";
  }

  View root;
  Button *below = nullptr;
  Button *cover = nullptr;
};

TEST_F(FadedViewTouchTest, AViewAllButTransparentTakesNoTouchesAndItsOwnSettingComesBack) {
  struct Step {
    const char *name;
    double alpha;
    std::optional<bool> interaction;  // set after the alpha
    QString reached;
    bool ownSetting;  // userInteractionEnabled()
  };
  const Step steps[] = {
      {"shown", 1, std::nullopt, "cover", true},
      {"all but transparent", 0.009, std::nullopt, "below", true},
      {"just touchable", 0.01, std::nullopt, "cover", true},
      {"transparent", 0, std::nullopt, "below", true},
      {"shown again", 0.5, std::nullopt, "cover", true},
      {"switched off, then faded", 0, false, "below", false},
      {"shown while switched off", 1, std::nullopt, "below", false},
      {"switched on while faded", 0, true, "below", true},
      {"shown again, on", 1, std::nullopt, "cover", true},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.name);
    cover->setAlpha(step.alpha);
    if (step.interaction) cover->setUserInteractionEnabled(*step.interaction);
    EXPECT_EQ(tapped(), step.reached);
    EXPECT_EQ(cover->userInteractionEnabled(), step.ownSetting);
  }
}

TEST(NavigationBarLooksTest, TheBackgroundPictureFillsTheBarAndTheTitleTakesItsLook) {
  NavigationBar bar;
  bar.setFrame(QRectF(0, 0, 320, NavigationBar::kHeight));
  bar.setTitle(QStringLiteral("Quelmara"));
  EXPECT_EQ(bar.titleFont(), Font::boldSystemFont(17));
  QImage green(4, 4, QImage::Format_ARGB32);
  green.fill(QColor(0, 160, 0));
  bar.setBackgroundImage(Image(green, 1));
  bar.setTitleColor(Qt::white);
  bar.setTitleFont(Font::boldSystemFont(20));
  EXPECT_EQ(bar.titleColor(), QColor(Qt::white));
  EXPECT_EQ(bar.titleFont(), Font::boldSystemFont(20));
  const QImage shot = bar.grab().toImage();
  for (const QPoint at : {QPoint(2, 2), QPoint(300, 10), QPoint(10, 50)})
    EXPECT_EQ(shot.pixelColor(at), QColor(0, 160, 0)) << at.x() << "," << at.y();
  bar.setBackgroundImage(Image());
  EXPECT_NE(bar.grab().toImage().pixelColor(2, 2), QColor(0, 160, 0));
}

// Without a web engine running, the cached pages' folder goes and the
// stored cookies and pages of the sites stay.
TEST(WebViewCacheTest, EmptyingTheCacheKeepsTheCookies) {
  if (WebView::engineStarted()) GTEST_SKIP() << "an earlier test of this process started the engine";
  const QString cache = Paths::cachesDir() + QStringLiteral("/WebKit");
  const QString storage = Paths::libraryDir() + QStringLiteral("/WebKit");
  for (const QString &folder : {cache, storage}) {
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/kept"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  WebView::clearCache();
  EXPECT_FALSE(QFile::exists(cache + QStringLiteral("/kept")));
  EXPECT_TRUE(QFile::exists(storage + QStringLiteral("/kept")));
  EXPECT_FALSE(WebView::engineStarted());
  WebView::clearCookiesAndCache();
  EXPECT_FALSE(QFile::exists(storage + QStringLiteral("/kept")));
}

}  // namespace

namespace {

// The ripple halfway, against its reference picture: rings over the old look
// fading into the new one.
TEST(RippleScreenshotTest, HalfwayAt375) {
  VirtualAnimations clock;
  View stage(QRectF(0, 0, 375, 460));
  // The new look is the stage's own black ground: a grab of a window leaves
  // whatever nothing paints as it found it in memory.
  stage.setBackgroundColor(Qt::black);
  auto *old = new View(stage.bounds(), &stage);
  old->setBackgroundColor(QColor(0x1d, 0x20, 0x26));
  stage.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
  Transition::add(stage, {.type = Transition::Type::Ripple, .duration = 2});
  old->setAlpha(0);
  clock.advanceBy(800);
  const QImage shot = stage.grab().toImage();
  // Between the two looks: neither the old ground nor the clear new one.
  EXPECT_NE(shot.pixelColor(20, 20), QColor(0x1d, 0x20, 0x26));
  EXPECT_TRUE(matchesReferencePicture(shot, QStringLiteral("transition-ripple-375")));
}

}  // namespace
