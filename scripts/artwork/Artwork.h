#pragma once

// What every drawing file of the artwork program shares: the density writer,
// pictures of whole pixels, and a registry so that each area of the
// application keeps its drawings in a file of its own.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QSizeF>
#include <QString>
#include <functional>

namespace artwork {

using Drawing = std::function<void(QPainter &)>;  // draws in points

// Writes NAME.png, NAME@2x.png and NAME@3x.png of a drawing of that many points.
void writeAllDensities(const QString &folder, const QString &name, QSizeF points, const Drawing &draw);
QPen linePen(const QColor &color, double width);
// A picture of whole pixels filled with the background, and saving it under
// its name (".jpg" names as JPEG).
QImage newPicture(QSize pixels, const QColor &background);
void savePicture(QImage &image, const QString &folder, const QString &name);

// A group of drawings: `images` writes the application's images into its
// folder, `serverPictures` (may be empty) the stand-in server's pictures.
struct Group {
  std::function<void(const QString &folder)> images;
  std::function<void(const QString &folder)> serverPictures;
};
// Registers a group at start-up: `static const bool registered = artwork::add({...});`
bool add(Group group);

}  // namespace artwork
