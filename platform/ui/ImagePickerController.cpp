#include "platform/ui/ImagePickerController.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "platform/ScreenMetrics.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StatusBar.h"

void ImagePickerControllerDelegate::imagePickerController_didFinishPickingMediaWithInfo(
    ImagePickerController &picker, const QVariantMap & /*info*/) {
  picker.dismissViewControllerAnimated_completion(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController &picker) {
  picker.dismissViewControllerAnimated_completion(true);
}

namespace {
QImage middleSquare(const QImage &picture) {
  const int side = std::min(picture.width(), picture.height());
  return picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
}

// The bytes Qt's reader allocates for a picture of this size and pixel format
// (rows padded to 32 bits); an unknown format counts as 32 bits a pixel.
qint64 pictureBytes(QSize size, QImage::Format format) {
  const qint64 bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
  return (size.width() * bits + 31) / 32 * 4 * size.height();
}

// The size to ask for a picture over Qt's allocation limit, which it would
// refuse to read; invalid for one within the limit, read as it is. The JPEG
// reader decodes an eighth step of the picture no smaller than the size asked
// for, then scales that: so a whole number of eighths, rounded down, is asked
// for, the largest whose decoding fits the limit.
QSize sizeWithinAllocationLimit(QSize stored, QImage::Format format) {
  const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
  if (limit <= 0 || stored.isEmpty() || pictureBytes(stored, format) <= limit) return {};
  const auto decoded = [stored](int eighths) {
    return QSize((stored.width() * eighths + 7) / 8, (stored.height() * eighths + 7) / 8);
  };
  int eighths = 7;
  while (eighths > 1 && pictureBytes(decoded(eighths), format) > limit) --eighths;
  return QSize(std::max(1, stored.width() * eighths / 8), std::max(1, stored.height() * eighths / 8));
}

// An album picture as it was taken: upright, as the camera's orientation tag
// says (QImage(path) leaves it as stored, a portrait photo on its side). With
// shortSideAtMost its shorter side is read no longer than that, the JPEG
// reader scaling while it decodes, so that a thumbnail never decodes nor
// keeps the whole photo; without, the whole picture, scaled down within Qt's
// allocation limit when over it. Null when it cannot be read.
QImage readAlbumPicture(const QString &path, int shortSideAtMost = 0) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  // The reader's sizes are those of the picture as stored, before it is turned.
  const QSize stored = reader.size();
  if (shortSideAtMost > 0) {
    if (std::min(stored.width(), stored.height()) > shortSideAtMost) {
      reader.setScaledSize(stored.scaled(shortSideAtMost, shortSideAtMost, Qt::KeepAspectRatioByExpanding));
    }
  } else if (const QSize within = sizeWithinAllocationLimit(stored, reader.imageFormat()); within.isValid()) {
    reader.setScaledSize(within);
  }
  return reader.read();
}
}  // namespace

ImagePickerController::ImagePickerController(QObject *parent) : ViewController(parent) {}

bool ImagePickerController::isSourceTypeAvailable(SourceType type) { return type != SourceType::Camera; }

QStringList ImagePickerController::availableMediaTypesForSourceType(SourceType type) {
  if (!isSourceTypeAvailable(type)) return {};
  return {QString::fromLatin1(kMediaTypeImage)};
}

QStringList ImagePickerController::offeredFiles() const {
  if (!isSourceTypeAvailable(sourceType_) || !mediaTypes_.contains(QString::fromLatin1(kMediaTypeImage))) {
    return {};
  }
  // Pictures put into the folder by hand (a camera's JPEGs) are offered too:
  // every format Qt reads.
  QStringList endings;
  for (const QByteArray &format : QImageReader::supportedImageFormats()) {
    endings << QStringLiteral("*.") + QString::fromLatin1(format);
  }
  // The album names its files by the moment they were saved: by name is oldest first.
  const QDir album(PhotoAlbum::folder());
  QStringList files;
  for (const QString &name : album.entryList(endings, QDir::Files, QDir::Name)) {
    files << album.filePath(name);
  }
  return files;
}

void ImagePickerController::loadView() {
  const QSizeF screen = ApplicationWindow::screenSize();
  auto *root = new View(QRectF(QPointF(0, 0), screen));
  root->setBackgroundColor(Qt::white);
  setView(root);

  auto *bar = new View(QRectF(0, StatusBar::kHeight, screen.width(), kBarHeight));
  bar->setBackgroundColor(QColor(0xf7, 0xf7, 0xf7));
  root->addSubview(bar);
  titleLabel_ = new Label(QRectF(60, 0, screen.width() - 120, kBarHeight));
  titleLabel_->setText(QStringLiteral("照片"));
  titleLabel_->setFont(Font::boldSystemFont(17));
  titleLabel_->setTextAlignment(Qt::AlignCenter);
  bar->addSubview(titleLabel_);
  cancelButton_ = new Button(QRectF(screen.width() - 60, 0, 60, kBarHeight));
  cancelButton_->setTitle(QStringLiteral("取消"));
  cancelButton_->setTitleColor(QColor(0x00, 0x7a, 0xff));
  cancelButton_->setTitleFont(Font::systemFont(17));
  cancelButton_->addTarget(
      Button::Event::TouchUpInside, [this] { cancel(); }, this);
  bar->addSubview(cancelButton_);

  const double top = StatusBar::kHeight + kBarHeight;
  auto *grid = new ScrollView(QRectF(0, top, screen.width(), screen.height() - top));
  grid->setScrollEnabled(true);
  grid->setBackgroundColor(Qt::white);
  root->addSubview(grid);

  pictureFiles_ = offeredFiles();
  pictureButtons_.clear();
  const double side = std::floor((screen.width() - kGap * (kColumns + 1)) / kColumns);
  // Thumbnails in the screen's pixels, as its artwork.
  const int thumbnailPixels = static_cast<int>(std::ceil(side * ScreenMetrics::scale()));
  for (int i = 0; i < pictureFiles_.size(); ++i) {
    const double x = kGap + (side + kGap) * (i % kColumns);
    const double y = kGap + (side + kGap) * (i / kColumns);
    auto *button = new Button(QRectF(x, y, side, side));
    // The middle square of the picture, as the album's thumbnails show it.
    button->setBackgroundImage(
        Image(middleSquare(readAlbumPicture(pictureFiles_.at(i), thumbnailPixels)), 1.0));
    button->addTarget(
        Button::Event::TouchUpInside, [this, i] { pickPictureAtIndex(i); }, this);
    grid->addSubview(button);
    pictureButtons_ << button;
  }
  const qsizetype rows = (pictureFiles_.size() + kColumns - 1) / kColumns;
  grid->setContentSize(QSizeF(screen.width(), kGap + (side + kGap) * static_cast<double>(rows)));
  if (pictureFiles_.isEmpty()) {
    auto *empty = new Label(QRectF(0, 0, screen.width(), 100));
    empty->setText(QStringLiteral("没有照片"));
    empty->setFont(Font::systemFont(17));
    empty->setTextColor(Qt::gray);
    empty->setTextAlignment(Qt::AlignCenter);
    grid->addSubview(empty);
  }
}

void ImagePickerController::pickPictureAtIndex(int index) {
  if (index < 0 || index >= pictureFiles_.size()) return;
  const QImage original = readAlbumPicture(pictureFiles_.at(index));
  QVariantMap info{{QString::fromLatin1(kInfoMediaType), QString::fromLatin1(kMediaTypeImage)},
                   {QString::fromLatin1(kInfoOriginalImage), original}};
  if (allowsEditing_) {
    info.insert(QString::fromLatin1(kInfoEditedImage), middleSquare(original));
  }
  if (ImagePickerControllerDelegate *d = delegate_.get()) {
    d->imagePickerController_didFinishPickingMediaWithInfo(*this, info);
  } else {
    dismissViewControllerAnimated_completion(true);
  }
}

void ImagePickerController::cancel() {
  if (ImagePickerControllerDelegate *d = delegate_.get()) {
    d->imagePickerControllerDidCancel(*this);
  } else {
    dismissViewControllerAnimated_completion(true);
  }
}
