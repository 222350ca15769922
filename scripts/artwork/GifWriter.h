#pragma once

// Qt reads GIF but cannot write it: the few animated pictures are written here.
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

namespace artwork {

// Writes an endlessly looping GIF89a of equally sized frames that share one
// colour table of at most 256 colours. Each frame is matched to the nearest
// colour of the table and shown for `delayCentiseconds`. The same input
// always gives the same bytes.
bool writeLoopingGif(const QString &path, const QList<QImage> &frames, const QList<QRgb> &colours,
                     int delayCentiseconds);

}  // namespace artwork
