#include <gtest/gtest.h>

#include <QTest>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tools/CustomPageControl.h"
#include "tools/FilterView.h"
#include "tools/MyOvrRefreshTableHeaderView.h"
#include "tools/ToolsGallery.h"

namespace {

// The section box a sample view was built in: the gallery's page holds them.
QWidget *sectionOf(QWidget *sample, ControlGallery *gallery) {
  QWidget *box = sample;
  while (box->parentWidget() != nullptr && box->parentWidget() != gallery->scrollView()->contentView())
    box = box->parentWidget();
  return box;
}

// The filter buttons, the header on its list and both page-dot forms in the
// gallery, photographed at the widths the screens lay out for; a filter
// button opens its sheet and the chosen row is named under the buttons.
TEST(RefreshAndPagesGalleryTest, ShowsTheFilterSheetTheRefreshHeaderAndThePageDots) {
  View::setAnimationsInstant(true);
  // The header names its last refresh: a fixed one, for the pictures.
  Clock::setNow(QDateTime(QDate(2016, 3, 1), QTime(9, 41)));
  const QSize original = ApplicationWindow::screenSize();
  ToolsGallery::addSections();
  for (const int width : {320, 375, 414}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize(QSize(width, 667));
    auto *gallery = new ControlGallery();
    ViewController::setRootViewController(gallery);
    View *view = gallery->view();

    const QList<MyOvrRefreshTableHeaderView *> headers = view->findChildren<MyOvrRefreshTableHeaderView *>();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers[0]->frame(), QRectF(0, -60, width, 60));
    EXPECT_EQ(headers[0]->statusLabel()->text(), "下拉刷新...");
    const QList<CustomPageControl *> dots = view->findChildren<CustomPageControl *>();
    ASSERT_EQ(dots.size(), 2);
    EXPECT_EQ(dots[0]->type(), 0);
    EXPECT_EQ(dots[1]->type(), 1);
    EXPECT_EQ(dots[1]->btnArray().size(), 7);

    QList<Button *> filters;
    for (Button *button : view->findChildren<Button *>()) {
      if (QStringList{"地区", "号码类型", "地区 60", "套餐"}.contains(button->titleForState(Button::Normal)))
        filters.append(button);
    }
    ASSERT_EQ(filters.size(), 4);
    for (QWidget *sample : {static_cast<QWidget *>(filters[0]), static_cast<QWidget *>(headers[0]),
                            static_cast<QWidget *>(dots[1])}) {
      auto *box = qobject_cast<View *>(sectionOf(sample, gallery));
      ASSERT_NE(box, nullptr);
      const QString name = sample == filters[0] ? "filter" : sample == dots[1] ? "page-dots" : "refresh-header";
      EXPECT_TRUE(
          matchesReferencePicture(box->renderImage(), QStringLiteral("gallery-%1-%2").arg(name).arg(width)));
    }

    filters[3]->touchUpInside();
    FilterView *sheet = view->findChild<FilterView *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->myType(), 3);
    if (width == 375) {
      EXPECT_TRUE(matchesReferencePicture(view->renderImage(), QStringLiteral("gallery-filter-sheet-375")));
    }
    sheet->tableView_didSelectRowAtIndexPath(*qobject_cast<TableView *>(sheet->viewWithTag(FilterView::kTableTag)),
                                             IndexPath::indexPathForRow_inSection(1, 0));
    Label *choice = nullptr;
    for (Label *label : filters[0]->parentWidget()->findChildren<Label *>(QString(), Qt::FindDirectChildrenOnly))
      choice = label;
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->text().startsWith("类型 3 第 1 行")) << choice->text().toStdString();
    ViewController::setRootViewController(nullptr);
  }
  ApplicationWindow::setScreenSize(original);
  View::setAnimationsInstant(false);
  Clock::setNow(std::nullopt);
}

// The gallery's list driven by a finger, its refresh delay on the virtual
// clock.
class RefreshGalleryListFinger : public ::testing::Test, public FingerOnWindow {
 protected:
  void SetUp() override {
    View::setAnimationsInstant(true);
    Clock::setVirtual(true);
    original_ = ApplicationWindow::screenSize();
    ApplicationWindow::setScreenSize(QSize(375, 667));
    ToolsGallery::addSections();
    gallery_ = new ControlGallery();
    ViewController::setRootViewController(gallery_);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    const QList<MyOvrRefreshTableHeaderView *> headers =
        gallery_->view()->findChildren<MyOvrRefreshTableHeaderView *>();
    ASSERT_EQ(headers.size(), 1);
    header = headers[0];
    for (QWidget *up = header->parentWidget(); up != nullptr && list == nullptr; up = up->parentWidget())
      list = qobject_cast<ScrollView *>(up);
    ASSERT_NE(list, nullptr);
    ScrollView *page = gallery_->scrollView();
    page->scrollRectToVisible_animated(
        QRectF(list->mapTo(page->contentView(), QPoint(0, 0)), list->size()), false);
  }
  void TearDown() override {
    ViewController::setRootViewController(nullptr);
    ApplicationWindow::setScreenSize(original_);
    Clock::setVirtual(false);
    View::setAnimationsInstant(false);
  }
  QWindow *window() override { return window_.windowHandle(); }

  // Fingers moved by `down` points from a spot on the list, all pressed
  // and held (the release comes with letGo).
  void hold(int down) {
    if (!held_) {
      start_ = list->mapTo(&window_, QPoint(180, 100));
      press(start_);
      held_ = true;
    }
    QTest::mouseMove(window(), start_ + QPoint(0, down), 100);
    last_ = start_ + QPoint(0, down);
  }
  void letGo() {
    QTest::mouseRelease(window(), Qt::LeftButton, {}, last_, 500);
    held_ = false;
    ASSERT_TRUE(QTest::qWaitFor([this] { return !list->isDragging(); }));
  }

  ApplicationWindow &window_ = ApplicationWindow::shared();
  QPointer<MyOvrRefreshTableHeaderView> header;
  QPointer<ScrollView> list;

 private:
  ControlGallery *gallery_ = nullptr;
  QSize original_;
  QPoint start_;
  QPoint last_;
  bool held_ = false;
};

// The list is shown with its strip open; a pull refreshes for 1.5 seconds.
// A second pull held while that refresh ends and let go short of a refresh
// leaves the strip closed, and it stays closed.
TEST_F(RefreshGalleryListFinger, TheStripClosesWhenTheRefreshEndsDuringASecondPull) {
  ASSERT_EQ(list->contentOffset().y(), -60);
  // The pull closes the open strip's inset, so the list then follows the
  // finger from the top: 80 points down hold it at -70.
  hold(60);
  hold(80);
  EXPECT_EQ(list->contentOffset().y(), -70);
  EXPECT_EQ(header->statusLabel()->text(), "释放立即刷新");
  letGo();
  EXPECT_EQ(header->state(), MyOvrRefreshTableHeaderView::Loading);
  EXPECT_EQ(list->contentInset().top, 60);

  hold(20);
  EXPECT_EQ(list->contentOffset().y(), -70);
  Clock::advance(1500);
  EXPECT_EQ(list->contentInset(), EdgeInsets{});
  hold(40);
  EXPECT_EQ(list->contentOffset().y(), -50);
  letGo();
  for (const int later : {0, 10000}) {
    SCOPED_TRACE(later);
    Clock::advance(later);
    EXPECT_EQ(list->contentInset(), EdgeInsets{});
    EXPECT_EQ(list->contentOffset().y(), 0);
  }
  EXPECT_EQ(header->state(), MyOvrRefreshTableHeaderView::Loading);

  hold(10);
  EXPECT_EQ(header->statusLabel()->text(), "下拉刷新...");
  letGo();
}

}  // namespace
