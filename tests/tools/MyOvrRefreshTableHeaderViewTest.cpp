#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QTest>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "tests/support/FingerOnWindow.h"
#include "tools/MyOvrRefreshTableHeaderView.h"

namespace {

const QString kLastRefreshKey = QString::fromLatin1(MyOvrRefreshTableHeaderView::kLastRefreshKey);

// The owner of a list with the header: forwards its scroll view's events to
// the header, as a screen would, and answers the header as told.
class OvrHeaderOwner : public ScrollViewDelegate, public MyOvrRefreshTableHeaderDelegate {
 public:
  void scrollViewWillBeginDragging(ScrollView &scrollView) override {
    if (header) header->MyOvrRefreshScrollViewWillBeginScroll(scrollView);
  }
  void scrollViewDidScroll(ScrollView &scrollView) override {
    if (header) header->MyOvrRefreshScrollViewDidScroll(scrollView);
  }
  void scrollViewDidEndDragging_willDecelerate(ScrollView &scrollView, bool) override {
    if (header) header->MyOvrRefreshScrollViewDidEndDragging(scrollView);
  }
  void MyOvrRefreshTableHeaderDidTriggerRefresh(MyOvrRefreshTableHeaderView &) override { ++triggers; }
  std::optional<bool> MyOvrRefreshTableHeaderDataSourceIsLoading(MyOvrRefreshTableHeaderView &) override {
    return loading;
  }
  std::optional<QDateTime> MyOvrRefreshTableHeaderDataSourceLastUpdated(MyOvrRefreshTableHeaderView &) override {
    return lastUpdated;
  }

  QPointer<MyOvrRefreshTableHeaderView> header;
  std::optional<bool> loading;  // nothing: the question goes unanswered
  std::optional<QDateTime> lastUpdated;
  int triggers = 0;
};

// A list 400 points high in the shown window with the header above its
// content, pulled by a finger through the window.
class MyOvrRefreshTableHeaderViewTest : public ::testing::Test, public FingerOnWindow {
 protected:
  void SetUp() override {
    View::setAnimationsInstant(true);
    Clock::setNow(QDateTime(QDate(2016, 3, 1), QTime(15, 4, 5)));
    ApplicationWindow::setScreenSize({320, 568});
    appWindow.setContent(new View());
    appWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&appWindow));
    scroll = new ScrollView(QRectF(0, 0, 320, 400), appWindow.content());
    scroll->setContentSize(QSizeF(320, 401));
    scroll->setDelegate(&owner);
    header = new MyOvrRefreshTableHeaderView(QRectF(0, -60, 320, 60));
    scroll->addSubview(header);
    header->setDelegate(&owner);
    owner.header = header;
    scroll->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->isVisible(); }));
  }
  void TearDown() override {
    appWindow.setContent(nullptr);
    ApplicationWindow::setScreenSize({375, 667});
    Clock::setNow(std::nullopt);
    View::setAnimationsInstant(false);
  }
  QWindow *window() override { return appWindow.windowHandle(); }

  // Past the top the content follows the finger at half the distance: a
  // finger moved 2d points down pulls the list to -d.
  void holdAt(double pulled) {
    last_ = start_ + QPoint(0, static_cast<int>(2 * pulled));
    QTest::mouseMove(window(), last_, 100);
  }
  void pullTo(const std::vector<double> &pulls) {
    start_ = scroll->mapTo(&appWindow, QPoint(160, 100));
    press(start_);
    for (const double pulled : pulls) holdAt(pulled);
  }
  void letGo() {
    QTest::mouseRelease(window(), Qt::LeftButton, {}, last_, 500);
    QCoreApplication::processEvents();
  }
  QString status() const { return header->statusLabel()->text(); }

  ApplicationWindow &appWindow = ApplicationWindow::shared();
  OvrHeaderOwner owner;
  QPointer<ScrollView> scroll;
  QPointer<MyOvrRefreshTableHeaderView> header;

 private:
  QPoint start_;
  QPoint last_;
};

// Pulls held and let go: the switch to "release" needs more than 65 points,
// a release at 65 or more refreshes, and a busy data source blocks both.
TEST_F(MyOvrRefreshTableHeaderViewTest, PullsSwitchTheLookAndLongEnoughReleasesRefresh) {
  struct Case {
    const char *name;
    std::vector<double> pulls;
    std::optional<bool> loading;
    QString heldStatus;  // after the last pull, finger still down
    int triggers;
    int state;  // after letting go
    double insetTop;
  };
  const QString normal = QStringLiteral("下拉刷新...");
  const QString pulling = QStringLiteral("释放立即刷新");
  const QString loading = QStringLiteral("正在刷新...");
  const Case cases[] = {
      {"held at 65 stays normal, let go there refreshes", {65}, false, normal, 1, 2, 60},
      {"let go at 64 does nothing", {64}, false, normal, 0, 1, 0},
      {"past 65 asks for release", {70}, false, pulling, 1, 2, 60},
      {"back to 30 while held, let go there", {70, 30}, false, normal, 0, 1, 0},
      {"an owner that does not answer counts as idle", {70}, std::nullopt, pulling, 1, 2, 60},
      {"a loading owner blocks the switch and the refresh", {70}, true, normal, 0, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    owner.triggers = 0;
    owner.loading = false;
    header->setState(MyOvrRefreshTableHeaderView::Normal);
    scroll->setContentInset(EdgeInsets{});
    scroll->setContentOffset(QPointF(0, 0));
    owner.loading = c.loading;
    pullTo(c.pulls);
    EXPECT_EQ(scroll->contentOffset().y(), -c.pulls.back());
    EXPECT_EQ(status(), c.heldStatus);
    letGo();
    EXPECT_EQ(owner.triggers, c.triggers);
    EXPECT_EQ(header->state(), c.state);
    EXPECT_EQ(status(), c.state == 2 ? loading : normal);
    EXPECT_EQ(header->activityView()->isAnimating(), c.state == 2);
    EXPECT_EQ(scroll->contentInset().top, c.insetTop);
  }
}

// While loading the strip stays uncovered up to 60 points; the finished
// load closes it but keeps the look until the next drag begins, unless the
// owner still loads then.
TEST_F(MyOvrRefreshTableHeaderViewTest, LoadingKeepsTheStripInViewUntilTheNextDrag) {
  owner.loading = false;
  pullTo({70});
  letGo();
  ASSERT_EQ(header->state(), MyOvrRefreshTableHeaderView::Loading);

  struct Scrolled {
    double y;
    double insetTop;
  };
  for (const Scrolled s : {Scrolled{-80, 60}, Scrolled{-30, 30}, Scrolled{10, 0}}) {
    SCOPED_TRACE(s.y);
    scroll->setContentOffset(QPointF(0, s.y));
    EXPECT_EQ(scroll->contentInset().top, s.insetTop);
  }

  header->MyOvrRefreshScrollViewDataSourceDidFinishedLoading(*scroll);
  EXPECT_EQ(scroll->contentInset(), EdgeInsets{});
  EXPECT_EQ(status(), "正在刷新...");

  owner.loading = true;
  header->MyOvrRefreshScrollViewWillBeginScroll(*scroll);
  EXPECT_EQ(header->state(), MyOvrRefreshTableHeaderView::Loading);
  owner.loading = false;
  pullTo({10});
  EXPECT_EQ(header->state(), MyOvrRefreshTableHeaderView::Normal);
  EXPECT_EQ(status(), "下拉刷新...");
  EXPECT_FALSE(header->activityView()->isAnimating());
  letGo();
}

// A second pull while the first refresh still loads: once the load is
// reported finished the strip closes, whether the finger still holds the
// list then or the list moves on above the top (as a bounce does), and the
// look stays until the next drag.
TEST_F(MyOvrRefreshTableHeaderViewTest, ASecondPullDuringTheLoadClosesWhenTheLoadFinishes) {
  struct Case {
    const char *name;
    bool finishedWhileHeld;
    // Finger moves before letting go; the second pull starts from the open
    // strip, so after the finish a move of 2d points puts the list at -30 - d.
    std::vector<double> heldAfterFinish;
    std::optional<double> scrolledAfterFinish;
  };
  const Case cases[] = {
      {"finished while held, let go at 50", true, {20}, std::nullopt},
      {"finished while held, pulled on and back to 35", true, {40, 5}, std::nullopt},
      {"finished after letting go, then a step above the top", false, {}, -40},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    owner.triggers = 0;
    owner.loading = false;
    header->setState(MyOvrRefreshTableHeaderView::Normal);
    scroll->setContentInset(EdgeInsets{});
    scroll->setContentOffset(QPointF(0, 0));
    pullTo({70});
    letGo();
    ASSERT_EQ(owner.triggers, 1);
    owner.loading = true;

    pullTo({10});
    EXPECT_EQ(scroll->contentOffset().y(), -70);
    EXPECT_EQ(header->state(), MyOvrRefreshTableHeaderView::Loading);
    EXPECT_EQ(scroll->contentInset().top, 60);
    if (!c.finishedWhileHeld) letGo();
    owner.loading = false;
    header->MyOvrRefreshScrollViewDataSourceDidFinishedLoading(*scroll);
    for (const double pulled : c.heldAfterFinish) holdAt(pulled);
    if (c.finishedWhileHeld) letGo();
    if (c.scrolledAfterFinish) scroll->setContentOffset(QPointF(0, *c.scrolledAfterFinish));
    EXPECT_EQ(scroll->contentInset(), EdgeInsets{});
    if (!c.scrolledAfterFinish) {
      EXPECT_EQ(scroll->contentOffset().y(), 0);
    }
    EXPECT_EQ(owner.triggers, 1);
    EXPECT_EQ(status(), "正在刷新...");

    pullTo({10});
    EXPECT_EQ(status(), "下拉刷新...");
    letGo();
  }
}

TEST_F(MyOvrRefreshTableHeaderViewTest, LinesAndSpinnerSitAsLaidOutAndFollowTheWidth) {
  EXPECT_EQ(header->frame(), QRectF(0, -60, 320, 60));
  EXPECT_EQ(header->backgroundColor(), QColor(226, 231, 237));
  EXPECT_EQ(header->lastUpdatedLabel()->frame(), QRectF(0, 10, 320, 20));
  EXPECT_EQ(header->statusLabel()->frame(), QRectF(0, 28, 320, 20));
  EXPECT_EQ(header->activityView()->frame(), QRectF(25, 22, 20, 20));
  EXPECT_EQ(header->activityView()->activityIndicatorViewStyle(), ActivityIndicatorView::Style::Gray);
  EXPECT_TRUE(header->activityView()->isHidden());
  for (Label *line : {header->lastUpdatedLabel(), header->statusLabel()}) {
    EXPECT_EQ(line->textColor(), QColor(87, 108, 137));
    EXPECT_TRUE(line->textAlignment() & Qt::AlignHCenter);
    EXPECT_EQ(line->textShadowOffset(), QPointF(0, 1));
  }
  EXPECT_EQ(header->lastUpdatedLabel()->font(), Font::systemFont(12));
  EXPECT_EQ(header->statusLabel()->font(), Font::boldSystemFont(13));
  EXPECT_EQ(status(), "下拉刷新...");

  header->setFrame(QRectF(0, -60, 375, 60));
  EXPECT_EQ(header->lastUpdatedLabel()->frame(), QRectF(0, 10, 375, 20));
  EXPECT_EQ(header->statusLabel()->frame(), QRectF(0, 28, 375, 20));
}

// The line is set from the clock when the header is made, and from the
// owner's date (12-hour clock, no marker) on each refresh; an owner without
// a date empties it and leaves the default as it was.
TEST_F(MyOvrRefreshTableHeaderViewTest, TheLastRefreshLineIsWrittenToTheUserDefault) {
  EXPECT_EQ(header->lastUpdatedLabel()->text(), "上次刷新: 2016/03/01 03:04:05");
  EXPECT_EQ(UserDefaults::standard().stringForKey(kLastRefreshKey), "上次刷新: 2016/03/01 03:04:05");

  struct Case {
    const char *name;
    std::optional<QDateTime> date;
    QString line;
    QString stored;
  };
  const Case cases[] = {
      {"an afternoon", QDateTime(QDate(2017, 12, 24), QTime(23, 59, 58)), "上次刷新: 2017/12/24 11:59:58",
       "上次刷新: 2017/12/24 11:59:58"},
      {"just after midnight", QDateTime(QDate(2018, 1, 2), QTime(0, 5, 0)), "上次刷新: 2018/01/02 12:05:00",
       "上次刷新: 2018/01/02 12:05:00"},
      {"no date", std::nullopt, "", "上次刷新: 2018/01/02 12:05:00"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    owner.lastUpdated = c.date;
    header->setState(MyOvrRefreshTableHeaderView::Loading);
    EXPECT_EQ(header->lastUpdatedLabel()->text(), c.line);
    UserDefaults::standard().reload();
    EXPECT_EQ(UserDefaults::standard().stringForKey(kLastRefreshKey), c.stored);
  }
}

}  // namespace
