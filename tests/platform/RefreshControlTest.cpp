#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/Screenshots.h"

namespace {

TEST(ActivityIndicatorViewTest, TurnsOnlyWhileAnimatingAndHidesWhenStopped) {
  struct Case {
    ActivityIndicatorView::Style style;
    QSizeF size;
    QColor color;
  };
  const Case cases[] = {
      {ActivityIndicatorView::Style::Gray, {20, 20}, QColor(128, 128, 128)},
      {ActivityIndicatorView::Style::White, {20, 20}, Qt::white},
      {ActivityIndicatorView::Style::WhiteLarge, {37, 37}, Qt::white},
  };
  View root(QRectF(0, 0, 100, 100));
  root.setBackgroundColor(Qt::darkBlue);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  // Until a spinner started now has turned a spoke: by then the step of any
  // spinner that turns and started earlier has come too.
  const auto waitForAStep = [&root] {
    auto *witness = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, &root);
    witness->startAnimating();
    const QImage start = witness->renderImage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return witness->renderImage() != start; }));
    delete witness;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    auto *spinner = new ActivityIndicatorView(c.style, &root);
    EXPECT_EQ(spinner->frame().size(), c.size);
    EXPECT_EQ(spinner->color(), c.color);
    EXPECT_TRUE(spinner->hidesWhenStopped());
    EXPECT_TRUE(spinner->hidden());
    EXPECT_FALSE(spinner->isAnimating());

    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isVisible());
    const QImage before = spinner->renderImage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return spinner->renderImage() != before; })) << "the spokes turn";

    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(spinner->hidden());
    delete spinner;
  }

  // Kept in view when stopped, it stands still.
  auto *spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::White, &root);
  spinner->setHidesWhenStopped(false);
  EXPECT_TRUE(spinner->isVisible());
  const QImage still = spinner->renderImage();
  waitForAStep();
  EXPECT_EQ(spinner->renderImage(), still);
  spinner->setColor(Qt::red);
  EXPECT_EQ(spinner->color(), QColor(Qt::red));
  EXPECT_NE(spinner->renderImage(), still);

  // Animating out of sight, it does not turn until it shows again.
  auto *box = new View(QRectF(0, 0, 50, 50), &root);
  auto *inBox = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, box);
  inBox->startAnimating();
  box->setHidden(true);
  const QImage hiddenFrame = inBox->renderImage();
  waitForAStep();
  EXPECT_EQ(inBox->renderImage(), hiddenFrame);
  EXPECT_TRUE(inBox->isAnimating());
  box->setHidden(false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return inBox->renderImage() != hiddenFrame; }));
}

// A 375 x 600 list of 100-point rows in a shown window, a header and a footer
// on it, each counting its loads; driven through the window like a finger.
class RefreshControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScrollView::setAnimationsInstant(true);
    Clock::setNow(QDateTime(QDate(2015, 9, 29), QTime(14, 5)));
    root.setBackgroundColor(Qt::white);
    scrollView = new ScrollView(QRectF(0, 0, 375, 600), &root);
    setRows(20);
    header = RefreshHeader::attach(scrollView, context.get(), [this] { ++refreshes; });
    footer = RefreshFooter::attach(scrollView, context.get(), [this] { ++loads; });
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  }
  void TearDown() override {
    ScrollView::setAnimationsInstant(false);
    Clock::setNow(std::nullopt);
  }

  // Rows of a label and a line, as a list screen lays them out after a load.
  void setRows(int count) {
    while (static_cast<int>(rowViews.size()) > count) {
      delete rowViews.back();
      rowViews.pop_back();
    }
    for (int row = static_cast<int>(rowViews.size()); row < count; ++row) {
      auto *cell = new View(QRectF(0, row * 100.0, 375, 100));
      auto *label = new Label(QRectF(15, 0, 345, 99), cell);
      label->setText(QStringLiteral("第 %1 行").arg(row + 1));
      auto *line = new View(QRectF(15, 99, 360, 1), cell);
      line->setBackgroundColor(QColor(0xc8, 0xc7, 0xcc));
      scrollView->addSubview(cell);
      rowViews.push_back(cell);
    }
    scrollView->setContentSize(QSizeF(375, count * 100.0));
  }

  QWindow *window() { return root.windowHandle(); }
  void press(QPoint at) { QTest::mousePress(window(), Qt::LeftButton, {}, at); }
  // Slow steps and a rest before the lift: no flick.
  void pullTo(QPoint from, QPoint to) {
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(window(), from + (to - from) * i / 4, 200);
  }
  void release(QPoint at) { QTest::mouseRelease(window(), Qt::LeftButton, {}, at, 500); }
  void drag(QPoint from, QPoint to) {
    press(from);
    pullTo(from, to);
    release(to);
  }
  void scrollToEnd() { scrollView->setContentOffset(scrollView->maximumContentOffset()); }

  std::unique_ptr<QObject> context = std::make_unique<QObject>();
  View root{QRectF(0, 0, 375, 600)};
  ScrollView *scrollView = nullptr;
  RefreshHeader *header = nullptr;
  RefreshFooter *footer = nullptr;
  std::vector<View *> rowViews;
  int refreshes = 0;
  int loads = 0;
};

TEST_F(RefreshControlTest, APullPastTheHeaderRefreshesOnceAndEndingGivesTheRoomBack) {
  EXPECT_EQ(header->frame(), QRectF(0, -60, 375, 60));
  EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("下拉可以刷新"));

  // 80 points of finger pull 40: short of the header.
  drag(QPoint(180, 100), QPoint(180, 180));
  EXPECT_EQ(header->state(), RefreshHeader::State::Idle);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));

  // Past the height it says a release refreshes, back under it no more.
  press(QPoint(180, 100));
  pullTo(QPoint(180, 100), QPoint(180, 260));
  EXPECT_EQ(header->state(), RefreshHeader::State::Pulling);
  EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("松开立即刷新"));
  pullTo(QPoint(180, 260), QPoint(180, 180));
  EXPECT_EQ(header->state(), RefreshHeader::State::Idle);
  EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("下拉可以刷新"));
  pullTo(QPoint(180, 180), QPoint(180, 260));
  EXPECT_EQ(refreshes, 0);
  release(QPoint(180, 260));

  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(header->isRefreshing());
  EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("正在刷新数据中..."));
  EXPECT_TRUE(header->activityIndicator()->isAnimating());
  EXPECT_EQ(scrollView->contentInset().top, 60);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, -60));
  EXPECT_EQ(header->mapTo(&root, QPoint(0, 0)), QPoint(0, 0));

  // Pulled again while refreshing: no second refresh.
  drag(QPoint(180, 100), QPoint(180, 300));
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, -60));

  header->endRefreshing();
  EXPECT_EQ(header->state(), RefreshHeader::State::Idle);
  EXPECT_FALSE(header->activityIndicator()->isAnimating());
  EXPECT_EQ(scrollView->contentInset(), EdgeInsets{});
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
}

TEST_F(RefreshControlTest, HeaderFromCodeAndTitlesPerState) {
  header->setTitle(QStringLiteral("下拉"), RefreshHeader::State::Idle);
  header->setTitle(QStringLiteral("刷新中"), RefreshHeader::State::Refreshing);
  EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("下拉"));

  scrollView->setContentOffset(QPointF(0, 500));
  header->beginRefreshing();
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("刷新中"));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, -60));
  header->beginRefreshing();
  EXPECT_EQ(refreshes, 1);

  header->endRefreshing();
  EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("下拉"));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
  header->endRefreshing();  // not refreshing: nothing to give back
  EXPECT_EQ(scrollView->contentInset(), EdgeInsets{});
}

// An action that ends the refresh at once (data at hand) leaves the list at rest.
TEST_F(RefreshControlTest, AnActionEndingTheRefreshAtOnceLeavesTheListAtRest) {
  delete header;
  header = RefreshHeader::attach(scrollView, nullptr, [this] {
    ++refreshes;
    header->endRefreshing();
  });
  drag(QPoint(180, 100), QPoint(180, 300));
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(header->state(), RefreshHeader::State::Idle);
  EXPECT_EQ(scrollView->contentInset(), EdgeInsets{});
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
}

TEST_F(RefreshControlTest, TheLastRefreshTimeFollowsTheClockAndOutlivesTheHeader) {
  EXPECT_EQ(header->lastUpdatedTimeLabel()->text(), QStringLiteral("最后更新：无记录"));
  header->beginRefreshing();
  header->endRefreshing();
  EXPECT_EQ(header->lastUpdatedTime(), QDateTime(QDate(2015, 9, 29), QTime(14, 5)));
  EXPECT_EQ(header->lastUpdatedTimeLabel()->text(), QStringLiteral("最后更新：今天 14:05"));

  // Read back after a restart, told by how long ago it was.
  UserDefaults::standard().reload();
  struct Case {
    QDateTime now;
    QString text;
  };
  const Case cases[] = {
      {QDateTime(QDate(2015, 9, 29), QTime(23, 0)), QStringLiteral("最后更新：今天 14:05")},
      {QDateTime(QDate(2015, 9, 30), QTime(8, 0)), QStringLiteral("最后更新：09-29 14:05")},
      {QDateTime(QDate(2016, 1, 2), QTime(8, 0)), QStringLiteral("最后更新：2015-09-29 14:05")},
  };
  for (const Case &c : cases) {
    Clock::setNow(c.now);
    auto *other = new ScrollView(QRectF(0, 0, 375, 600), &root);
    EXPECT_EQ(RefreshHeader::attach(other, nullptr, nullptr)->lastUpdatedTimeLabel()->text(), c.text);
    delete other;
  }
  // Another key, another time.
  header->setLastUpdatedTimeKey(QStringLiteral("OrdersRefreshTime"));
  EXPECT_EQ(header->lastUpdatedTimeLabel()->text(), QStringLiteral("最后更新：无记录"));
}

TEST_F(RefreshControlTest, ADragPastTheEndLoadsMoreUntilThereIsNoMore) {
  EXPECT_EQ(footer->frame(), QRectF(0, 2000, 375, 44));
  EXPECT_EQ(footer->stateButton()->currentTitle(), QStringLiteral("点击或上拉加载更多"));

  // Pulled 30 points past the end: the footer is not all in view.
  scrollToEnd();
  drag(QPoint(180, 400), QPoint(180, 340));
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 1400));

  drag(QPoint(180, 500), QPoint(180, 300));
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(footer->isRefreshing());
  EXPECT_EQ(footer->stateButton()->currentTitle(), QStringLiteral("正在加载更多的数据..."));
  EXPECT_TRUE(footer->activityIndicator()->isAnimating());
  EXPECT_EQ(scrollView->contentInset().bottom, 44);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 1444));
  drag(QPoint(180, 500), QPoint(180, 300));
  EXPECT_EQ(loads, 1);

  // The rows came: the footer follows the content's end and gives the room back.
  setRows(25);
  EXPECT_EQ(footer->frame(), QRectF(0, 2500, 375, 44));
  footer->endRefreshing();
  EXPECT_EQ(footer->state(), RefreshFooter::State::Idle);
  EXPECT_FALSE(footer->activityIndicator()->isAnimating());
  EXPECT_EQ(scrollView->contentInset(), EdgeInsets{});
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 1444));

  // Nothing further: it says so at the end of the list and loads no more.
  footer->endRefreshingWithNoMoreData();
  EXPECT_EQ(footer->stateButton()->currentTitle(), QStringLiteral("已经全部加载完毕"));
  EXPECT_EQ(scrollView->contentInset().bottom, 44);
  scrollToEnd();
  EXPECT_EQ(footer->mapTo(&root, QPoint(0, 0)), QPoint(0, 556));
  drag(QPoint(180, 500), QPoint(180, 300));
  QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(180, 578));
  footer->beginRefreshing();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(footer->state(), RefreshFooter::State::NoMoreData);

  footer->resetNoMoreData();
  EXPECT_EQ(scrollView->contentInset(), EdgeInsets{});
  scrollToEnd();
  drag(QPoint(180, 500), QPoint(180, 300));
  EXPECT_EQ(loads, 2);
}

TEST_F(RefreshControlTest, AClickOnTheFooterLoadsAndAnEmptyListHasNone) {
  setRows(3);  // the footer shows below the rows
  EXPECT_EQ(footer->mapTo(&root, QPoint(0, 0)), QPoint(0, 300));
  QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(180, 322));
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(footer->isRefreshing());
  footer->endRefreshing();

  setRows(0);
  EXPECT_TRUE(footer->hidden());
  footer->beginRefreshing();
  EXPECT_EQ(loads, 1);
  setRows(3);
  EXPECT_FALSE(footer->hidden());
}

// Once the screen that asked is gone, a pull or a drag does nothing; the
// scroll view takes its header and footer with it.
TEST_F(RefreshControlTest, NothingIsCalledOnceTheContextIsGone) {
  context.reset();
  drag(QPoint(180, 100), QPoint(180, 300));
  EXPECT_EQ(header->state(), RefreshHeader::State::Idle);
  header->beginRefreshing();
  scrollToEnd();
  drag(QPoint(180, 500), QPoint(180, 300));
  footer->beginRefreshing();
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(scrollView->contentInset(), EdgeInsets{});

  QPointer<RefreshHeader> headerLeft(header);
  QPointer<RefreshFooter> footerLeft(footer);
  delete scrollView;
  EXPECT_TRUE(headerLeft.isNull());
  EXPECT_TRUE(footerLeft.isNull());
}

TEST_F(RefreshControlTest, Screenshots) {
  // Pulled far enough: the arrow points up.
  press(QPoint(180, 100));
  pullTo(QPoint(180, 100), QPoint(180, 260));
  ASSERT_EQ(header->state(), RefreshHeader::State::Pulling);
  EXPECT_TRUE(matchesReferencePicture(root.renderImage(), QStringLiteral("RefreshHeaderPulling")));
  release(QPoint(180, 260));
  header->endRefreshing();

  // A short list refreshing, with nothing more to load below it.
  setRows(4);
  footer->endRefreshingWithNoMoreData();
  header->beginRefreshing();
  EXPECT_TRUE(
      matchesReferencePicture(root.renderImage(), QStringLiteral("RefreshHeaderRefreshingFooterNoMoreData")));
}

}  // namespace
