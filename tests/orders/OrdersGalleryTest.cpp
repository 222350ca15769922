#include <gtest/gtest.h>

#include "orders/AreaManager.h"
#include "orders/ChooseAreaSubView.h"
#include "orders/OrdersGallery.h"
#include "orders/TextAlertView.h"
#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "tests/support/Screenshots.h"

namespace {

// The bank-card dialog in the gallery, counting down, at the phone widths.
TEST(OrdersGalleryTest, ShowsTheBankCardDialogCountingDown) {
  View::setAnimationsInstant(true);
  Clock::setVirtual(true);
  const QSize original = ApplicationWindow::screenSize();
  OrdersGallery::addSections();
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize(QSize(width, 667));
    auto *gallery = new ControlGallery();  // goes with its view
    View *view = gallery->view();
    Clock::advance(2000);
    const QList<TextAlertView *> dialogs = view->findChildren<TextAlertView *>();
    ASSERT_EQ(dialogs.size(), 1);
    TextAlertView *dialog = dialogs.first();
    EXPECT_EQ(dialog->button(TextAlertView::kGetCodeButtonTag)->currentTitle(), "57秒后重发");
    EXPECT_EQ(dialog->panel()->frame().width(), width - 10);
    auto *section = qobject_cast<View *>(dialog->parentWidget());
    ASSERT_NE(section, nullptr);
    EXPECT_GE(section->frame().height(), dialog->panel()->frame().bottom());
    EXPECT_TRUE(matchesReferencePicture(section->renderImage(),
                                        QStringLiteral("gallery-bank-card-dialog-%1").arg(width)));
    delete view;
    Clock::advance(60000);  // the countdown of a gone button stops
  }
  ApplicationWindow::setScreenSize(original);
  Clock::setVirtual(false);
  View::setAnimationsInstant(false);
}

// The area list in the gallery: the sample areas with the second one chosen,
// when nothing else offers areas.
TEST(OrdersGalleryTest, ShowsTheAreaListWithItsSampleAreas) {
  AreaManager &areas = AreaManager::shareInstance();
  areas.setAreaList({});
  areas.setAreaIdList({});
  OrdersGallery::addSections();
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize(QSize(width, 667));
    auto *gallery = new ControlGallery();
    View *view = gallery->view();
    const QList<ChooseAreaSubView *> lists = view->findChildren<ChooseAreaSubView *>();
    ASSERT_EQ(lists.size(), 1);
    ChooseAreaSubView *list = lists.first();
    EXPECT_EQ(list->frame(), QRectF(0, 0, width, 270));
    EXPECT_EQ(list->areaList(), QStringList({"东城区", "西城区", "朝阳区", "海淀区"}));
    EXPECT_EQ(areas.areaName(), "西城区");
    EXPECT_GT(list->myScrollView()->contentSize().height(), 0);
    EXPECT_TRUE(
        matchesReferencePicture(list->renderImage(), QStringLiteral("gallery-area-list-%1").arg(width)));
    delete view;
  }
  ApplicationWindow::setScreenSize(QSize(375, 667));
  areas.setAreaList({});
  areas.setAreaIdList({});
  areas.setAreaName(std::nullopt);
  areas.setAreaId(std::nullopt);
}

}  // namespace
