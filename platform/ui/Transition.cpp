#include "platform/ui/Transition.h"

#include <QEasingCurve>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

#include "platform/Dispatch.h"
#include "platform/ui/TransitionRipple.h"
#include "platform/ui/View.h"

namespace {

// How far a curl's fold leans from square to its side.
constexpr double kTransitionCurlSlant = 0.35;
// The shadow the lifted page casts next to the fold.
constexpr double kTransitionFoldShadowWidth = 24;

void reportTransitionStop(const std::function<void(bool)> &didStop, bool finished) {
  if (didStop) Dispatch::async_main(nullptr, [didStop, finished] { didStop(finished); });
}

QPointF transitionUnit(QPointF vector) { return vector / std::hypot(vector.x(), vector.y()); }

double transitionDot(const QPointF &a, const QPointF &b) { return a.x() * b.x() + a.y() * b.y(); }

// The side of the line through `point` that `normal` points to, as far as
// `reach` goes.
QPainterPath transitionHalfPlane(const QPointF &point, const QPointF &normal, double reach) {
  const QPointF along(-normal.y(), normal.x());
  QPainterPath side;
  side.addPolygon(
      QPolygonF({point - along * reach, point + along * reach, point + along * reach + normal * reach,
                 point - along * reach + normal * reach}));
  side.closeSubpath();
  return side;
}

// Shows the looks of a transition on top of its view until the end.
class TransitionOverlay : public QWidget {
 public:
  TransitionOverlay(View &view, const Transition &transition, QImage from, std::function<void(bool)> cover)
      : QWidget(&view),
        view_(view),
        transition_(transition),
        from_(std::move(from)),
        cover_(std::move(cover)) {
    setObjectName(QLatin1String(Transition::kOverlayName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(view.rect());
    show();
    raise();
    cover_(true);
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(static_cast<int>(std::lround(transition.duration * 1000)));
    if (transition.timing == Transition::Timing::EaseInEaseOut) {
      QEasingCurve easing(QEasingCurve::BezierSpline);
      easing.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
      animation_->setEasingCurve(easing);
    }
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
      progress_ = value.toDouble();
      update();
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] { end(true); });
    // The caller changes the view in this turn; its new look is there in the next.
    Dispatch::async_main(this, [this] { begin(); });
  }

  // Deleted before its end: with the view (which deletes it first thing) or
  // by someone clearing the view's children.
  ~TransitionOverlay() override {
    if (ended_) return;
    cover_(false);
    reportTransitionStop(transition_.didStop, false);
  }

  bool ended() const { return ended_; }

  void end(bool finished) {
    if (ended_) return;
    ended_ = true;
    animation_->stop();
    cover_(false);
    hide();
    deleteLater();
    reportTransitionStop(transition_.didStop, finished);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (to_.isNull()) {
      painter.drawImage(0, 0, from_);
      return;
    }
    const double p = progress_;
    switch (transition_.type) {
      case Transition::Type::Fade:
        paintFade(painter, p);
        break;
      case Transition::Type::Push:
        paintPush(painter, p);
        break;
      case Transition::Type::PageCurl:
        paintCurl(painter, from_, to_, p);
        break;
      case Transition::Type::PageUnCurl:
        paintCurl(painter, to_, from_, 1 - p);
        break;
      case Transition::Type::FlipFromLeft:
      case Transition::Type::FlipFromRight:
        paintFlip(painter, p);
        break;
      case Transition::Type::Ripple:
        paintTransitionRipple(painter, from_, to_, p);
        break;
    }
  }

 private:
  void begin() {
    if (ended_) return;
    setGeometry(view_.rect());
    hide();
    cover_(false);
    to_ = view_.renderImage();
    cover_(true);
    show();
    raise();
    animation_->start();
  }

  // The two looks summed at their weights, so the mix stays as opaque as
  // they are.
  void paintFade(QPainter &painter, double p) {
    QImage mixed(size(), QImage::Format_ARGB32_Premultiplied);
    mixed.fill(Qt::transparent);
    QPainter mixer(&mixed);
    mixer.setOpacity(1 - p);
    mixer.drawImage(0, 0, from_);
    mixer.setCompositionMode(QPainter::CompositionMode_Plus);
    mixer.setOpacity(p);
    mixer.drawImage(0, 0, to_);
    mixer.end();
    painter.drawImage(0, 0, mixed);
  }

  void paintPush(QPainter &painter, double p) {
    // Where the new look comes from, in widths and heights.
    QPointF from;
    switch (transition_.subtype) {
      case Transition::Subtype::FromLeft:
        from = QPointF(-width(), 0);
        break;
      case Transition::Subtype::FromRight:
        from = QPointF(width(), 0);
        break;
      case Transition::Subtype::FromTop:
        from = QPointF(0, -height());
        break;
      case Transition::Subtype::FromBottom:
        from = QPointF(0, height());
        break;
    }
    painter.drawImage(-from * p, from_);
    painter.drawImage(from * (1 - p), to_);
  }

  // `top` lifted by `lifted` (0 flat, 1 gone) from the subtype's side, folded
  // back over itself along a slanted line; `beneath` shows where it lifted.
  void paintCurl(QPainter &painter, const QImage &top, const QImage &beneath, double lifted) {
    const QRectF area = rect();
    painter.drawImage(0, 0, beneath);
    if (lifted <= 0) {
      painter.drawImage(0, 0, top);
      return;
    }
    // The corner the fold starts from and the way it moves.
    QPointF corner;
    QPointF way;
    switch (transition_.subtype) {
      case Transition::Subtype::FromLeft:
        corner = area.bottomLeft();
        way = QPointF(1, -kTransitionCurlSlant);
        break;
      case Transition::Subtype::FromRight:
        corner = area.bottomRight();
        way = QPointF(-1, -kTransitionCurlSlant);
        break;
      case Transition::Subtype::FromTop:
        corner = area.topRight();
        way = QPointF(-kTransitionCurlSlant, 1);
        break;
      case Transition::Subtype::FromBottom:
        corner = area.bottomRight();
        way = QPointF(-kTransitionCurlSlant, -1);
        break;
    }
    way = transitionUnit(way);
    double length = 0;  // from the corner to the farthest one, along the way
    for (const QPointF &point : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
      length = std::max(length, transitionDot(point - corner, way));
    }
    const QPointF fold = corner + way * (lifted * length);
    const double reach = 4 * (area.width() + area.height());
    QPainterPath page;
    page.addRect(area);
    const QPainterPath flat = page.intersected(transitionHalfPlane(fold, way, reach));
    const QPainterPath bare = page.intersected(transitionHalfPlane(fold, -way, reach));

    painter.save();
    painter.setClipPath(flat);
    painter.drawImage(0, 0, top);
    painter.restore();

    // The lifted page's shadow on what it uncovered, along the fold.
    QLinearGradient shadow(fold, fold - way * kTransitionFoldShadowWidth);
    shadow.setColorAt(0, QColor(0, 0, 0, 70));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillPath(bare, shadow);

    // The lifted part, mirrored across the fold: the page's back, its print
    // showing through faintly, lit away from the fold.
    const double offset = transitionDot(fold, way);
    const QTransform mirror(1 - 2 * way.x() * way.x(), -2 * way.x() * way.y(), -2 * way.x() * way.y(),
                            1 - 2 * way.y() * way.y(), 2 * offset * way.x(), 2 * offset * way.y());
    const QPainterPath flap = mirror.map(bare).intersected(page);
    if (flap.isEmpty()) return;
    painter.save();
    painter.setClipPath(flap);
    painter.fillRect(area, QColor(0xF4, 0xF4, 0xF4));
    painter.save();
    painter.setOpacity(0.18);
    painter.setTransform(mirror, true);
    painter.drawImage(0, 0, top);
    painter.restore();
    const double flapDepth = std::max(1.0, lifted * length);
    QLinearGradient light(fold, fold + way * flapDepth);
    light.setColorAt(0, QColor(0, 0, 0, 60));
    light.setColorAt(0.3, QColor(255, 255, 255, 40));
    light.setColorAt(1, QColor(0, 0, 0, 30));
    painter.fillRect(area, light);
    painter.restore();
    painter.setPen(QPen(QColor(0, 0, 0, 50), 1));
    painter.drawPath(flap);
  }

  // The old look turns away to the edge, then the new one turns in from it.
  void paintFlip(QPainter &painter, double p) {
    const double sign = transition_.type == Transition::Type::FlipFromLeft ? 1 : -1;
    const bool firstHalf = p < 0.5;
    const double angle = sign * (firstHalf ? 180 * p : 180 * p - 180);
    const QPointF centre = QRectF(rect()).center();
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(angle, Qt::YAxis);
    turn.translate(-centre.x(), -centre.y());
    painter.setTransform(turn, true);
    painter.drawImage(0, 0, firstHalf ? from_ : to_);
  }

  View &view_;
  const Transition transition_;
  const QImage from_;
  QImage to_;
  std::function<void(bool)> cover_;
  QVariantAnimation *animation_ = nullptr;
  double progress_ = 0;
  bool ended_ = false;
};

TransitionOverlay *runningTransitionOverlay(View &view) {
  for (QObject *child : view.children()) {
    auto *overlay = dynamic_cast<TransitionOverlay *>(child);
    if (overlay != nullptr && !overlay->ended()) return overlay;
  }
  return nullptr;
}

}  // namespace

void Transition::add(View &view, const Transition &transition) {
  TransitionOverlay *running = runningTransitionOverlay(view);
  if (View::animationsInstant() || std::lround(transition.duration * 1000) <= 0) {
    if (running != nullptr) running->end(false);
    reportTransitionStop(transition.didStop, true);
    return;
  }
  QImage from = view.renderImage();
  if (running != nullptr) running->end(false);
  new TransitionOverlay(view, transition, std::move(from),
                        [&view](bool covered) { view.setContentCoveredByTransition(covered); });
}
