/*
 * Tests a row of rating stars in three ways: the pure mapping from a touch's x to a score, how a
 * touch lights stars and tells a delegate without setting a score, and how a given score is only
 * shown. The touch tests share a 200 by 60 window made in SetUp with instant animations. Each row
 * is added to that window and goes when TearDown deletes it.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/View.h"
#include "tests/support/FingerOnWindow.h"
#include "tools/StarView.h"

namespace {

class RecordingStarDelegate : public StarViewDelegate {
 public:
  void starView_score(StarView & /*starView*/, int score) override { scores << score; }
  QList<int> scores;
};

TEST(StarView, ScoreOfATouchAlongAHundredPointRow) {
  struct Case {
    double x;
    int score;
  };
  // The row is 100 wide with 5 stars, so each star spans 20: x 19.9 still scores 1, x 20 scores 2
  // and x 59 scores 3, while x below 0 or past 100 gives 1 or 5.
  const Case cases[] = {{-10, 1}, {0, 1}, {19.9, 1}, {20, 2}, {59, 3}, {99, 5}, {100, 5}, {150, 5}};
  for (const Case &c : cases) EXPECT_EQ(StarView::scoreAt(c.x, 100, 5), c.score) << c.x;
}

class StarViewTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    View::setAnimationsInstant(true);
    window_ = new View(QRectF(0, 0, 200, 60));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  }
  void TearDown() override {
    delete window_;
    View::setAnimationsInstant(false);
  }
  // The lit part is the foreground view's width, 20 per star here, so 3 stars read as 60.
  double litWidth(StarView *stars) const { return stars->starForegroundView()->frame().width(); }

  View *window_ = nullptr;
};

TEST_F(StarViewTouch, ATouchLightsTheStarsUpToItAndTellsTheDelegate) {
  auto *stars = new StarView(QRectF(10, 10, 100, 20));
  window_->addSubview(stars);
  RecordingStarDelegate delegate;
  stars->setDelegate(&delegate);
  // Until a score is set every star shows lit.
  EXPECT_EQ(litWidth(stars), 100);

  // x 45 is in the row's own coordinates and lies in the third 20-wide star, so the delegate hears
  // 3 and 60 lights.
  tapIn(stars, QPointF(45, 10));
  EXPECT_EQ(delegate.scores, QList<int>({3}));
  EXPECT_EQ(litWidth(stars), 60);
  // A touch is not a set score.
  EXPECT_EQ(stars->currScore(), 0);
}

TEST_F(StarViewTouch, AGivenScoreOnlyShows) {
  struct Case {
    qint64 score;
    double lit;
  };
  // Scores outside the row show no star or every star.
  const Case cases[] = {{0, 0}, {3, 60}, {5, 100}, {9, 100}, {-2, 0}};
  for (const Case &c : cases) {
    auto *stars = new StarView(QRectF(10, 10, 100, 20));
    window_->addSubview(stars);
    RecordingStarDelegate delegate;
    stars->setDelegate(&delegate);
    stars->setCurrScore(c.score);
    EXPECT_EQ(stars->currScore(), c.score);
    EXPECT_EQ(litWidth(stars), c.lit) << c.score;
    // The point (15, 20) in the window is (5, 10) inside the row at (10, 10), so the empty list
    // shows that a row given a score takes no touches.
    tapIn(window_, QPointF(15, 20));
    EXPECT_TRUE(delegate.scores.isEmpty()) << c.score;
    delete stars;
  }

  // withScore makes a row in window_ that lights 3 stars and takes no touches, yet still reports 0
  // as its current score.
  StarView *shown = StarView::withScore(QRectF(10, 10, 100, 20), 3, window_);
  EXPECT_EQ(litWidth(shown), 60);
  EXPECT_FALSE(shown->userInteractionEnabled());
  EXPECT_EQ(shown->currScore(), 0);
}

}  // namespace
