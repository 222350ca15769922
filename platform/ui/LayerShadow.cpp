#include "platform/ui/LayerShadow.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

// Qt's own blur, the one its drop-shadow effect uses: shadows drawn here
// look the same as those the effect draws.
Q_DECL_IMPORT void qt_blurImage(QPainter *painter, QImage &blurImage, qreal radius, bool quality,
                                bool alphaOnly, int transposed = 0);

QRect LayerShadow::area(const Look &look) {
  const QRect box(QPoint(0, 0), look.size);
  const int pad = static_cast<int>(std::ceil(look.blurRadius));
  const QPoint shift(static_cast<int>(std::lround(look.offset.x())),
                     static_cast<int>(std::lround(look.offset.y())));
  return box.united(box.translated(shift).adjusted(-pad, -pad, pad, pad));
}

void LayerShadow::draw(QPainter &painter, QPoint origin, const Look &look) {
  if (look.size.isEmpty() || (look.blurRadius <= 0 && look.offset.isNull())) return;
  const QRect where = area(look);
  if (picture_.isNull() || !(look_ == look)) {
    // The box's outline, moved by the offset, blurred, then coloured.
    QImage outline(where.size(), QImage::Format_ARGB32_Premultiplied);
    outline.fill(Qt::transparent);
    QPainter shape(&outline);
    shape.setRenderHint(QPainter::Antialiasing, look.cornerRadius > 0);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(look.size)), look.cornerRadius, look.cornerRadius);
    shape.translate(QPointF(-where.topLeft()) + look.offset);
    shape.fillPath(path, Qt::black);
    shape.end();

    picture_ = QImage(where.size(), QImage::Format_ARGB32_Premultiplied);
    picture_.fill(Qt::transparent);
    QPainter blur(&picture_);
    qt_blurImage(&blur, outline, look.blurRadius, false, true);
    blur.setCompositionMode(QPainter::CompositionMode_SourceIn);
    blur.fillRect(picture_.rect(), look.color);
    blur.end();
    look_ = look;
  }
  painter.drawImage(origin + where.topLeft(), picture_);
}
