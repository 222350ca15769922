/*
 * Runs each fixture test against both PullRefreshView and PullRefreshTableView, which differ here
 * only in their constructor and delegate setter. PullRows serves forty 50-point rows under a
 * 10-point header and counts refreshes, load-more requests and tapped rows. Most tests drive a
 * drag by calling the table's scroll callbacks directly: begin dragging, set an offset, end
 * dragging. Others send real mouse input to the window. The clock is virtual and pinned so the
 * last-refresh text is fixed. A footer fixture adds the load-more cases, and LoadMoreView is also
 * tested on its own.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <cmath>
#include <memory>

#include "platform/Clock.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/FingerOnWindow.h"
#include "tools/LoadMoreView.h"
#include "tools/PullRefreshTableView.h"
#include "tools/PullRefreshView.h"

namespace {

// Forty rows of the data source; counts of what either table asked.
struct PullRows : TableViewDataSource, PullRefreshViewDelegate, PullRefreshTableViewDelegate {
  // Returns the mutable rows field, so a test can shorten the table and then reload.
  int tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) override { return rows; }
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override {
    TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier("row");
    // Makes a new cell only when none is waiting for reuse under the "row" identifier.
    if (cell == nullptr) cell = new TableViewCell(TableViewCellStyle::Default, "row");
    cell->textLabel()->setText(QString::number(indexPath.row()));
    return cell;
  }
  // Both tables' refresh callbacks feed one counter, so the same checks hold for either type.
  void pullRefreshTableView(PullRefreshView & /*table*/) override { ++refreshes; }
  void pullRefreshTableViewRefreshData() override { ++refreshes; }
  void pullLoadMoreTableView(PullRefreshView & /*table*/) override { ++loads; }
  void pullRefreshTableView_didSelectRowAtIndexPath(PullRefreshView & /*table*/,
                                                    const IndexPath &path) override {
    tapped.append(path.row());
  }
  void pullRefreshTableView_didSelectRowAtIndexPath(PullRefreshTableView & /*table*/,
                                                    const IndexPath &path) override {
    tapped.append(path.row());
  }
  // 50-point rows under a 10-point header place row 1 at y 60 and make the content 10 + 40 * 50 =
  // 2010 high.
  double pullRefreshTableView_heightForRowAtIndexPath(PullRefreshView & /*table*/,
                                                      const IndexPath &) override {
    return 50;
  }
  double pullRefreshTableView_heightForRowAtIndexPath(PullRefreshTableView & /*table*/,
                                                      const IndexPath &) override {
    return 50;
  }
  double pullRefreshTableView_heightForHeaderInSection(PullRefreshView & /*table*/, int) override {
    return 10;
  }
  double pullRefreshTableView_heightForHeaderInSection(PullRefreshTableView & /*table*/, int) override {
    return 10;
  }

  int rows = 40;
  int refreshes = 0;
  int loads = 0;
  QList<int> tapped;
};

// Identity scale and no shear, within 1e-9.
bool upright(const Transform &transform) {
  return std::abs(transform.a() - 1) < 1e-9 && std::abs(transform.b()) < 1e-9 &&
         std::abs(transform.d() - 1) < 1e-9;
}
// Both axes flipped, a half turn, which is how the arrow shows "release".
bool turnedOver(const Transform &transform) {
  return std::abs(transform.a() + 1) < 1e-9 && std::abs(transform.d() + 1) < 1e-9;
}

// Either table, 320 x 400, in a shown window, driven as the finger drives it:
// a drag begins, the content moves to an offset, the finger lifts.
template <typename Table>
class PullRefreshTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    View::setAnimationsInstant(true);
    // A virtual, pinned clock makes the last-refresh text read 03/07/2016 09:05.
    Clock::setVirtual(true);
    Clock::setNow(QDateTime(QDate(2016, 3, 7), QTime(9, 5)));
    table = makeTable();
    // The data source and delegate are set before the table joins the window and is shown.
    table->setDataSource(&rows);
    setDelegate(&rows);
    window.addSubview(table);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void TearDown() override {
    Clock::setNow(std::nullopt);
    Clock::setVirtual(false);
    View::setAnimationsInstant(false);
  }

  static Table *makeTable() {
    if constexpr (std::is_same_v<Table, PullRefreshView>) {
      // Only PullRefreshView takes a table style.
      return new PullRefreshView(QRectF(0, 0, 320, 400), TableViewStyle::Plain);
    } else {
      return new PullRefreshTableView(QRectF(0, 0, 320, 400));
    }
  }
  void setDelegate(PullRows *delegate) {
    if constexpr (std::is_same_v<Table, PullRefreshView>) {
      table->setPDelegate(delegate);
    } else {
      table->setPullDelegate(delegate);
    }
  }

  void pullTo(double y) {
    // A negative y pulls the content down past its top, into the header.
    table->scrollViewWillBeginDragging(*table);
    table->setContentOffset(QPointF(0, y));
  }
  // Ends the drag with no deceleration, so the offset set last is the one judged.
  void release() { table->scrollViewDidEndDragging_willDecelerate(*table, false); }
  void pullAndRelease(double y) {
    pullTo(y);
    release();
  }

  View window{QRectF(0, 0, 320, 400)};
  Table *table = nullptr;
  PullRows rows;
};

using PullTables = ::testing::Types<PullRefreshView, PullRefreshTableView>;
TYPED_TEST_SUITE(PullRefreshTablesTest, PullTables);

TYPED_TEST(PullRefreshTablesTest, TheHeaderWaitsAboveTheContent) {
  auto *table = this->table;
  EXPECT_EQ(table->delegate(), table);
  // The header is 52 high and sits just above the content, inside the content view; 52 is the pull
  // distance the tests treat as a full pull.
  EXPECT_EQ(table->refreshHeaderView()->frame(), QRectF(0, -52, 320, 52));
  EXPECT_EQ(table->refreshHeaderView()->parentWidget(), table->contentView());
  EXPECT_EQ(table->refreshLabel()->frame(), QRectF(0, 12, 320, 15));
  EXPECT_EQ(table->lastRefreshTime()->frame(), QRectF(0, 30, 320, 15));
  for (Label *label : {table->refreshLabel(), table->lastRefreshTime()}) {
    EXPECT_EQ(label->font(), Font::systemFont(12));
    EXPECT_EQ(label->textAlignment(), Qt::AlignHCenter);
    EXPECT_EQ(label->textColor(), QColor(Qt::lightGray));
  }
  EXPECT_EQ(table->lastRefreshTime()->text(), "最后更新于: 03/07/2016 09:05");
  EXPECT_EQ(table->refreshArrow()->frame(), QRectF(26, 6.5, 22, 39));
  EXPECT_EQ(table->refreshArrow()->image().bitmap(), Image::named("arrow.png").bitmap());
  EXPECT_EQ(table->refreshSpinner()->frame(), QRectF(21, 16, 20, 20));
  EXPECT_EQ(table->refreshSpinner()->activityIndicatorViewStyle(), ActivityIndicatorView::Style::Gray);
  EXPECT_FALSE(table->refreshSpinner()->isVisible());
  EXPECT_EQ(table->textPull(), "拖动来更新...");
  EXPECT_EQ(table->textRelease(), "松开来更新...");
  EXPECT_EQ(table->textLoading(), "加载中...");
  EXPECT_EQ(table->textUpdateTime(), "最后更新于: ");
}

TYPED_TEST(PullRefreshTablesTest, TheLabelAndArrowFollowThePullAndOnlyAFullPullRefreshes) {
  auto *table = this->table;
  const struct {
    double y;
    const char *text;
    bool turned;
  } pulls[] = {{-10, "拖动来更新...", false},
               {-52, "拖动来更新...", false},
               {-53, "松开来更新...", true},
               {-80, "松开来更新...", true},
               {-30, "拖动来更新...", false}};
  // A single drag begins here and is kept for every offset in the table.
  this->table->scrollViewWillBeginDragging(*table);
  for (const auto &pull : pulls) {
    SCOPED_TRACE(pull.y);
    // The label and arrow switch only past 52: -52 still shows the pull text, -53 the release text
    // with the arrow turned.
    table->setContentOffset(QPointF(0, pull.y));
    EXPECT_TRUE(table->isDragging());
    EXPECT_EQ(table->refreshLabel()->text(), pull.text);
    EXPECT_TRUE(pull.turned ? turnedOver(table->refreshArrow()->transform())
                            : upright(table->refreshArrow()->transform()));
  }
  // Let go at 51 points: nothing loads.
  table->setContentOffset(QPointF(0, -51));
  this->release();
  EXPECT_FALSE(table->isDragging());
  EXPECT_FALSE(table->isLoading());
  EXPECT_EQ(this->rows.refreshes, 0);
  // At 52 exactly it does.
  this->pullAndRelease(-52);
  EXPECT_TRUE(table->isLoading());
  EXPECT_EQ(this->rows.refreshes, 1);
  // A 52-point top inset keeps the header open while loading.
  EXPECT_EQ(table->contentInset().top, 52);
  EXPECT_EQ(table->refreshLabel()->text(), "加载中...");
  EXPECT_TRUE(table->refreshArrow()->hidden());
  EXPECT_TRUE(table->refreshSpinner()->isAnimating());
  // A drag meanwhile neither drags nor loads again.
  this->pullAndRelease(-90);
  EXPECT_FALSE(table->isDragging());
  EXPECT_EQ(this->rows.refreshes, 1);
}

TYPED_TEST(PullRefreshTablesTest, WhileLoadingTheInsetFollowsTheOffsetWithinTheHeader) {
  auto *table = this->table;
  table->startLoading();
  const struct {
    double y;
    double top;
  } moves[] = {{-30, 30}, {-52, 52}, {-70, 52}, {-10, 10}, {0, 0}, {-40, 40}, {25, 0}, {-80, 0}};
  for (const auto &move : moves) {
    SCOPED_TRACE(move.y);
    table->setContentOffset(QPointF(0, move.y));
    EXPECT_EQ(table->contentInset().top, move.top);
  }
}

TYPED_TEST(PullRefreshTablesTest, StoppingClosesTheHeaderAndResetsItsLook) {
  auto *table = this->table;
  this->pullTo(-60);
  this->release();
  ASSERT_TRUE(table->isLoading());
  // A new time shows that the last-refresh text is read from the Clock when loading stops.
  Clock::setNow(QDateTime(QDate(2016, 12, 31), QTime(23, 59)));
  table->stopLoading();
  EXPECT_FALSE(table->isLoading());
  EXPECT_EQ(table->lastRefreshTime()->text(), "最后更新于: 12/31/2016 23:59");
  EXPECT_EQ(table->contentInset().top, 0);
  EXPECT_TRUE(upright(table->refreshArrow()->transform()));
  // The rest once the closing ended.
  EXPECT_EQ(table->refreshLabel()->text(), "加载中...");
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(table->refreshLabel()->text(), "拖动来更新...");
  EXPECT_FALSE(table->refreshArrow()->hidden());
  EXPECT_FALSE(table->refreshSpinner()->isAnimating());
  // And it refreshes again.
  this->pullAndRelease(-52);
  // The count reaches 2, so a stopped table can refresh again.
  EXPECT_EQ(this->rows.refreshes, 2);
}

TYPED_TEST(PullRefreshTablesTest, RowsAndHeadersMeasureAsTheDelegateSaysAndTapsReachIt) {
  auto *table = this->table;
  table->reloadData();
  EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)), QRectF(0, 60, 320, 50));
  // y 85 is the middle of row 1 (10 header + 50 row 0 + 25).
  tapIn(table, QPointF(100, 10 + 50 + 25));
  EXPECT_EQ(this->rows.tapped, QList<int>{1});

  // Without a delegate: 35-point rows, no header height, nobody told.
  this->setDelegate(nullptr);
  table->reloadData();
  // With no delegate, rows fall back to 35 points and there is no header height, so row 1 starts
  // at y 35. The tap at y 52 reaches no one, and a full pull still loads without counting a
  // refresh.
  EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)), QRectF(0, 35, 320, 35));
  tapIn(table, QPointF(100, 35 + 17));
  this->pullAndRelease(-60);
  EXPECT_TRUE(table->isLoading());
  EXPECT_EQ(this->rows.tapped, QList<int>{1});
  EXPECT_EQ(this->rows.refreshes, 0);
}

TYPED_TEST(PullRefreshTablesTest, ADelegateThatWentIsNotAsked) {
  auto *table = this->table;
  auto gone = std::make_unique<PullRows>();
  this->setDelegate(gone.get());
  // Destroys the delegate while the table still holds it; the table then measures rows as if it
  // had none.
  gone.reset();
  table->reloadData();
  EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)).height(), 35);
  this->pullAndRelease(-60);
  EXPECT_TRUE(table->isLoading());
}

TYPED_TEST(PullRefreshTablesTest, ATableGoneWhileItsHeaderClosesIsNotReached) {
  this->pullAndRelease(-60);
  // Deleting the table before that turn runs; the test passes if the posted work then runs without
  // touching it.
  this->table->stopLoading();  // its end comes on the next turn
  delete this->table;
  this->table = nullptr;
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  SUCCEED();
}

TYPED_TEST(PullRefreshTablesTest, AFingerPullRefreshes) {
  auto *table = this->table;
  QWindow *handle = this->window.windowHandle();
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(160, 50));
  // Eight 40-point moves take the finger from y 50 to y 370, 100 ms apart, far past the 52-point
  // header.
  for (int step = 1; step <= 8; ++step) QTest::mouseMove(handle, QPoint(160, 50 + step * 40), 100);
  EXPECT_EQ(table->refreshLabel()->text(), "松开来更新...");
  // Lifting after a 500 ms pause lets the drag end without fling speed.
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(160, 370), 500);
  EXPECT_TRUE(table->isLoading());
  EXPECT_EQ(this->rows.refreshes, 1);
}

// The load-more table: the footer under each section and the ask for more.
class PullRefreshViewFooterTest : public PullRefreshTablesTest<PullRefreshView> {};

TEST_F(PullRefreshViewFooterTest, EverySectionFooterIsANewLoadMoreViewAndTheLastOneIsDriven) {
  table->setSectionFooterHeight(30);
  // Each reloadData builds a new footer, and loadMoreViewTemp holds the latest one.
  table->reloadData();
  QPointer<LoadMoreView> first = table->loadMoreViewTemp();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->frame().size(), QSizeF(320, 30));
  table->reloadData();
  QPointer<LoadMoreView> second = table->loadMoreViewTemp();
  ASSERT_TRUE(second);
  EXPECT_NE(first.data(), second.data());
  // The one shown under the rows.
  EXPECT_EQ(second->parentWidget(), table->contentView());
  // The footer sits right under the rows, at 10 + 40 * 50 = 2010.
  EXPECT_EQ(second->frame(), QRectF(0, 10 + 40 * 50, 320, 30));
  EXPECT_TRUE(second->isVisible());
  table->startLoadMore();
  EXPECT_TRUE(second->isAnimating());
  EXPECT_TRUE(second->label()->isVisible());
  EXPECT_TRUE(second->loadingView()->isVisible());
  table->stopLoadMore();
  EXPECT_FALSE(second->isAnimating());
  EXPECT_TRUE(second->label()->hidden());

  // A footer the table let go is not reached.
  delete second.data();
  // Once the footer is deleted, the table reports none, and start and stop have no footer to
  // drive.
  EXPECT_EQ(table->loadMoreViewTemp(), nullptr);
  table->startLoadMore();
  table->stopLoadMore();
}

TEST_F(PullRefreshViewFooterTest, LettingGoWithinTwentyPointsOfTheEndAsksForMore) {
  // 10 header + 40 rows of 50: the content is 2010 high in a 400 high table.
  table->reloadData();
  ASSERT_EQ(table->contentSize().height(), 2010);
  const struct {
    double fromEnd;
    int loads;
  } cases[] = {{40, 0}, {20, 0}, {19, 1}, {0, 2}, {-30, 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fromEnd);
    // The farthest offset is 2010 - 400 = 1610. Releasing at 1570 (40 from the end) or 1590 (20)
    // asks nothing; 1591 (19) asks. Releasing at or past the end asks each time, so the counter
    // reaches 3.
    pullAndRelease(2010 - 400 - c.fromEnd);
    EXPECT_EQ(rows.loads, c.loads);
  }
  // Not while a refresh loads.
  table->startLoading();
  // Even at the end, a release while a refresh is loading asks for no more.
  pullAndRelease(2010 - 400);
  EXPECT_EQ(rows.loads, 3);
  // A full pull starts a refresh, not a load, even on short content.
  table->stopLoading();
  // Two rows make the content shorter than the table; a full pull then raises the refresh count
  // while the load count stays at 3.
  rows.rows = 2;
  table->reloadData();
  pullAndRelease(-60);
  EXPECT_EQ(rows.loads, 3);
  EXPECT_EQ(rows.refreshes, 2);
}

TEST_F(PullRefreshViewFooterTest, AFingerThatReachesTheEndAsksForMore) {
  QWindow *handle = window.windowHandle();
  const auto slowDrag = [handle](QPoint from, QPoint to) {
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    // Four equal steps 100 ms apart, then a 500 ms pause before lifting, so the drag ends without
    // a fling.
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(handle, from + (to - from) * step / 4, 100);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to, 500);
  };
  slowDrag(QPoint(160, 380), QPoint(160, 80));
  EXPECT_EQ(rows.loads, 0);
  // The first drag moves 300 points, leaving the content 1310 short of the end, so nothing is
  // asked.
  EXPECT_EQ(table->contentOffset().y(), 300);
  table->setContentOffset(table->maximumContentOffset() - QPointF(0, 100));
  // Starting 100 above the farthest offset, a 200-point drag reaches the end and asks once.
  slowDrag(QPoint(160, 380), QPoint(160, 180));
  EXPECT_EQ(rows.loads, 1);
}

// The spinner is a square as tall as the footer, at its left. The label starts 5 points past the
// spinner and is w - 25 wide; at 320 x 30 that is x 35 and width 295. The label is shown and the
// spinner animates only between startLoading and stopLoading. The style setter passes the style to
// the spinner.
TEST(LoadMoreViewTest, SpinnerAndLineShowOnlyWhileLoading) {
  const struct {
    double w;
    double h;
  } frames[] = {{320, 30}, {200, 44}};
  for (const auto &f : frames) {
    SCOPED_TRACE(f.w);
    LoadMoreView footer(QRectF(0, 0, f.w, f.h));
    ActivityIndicatorView *spinner = footer.loadingView();
    EXPECT_EQ(footer.viewWithTag(LoadMoreView::kSpinnerTag), spinner);
    EXPECT_EQ(spinner->frame(), QRectF(0, 0, f.h, f.h));
    EXPECT_EQ(spinner->activityIndicatorViewStyle(), ActivityIndicatorView::Style::Gray);
    EXPECT_EQ(footer.label()->frame(), QRectF(f.h + 5, 0, f.w - 25, f.h));
    EXPECT_EQ(footer.label()->text(), "正在加载更多");
    EXPECT_EQ(footer.label()->textColor(), QColor(0x7C, 0x7C, 0x7C));
    EXPECT_EQ(footer.label()->font(), Font::systemFont(12));
    EXPECT_TRUE(footer.label()->hidden());
    EXPECT_FALSE(footer.isAnimating());
    footer.startLoading();
    EXPECT_TRUE(footer.isAnimating());
    EXPECT_FALSE(footer.label()->hidden());
    footer.stopLoading();
    EXPECT_FALSE(footer.isAnimating());
    EXPECT_TRUE(footer.label()->hidden());
    footer.setActivityIndicatorViewStyle(ActivityIndicatorView::Style::White);
    EXPECT_EQ(spinner->activityIndicatorViewStyle(), ActivityIndicatorView::Style::White);
  }
}

}  // namespace
