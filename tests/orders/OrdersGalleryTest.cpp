#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include "orders/AreaManager.h"
#include "orders/ChooseAreaSubView.h"
#include "orders/CommitVC.h"
#include "orders/CommitView.h"
#include "orders/OrdersGallery.h"
#include "orders/TextAlertView.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/StandInServerTest.h"
#include "tools/TitleBar.h"

namespace {

// The bank-card dialog in the gallery, counting down, at the phone widths.
TEST(OrdersGalleryTest, ShowsTheBankCardDialogCountingDown) {
  // Instant animations and the virtual clock make the frames and the countdown title depend only
  // on Clock::advance; both are switched back at the end because they hold for the whole process.
  View::setAnimationsInstant(true);
  Clock::setVirtual(true);
  // Kept so the widths set in the loop can be put back once it ends.
  const QSize original = ApplicationWindow::screenSize();
  OrdersGallery::addSections();
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    // The height stays at 667 and only the width changes, so the dialog's panel should be 10
    // narrower than the screen: 310 at 320 and 365 at 375.
    ApplicationWindow::setScreenSize(QSize(width, 667));
    auto *gallery = new ControlGallery();  // goes with its view
    View *view = gallery->view();
    // Two virtual seconds pass before the title is read, so the expected text is the one shown
    // after that much of the countdown.
    Clock::advance(2000);
    const QList<TextAlertView *> dialogs = view->findChildren<TextAlertView *>();
    ASSERT_EQ(dialogs.size(), 1);
    TextAlertView *dialog = dialogs.first();
    EXPECT_EQ(dialog->button(TextAlertView::kGetCodeButtonTag)->currentTitle(), "57秒后重发");
    EXPECT_EQ(dialog->panel()->frame().width(), width - 10);
    auto *section = qobject_cast<View *>(dialog->parentWidget());
    ASSERT_NE(section, nullptr);
    // The dialog's section must reach at least the panel's bottom edge, or the section's picture
    // would cut the panel off.
    EXPECT_GE(section->frame().height(), dialog->panel()->frame().bottom());
    // The reference picture's name carries the width, for example gallery-bank-card-dialog-320.
    EXPECT_TRUE(matchesReferencePicture(section->renderImage(),
                                        QStringLiteral("gallery-bank-card-dialog-%1").arg(width)));
    delete view;
    Clock::advance(60000);  // the countdown of a gone button stops
  }
  // Put back in the reverse order of setting, ending with animations.
  ApplicationWindow::setScreenSize(original);
  Clock::setVirtual(false);
  View::setAnimationsInstant(false);
}

// The area list in the gallery: the sample areas with the second one chosen,
// when nothing else offers areas.
TEST(OrdersGalleryTest, ShowsTheAreaListWithItsSampleAreas) {
  // Emptying the holder's offered areas makes the gallery show its own sample areas, which the
  // test then checks.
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
    // The holder's name is set while the gallery is built: the second of the four sample areas.
    EXPECT_EQ(areas.areaName(), "西城区");
    // A content height above zero shows that the rows were laid out in the scroll view.
    EXPECT_GT(list->myScrollView()->contentSize().height(), 0);
    EXPECT_TRUE(
        matchesReferencePicture(list->renderImage(), QStringLiteral("gallery-area-list-%1").arg(width)));
    delete view;
  }
  // The size is set to 375 by 667 rather than to the size before the test, and the name and id the
  // gallery chose are cleared along with the lists.
  ApplicationWindow::setScreenSize(QSize(375, 667));
  areas.setAreaList({});
  areas.setAreaIdList({});
  areas.setAreaName(std::nullopt);
  areas.setAreaId(std::nullopt);
}

// The gallery in the window, its photos going to the stand-in server, on
// the virtual clock.
class OrdersGalleryPhotoFormTest : public StandInServerTest {
 protected:
  // The server's address is saved before the key is overwritten so TearDown can restore it; the
  // gallery is made root and the window shown only after that, and SetUp waits until the gallery's
  // view is visible so that taps land on laid-out views.
  void SetUp() override {
    Clock::setVirtual(true);
    // If the server fails to start, SetUp stops here and the test body does not run.
    ASSERT_NO_FATAL_FAILURE(startServer());
    savedMainServer = Config::shared().value(kMainServer);
    Config::shared().set(kMainServer, server.baseUrl());
    OrdersGallery::addSections();
    gallery = new ControlGallery();
    ViewController::setRootViewController(gallery);
    ApplicationWindow::shared().show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return gallery->view()->isVisible(); }));
  }
  // Undoes SetUp in reverse: clearing the window removes the gallery, which turns the QPointer
  // null, and only then are the config and the real clock restored.
  void TearDown() override {
    clearWindow();
    Config::shared().set(kMainServer, savedMainServer);
    Clock::setVirtual(false);
    resetWindow();
  }

  // A finger on the album's first picture, from the photo button of the page shown.
  static void pickFirstPicture(CommitVC *form, int buttonTag) {
    // Taps the page's photo button, waits for the presented picker, taps its first picture, then
    // waits both for the picker to go away and for the upload to finish, so callers can read the
    // server's requests right after.
    tap(form->commitView()->viewWithTag(buttonTag));
    auto *picker = qobject_cast<ImagePickerController *>(form->presentedViewController());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([picker] { return picker->view()->isVisible(); }));
    ASSERT_FALSE(picker->pictureButtons().isEmpty());
    tap(picker->pictureButtons().first());
    // The picker is gone once the form presents nothing.
    ASSERT_TRUE(QTest::qWaitFor([form] { return form->presentedViewController() == nullptr; }));
    ASSERT_TRUE(waitForLastSends());
  }

  static constexpr const char *kMainServer = "server/main_production";
  QString savedMainServer;
  // A QPointer so that it reads null once clearing the window has destroyed the gallery.
  QPointer<ControlGallery> gallery;
};

// The gallery's button opens a broadband form at its photo section; a
// picture from the album goes out, the stand-in answers with its id, and
// the bar's return button closes the form.
TEST_F(OrdersGalleryPhotoFormTest, OpensAFormWhosePhotosGoToTheServer) {
  // Saving a plain picture to the album gives the picker at least one picture to offer.
  QImage picture(320, 200, QImage::Format_RGB32);
  picture.fill(QColor(0x2e, 0x86, 0xc1));
  QPainter(&picture).fillRect(QRect(20, 40, 90, 120), Qt::white);
  // An empty path means that the save failed.
  ASSERT_FALSE(PhotoAlbum::saveImage(picture).isEmpty());

  Button *open = nullptr;
  // The button is found by its title; if several buttons match, the last one found is used.
  for (Button *button : gallery->view()->findChildren<Button *>()) {
    if (button->currentTitle() == "打开带身份证照片的订单") open = button;
  }
  ASSERT_NE(open, nullptr);
  ScrollView *list = gallery->scrollView();
  // Moves the offset by the button's y in list coordinates minus 100, so the button ends up 100
  // below the top of the visible area: a button at 900 with offset 0 gives offset 800.
  list->setContentOffset(QPointF(0, list->contentOffset().y() + open->mapTo(list, QPoint(0, 0)).y() - 100));
  tap(open);
  // The button presents a navigation stack with the form on top.
  auto *stack = qobject_cast<NavigationController *>(gallery->presentedViewController());
  ASSERT_NE(stack, nullptr);
  auto *form = qobject_cast<CommitVC *>(stack->topViewController());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([form] { return form->view()->isVisible(); }));
  EXPECT_EQ(form->commitView()->myType(), 1011);
  // Opened at the photo section: its pages lie wholly in the form's sight.
  auto *pages = qobject_cast<ScrollView *>(form->commitView()->viewWithTag(CommitView::kPhotoPagesTag));
  ASSERT_NE(pages, nullptr);
  ScrollView *scroll = form->commitView()->scrollView();
  const QRect sight = scroll->rect();
  // The pages' rectangle, mapped into the scroll view's coordinates, must lie wholly inside the
  // scroll view's own rectangle.
  EXPECT_TRUE(sight.contains(QRect(pages->mapTo(scroll, QPoint(0, 0)), pages->size())));

  ASSERT_NO_FATAL_FAILURE(pickFirstPicture(form, CommitView::kPhotoFrontButtonTag));
  // Exactly one request, the upload, whose first form field is named imgBase64.
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests().first().form.value(0).first, "imgBase64");
  const QString front = form->makeProductInfoData({}).value("fileId").toString();
  EXPECT_TRUE(front.startsWith("IMG")) << front.toStdString();
  // After the front picture, the pages move one page width to the right, to the back page.
  EXPECT_EQ(pages->contentOffset(), QPointF(pages->width(), 0));
  ASSERT_NO_FATAL_FAILURE(pickFirstPicture(form, CommitView::kPhotoBackButtonTag));
  // The second id is appended after a '|', so the front id stays first.
  EXPECT_TRUE(form->makeProductInfoData({}).value("fileId").toString().startsWith(front + "|IMG"));
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  EXPECT_TRUE(windowMatchesReferencePicture("gallery-photo-form-375"));

  // The form's return button dismisses the whole presented stack, not only the form.
  tap(form->titleBar()->viewWithTag(TitleBar::kReturnTag));
  EXPECT_TRUE(QTest::qWaitFor([this] { return gallery->presentedViewController() == nullptr; }));
}

}  // namespace
