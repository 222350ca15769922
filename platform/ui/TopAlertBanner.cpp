#include "platform/ui/TopAlertBanner.h"

#include <QPointer>
#include <QVariantAnimation>

#include "platform/Dispatch.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StatusBar.h"

namespace {
const QColor kBannerColor(0xe8, 0x4c, 0x3d);
constexpr int kBannerSlideMs = 250;

QPointer<TopAlertBanner> &shownBanner() {
  static QPointer<TopAlertBanner> banner;
  return banner;
}
}  // namespace

TopAlertBanner::TopAlertBanner(QWidget *window, const QString &text)
    : View(QRectF(0, -kHeight, window->width(), kHeight), window),
      label_(new Label(this)),
      slide_(new QVariantAnimation(this)) {
  setBackgroundColor(kBannerColor);
  setUserInteractionEnabled(false);
  // Below the status bar's strip, which the banner covers.
  label_->setFrame(QRectF(15, StatusBar::kHeight, window->width() - 30, kHeight - StatusBar::kHeight));
  label_->setFont(Font::systemFont(14));
  label_->setTextColor(Qt::white);
  label_->setTextAlignment(Qt::AlignHCenter);
  label_->setNumberOfLines(2);
  label_->setText(text);
  slide_->setEasingCurve(QEasingCurve::OutCubic);
  connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    QRectF moved = frame();
    moved.moveTop(value.toDouble());
    setFrame(moved);
  });
  connect(slide_, &QVariantAnimation::finished, this, [this] {
    if (leaving_) deleteLater();
  });
}

TopAlertBanner *TopAlertBanner::showInWindow(QWidget *window, const QString &text) {
  if (text.trimmed().isEmpty()) return nullptr;
  if (window == nullptr) window = &ApplicationWindow::keyWindow();
  if (TopAlertBanner *old = shownBanner()) {
    old->setHidden(true);
    old->deleteLater();
  }
  auto *banner = new TopAlertBanner(window, text);
  shownBanner() = banner;
  banner->raise();
  banner->slideTo(0);
  Dispatch::after(kShownMs, banner, [banner] { banner->slideAway(); });
  return banner;
}

TopAlertBanner *TopAlertBanner::current() { return shownBanner(); }

QString TopAlertBanner::text() const { return label_->text(); }

void TopAlertBanner::slideAway() {
  if (shownBanner() == this) shownBanner() = nullptr;
  leaving_ = true;
  slideTo(-kHeight);
}

void TopAlertBanner::slideTo(double y) {
  slide_->stop();
  if (ScrollView::animationsInstant()) {
    QRectF moved = frame();
    moved.moveTop(y);
    setFrame(moved);
    if (leaving_) deleteLater();
    return;
  }
  slide_->setDuration(kBannerSlideMs);
  slide_->setStartValue(frame().top());
  slide_->setEndValue(y);
  slide_->start();
}
