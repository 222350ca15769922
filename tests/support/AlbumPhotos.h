#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QTransform>
#include <string>

#include "platform/ui/PhotoAlbum.h"

// Photos as a camera puts them into the album, and what to check them by.

// A picture that shows which way up it is: white, its top-left quarter red.
inline QImage cornerMarkedPicture(QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter(&picture).fillRect(0, 0, size.width() / 2, size.height() / 2, Qt::red);
  return picture;
}

// The colour at the middle of each quarter, by rows ("red white / white
// white" for cornerMarkedPicture upright), JPEG's losses allowed: "red",
// "white" or "other".
inline std::string quarterColours(const QImage &picture) {
  if (picture.isNull()) return "no picture";
  const auto at = [&picture](double x, double y) -> std::string {
    const QColor colour =
        picture.pixelColor(static_cast<int>(picture.width() * x), static_cast<int>(picture.height() * y));
    if (colour.red() > 200 && colour.green() < 80 && colour.blue() < 80) return "red";
    if (colour.red() > 200 && colour.green() > 200 && colour.blue() > 200) return "white";
    return "other";
  };
  return at(0.25, 0.25) + ' ' + at(0.75, 0.25) + " / " + at(0.25, 0.75) + ' ' + at(0.75, 0.75);
}

// "width x height", as a failed check prints it.
inline std::string sizeText(QSize size) {
  return std::to_string(size.width()) + 'x' + std::to_string(size.height());
}

// JPEG file bytes of the picture, of the best quality.
inline QByteArray jpegFile(const QImage &picture) {
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "JPG", 100)) return {};
  return jpeg;
}

// JPEG file bytes of the pixels as they are, with an Exif orientation tag
// saying how to turn them upright. Qt writes no such tag (its writer turns the
// pixels instead), so an APP1 segment holding the tag alone goes in after the
// start-of-image marker.
inline QByteArray jpegWithOrientation(const QImage &stored, int orientation) {
  const QByteArray jpeg = jpegFile(stored);
  if (jpeg.isEmpty()) return {};
  // Big-endian TIFF header, then one directory of one entry: tag 0x0112
  // (orientation), type 3 (short), count 1, the value; no next directory.
  QByteArray exif = QByteArray("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 25);
  exif.append(static_cast<char>(orientation));
  exif.append(QByteArray(6, '\0'));
  const qsizetype length = exif.size() + 2;
  const QByteArray segment =
      QByteArray("\xff\xe1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xff) + exif;
  return jpeg.left(2) + segment + jpeg.mid(2);
}

// The upright picture as a phone held upright saves it: the pixels a quarter
// turn anticlockwise, tagged with orientation 6 (turn a quarter clockwise).
inline QByteArray portraitCameraJpeg(const QImage &upright) {
  return jpegWithOrientation(upright.transformed(QTransform().rotate(-90)), 6);
}

// A file of these bytes put into the album folder, as a camera's photos come
// in; its path, or "" when it could not be written.
inline QString putInAlbum(const QString &name, const QByteArray &bytes) {
  if (!QDir().mkpath(PhotoAlbum::folder())) return {};
  const QString path = QDir(PhotoAlbum::folder()).filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

// Qt's image allocation limit set to so many megabytes while this lives, then
// back as it was: every reader in the program shares it.
class ImageAllocationLimit {
 public:
  explicit ImageAllocationLimit(int megabytes) : saved_(QImageReader::allocationLimit()) {
    QImageReader::setAllocationLimit(megabytes);
  }
  ~ImageAllocationLimit() { QImageReader::setAllocationLimit(saved_); }
  ImageAllocationLimit(const ImageAllocationLimit &) = delete;
  ImageAllocationLimit &operator=(const ImageAllocationLimit &) = delete;

 private:
  int saved_;
};
