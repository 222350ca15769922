#pragma once

// The phone front and the SIM card that both the catalogue's small product
// pictures and the detail pages' large ones show. One routine draws each, so
// the two sizes keep the same look; each size gives its own measures, since
// the small one is not simply the large one scaled down.
#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>

namespace artwork {

struct PhoneBody {
  QRectF frame;
  double corner;
  QPen outline;
  QColor colour;
};
struct PhoneScreen {
  QRectF frame;
  QBrush glass;
  QSizeF gloss;  // a light slant from the screen's top left corner, this wide and this tall
  QColor glossColour;
  std::function<void(QPainter &)> content = {};  // drawn on the glass under the gloss
};
// The speaker slot (round ended), the camera and the home button's ring.
struct PhoneControls {
  QColor colour;
  QRectF speaker;
  QPointF camera;
  double cameraRadius;
  QPointF button;
  double buttonRadius;
  double buttonRing;  // the ring's pen width
};
void drawPhoneFront(QPainter &p, const PhoneBody &body, const PhoneScreen &screen,
                    const PhoneControls &controls);

struct SimCardShape {
  QRectF frame;
  double cut;  // how far along each edge the top right corner is cut off
  QColor colour;
};
struct ContactPlate {
  QRectF frame;
  double corner;
  double fieldLine;    // the pen width of the lines between the fields
  double fieldInset;   // the short lines' distance from the plate's top and bottom
  double fieldLength;  // the short lines' length
};
// White bars of signal standing on one line, each `rise` taller than the last.
struct SignalBars {
  int count;
  QPointF firstFoot;  // the first bar's bottom left corner
  double step;        // from one bar's left edge to the next one's
  double width;
  double firstHeight;
  double rise;
  double corner;
};
void drawSimCard(QPainter &p, const SimCardShape &card, const ContactPlate &plate, const SignalBars &bars);

}  // namespace artwork
