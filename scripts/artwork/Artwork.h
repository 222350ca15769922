#pragma once

// What every drawing file of the artwork program shares: the density writer,
// pictures of whole pixels, and a registry so that each area of the
// application keeps its drawings in a file of its own.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QSizeF>
#include <QString>
#include <functional>
#include <vector>

namespace artwork {

using Drawing = std::function<void(QPainter &)>;  // draws in points

// Writes NAME.png, NAME@2x.png and NAME@3x.png of a drawing of that many points.
void writeAllDensities(const QString &folder, const QString &name, QSizeF points, const Drawing &draw);
QPen linePen(const QColor &color, double width);
// The drawings' typeface (Noto Sans CJK SC) at a size in pixels.
QFont artworkFont(double pixels, bool bold, bool italic = false);
// A picture of whole pixels filled with the background, and saving it under
// its name (".jpg" names as JPEG).
QImage newPicture(QSize pixels, const QColor &background);
void savePicture(QImage &image, const QString &folder, const QString &name);

// An antialiased drawing on a white picture of whole pixels, saved under its
// name: what the product pictures of every size come down to.
void writeWhitePicture(const QString &folder, const QString &name, QSize pixels, const Drawing &draw);

// The modules of a made-up square code `modules` to a side, as [row][column],
// true for dark: the three finder squares, the timing lines, one alignment
// square seven modules in from the bottom right corner, and data modules from
// `seed`. Every code picture builds on this, so all of them look like real
// codes and every run draws them the same.
std::vector<std::vector<bool>> squareCodeModules(int modules, quint32 seed);

// A group of drawings: `images` writes the application's images into its
// folder, `serverPictures` (may be empty) the stand-in server's pictures.
struct Group {
  std::function<void(const QString &folder)> images;
  std::function<void(const QString &folder)> serverPictures;
};
// Registers a group at start-up: `static const bool registered = artwork::add({...});`
bool add(Group group);

}  // namespace artwork
