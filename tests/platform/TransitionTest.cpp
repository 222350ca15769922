#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "tests/support/FinishedCalls.h"
#include "tests/support/Screenshots.h"
#include "tests/support/VirtualAnimations.h"

namespace {

// The overlays of the view that still show.
int shownOverlays(const View &view) {
  int shown = 0;
  for (QWidget *child :
       view.findChildren<QWidget *>(QLatin1String(Transition::kOverlayName), Qt::FindDirectChildrenOnly)) {
    if (child->isVisible()) ++shown;
  }
  return shown;
}

enum class Look { Old, New, Between };

// Red is the old look, blue the new one; anything else on the grid of
// samples is a look on its way.
Look lookOf(View &view) {
  const QImage shot = view.grab().toImage();
  bool allRed = true;
  bool allBlue = true;
  for (int y = 10; y < shot.height(); y += 40) {
    for (int x = 10; x < shot.width(); x += 40) {
      const QColor pixel = shot.pixelColor(x, y);
      allRed = allRed && pixel == QColor(Qt::red);
      allBlue = allBlue && pixel == QColor(Qt::blue);
    }
  }
  return allRed ? Look::Old : allBlue ? Look::New : Look::Between;
}

// A shown 320 x 480 white window with a stage showing a red page; the
// transitions move as the test moves the virtual clock.
class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.setBackgroundColor(Qt::white);
    stage = new View(QRectF(0, 0, 320, 480), &root);
    oldPage = new View(stage->bounds(), stage);
    oldPage->setBackgroundColor(Qt::red);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  }
  void TearDown() override { View::setAnimationsInstant(false); }

  // The change the transition shows: the red page goes, a blue one with a
  // button comes.
  void swapPages() {
    oldPage->removeFromSuperview();
    newPage = new View(stage->bounds());
    newPage->setBackgroundColor(Qt::blue);
    button = new Button(QRectF(100, 200, 120, 44));
    newPage->addSubview(button);
    stage->addSubview(newPage);
  }

  VirtualAnimations clock;
  View root{QRectF(0, 0, 320, 480)};
  View *stage = nullptr;
  View *oldPage = nullptr;
  View *newPage = nullptr;
  Button *button = nullptr;
};

TEST_F(TransitionTest, EachKindShowsTheOldLookGoingAndTheNewOneComingAndTakesNoTouches) {
  using Type = Transition::Type;
  using Subtype = Transition::Subtype;
  struct Case {
    const char *name;
    Type type;
    Subtype subtype;
  };
  const Case cases[] = {
      {"fade", Type::Fade, Subtype::FromLeft},
      {"push from the right", Type::Push, Subtype::FromRight},
      {"push from the top", Type::Push, Subtype::FromTop},
      {"page curl from the right", Type::PageCurl, Subtype::FromRight},
      {"page curl from the bottom", Type::PageCurl, Subtype::FromBottom},
      {"page uncurl from the left", Type::PageUnCurl, Subtype::FromLeft},
      {"flip from the left", Type::FlipFromLeft, Subtype::FromLeft},
      {"flip from the right", Type::FlipFromRight, Subtype::FromLeft},
      {"ripple", Type::Ripple, Subtype::FromLeft},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FinishedCalls stops;
    Transition::add(*stage, {.type = c.type,
                             .subtype = c.subtype,
                             .duration = 0.4,
                             .timing = Transition::Timing::EaseInEaseOut,
                             .didStop = stops.callback()});
    swapPages();
    EXPECT_EQ(shownOverlays(*stage), 1);
    EXPECT_EQ(lookOf(*stage), Look::Old);  // while the page beneath is blue already

    // The overlay lets the click through to the new page.
    QSignalSpy taps(button, &Button::touchUpInside);
    QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, QPoint(160, 222));
    EXPECT_EQ(taps.count(), 1);
    EXPECT_EQ(shownOverlays(*stage), 1);

    clock.advanceBy(200);
    EXPECT_EQ(lookOf(*stage), Look::Between);
    EXPECT_EQ(stops.calls, 0);
    clock.advanceBy(300);
    ASSERT_GT(stops.calls, 0);
    EXPECT_TRUE(stops.finished);
    EXPECT_EQ(shownOverlays(*stage), 0);
    EXPECT_EQ(lookOf(*stage), Look::New);
    clock.advanceBy(1000);
    EXPECT_EQ(stops.calls, 1);
    EXPECT_TRUE(stage->findChildren<QWidget *>(QLatin1String(Transition::kOverlayName)).isEmpty());

    // The blue page is the old one for the next case.
    oldPage = newPage;
    oldPage->setBackgroundColor(Qt::red);
  }
}

TEST_F(TransitionTest, ASecondTransitionOrTheViewsDeletionCutsTheRunningOneShort) {
  FinishedCalls first;
  FinishedCalls second;
  Transition::add(*stage, {.type = Transition::Type::Fade, .duration = 0.5, .didStop = first.callback()});
  swapPages();
  Transition::add(*stage, {.type = Transition::Type::Push, .duration = 0.5, .didStop = second.callback()});
  EXPECT_EQ(shownOverlays(*stage), 1);
  EXPECT_EQ(first.calls, 0);
  runNextTurn();
  EXPECT_EQ(first.calls, 1);
  EXPECT_FALSE(first.finished);

  clock.advanceBy(100);
  EXPECT_EQ(shownOverlays(*stage), 1);
  delete stage;
  runNextTurn();
  EXPECT_EQ(second.calls, 1);
  EXPECT_FALSE(second.finished);
  clock.advanceBy(1000);
  EXPECT_EQ(first.calls + second.calls, 2);
}

TEST_F(TransitionTest, WithoutTimeNothingIsDrawnAndItStopsOnTheNextTurn) {
  struct Case {
    const char *name;
    bool instant;
    double duration;
  };
  const Case cases[] = {{"animations instant", true, 0.3}, {"no duration", false, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    View::setAnimationsInstant(c.instant);
    FinishedCalls stops;
    Transition::add(
        *stage, {.type = Transition::Type::PageCurl, .duration = c.duration, .didStop = stops.callback()});
    swapPages();
    EXPECT_EQ(shownOverlays(*stage), 0);
    EXPECT_EQ(lookOf(*stage), Look::New);
    EXPECT_EQ(stops.calls, 0);
    runNextTurn();
    EXPECT_EQ(stops.calls, 1);
    EXPECT_TRUE(stops.finished);
    oldPage = newPage;
  }
}

// A screen with a plain coloured view.
class ColouredScreen : public ViewController {
 public:
  explicit ColouredScreen(QColor colour) : colour_(colour) {}

 protected:
  void viewDidLoad() override { view()->setBackgroundColor(colour_); }

 private:
  QColor colour_;
};

// As a screen does: the window's navigation stack pushes without animation
// under a page curl.
TEST(TransitionNavigationTest, ANavigationControllerPushesUnderAPageCurl) {
  VirtualAnimations clock;
  ApplicationWindow &window = ApplicationWindow::shared();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto *navigation = new NavigationController(new ColouredScreen(Qt::red));
  ViewController::setRootViewController(navigation);
  View *shown = navigation->view();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown->geometry() == window.rect(); }));
  ASSERT_EQ(lookOf(*shown), Look::Old);

  FinishedCalls stops;
  Transition::add(*shown, {.type = Transition::Type::PageCurl,
                           .subtype = Transition::Subtype::FromBottom,
                           .duration = 0.3,
                           .didStop = stops.callback()});
  navigation->pushViewController(new ColouredScreen(Qt::blue), false);
  EXPECT_EQ(lookOf(*shown), Look::Old);
  clock.advanceBy(150);
  EXPECT_EQ(lookOf(*shown), Look::Between);
  clock.advanceBy(250);
  ASSERT_EQ(stops.calls, 1);
  EXPECT_TRUE(stops.finished);
  EXPECT_EQ(lookOf(*shown), Look::New);
  ViewController::setRootViewController(nullptr);
}

// A page of the catalogue: a title bar and rows in the page's colours.
View *cataloguePage(const QRectF &frame, const QString &title, QColor bar, QColor rows) {
  auto *page = new View(frame);
  page->setBackgroundColor(Qt::white);
  auto *header = new View(QRectF(0, 0, frame.width(), 44), page);
  header->setBackgroundColor(bar);
  auto *heading = new Label(QRectF(0, 0, frame.width(), 44), header);
  heading->setText(title);
  heading->setTextColor(Qt::white);
  heading->setTextAlignment(Qt::AlignCenter);
  heading->setFont(Font::boldSystemFont(17));
  for (int row = 0; row < 4; ++row) {
    auto *line = new View(QRectF(12, 56 + row * 40, frame.width() - 24, 30), page);
    line->setBackgroundColor(rows);
    line->setCornerRadius(4);
    auto *text = new Label(QRectF(8, 0, 200, 30), line);
    text->setText(QStringLiteral("%1 第 %2 行").arg(title).arg(row + 1));
    text->setFont(Font::systemFont(13));
  }
  return page;
}

TEST(TransitionScreenshotTest, MidwayTransitionsAt375) {
  using Type = Transition::Type;
  using Subtype = Transition::Subtype;
  struct Panel {
    Type type;
    Subtype subtype;
    double duration;  // photographed after a second
  };
  const Panel panels[] = {
      {Type::Push, Subtype::FromRight, 2},
      {Type::PageCurl, Subtype::FromRight, 2},
      {Type::PageUnCurl, Subtype::FromBottom, 2},
      {Type::FlipFromLeft, Subtype::FromLeft, 3},  // a third of the way, not edge on
  };
  constexpr double kPanelHeight = 230;
  VirtualAnimations clock;
  View page(QRectF(0, 0, 375, 4 * (kPanelHeight + 10) + 10));
  page.setBackgroundColor(QColor(0x33, 0x33, 0x33));
  std::vector<View *> stages;
  std::vector<View *> oldPages;
  for (int i = 0; i < 4; ++i) {
    auto *stage = new View(QRectF(0, 10 + i * (kPanelHeight + 10), 375, kPanelHeight), &page);
    oldPages.push_back(cataloguePage(stage->bounds(), QStringLiteral("旧页"), QColor(0xC0, 0x39, 0x2B),
                                     QColor(0xFA, 0xDB, 0xD8)));
    stage->addSubview(oldPages.back());
    stages.push_back(stage);
  }
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  for (int i = 0; i < 4; ++i) {
    Transition::add(*stages[i],
                    {.type = panels[i].type, .subtype = panels[i].subtype, .duration = panels[i].duration});
    oldPages[i]->removeFromSuperview();
    stages[i]->addSubview(cataloguePage(stages[i]->bounds(), QStringLiteral("新页"), QColor(0x27, 0x60, 0xAE),
                                        QColor(0xD6, 0xEA, 0xF8)));
  }
  clock.advanceBy(1000);
  EXPECT_TRUE(matchesReferencePicture(page.grab().toImage(), QStringLiteral("transitions-375")));
}

}  // namespace
