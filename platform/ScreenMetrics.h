#pragma once

#include <QSizeF>

// The phone screen the application lays itself out for, in points (one point
// is one logical pixel). 375 x 667 unless the command line or a test sets it.
namespace ScreenMetrics {

QSizeF size();
double width();
double height();
void setSize(const QSizeF &points);

// Pixel density of the phone the size stands for: 3 for 414-point-wide
// screens, 2 otherwise. Chooses between @2x and @3x artwork.
int scale();

}  // namespace ScreenMetrics
