#include "platform/ui/StatusHUD.h"

#include <QPainter>

#include "platform/Dispatch.h"
#include "platform/ui/ApplicationWindow.h"

namespace {
QPointer<StatusHUD> &shown() {
  static QPointer<StatusHUD> hud;
  return hud;
}
}  // namespace

StatusHUD::StatusHUD(Kind kind, const QString &status)
    : QWidget(&ApplicationWindow::keyWindow()), kind_(kind), status_(status) {
  setObjectName(QStringLiteral("StatusHUD"));
  setGeometry(parentWidget()->rect());
  setAttribute(Qt::WA_NoSystemBackground);
  // Marks let touches through; the progress form holds them.
  setAttribute(Qt::WA_TransparentForMouseEvents, kind != Kind::Progress);
}

void StatusHUD::present(Kind kind, const QString &status) {
  dismiss();
  auto *hud = new StatusHUD(kind, status);
  shown() = hud;
  hud->raise();
  hud->show();
  if (kind != Kind::Progress) {
    // On the platform clock, so that tests decide when the mark goes.
    Dispatch::after(kMarkShownMs, hud, [hud] {
      if (shown() == hud) dismiss();
    });
  }
}

void StatusHUD::showWithStatus(const QString &status) { present(Kind::Progress, status); }
void StatusHUD::showSuccessWithStatus(const QString &status) { present(Kind::Success, status); }
void StatusHUD::showErrorWithStatus(const QString &status) { present(Kind::Error, status); }

void StatusHUD::dismiss() {
  if (StatusHUD *hud = shown()) {
    shown() = nullptr;
    hud->hide();
    hud->deleteLater();
  }
}

StatusHUD *StatusHUD::current() { return shown(); }

void StatusHUD::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRect box(0, 0, 140, 110);
  box.moveCenter(rect().center());
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 204));
  painter.drawRoundedRect(box, 10, 10);
  painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  const QPointF c(box.center().x(), box.top() + 38);
  switch (kind_) {
    case Kind::Success:
      painter.drawPolyline(QList<QPointF>{c + QPointF(-12, 0), c + QPointF(-3, 9), c + QPointF(13, -9)});
      break;
    case Kind::Error:
      painter.drawLine(c + QPointF(-10, -10), c + QPointF(10, 10));
      painter.drawLine(c + QPointF(10, -10), c + QPointF(-10, 10));
      break;
    case Kind::Progress:
      painter.drawArc(QRectF(c.x() - 14, c.y() - 14, 28, 28), 0, 270 * 16);
      break;
  }
  painter.drawText(box.adjusted(6, 60, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, status_);
}
