#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <vector>

#include "platform/ScreenMetrics.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/View.h"
#include "tests/support/AlbumPhotos.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestHome.h"

namespace {

// Takes over both operations, or neither (then the picker dismisses itself).
class PickerJournal : public ImagePickerControllerDelegate {
 public:
  explicit PickerJournal(bool takesOver) : takesOver_(takesOver) {}
  void imagePickerController_didFinishPickingMediaWithInfo(ImagePickerController &picker,
                                                           const QVariantMap &info) override {
    picked << info;
    if (!takesOver_)
      ImagePickerControllerDelegate::imagePickerController_didFinishPickingMediaWithInfo(picker, info);
  }
  void imagePickerControllerDidCancel(ImagePickerController &picker) override {
    ++cancelled;
    if (!takesOver_) ImagePickerControllerDelegate::imagePickerControllerDidCancel(picker);
  }
  QList<QVariantMap> picked;
  int cancelled = 0;

 private:
  bool takesOver_;
};

// A picture of the size, in a colour of its own, with a mark at its centre.
QImage albumPicture(QSize size, QColor colour) {
  QImage picture(size, QImage::Format_ARGB32);
  picture.fill(colour);
  QPainter painter(&picture);
  painter.fillRect(QRect(size.width() / 2 - 5, size.height() / 2 - 5, 10, 10), Qt::black);
  return picture;
}

// A white root screen in the window, an album of its own, and no animations.
class ImagePickerControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useFreshAppDataDir();
    View::setAnimationsInstant(true);
    root = new ViewController();
    ViewController::setRootViewController(root);
    ApplicationWindow::shared().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return root->view()->isVisible(); }));
  }
  void TearDown() override {
    ViewController::setRootViewController(nullptr);
    View::setAnimationsInstant(false);
  }
  // Presented from the root, its view loaded.
  ImagePickerController *present(ImagePickerController *picker) {
    root->presentViewController_animated_completion(picker, false);
    EXPECT_EQ(root->presentedViewController(), picker);
    return picker;
  }

  // A finger on the widget, through the window.
  static void click(QWidget *widget) {
    ApplicationWindow &window = ApplicationWindow::shared();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(&window, widget->rect().center()));
  }

  QPointer<ViewController> root;
};

}  // namespace

TEST_F(ImagePickerControllerTest, OnlyTheAlbumsSourcesAreThereAndTheyHoldPictures) {
  using Source = ImagePickerController::SourceType;
  const struct {
    Source source;
    bool available;
    QStringList types;
  } rows[] = {
      {Source::PhotoLibrary, true, {"public.image"}},
      {Source::SavedPhotosAlbum, true, {"public.image"}},
      {Source::Camera, false, {}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(static_cast<int>(row.source));
    EXPECT_EQ(ImagePickerController::isSourceTypeAvailable(row.source), row.available);
    EXPECT_EQ(ImagePickerController::availableMediaTypesForSourceType(row.source), row.types);
  }
  ImagePickerController picker;
  EXPECT_EQ(picker.sourceType(), Source::PhotoLibrary);
  EXPECT_EQ(picker.mediaTypes(), QStringList{"public.image"});
  EXPECT_FALSE(picker.allowsEditing());
  EXPECT_EQ(picker.delegate(), nullptr);
}

TEST_F(ImagePickerControllerTest, ShowsTheAlbumOldestFirstFourToARow) {
  QStringList saved;
  for (int i = 0; i < 5; ++i)
    saved << PhotoAlbum::saveImage(albumPicture({40, 60}, QColor::fromHsv(i * 60, 200, 220)));
  ImagePickerController *picker = present(new ImagePickerController());
  EXPECT_EQ(picker->pictureFiles(), saved);
  ASSERT_EQ(picker->pictureButtons().size(), 5);
  // (375 - 5 gaps of 2) / 4, whole points.
  EXPECT_EQ(picker->pictureButtons()[0]->frame(), QRectF(2, 2, 91, 91));
  EXPECT_EQ(picker->pictureButtons()[3]->frame(), QRectF(281, 2, 91, 91));
  EXPECT_EQ(picker->pictureButtons()[4]->frame(), QRectF(2, 95, 91, 91));
  EXPECT_EQ(picker->titleLabel()->text(), "照片");
  EXPECT_EQ(picker->cancelButton()->titleForState(Button::Normal), "取消");
  EXPECT_TRUE(matchesReferencePicture(picker->view()->grab().toImage(),
                                      QStringLiteral("ImagePickerController-album")));
}

// A camera's photos are put into the album folder as they are: every
// format Qt reads is offered, by name among the album's own PNGs.
TEST_F(ImagePickerControllerTest, OffersEveryPictureFormatInTheAlbumFolder) {
  const QString saved = PhotoAlbum::saveImage(albumPicture({40, 40}, Qt::red));
  const struct {
    const char *name;
    const char *format;  // null: not a picture
    bool offered;
  } rows[] = {
      {"a.jpg", "JPG", true},
      {"B.JPEG", "JPEG", true},
      {"c.bmp", "BMP", true},
      {"notes.txt", nullptr, false},
  };
  QStringList offered{saved};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = QDir(PhotoAlbum::folder()).filePath(QString::fromLatin1(row.name));
    if (row.format != nullptr) {
      ASSERT_TRUE(albumPicture({60, 30}, Qt::blue).save(path, row.format));
    } else {
      QFile notes(path);
      ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
      notes.write("not a picture");
    }
    if (row.offered) offered << path;
  }
  // By name, as the album's own files: upper case first.
  std::sort(offered.begin(), offered.end());
  PickerJournal journal(true);
  auto *picker = new ImagePickerController();
  picker->setDelegate(&journal);
  present(picker);
  EXPECT_EQ(picker->pictureFiles(), offered);
  ASSERT_EQ(picker->pictureButtons().size(), offered.size());
  const auto jpeg = offered.indexOf(QDir(PhotoAlbum::folder()).filePath("a.jpg"));
  ASSERT_GE(jpeg, 0);
  EXPECT_FALSE(picker->pictureButtons().at(jpeg)->backgroundImageForState(Button::Normal).isNull());
  click(picker->pictureButtons().at(jpeg));
  ASSERT_EQ(journal.picked.size(), 1);
  EXPECT_EQ(journal.picked.first().value("UIImagePickerControllerOriginalImage").value<QImage>().size(),
            QSize(60, 30));
  root->dismissViewControllerAnimated_completion(false);
}

// A camera's photos as they come into the album folder: each shows and is
// handed over upright, as its orientation tag says; a thumbnail is the middle
// square read at the size it shows (a smaller picture as it is); a photo over
// Qt's reading limit shows all the same and is handed over scaled down
// within the limit; a file that cannot be read shows nothing and hands over a
// null picture.
TEST_F(ImagePickerControllerTest, PhotosAreReadUprightThumbnailsAtTheirSizeAndWithinTheReadingLimit) {
  // A photo of a few hundred pixels is over a megabyte (four bytes a pixel as read).
  const ImageAllocationLimit limit(1);
  const int thumbnail = 91 * ScreenMetrics::scale();
  const QSize none(0, 0);  // a null picture's
  const struct {
    const char *name;
    QByteArray bytes;
    QSize thumbnail;  // none: a blank button
    QSize picked;     // none: a null picture
  } rows[] = {
      {"a-portrait.jpg", portraitCameraJpeg(cornerMarkedPicture({20, 40})), {20, 20}, {20, 40}},
      // 960,000 bytes: at full size.
      {"b-within-the-limit.jpg",
       jpegFile(cornerMarkedPicture({600, 400})),
       {thumbnail, thumbnail},
       {600, 400}},
      // 1,049,600 bytes: by whole eighths, the largest that fits.
      {"c-just-over-the-limit.jpg",
       jpegFile(cornerMarkedPicture({640, 410})),
       {thumbnail, thumbnail},
       {560, 358}},
      {"d-portrait-over-the-limit.jpg",
       portraitCameraJpeg(cornerMarkedPicture({800, 1000})),
       {thumbnail, thumbnail},
       {400, 500}},
      {"e-cut-short.jpg", jpegFile(cornerMarkedPicture({600, 400})).left(64), none, none},
      {"f-not-a-picture.jpg", "not a picture", none, none},
  };
  QStringList files;
  for (const auto &row : rows) files << putInAlbum(QString::fromLatin1(row.name), row.bytes);
  ASSERT_FALSE(files.contains(QString()));
  // What the portrait photo holds: its pixels on their side, as QImage(path) reads them.
  EXPECT_EQ(sizeText(QImage(files.first()).size()), "40x20");
  EXPECT_EQ(quarterColours(QImage(files.first())), "white white / red white");

  PickerJournal journal(true);
  auto *picker = new ImagePickerController();
  picker->setDelegate(&journal);
  present(picker);
  ASSERT_EQ(picker->pictureFiles(), files);
  for (int i = 0; i < files.size(); ++i) {
    const auto &row = rows[i];
    SCOPED_TRACE(row.name);
    const QImage shown = picker->pictureButtons().at(i)->backgroundImageForState(Button::Normal).bitmap();
    EXPECT_EQ(sizeText(shown.size()), sizeText(row.thumbnail));
    click(picker->pictureButtons().at(i));
    ASSERT_EQ(journal.picked.size(), i + 1);
    const QVariant original = journal.picked.last().value("UIImagePickerControllerOriginalImage");
    ASSERT_EQ(original.typeId(), QMetaType::QImage);
    EXPECT_EQ(sizeText(original.value<QImage>().size()), sizeText(row.picked));
    if (!row.picked.isEmpty()) {
      EXPECT_EQ(quarterColours(shown), "red white / white white");
      EXPECT_EQ(quarterColours(original.value<QImage>()), "red white / white white");
    }
  }
  root->dismissViewControllerAnimated_completion(false);
}

TEST_F(ImagePickerControllerTest, NothingIsOfferedFromTheCameraOrWithoutPictures) {
  PhotoAlbum::saveImage(albumPicture({40, 40}, Qt::red));
  const struct {
    const char *name;
    ImagePickerController::SourceType source;
    QStringList types;
  } rows[] = {
      {"camera", ImagePickerController::SourceType::Camera, {"public.image"}},
      {"films only", ImagePickerController::SourceType::PhotoLibrary, {"public.movie"}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    auto *picker = new ImagePickerController();
    picker->setSourceType(row.source);
    picker->setMediaTypes(row.types);
    present(picker);
    EXPECT_TRUE(picker->pictureFiles().isEmpty());
    EXPECT_TRUE(picker->pictureButtons().isEmpty());
    QStringList texts;
    for (Label *label : picker->view()->findChildren<Label *>()) texts << label->text();
    EXPECT_TRUE(texts.contains("没有照片"));
    picker->cancel();
    EXPECT_EQ(root->presentedViewController(), nullptr);
  }
}

TEST_F(ImagePickerControllerTest, ATapHandsThePictureOverAndEditingAddsTheMiddleSquare) {
  PhotoAlbum::saveImage(albumPicture({40, 40}, Qt::red));
  const QImage tall = albumPicture({40, 60}, Qt::blue);
  PhotoAlbum::saveImage(tall);
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing);
    PickerJournal journal(true);
    auto *picker = new ImagePickerController();
    picker->setAllowsEditing(editing);
    picker->setDelegate(&journal);
    present(picker);
    ASSERT_EQ(picker->pictureButtons().size(), 2);
    click(picker->pictureButtons()[1]);
    ASSERT_EQ(journal.picked.size(), 1);
    const QVariantMap info = journal.picked.first();
    EXPECT_EQ(info.value("UIImagePickerControllerMediaType"), "public.image");
    const QImage original = info.value("UIImagePickerControllerOriginalImage").value<QImage>();
    EXPECT_EQ(original.convertToFormat(QImage::Format_ARGB32), tall);
    EXPECT_EQ(info.contains("UIImagePickerControllerEditedImage"), editing);
    if (editing) {
      const QImage edited = info.value("UIImagePickerControllerEditedImage").value<QImage>();
      EXPECT_EQ(edited.convertToFormat(QImage::Format_ARGB32), tall.copy(0, 10, 40, 40));
    }
    // This delegate takes the choice over: the picker stays until it goes.
    EXPECT_EQ(root->presentedViewController(), picker);
    picker->pickPictureAtIndex(2);  // out of range
    picker->pickPictureAtIndex(-1);
    EXPECT_EQ(journal.picked.size(), 1);
    root->dismissViewControllerAnimated_completion(false);
  }
}

// A choice or a cancel the delegate leaves alone, or with no delegate at
// all, takes the picker away.
TEST_F(ImagePickerControllerTest, WhatTheDelegateLeavesAloneDismissesThePicker) {
  PhotoAlbum::saveImage(albumPicture({40, 40}, Qt::red));
  const struct {
    const char *name;
    bool withDelegate;
    bool pick;
  } rows[] = {{"delegate, pick", true, true},
              {"delegate, cancel", true, false},
              {"no delegate, pick", false, true},
              {"no delegate, cancel", false, false}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    PickerJournal journal(false);
    QPointer<ImagePickerController> picker = new ImagePickerController();
    if (row.withDelegate) picker->setDelegate(&journal);
    present(picker);
    if (row.pick) {
      click(picker->pictureButtons()[0]);
    } else {
      click(picker->cancelButton());
    }
    EXPECT_EQ(journal.picked.size(), row.withDelegate && row.pick ? 1 : 0);
    EXPECT_EQ(journal.cancelled, row.withDelegate && !row.pick ? 1 : 0);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker.isNull(); }));
  }
}

TEST_F(ImagePickerControllerTest, TheGalleryOpensTheAlbum) {
  PhotoAlbum::saveImage(albumPicture({40, 40}, Qt::red));
  const std::vector<ControlGallery::Section> &sections = ControlGallery::sections();
  const auto section =
      std::find_if(sections.begin(), sections.end(),
                   [](const ControlGallery::Section &each) { return each.title == "ImagePickerController"; });
  ASSERT_NE(section, sections.end());
  View box(QRectF(0, 0, 375, 100), root->view());
  EXPECT_EQ(section->build(box), 64);
  box.show();
  auto *open = box.findChild<Button *>();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->titleForState(Button::Normal), "打开相册");
  click(open);
  auto *picker = qobject_cast<ImagePickerController *>(root->presentedViewController());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->pictureButtons().size(), 1);
  click(picker->cancelButton());
  EXPECT_EQ(root->presentedViewController(), nullptr);
}
