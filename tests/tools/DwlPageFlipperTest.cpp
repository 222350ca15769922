#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <cmath>

#include "platform/Clock.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/VirtualAnimations.h"
#include "tools/DwlPageFlipper.h"

namespace {

using State = GestureRecognizer::State;

constexpr double kFlipperWidth = 320;
constexpr double kFlipperHeight = 400;
const char *const kPageProperty = "flipperTestPage";

QColor flipperTestColour(qint64 page) { return QColor::fromHsv(int(page * 67 % 360), 160, 230); }

// Numbered pages in colours of their own; with parts, each page is made of a
// header, a content band and a footer tagged as the horizontal kind wants.
class NumberedPages : public DwlPageFlipperDataSource {
 public:
  explicit NumberedPages(qint64 count) : count(count) {}
  qint64 numberOfPagesForPageFlipper(DwlPageFlipper &) override { return count; }
  View *viewForPage_inFlipper(qint64 page, DwlPageFlipper &) override {
    asked.append(page);
    if (missing.contains(page)) return nullptr;
    auto *view = new View(QRectF(0, 0, kFlipperWidth, kFlipperHeight));
    view->setProperty(kPageProperty, page);
    view->setBackgroundColor(flipperTestColour(page));
    if (withParts) {
      const double bands[3][2] = {{0, 50}, {50, kFlipperHeight - 100}, {kFlipperHeight - 50, 50}};
      for (int part = 0; part < 3; ++part) {
        auto *band = new View(QRectF(0, bands[part][0], kFlipperWidth, bands[part][1]));
        band->setTag(DwlPageFlipper::kHeaderTag + part);
        band->setBackgroundColor(part == 1 ? flipperTestColour(page) : QColor(40, 40, 40));
        view->addSubview(band);
      }
    }
    auto *number = new Label(QRectF(0, kFlipperHeight / 2 - 40, kFlipperWidth, 80));
    number->setText(QString::number(page));
    number->setTextAlignment(Qt::AlignCenter);
    number->setFont(QFont(number->font().family(), 60));
    number->setTextColor(Qt::white);
    view->addSubview(number);
    return view;
  }
  qint64 count;
  bool withParts = false;
  QList<qint64> missing;
  QList<qint64> asked;
};

class RecordingFlipperDelegate : public DwlPageFlipperDelegate {
 public:
  void dwlPageFlipperAnimationDidEnd(DwlPageFlipper &) override { calls.append("end"); }
  void dwlPageFlipper_fliperNewPageOnComplate_flipDirection(DwlPageFlipper &, bool stays, int direction) override {
    calls.append(QStringLiteral("released %1 %2").arg(stays ? "stays" : "dropped").arg(direction));
  }
  QStringList calls;
};

qint64 pageOf(const View *view) { return view ? view->property(kPageProperty).toLongLong() : 0; }

class DwlPageFlipperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    View::setAnimationsInstant(true);
    Clock::setVirtual(true);
  }
  void TearDown() override {
    delete flipper.data();
    settle();
    Clock::setVirtual(false);
    View::setAnimationsInstant(false);
  }

  // A flipper made earlier in the test goes first.
  DwlPageFlipper *makeFlipper(qint64 pages, qint64 startPage = 1, int type = 0, bool parts = false) {
    delete flipper.data();
    flipper = new DwlPageFlipper(QRectF(0, 0, kFlipperWidth, kFlipperHeight));
    flipper->setAnimationType(type);
    flipper->setDelegate(&delegate);
    source = std::make_shared<NumberedPages>(pages);
    source->withParts = parts;
    flipper->setDataSource(source);
    settle();
    if (startPage != 1) {
      flipper->setCurrentPage(startPage);
      settle();
    }
    source->asked.clear();
    delegate.calls.clear();
    return flipper;
  }
  // Lets every fade, stage and clean-up run.
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      Clock::advance(1000);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // A drag to x, in two moves (or one), ending in `last`.
  void drag(double x, State last = State::Ended, bool oneMove = false) {
    const auto pan = [&](State state, double at) {
      if (flipper->animationType() == 1) {
        flipper->pannedDwlPageFlipperAnimationhorizontal(state, at);
      } else {
        flipper->pannedDwlPageFlipperAnimationFlip(state, at);
      }
    };
    pan(State::Began, x / 4);
    if (!oneMove) pan(State::Changed, x / 2);
    pan(State::Changed, x);
    pan(last, x);
  }
  // At rest: one page on show, nothing of a turn left, touches taken.
  void expectIdleOn(qint64 page) {
    EXPECT_EQ(flipper->currentPage(), page);
    EXPECT_EQ(pageOf(flipper->currentView()), page);
    EXPECT_EQ(flipper->myNewView(), nullptr);
    EXPECT_FALSE(flipper->animating());
    EXPECT_FALSE(flipper->disabled());
    EXPECT_TRUE(flipper->userInteractionEnabled());
    for (GestureRecognizer *recognizer : flipper->gestureRecognizers()) EXPECT_TRUE(recognizer->isEnabled());
    EXPECT_EQ(flipper->flipAnimationLayer(), nullptr);
    EXPECT_EQ(flipper->backgroundAnimationLayer(), nullptr);
    EXPECT_EQ(flipper->newsContentView(), nullptr);
    int pages = 0;
    for (View *child : flipper->findChildren<View *>(Qt::FindDirectChildrenOnly)) {
      if (child->property(kPageProperty).isValid()) {
        ++pages;
        EXPECT_FALSE(child->hidden());
        EXPECT_EQ(child->alpha(), 1.0);
      }
    }
    EXPECT_EQ(pages, flipper->currentView() ? 1 : 0);
  }

  QPointer<DwlPageFlipper> flipper;
  std::shared_ptr<NumberedPages> source;
  RecordingFlipperDelegate delegate;
};

TEST_F(DwlPageFlipperTest, WithoutADataSourceNothingTurns) {
  flipper = new DwlPageFlipper(QRectF(0, 0, kFlipperWidth, kFlipperHeight));
  EXPECT_EQ(flipper->currentPage(), 0);
  EXPECT_EQ(flipper->numberOfPages(), 0);
  EXPECT_EQ(flipper->animationType(), 0);
  for (const int type : {0, 1}) {
    flipper->setAnimationType(type);
    for (const double x : {-120.0, 120.0}) {
      drag(x);
      flipper->setCurrentPage_animated(1, true);
      settle();
      EXPECT_EQ(flipper->currentPage(), 0);
      EXPECT_EQ(flipper->currentView(), nullptr);
      EXPECT_FALSE(flipper->animating());
      EXPECT_FALSE(flipper->disabled());
    }
  }
}

TEST_F(DwlPageFlipperTest, ADataSourceShowsPageOneAndOnlyItsOwnPagesAreAskedFor) {
  makeFlipper(5);
  expectIdleOn(1);
  EXPECT_EQ(flipper->numberOfPages(), 5);
  // Pages outside the data source's, and the page on show, change nothing.
  for (const qint64 page : {0LL, -1LL, 6LL, 1LL}) {
    SCOPED_TRACE(page);
    flipper->setCurrentPage_animated(page, true);
    flipper->setCurrentPage(page);
    settle();
    expectIdleOn(1);
  }
  EXPECT_EQ(flipper->pageDifference(), 0);
  EXPECT_TRUE(source->asked.isEmpty());
  EXPECT_TRUE(delegate.calls.isEmpty());
  // Other types keep the one in force.
  flipper->setAnimationType(7);
  EXPECT_EQ(flipper->animationType(), 0);
}

// Drags of the flip kind: the leaf follows the finger, and on release it
// completes the turn when it went more than a quarter of its way.
TEST_F(DwlPageFlipperTest, AFlipDragCompletesPastAQuarterAndSpringsBackOtherwise) {
  struct Case {
    const char *name;
    qint64 from;
    double x;
    qint64 shown;
    QStringList calls;
    bool oneMove = false;
  };
  const Case cases[] = {
      {"first page, to the right", 1, 120, 1, {}},
      {"last page, to the left", 5, -120, 5, {}},
      {"back exactly a quarter", 3, 80, 3, {"released dropped 1", "end"}},
      {"back a little more", 3, 81, 2, {"released stays 1", "end"}},
      {"on exactly a quarter", 3, -80, 3, {"released dropped 0", "end"}},
      {"on a little more", 3, -81, 4, {"released stays 0", "end"}},
      {"not moving", 3, 0, 3, {"released dropped 0", "end"}},
      // A quick flick back right after a forward turn: its one move counts
      // the way of its own turn.
      {"back in one move", 3, 200, 2, {"released stays 1", "end"}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    makeFlipper(5, c.from);
    drag(c.x, State::Ended, c.oneMove);
    if (!c.calls.isEmpty()) {
      // Committed: no touches until the clean-up.
      EXPECT_TRUE(flipper->disabled());
      EXPECT_FALSE(flipper->userInteractionEnabled());
      EXPECT_FALSE(flipper->gestureRecognizers().first()->isEnabled());
    }
    settle();
    expectIdleOn(c.shown);
    EXPECT_EQ(delegate.calls, c.calls);
    delete flipper.data();
  }
}

// A drag that the system takes away springs back like one that failed, in
// both kinds.
TEST_F(DwlPageFlipperTest, ACancelledOrFailedDragSpringsBackAndIsCleanedUp) {
  for (const int type : {0, 1}) {
    for (const State last : {State::Cancelled, State::Failed}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " state " << int(last));
      makeFlipper(5, 3, type, true);
      drag(-150, last);
      EXPECT_TRUE(flipper->disabled());
      settle();
      expectIdleOn(3);
      EXPECT_EQ(delegate.calls, QStringList{"end"});
      delete flipper.data();
    }
  }
}

// The leaf's face pictures: C the page on show, N the new one, I the
// illusion of a generic page, T transparent; with their gravity.
TEST_F(DwlPageFlipperTest, TheFacesOfLeafAndSheetsFollowDirectionAndDistance) {
  struct Case {
    qint64 from;
    qint64 to;
    // leaf, Left1, Right1, Left2, Right2; faces A then B
    QStringList faces;
  };
  const Case cases[] = {
      {4, 3, {"CL NR", "-", "-", "-", "-"}},
      {4, 2, {"CL IR", "IL TR", "TL NR", "-", "-"}},
      {4, 1, {"CL IR", "IL TR", "TL IR", "IL TR", "TL NR"}},
      {1, 2, {"NL CR", "-", "-", "-", "-"}},
      {1, 3, {"IL CR", "TL IR", "NL TL", "-", "-"}},
      {1, 4, {"IL CR", "TL IR", "IL TL", "TL IR", "NL TL"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    makeFlipper(5, c.from);
    const QColor colourC = flipperTestColour(c.from);
    const QColor colourN = flipperTestColour(c.to);
    const auto name = [&](const DwlPageFlipper::Face &face) {
      QString picture = "?";
      const QImage &image = face.contents;
      if (image == flipper->flipIllusionPortrait()) {
        picture = "I";
      } else if (!image.isNull() && image.pixelColor(2, 2).alpha() == 0 &&
                 image.pixelColor(image.width() / 2, image.height() / 2).alpha() == 0) {
        picture = "T";
      } else if (!image.isNull() && image.pixel(2, 2) == colourC.rgb()) {
        picture = "C";
      } else if (!image.isNull() && image.pixel(2, 2) == colourN.rgb()) {
        picture = "N";
      }
      return picture + (face.gravity == DwlPageFlipper::Gravity::Left ? "L" : "R");
    };
    flipper->setCurrentPage_animated(c.to, true);
    EXPECT_EQ(flipper->pageDifference(), std::abs(c.to - c.from));
    QStringList faces;
    for (const DwlPageFlipper::Sheet *sheet :
         {flipper->flipAnimationLayer(), flipper->blankFlipAnimationLayerOnLeft1(),
          flipper->blankFlipAnimationLayerOnRight1(), flipper->blankFlipAnimationLayerOnLeft2(),
          flipper->blankFlipAnimationLayerOnRight2()}) {
      faces.append(sheet ? name(sheet->faceA) + " " + name(sheet->faceB) : QString("-"));
    }
    EXPECT_EQ(faces, c.faces);
    const DwlPageFlipper::Background *background = flipper->backgroundAnimationLayer();
    ASSERT_NE(background, nullptr);
    const bool backward = c.to < c.from;
    EXPECT_EQ(name(background->left), backward ? "NL" : "CL");
    EXPECT_EQ(name(background->right), backward ? "CR" : "NR");
    settle();
    expectIdleOn(c.to);
    delete flipper.data();
  }
  EXPECT_FALSE(flipper);
}

TEST_F(DwlPageFlipperTest, ShadesAndAngleFollowTheProgressBothWays) {
  struct Case {
    qint64 to;  // from page 2
    float progress;
    double angle;
    double front, back, left, right;
  };
  const double pi = static_cast<float>(M_PI);
  const Case cases[] = {
      {1, 0.0f, 0, 1, 0, 0.5, -0.5},       {1, 0.5f, -pi / 2, 0.5, 0.5, 0, 0},
      {1, 1.0f, -pi, 0, 1, -0.5, 0.5},     {3, 0.0f, -pi, 0, 1, -0.5, 0.5},
      {3, 0.5f, -pi / 2, 0.5, 0.5, 0, 0},  {3, 1.0f, 0, 1, 0, 0.5, -0.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to << " at " << c.progress);
    makeFlipper(3, 2);
    flipper->setCurrentPage_animated(c.to, true);
    flipper->setFlipProgress_setDelegate_animate(c.progress, false, false);
    EXPECT_NEAR(flipper->currentAngle(), c.angle, 1e-6);
    EXPECT_NEAR(flipper->flipAnimationLayer()->presented.angle, c.angle, 1e-6);
    const DwlPageFlipper::Shade *shades[] = {&flipper->frontLayerShadow(), &flipper->backLayerShadow(),
                                             &flipper->leftLayerShadow(), &flipper->rightLayerShadow()};
    const double expected[] = {c.front, c.back, c.left, c.right};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(shades[i]->opacity, expected[i], 1e-6) << i;
      EXPECT_NEAR(shades[i]->presented, expected[i], 1e-6) << i;
    }
    settle();
    expectIdleOn(c.to);
    delete flipper.data();
  }
}

// A jump over several pages: the leaf first, then each sheet pair 0.12 s
// after the one before; the clean-up 0.5 s after the last pair started.
TEST_F(DwlPageFlipperTest, AJumpTurnsTheLeafThenTheSheetPairsInStages) {
  struct Case {
    qint64 to;  // from page 1
    bool firstPair;
    bool secondPair;
    int cleanupMs;  // after the leaf started
  };
  const Case cases[] = {{2, false, false, 500}, {3, true, false, 620}, {4, true, true, 740}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.to);
    makeFlipper(5, 1);
    LogCapture log;
    flipper->setCurrentPage_animated(c.to, true);
    EXPECT_TRUE(flipper->animating());
    EXPECT_TRUE(flipper->disabled());
    EXPECT_EQ(flipper->blankFlipAnimationLayerOnLeft1() != nullptr, c.firstPair);
    EXPECT_EQ(flipper->blankFlipAnimationLayerOnRight2() != nullptr, c.secondPair);
    const double early = static_cast<double>(-static_cast<float>(M_PI) + 0.01f * static_cast<float>(M_PI));
    if (c.firstPair) {
      EXPECT_NEAR(flipper->blankFlipAnimationLayerOnLeft1()->pose.angle, early, 1e-5);
    }
    if (c.secondPair) {
      EXPECT_NEAR(flipper->blankFlipAnimationLayerOnRight2()->pose.angle, early, 1e-5);
    }
    EXPECT_NEAR(flipper->flipAnimationLayer()->pose.angle, -M_PI / 1.1, 1e-9);
    // Asked during the turn: ignored.
    flipper->setCurrentPage_animated(5, true);
    flipper->setCurrentPage(5);
    EXPECT_EQ(flipper->currentPage(), c.to);

    Clock::advance(0);  // the turn starts on the next turn of the run loop
    EXPECT_EQ(log.lines, QStringList{"angle:0.000000"});
    EXPECT_EQ(flipper->flipAnimationLayer()->pose.angle, 0);
    if (c.firstPair) {
      Clock::advance(119);
      EXPECT_NEAR(flipper->blankFlipAnimationLayerOnRight1()->pose.angle, early, 1e-5);
      Clock::advance(1);
      EXPECT_EQ(flipper->blankFlipAnimationLayerOnLeft1()->pose.angle, 0);
      EXPECT_EQ(flipper->blankFlipAnimationLayerOnRight1()->pose.angle, 0);
    }
    if (c.secondPair) {
      EXPECT_NEAR(flipper->blankFlipAnimationLayerOnLeft2()->pose.angle, early, 1e-5);
      Clock::advance(120);
      EXPECT_EQ(flipper->blankFlipAnimationLayerOnLeft2()->pose.angle, 0);
    }
    const int passed = c.secondPair ? 240 : (c.firstPair ? 120 : 0);
    Clock::advance(c.cleanupMs - passed - 1);
    EXPECT_TRUE(flipper->animating());
    EXPECT_TRUE(delegate.calls.isEmpty());
    Clock::advance(1);
    expectIdleOn(c.to);
    EXPECT_EQ(delegate.calls, QStringList{"end"});
    delete flipper.data();
  }
}

TEST_F(DwlPageFlipperTest, WithoutAnimationThePageChangesAtOnceOrAfterAQuarterSecond) {
  for (const int type : {0, 1}) {
    SCOPED_TRACE(type);
    makeFlipper(5, 1, type, true);
    flipper->setCurrentPage_animated(3, false);
    EXPECT_EQ(flipper->pageDifference(), 2);
    if (type == 1) {
      Clock::advance(249);
      EXPECT_TRUE(flipper->animating());
      Clock::advance(1);
    }
    expectIdleOn(3);
    EXPECT_EQ(delegate.calls, QStringList{"end"});
    delete flipper.data();
  }
}

TEST_F(DwlPageFlipperTest, AFrameChangeAfterTheDataSourceShrankShowsTheLastPage) {
  makeFlipper(5, 4);
  source->count = 2;
  flipper->setFrame(QRectF(0, 0, kFlipperWidth, kFlipperHeight - 10));
  EXPECT_EQ(flipper->numberOfPages(), 2);
  EXPECT_FALSE(flipper->animating());
  settle();
  expectIdleOn(2);
}

// A page the data source has no view for, and a page without the parts of
// the horizontal kind, turn to an empty picture.
TEST_F(DwlPageFlipperTest, PagesWithoutAViewOrWithoutPartsStillTurn) {
  for (const int type : {0, 1}) {
    SCOPED_TRACE(type);
    makeFlipper(3, 1, type, false);
    source->missing = {2};
    flipper->setCurrentPage_animated(2, true);
    if (type == 1) {
      ASSERT_NE(flipper->headView(), nullptr);
      EXPECT_TRUE(flipper->headView()->image().isNull());
      EXPECT_TRUE(flipper->newImageView()->image().isNull());
    }
    settle();
    EXPECT_EQ(flipper->currentPage(), 2);
    EXPECT_EQ(flipper->currentView(), nullptr);
    EXPECT_FALSE(flipper->animating());
    flipper->setCurrentPage_animated(3, true);
    settle();
    expectIdleOn(3);
    delete flipper.data();
  }
}

// The horizontal kind: header and footer stay, the content bands push; the
// page changes when the finger lifts, however short the drag.
TEST_F(DwlPageFlipperTest, AShortHorizontalDragStillPushesTheNextPage) {
  makeFlipper(3, 1, 1, true);
  drag(-10);
  ASSERT_NE(flipper->newsContentView(), nullptr);
  EXPECT_EQ(flipper->headView()->frame(), QRectF(0, 0, kFlipperWidth, 50));
  EXPECT_EQ(flipper->footView()->frame(), QRectF(0, kFlipperHeight - 50, kFlipperWidth, 50));
  EXPECT_EQ(flipper->newsContentView()->frame(), QRectF(0, 50, kFlipperWidth, kFlipperHeight - 100));
  // The new band now lies on top of the old one.
  const QObjectList bands = flipper->newsContentView()->children();
  EXPECT_GT(bands.indexOf(flipper->newImageView()), bands.indexOf(flipper->currentImageView()));
  EXPECT_TRUE(flipper->disabled());
  Clock::advance(399);
  EXPECT_TRUE(flipper->animating());
  Clock::advance(1);
  expectIdleOn(2);
  EXPECT_EQ(delegate.calls, QStringList{"end"});

  // On page 1 a drag to the right turns nothing.
  makeFlipper(3, 1, 1, true);
  drag(60);
  EXPECT_TRUE(flipper->disabled());
  Clock::advance(250);
  expectIdleOn(1);
}

// A real finger on a shown window: the recogniser's drag turns the page.
TEST_F(DwlPageFlipperTest, AFingerDragOnTheWindowTurnsThePage) {
  View root(QRectF(0, 0, kFlipperWidth, kFlipperHeight));
  makeFlipper(3, 1);
  root.addSubview(flipper);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  QWindow *window = root.windowHandle();
  QTest::mousePress(window, Qt::LeftButton, {}, QPoint(280, 200), 20);
  for (int x = 260; x >= 100; x -= 40) QTest::mouseMove(window, QPoint(x, 200), 20);
  QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(100, 200), 20);
  settle();
  expectIdleOn(2);
  EXPECT_EQ(delegate.calls, (QStringList{"released stays 0", "end"}));
  delete flipper.data();
}

// Pictures for the eye: a flip three tenths of the way both ways, a jump
// over three pages with its sheets, and a push half-way.
TEST_F(DwlPageFlipperTest, Screenshots) {
  struct Shot {
    const char *name;
    qint64 from;
    qint64 to;
  };
  for (const Shot &shot : {Shot{"forward", 2, 3}, Shot{"backward", 3, 2}, Shot{"jump", 1, 4}}) {
    makeFlipper(5, shot.from);
    flipper->setCurrentPage_animated(shot.to, true);
    Clock::advance(0);  // the turn starts
    flipper->setFlipProgress_setDelegate_animate(0.3f, false, false);
    Clock::advance(240);  // the sheet pairs follow, before the turn's clean-up
    EXPECT_TRUE(
        matchesReferencePicture(flipper->renderImage(), QStringLiteral("flipper-%1-0.3").arg(shot.name)));
    settle();
    delete flipper.data();
  }
  // The push, photographed half-way through its 0.4 s.
  View root(QRectF(0, 0, kFlipperWidth, kFlipperHeight));
  makeFlipper(3, 1, 1, true);
  root.addSubview(flipper);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  VirtualAnimations clock;
  View::setAnimationsInstant(false);
  flipper->setCurrentPage_animated(2, true);
  EXPECT_NE(flipper->newsContentView(), nullptr);
  clock.advanceBy(200);
  EXPECT_TRUE(matchesReferencePicture(root.grab().toImage(), QStringLiteral("flipper-push-half")));
  View::setAnimationsInstant(true);
  settle();
  delete flipper.data();
}

}  // namespace
