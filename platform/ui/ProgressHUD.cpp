#include "platform/ui/ProgressHUD.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

#include "platform/Dispatch.h"

namespace {
std::function<void(ProgressHUD &)> &doubleTapAction() {
  static std::function<void(ProgressHUD &)> action;
  return action;
}
int &animationDuration() {
  static int ms = 300;
  return ms;
}
constexpr int kBoxSize = 100;
constexpr int kTextBoxPadding = 16;
}  // namespace

ProgressHUD::ProgressHUD(QWidget *view) : QWidget(view) {
  setObjectName(QStringLiteral("ProgressHUD"));
  if (view != nullptr) setGeometry(view->rect());
  setAttribute(Qt::WA_NoSystemBackground);
  spinnerTimer_ = new QTimer(this);
  spinnerTimer_->setInterval(80);
  connect(spinnerTimer_, &QTimer::timeout, this, [this] {
    spinnerAngle_ = (spinnerAngle_ + 30) % 360;
    update();
  });
  // The strip stays the same size whatever the screen width.
  cancelStrip_ = new QWidget(this);
  cancelStrip_->setObjectName(QStringLiteral("ProgressHUDCancelStrip"));
  cancelStrip_->setGeometry(0, 0, kCancelStripWidth, kCancelStripHeight);
  cancelStrip_->setAttribute(Qt::WA_NoSystemBackground);
  cancelStrip_->installEventFilter(this);
}

ProgressHUD *ProgressHUD::showHUDAddedTo(QWidget *view, bool animated) {
  auto *hud = new ProgressHUD(view);
  hud->show(animated);
  return hud;
}

QList<ProgressHUD *> ProgressHUD::allHUDsForView(QWidget *view) {
  QList<ProgressHUD *> found;
  if (view == nullptr) return found;
  for (QObject *child : view->children()) {
    auto *hud = qobject_cast<ProgressHUD *>(child);
    if (hud != nullptr && !hud->isHiding()) found.append(hud);
  }
  return found;
}

ProgressHUD *ProgressHUD::HUDForView(QWidget *view) {
  const auto huds = allHUDsForView(view);
  return huds.isEmpty() ? nullptr : huds.last();
}

bool ProgressHUD::hideHUDForView(QWidget *view, bool animated) {
  ProgressHUD *hud = HUDForView(view);
  if (hud == nullptr) return false;
  hud->hide(animated);
  return true;
}

int ProgressHUD::hideAllHUDsForView(QWidget *view, bool animated) {
  const auto huds = allHUDsForView(view);
  for (ProgressHUD *hud : huds) hud->hide(animated);
  return static_cast<int>(huds.size());
}

ProgressHUD *ProgressHUD::showText(QWidget *view, const QString &text, int hideAfterMs) {
  auto *hud = new ProgressHUD(view);
  hud->setMode(Mode::Text);
  hud->setLabelText(text);
  hud->show(true);
  hud->hide(true, hideAfterMs);
  return hud;
}

void ProgressHUD::setMode(Mode mode) {
  mode_ = mode;
  if (mode_ == Mode::Indeterminate && isVisible()) {
    spinnerTimer_->start();
  } else {
    spinnerTimer_->stop();
  }
  update();
}

void ProgressHUD::setLabelText(const QString &text) {
  labelText_ = text;
  update();
}

void ProgressHUD::show(bool animated) {
  raise();
  QWidget::show();
  if (mode_ == Mode::Indeterminate) spinnerTimer_->start();
  if (animated) {
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.0);
    setGraphicsEffect(effect);
    fadeTo(1.0, [this] { setGraphicsEffect(nullptr); });
  }
}

void ProgressHUD::hide(bool animated) {
  if (hiding_) return;
  hiding_ = true;
  spinnerTimer_->stop();
  if (!animated || animationDuration() == 0) {
    QWidget::hide();
    deleteLater();
    return;
  }
  if (graphicsEffect() == nullptr) setGraphicsEffect(new QGraphicsOpacityEffect(this));
  fadeTo(0.0, [this] {
    QWidget::hide();
    deleteLater();
  });
}

void ProgressHUD::hide(bool animated, int afterMs) {
  // On the platform clock, so that tests decide when the overlay goes.
  Dispatch::after(afterMs, this, [this, animated] { hide(animated); });
}

void ProgressHUD::fadeTo(double opacity, std::function<void()> done) {
  auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
  if (effect == nullptr || animationDuration() == 0) {
    if (effect != nullptr) effect->setOpacity(opacity);
    done();
    return;
  }
  auto *animation = new QPropertyAnimation(effect, "opacity", this);
  animation->setDuration(animationDuration());
  animation->setEndValue(opacity);
  connect(animation, &QPropertyAnimation::finished, this, std::move(done));
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ProgressHUD::eventFilter(QObject *watched, QEvent *event) {
  if (watched == cancelStrip_ && event->type() == QEvent::MouseButtonDblClick) {
    if (auto action = doubleTapAction()) action(*this);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ProgressHUD::setDoubleTapAction(std::function<void(ProgressHUD &)> action) {
  doubleTapAction() = std::move(action);
}

void ProgressHUD::setAnimationDurationMs(int ms) { animationDuration() = ms; }

void ProgressHUD::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics metrics(font());
  QRect box;
  if (mode_ == Mode::Text) {
    const QRect text = metrics.boundingRect(QRect(0, 0, width() - 4 * kTextBoxPadding, height()),
                                            Qt::AlignCenter | Qt::TextWordWrap, labelText_);
    box = text.adjusted(-kTextBoxPadding, -kTextBoxPadding, kTextBoxPadding, kTextBoxPadding);
    box.moveCenter(rect().center());
  } else {
    box = QRect(0, 0, kBoxSize, kBoxSize);
    box.moveCenter(rect().center());
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 204));
  painter.drawRoundedRect(box, 10, 10);
  painter.setPen(Qt::white);
  if (mode_ == Mode::Text) {
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, labelText_);
    return;
  }
  // Twelve spokes, the leading one brightest.
  const QPointF centre = box.center();
  for (int i = 0; i < 12; ++i) {
    painter.save();
    painter.translate(centre);
    painter.rotate(spinnerAngle_ + i * 30);
    QColor spoke(255, 255, 255, 40 + i * 18);
    painter.setPen(QPen(spoke, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, -10), QPointF(0, -18));
    painter.restore();
  }
  if (!labelText_.isEmpty()) {
    painter.setPen(Qt::white);
    painter.drawText(box.adjusted(4, 0, -4, -8), Qt::AlignHCenter | Qt::AlignBottom, labelText_);
  }
}
