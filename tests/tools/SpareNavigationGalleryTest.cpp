/*
 * Builds the spare-navigation sections into a ControlGallery at three screen widths, checks the
 * views each section holds, and photographs each section against a stored reference picture.
 * Animations are made instant and the clock virtual first, so Clock::advance alone ends the
 * refreshes and load-more spinners. The sections are added once before the loop. Each width gets a
 * fresh gallery that is deleted with its view, and every global setting is put back at the end.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/NavTabStrip.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/Screenshots.h"
#include "tools/CustomLabel.h"
#include "tools/MarkupParser.h"
#include "tools/PullRefreshTableView.h"
#include "tools/PullRefreshView.h"
#include "tools/RFSegmentView.h"
#include "tools/SpareNavigationGallery.h"
#include "tools/TqNavTabBarController.h"
#include "tools/UICustomNavigationBar.h"
#include "tools/UIKeywordView.h"

namespace {

// The section of the gallery a view was built in, photographed.
void photograph(ControlGallery &gallery, QWidget *widget, const QString &name, int width) {
  // Walks up from the widget until its parent is the scroll view's content view, so the picture
  // covers the whole section. A widget outside the gallery walks up to nullptr and fails the
  // assert, which returns only from this helper. The reference name joins the section name and the
  // width, e.g. gallery-tab-strip-320.
  QWidget *section = widget;
  while (section != nullptr && section->parentWidget() != gallery.scrollView()->contentView()) {
    section = section->parentWidget();
  }
  auto *box = qobject_cast<View *>(section);
  ASSERT_NE(box, nullptr) << name.toStdString();
  EXPECT_TRUE(
      matchesReferencePicture(box->renderImage(), QStringLiteral("gallery-%1-%2").arg(name).arg(width)));
}

// Each section of the spare views, photographed at the widths the screens
// lay out for; the pull-refresh tables photographed again while refreshing.
TEST(SpareNavigationGalleryTest, ShowsEachSpareViewInItsSection) {
  View::setAnimationsInstant(true);
  Clock::setVirtual(true);
  // The refresh headers name their last refresh: a fixed one, for the pictures.
  Clock::setNow(QDateTime(QDate(2016, 3, 1), QTime(9, 41)));
  const QSize original = ApplicationWindow::screenSize();
  SpareNavigationGallery::addSections();
  for (const int width : {320, 375, 414}) {
    SCOPED_TRACE(width);
    // Set before the gallery is made, so its sections lay out for this width.
    ApplicationWindow::setScreenSize(QSize(width, 667));
    auto *gallery = new ControlGallery();  // goes with its view
    View *view = gallery->view();
    view->resize(width, 667);

    const QList<TqNavTabBarController *> tabs = view->findChildren<TqNavTabBarController *>();
    ASSERT_EQ(tabs.size(), 1);
    NavTabStrip *strip = tabs[0]->navTabBar();
    EXPECT_EQ(strip->itemTitles().size(), 3);
    EXPECT_TRUE(strip->showsArrowButton());
    photograph(*gallery, strip, "tab-strip", width);

    const QList<RFSegmentView *> segments = view->findChildren<RFSegmentView *>();
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[0]->itemsArray().size(), 2);
    EXPECT_EQ(segments[1]->itemsArray().size(), 4);
    // The four-segment view starts with its third item selected rather than its first.
    EXPECT_TRUE(segments[1]->itemsArray()[2]->isSelected());
    photograph(*gallery, segments[0], "segments", width);

    const QList<UICustomNavigationBar *> bars = view->findChildren<UICustomNavigationBar *>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars[0]->leftButtons().size(), 2);
    EXPECT_EQ(bars[0]->rightButtons().size(), 3);
    photograph(*gallery, bars[0], "drawn-bar", width);

    const QList<PullRefreshView *> loadMore = view->findChildren<PullRefreshView *>();
    const QList<PullRefreshTableView *> plain = view->findChildren<PullRefreshTableView *>();
    ASSERT_EQ(loadMore.size(), 1);
    ASSERT_EQ(plain.size(), 1);
    photograph(*gallery, loadMore[0], "pull-refresh-view", width);
    // Both refresh until a second later.
    for (PullRefreshHeaderTable *table : {static_cast<PullRefreshHeaderTable *>(loadMore[0]),
                                          static_cast<PullRefreshHeaderTable *>(plain[0])}) {
      table->scrollViewWillBeginDragging(*table);
      table->setContentOffset(QPointF(0, -60));
      table->scrollViewDidEndDragging_willDecelerate(*table, false);
      EXPECT_TRUE(table->isLoading());
    }
    // Called while both tables are refreshing. After the one-second advance the checks expect
    // neither table to be loading.
    loadMore[0]->startLoadMore();
    photograph(*gallery, plain[0], "pull-refresh-table-loading", width);
    // One virtual second ends both refreshes.
    Clock::advance(1000);
    EXPECT_FALSE(loadMore[0]->isLoading());
    EXPECT_FALSE(plain[0]->isLoading());
    photograph(*gallery, plain[0], "pull-refresh-table", width);
    // At the foot the load-more table shows its footer loading for a second.
    PullRefreshView *table = loadMore[0];
    table->scrollViewWillBeginDragging(*table);
    // Dragging to the largest offset and releasing shows the footer, which then animates until the
    // clock moves a second.
    table->setContentOffset(table->maximumContentOffset());
    table->scrollViewDidEndDragging_willDecelerate(*table, false);
    ASSERT_NE(table->loadMoreViewTemp(), nullptr);
    EXPECT_TRUE(table->loadMoreViewTemp()->isAnimating());
    photograph(*gallery, table, "pull-refresh-view-loading-more", width);
    Clock::advance(1000);
    EXPECT_FALSE(table->loadMoreViewTemp()->isAnimating());

    const QList<CustomLabel *> labels = view->findChildren<CustomLabel *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_FALSE(labels[0]->attString().isEmpty());
    ASSERT_EQ(view->findChildren<UIKeywordView *>().size(), 1);
    photograph(*gallery, labels[0], "markup", width);
    // Deleting the view also deletes the gallery, as its creation notes.
    delete view;
  }
  // The globals are restored in the reverse of the order they were set.
  ApplicationWindow::setScreenSize(original);
  Clock::setNow(std::nullopt);
  Clock::setVirtual(false);
  View::setAnimationsInstant(false);
}

}  // namespace
