#include "platform/ui/Keyboard.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QVariantMap>

#include "platform/NotificationCenter.h"
#include "platform/ScreenMetrics.h"

namespace {

Keyboard::PanelSource &keyboardPanelSource() {
  static Keyboard::PanelSource source;
  return source;
}

Keyboard::Panel inputMethodPanel() {
  if (qGuiApp == nullptr) return {};
  const QInputMethod *method = QGuiApplication::inputMethod();
  // Only a panel that says it shows covers anything: compositors that place
  // their own panel (and move the window themselves) report a rectangle
  // without it.
  return {method->isVisible(), method->keyboardRectangle()};
}

QRectF keyboardWindowRect() { return QRectF(QPointF(0, 0), ScreenMetrics::size()); }

QRectF keyboardNothingCovered() { return QRectF(0, ScreenMetrics::height(), ScreenMetrics::width(), 0); }

}  // namespace

bool Keyboard::visible_ = false;

void Keyboard::setPanelSource(PanelSource source) { keyboardPanelSource() = std::move(source); }

bool Keyboard::isVisible() { return visible_; }

QRectF Keyboard::coveredFrame() {
  const PanelSource &source = keyboardPanelSource();
  const Panel panel = source ? source() : inputMethodPanel();
  if (!panel.visible) return keyboardNothingCovered();
  const QRectF covered = panel.rectangle.intersected(keyboardWindowRect());
  return covered.isEmpty() ? keyboardNothingCovered() : covered;
}

double Keyboard::coveredHeight() { return coveredFrame().height(); }

void Keyboard::show() {
  watchInputMethod();
  if (visible_) return;
  visible_ = true;
  post(willShowNotification, didShowNotification, coveredFrame());
}

void Keyboard::hide() {
  if (!visible_) return;
  visible_ = false;
  post(willHideNotification, didHideNotification, keyboardNothingCovered());
}

void Keyboard::panelChanged() {
  if (visible_) post(willShowNotification, didShowNotification, coveredFrame());
}

void Keyboard::watchInputMethod() {
  static bool watching = false;
  if (watching || qGuiApp == nullptr) return;
  watching = true;
  // The panel's rectangle arrives after the focus that called it up.
  QInputMethod *method = QGuiApplication::inputMethod();
  QObject::connect(method, &QInputMethod::visibleChanged, qGuiApp, [] { panelChanged(); });
  QObject::connect(method, &QInputMethod::keyboardRectangleChanged, qGuiApp, [] { panelChanged(); });
}

void Keyboard::post(const QString &willName, const QString &didName, const QRectF &endFrame) {
  const QVariantMap userInfo{{frameEndUserInfoKey, endFrame},
                             {animationDurationUserInfoKey, animationDuration}};
  NotificationCenter &center = NotificationCenter::defaultCenter();
  center.postNotificationName_object_userInfo(willName, nullptr, userInfo);
  // No animation runs on the desktop: the keyboard is where it goes at once.
  center.postNotificationName_object_userInfo(didName, nullptr, userInfo);
}
