#include "platform/ui/StatusBar.h"

#include <QPainter>
#include <QTimer>

#include "platform/Clock.h"
#include "platform/ui/Font.h"

namespace {
constexpr int kMinuteMs = 60 * 1000;
std::optional<QString> statusBarFixedTimeText;
}  // namespace

void StatusBar::setFixedTimeText(std::optional<QString> text) { statusBarFixedTimeText = std::move(text); }

StatusBar::StatusBar(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
  // The clock moves on.
  auto *timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  timer->start(kMinuteMs);
}

void StatusBar::setStatusBarStyle(int style) {
  style_ = style;
  update();
}

void StatusBar::setStatusBarHidden(bool hidden) {
  setVisible(!hidden);
  if (!hidden) raise();
}

void StatusBar::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink = drawsLightContent() ? QColor(Qt::white) : QColor(Qt::black);
  painter.setPen(ink);
  painter.setFont(Font::boldSystemFont(12));
  painter.drawText(rect(), Qt::AlignCenter,
                   statusBarFixedTimeText.value_or(Clock::now().toString(QStringLiteral("HH:mm"))));

  // Battery: an outline with its tip, nearly full.
  const QRectF body(width() - 34.0, 6.5, 22.0, 10.0);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(body, 2.5, 2.5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawRoundedRect(body.adjusted(2, 2, -5, -2), 1.0, 1.0);
  painter.drawRect(QRectF(body.right() + 1.0, body.top() + 3.0, 1.5, 4.0));
}
