/*
 * Wraps a fetched picture as an Image at scale 1 or at the screen's scale.
 */
#include "tools/ServerPicture.h"

#include "platform/ScreenMetrics.h"

Image ServerPicture::atOnePixelPerPoint(const QImage &picture) { return Image(picture, 1); }

Image ServerPicture::atScreenScale(const QImage &picture) { return Image(picture, ScreenMetrics::scale()); }
