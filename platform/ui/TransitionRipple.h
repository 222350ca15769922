#pragma once

#include <QImage>

class QPainter;

// One frame of the ripple transition at progress p (0 to 1): rings spread
// from the middle like those of a drop on water while the old look fades
// into the new one.
void paintTransitionRipple(QPainter &painter, const QImage &from, const QImage &to, double p);
