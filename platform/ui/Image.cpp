#include "platform/ui/Image.h"

#include <QBuffer>
#include <QCache>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>

#include "platform/ScreenMetrics.h"

namespace {
double scaleFromFileName(const QString &fileName) {
  static const QRegularExpression density(QStringLiteral("@([23])x\\.[A-Za-z]+$"));
  const QRegularExpressionMatch match = density.match(fileName);
  return match.hasMatch() ? match.captured(1).toDouble() : 1.0;
}

// Decodes shared by every view that shows the same picture: a list of a
// thousand rows with one icon holds one bitmap. Misses are kept as null
// pictures, since the bundled images never change while the program runs.
struct DecodedImages {
  QMutex mutex;
  QHash<QString, Image> byPath;  // full path of the file
  QHash<QString, Image> byName;  // folder, screen scale and asked name
  // Tinted copies by (source bitmap, colour). Their sources can be any
  // picture, so they are bounded by size (in KiB).
  QCache<QPair<qint64, QRgb>, QImage> tinted{32 * 1024};
};

DecodedImages &decodedImages() {
  static DecodedImages images;
  return images;
}
}  // namespace

Image::Image(const QImage &bitmap, double scale) : bitmap_(bitmap), scale_(scale > 0 ? scale : 1.0) {}

QString Image::imagesDir() {
  const QByteArray fromEnv = qgetenv("SALESAPP_IMAGES");
  if (!fromEnv.isEmpty()) return QString::fromLocal8Bit(fromEnv);
  return QStringLiteral(":/images");
}

bool Image::resourceExists(const QString &fileName) {
  return !fileName.isEmpty() && QFileInfo(imagesDir() + QLatin1Char('/') + fileName).isFile();
}

Image Image::fromResourceFile(const QString &fileName) {
  const QString path = imagesDir() + QLatin1Char('/') + fileName;
  DecodedImages &cache = decodedImages();
  {
    const QMutexLocker lock(&cache.mutex);
    const auto found = cache.byPath.constFind(path);
    if (found != cache.byPath.constEnd()) return *found;
  }
  Image image;
  if (resourceExists(fileName)) {
    const QImage bitmap(path);
    if (!bitmap.isNull()) image = Image(bitmap, scaleFromFileName(fileName));
  }
  const QMutexLocker lock(&cache.mutex);
  // Another thread may have decoded it meanwhile; everyone shares the first.
  const auto found = cache.byPath.constFind(path);
  if (found != cache.byPath.constEnd()) return *found;
  cache.byPath.insert(path, image);
  return image;
}

QByteArray Image::PNGRepresentation(const QImage &bitmap) {
  QByteArray bytes;
  if (bitmap.isNull()) return bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bitmap.save(&buffer, "PNG");
  return bytes;
}

Image Image::named(const QString &name) {
  if (name.isEmpty()) return {};
  const QString key =
      imagesDir() + QLatin1Char('|') + QString::number(ScreenMetrics::scale()) + QLatin1Char('|') + name;
  DecodedImages &cache = decodedImages();
  {
    const QMutexLocker lock(&cache.mutex);
    const auto found = cache.byName.constFind(key);
    if (found != cache.byName.constEnd()) return *found;
  }
  const Image image = findNamed(name);
  const QMutexLocker lock(&cache.mutex);
  cache.byName.insert(key, image);
  return image;
}

Image Image::findNamed(const QString &name) {
  if (name.contains(QRegularExpression(QStringLiteral("@[23]x")))) return fromResourceFile(name);
  QString base = name;
  QString extension = QStringLiteral(".png");
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot > 0) {
    base = name.left(dot);
    extension = name.mid(dot);
  }
  const int screenScale = ScreenMetrics::scale();
  const QStringList suffixes = screenScale >= 3
                                   ? QStringList{QStringLiteral("@3x"), QStringLiteral("@2x"), QString()}
                                   : QStringList{QStringLiteral("@2x"), QStringLiteral("@3x"), QString()};
  for (const QString &suffix : suffixes) {
    Image image = fromResourceFile(base + suffix + extension);
    if (!image.isNull()) return image;
  }
  return {};
}

Image Image::imageWithTintColor(const QColor &color) const {
  if (isNull()) return *this;
  const QPair<qint64, QRgb> key(bitmap_.cacheKey(), color.rgba());
  DecodedImages &cache = decodedImages();
  Image copy = *this;
  {
    const QMutexLocker lock(&cache.mutex);
    if (const QImage *found = cache.tinted.object(key)) {
      copy.bitmap_ = *found;
      return copy;
    }
  }
  QImage tinted = bitmap_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&tinted);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(tinted.rect(), color);
  painter.end();
  copy.bitmap_ = tinted;
  const QMutexLocker lock(&cache.mutex);
  cache.tinted.insert(key, new QImage(tinted), static_cast<qsizetype>(tinted.sizeInBytes() / 1024) + 1);
  return copy;
}

QSizeF Image::size() const { return QSizeF(bitmap_.width() / scale_, bitmap_.height() / scale_); }

Image Image::stretchable(int leftCapWidth, int topCapHeight) const {
  Image copy = *this;
  copy.leftCap_ = std::max(0, leftCapWidth);
  copy.topCap_ = std::max(0, topCapHeight);
  return copy;
}

void Image::draw(QPainter &painter, const QRectF &target) const {
  if (isNull() || target.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!isStretchable() || (leftCap_ == 0 && topCap_ == 0)) {
    // Caps of zero stretch the whole picture, as a plain one.
    painter.drawImage(target, bitmap_);
    painter.restore();
    return;
  }
  // Nine pieces in pixels of the bitmap; the middle column and row are the one
  // pixel at the cap, stretched.
  const int pw = bitmap_.width();
  const int ph = bitmap_.height();
  const int left = std::min(pw - 1, static_cast<int>(leftCap_ * scale_));
  const int top = std::min(ph - 1, static_cast<int>(topCap_ * scale_));
  const int right = leftCap_ > 0 ? pw - left - 1 : 0;
  const int bottom = topCap_ > 0 ? ph - top - 1 : 0;
  const int midW = pw - left - right;
  const int midH = ph - top - bottom;
  const double xs[4] = {0, left / scale_, target.width() - right / scale_, target.width()};
  const double ys[4] = {0, top / scale_, target.height() - bottom / scale_, target.height()};
  const int sx[3] = {0, left, left + midW};
  const int sw[3] = {left, midW, right};
  const int sy[3] = {0, top, top + midH};
  const int sh[3] = {top, midH, bottom};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (sw[col] <= 0 || sh[row] <= 0) continue;
      const QRectF to(target.left() + xs[col], target.top() + ys[row], xs[col + 1] - xs[col],
                      ys[row + 1] - ys[row]);
      if (to.width() <= 0 || to.height() <= 0) continue;
      painter.drawImage(to, bitmap_, QRectF(sx[col], sy[row], sw[col], sh[row]));
    }
  }
  painter.restore();
}
