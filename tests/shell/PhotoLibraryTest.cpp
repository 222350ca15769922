#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QTest>

#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/View.h"
#include "shell/ShotPictrueTool.h"
#include "shell/ShowWebVC.h"
#include "tests/support/TestHome.h"

namespace {

// A screen that hears the picker's choice and then lets it go.
class ChoosingScreen : public ViewController, public ImagePickerControllerDelegate {
 public:
  void imagePickerController_didFinishPickingMediaWithInfo(ImagePickerController &picker,
                                                           const QVariantMap &info) override {
    picked << info;
    ImagePickerControllerDelegate::imagePickerController_didFinishPickingMediaWithInfo(picker, info);
  }
  QList<QVariantMap> picked;
};

// An album with one picture 30 wide and 50 high; no animations.
class PhotoLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useFreshAppDataDir();
    View::setAnimationsInstant(true);
    QImage picture(30, 50, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_FALSE(PhotoAlbum::saveImage(picture).isEmpty());
    ApplicationWindow::shared().show();
  }
  void TearDown() override {
    ViewController::setRootViewController(nullptr);
    View::setAnimationsInstant(false);
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  }
  static ImagePickerController *shownPicker(ViewController &screen) {
    return qobject_cast<ImagePickerController *>(screen.presentedViewController());
  }
};

}  // namespace

TEST_F(PhotoLibraryTest, TheScreenPresentsTheAlbumWithEditingAndHearsTheChoice) {
  auto *screen = new ChoosingScreen();
  ViewController::setRootViewController(screen);
  ShotPictrueTool::gotoPotoLibrary(*screen);
  ImagePickerController *picker = shownPicker(*screen);
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->sourceType(), ImagePickerController::SourceType::PhotoLibrary);
  EXPECT_EQ(picker->mediaTypes(), QStringList{"public.image"});
  EXPECT_TRUE(picker->allowsEditing());
  EXPECT_EQ(picker->delegate(), static_cast<ImagePickerControllerDelegate *>(screen));
  ASSERT_EQ(picker->pictureButtons().size(), 1);

  picker->pickPictureAtIndex(0);
  ASSERT_EQ(screen->picked.size(), 1);
  EXPECT_EQ(screen->picked[0].value("UIImagePickerControllerOriginalImage").value<QImage>().size(),
            QSize(30, 50));
  EXPECT_EQ(screen->picked[0].value("UIImagePickerControllerEditedImage").value<QImage>().size(),
            QSize(30, 30));
  EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(PhotoLibraryTest, AScreenThatCannotPresentShowsNothing) {
  // Not in the window.
  ChoosingScreen offscreen;
  ShotPictrueTool::gotoPotoLibrary(offscreen);
  EXPECT_EQ(offscreen.presentedViewController(), nullptr);

  // Presenting already: the first picker stays, no second comes.
  auto *screen = new ChoosingScreen();
  ViewController::setRootViewController(screen);
  ShotPictrueTool::gotoPotoLibrary(*screen);
  QPointer<ImagePickerController> first = shownPicker(*screen);
  ASSERT_FALSE(first.isNull());
  ShotPictrueTool::gotoPotoLibrary(*screen);
  EXPECT_EQ(shownPicker(*screen), first.data());
  EXPECT_EQ(first->presentedViewController(), nullptr);
}

// The web page's saved-picture alert opens the album only for a second
// button, which the alert does not have; the page takes up no choice, so
// the picker goes by itself.
TEST_F(PhotoLibraryTest, TheWebPagesSavedAlertOpensTheAlbumOnlyForItsSecondButton) {
  auto *page = new ShowWebVC();
  auto *navigation = new NavigationController(page);
  ViewController::setRootViewController(navigation);
  auto *saved = new AlertView("提示", "截屏成功,图片已保存在系统相册中", page, "确定");
  saved->setTag(ShowWebVC::kSavedAlertTag);
  saved->show();
  saved->dismissWithClickedButtonIndex(0, false);
  EXPECT_EQ(navigation->presentedViewController(), nullptr);

  auto *other = new AlertView("提示", "其他", page, "取消", {"确定"});
  other->setTag(ShowWebVC::kSavedAlertTag + 1);
  page->alertView_clickedButtonAtIndex(*other, 1);
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  other->dismissWithClickedButtonIndex(0, false);

  auto *second = new AlertView("提示", "截屏成功,图片已保存在系统相册中", page, "确定", {"查看"});
  second->setTag(ShowWebVC::kSavedAlertTag);
  second->show();
  second->dismissWithClickedButtonIndex(1, false);
  auto *picker = qobject_cast<ImagePickerController *>(navigation->presentedViewController());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->delegate(), static_cast<ImagePickerControllerDelegate *>(page));
  EXPECT_TRUE(picker->allowsEditing());
  picker->pickPictureAtIndex(0);
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
}
