/*
 * Tests the status bar on the shared window. It is hidden by default, spans the top 20 pixels of
 * whatever screen size is set, lets taps through to the content beneath, and draws its glyphs in a
 * colour chosen by its style. The fixture pins the clock to a fixed moment and shows the window.
 * TearDown hides the bar, resets the style, clears the content, restores the default screen size
 * and releases the clock.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"

namespace {

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 41)));
    window.show();
  }
  void TearDown() override {
    bar()->setStatusBarHidden(true);
    bar()->setStatusBarStyle(StatusBar::kDefault);
    window.setContent(nullptr);
    ApplicationWindow::setScreenSize({375, 667});
    Clock::setNow(std::nullopt);
  }
  StatusBar *bar() const { return window.statusBar(); }

  // A screen of one colour, with a button across its top strip when asked.
  Button *showScreen(const QColor &colour, bool withButton = false) {
    // The screen fills the current screen size. The wait ends only once the window has laid it out
    // at its own size, so pixel checks see it drawn.
    auto *screen = new View(QRectF(QPointF(0, 0), ApplicationWindow::screenSize()));
    screen->setBackgroundColor(colour);
    Button *button = withButton ? new Button(QRectF(0, 0, 200, 20)) : nullptr;
    if (button != nullptr) screen->addSubview(button);
    window.setContent(screen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->isVisible() && screen->size() == window.size(); }));
    return button;
  }

  // Whether any pixel of the strip's middle has the colour.
  bool stripShows(const QColor &colour) {
    const QImage shot = window.grab().toImage();
    // Samples rows 4 to 15 of a band 40 pixels wide around the middle, inside the bar's 20-pixel
    // strip.
    for (int y = 4; y < 16; ++y) {
      for (int x = shot.width() / 2 - 20; x < shot.width() / 2 + 20; ++x) {
        if (shot.pixelColor(x, y) == colour) return true;
      }
    }
    return false;
  }

  ApplicationWindow &window = ApplicationWindow::shared();
};

TEST_F(StatusBarTest, HiddenUntilShownThenOverEveryScreenAcrossTheTop) {
  EXPECT_TRUE(bar()->isStatusBarHidden());
  bar()->setStatusBarHidden(false);
  showScreen(Qt::white);  // set after the bar was shown, still beneath it
  EXPECT_FALSE(bar()->isStatusBarHidden());
  EXPECT_EQ(bar()->geometry(), QRect(0, 0, 375, 20));
  ApplicationWindow::setScreenSize({320, 568});
  QCoreApplication::processEvents();
  EXPECT_EQ(bar()->geometry(), QRect(0, 0, 320, 20));
  EXPECT_NE(window.childAt(QPoint(160, 10)), bar());  // touches pass through
}

TEST_F(StatusBarTest, TouchesReachTheScreenBeneath) {
  bar()->setStatusBarHidden(false);
  Button *button = showScreen(Qt::white, true);
  QSignalSpy taps(button, &Button::touchUpInside);
  // Through the window system, which picks the widget under the point.
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_EQ(taps.count(), 1);
}

// The screen colour is never the glyph colour. Checking with the bar hidden first shows that the
// colour appears only once the styled bar is drawn.
TEST_F(StatusBarTest, StyleDecidesTheGlyphColour) {
  struct Case {
    int style;
    QColor screen;
    QColor glyphs;
  };
  const std::vector<Case> cases = {{StatusBar::kDefault, Qt::white, Qt::black},
                                   {StatusBar::kLightContent, Qt::black, Qt::white},
                                   {StatusBar::kBlackOpaque, Qt::black, Qt::white}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.style);
    showScreen(c.screen);
    bar()->setStatusBarHidden(true);
    EXPECT_FALSE(stripShows(c.glyphs));
    bar()->setStatusBarStyle(c.style);
    bar()->setStatusBarHidden(false);
    EXPECT_TRUE(stripShows(c.glyphs));
  }
}

}  // namespace
