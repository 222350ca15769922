#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// A picture with its pixel density, sized in points, optionally stretchable:
// with caps set, the pixel column at the left cap and the row at the top cap
// stretch and the rest is drawn unscaled.
class Image {
 public:
  Image() = default;
  Image(const QImage &bitmap, double scale);

  // A picture from the application's images by name ("arrow", "arrow.png",
  // "btn@2x.png"). Without a density in the name, the @Nx file of the screen's
  // scale is preferred, then the other densities; nothing when none exists.
  // Each file is decoded once and shared by every caller. A name that finds
  // nothing keeps finding nothing: the images folder is fixed while we run.
  static Image named(const QString &name);
  // Exactly this file of the images folder ("a@2x.png"); its density comes
  // from its name. Decoded once, as for named().
  static Image fromResourceFile(const QString &fileName);
  static bool resourceExists(const QString &fileName);
  // The folder the named images come from ($SALESAPP_IMAGES, else the
  // source tree's resources/images).
  static QString imagesDir();

  bool isNull() const { return bitmap_.isNull(); }
  QSizeF size() const;  // in points
  double scale() const { return scale_; }
  const QImage &bitmap() const { return bitmap_; }

  // The picture as PNG file bytes (empty for a null picture).
  static QByteArray PNGRepresentation(const QImage &bitmap);

  // The picture's shape filled with one colour (its alpha kept), with the
  // same density and caps. Made once per picture and colour.
  Image imageWithTintColor(const QColor &color) const;

  // The same picture, stretchable with these caps (in points).
  Image stretchable(int leftCapWidth, int topCapHeight) const;
  bool isStretchable() const { return leftCap_ >= 0; }
  int leftCapWidth() const { return leftCap_; }
  int topCapHeight() const { return topCap_; }

  // Draws the picture filling `target`; a stretchable picture keeps its
  // corners and stretches the cap column and row.
  void draw(QPainter &painter, const QRectF &target) const;

 private:
  // The lookup behind named(), without the cache.
  static Image findNamed(const QString &name);

  QImage bitmap_;
  double scale_ = 1.0;
  int leftCap_ = -1;
  int topCap_ = -1;
};
