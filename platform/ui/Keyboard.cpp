#include "platform/ui/Keyboard.h"

#include <QVariantMap>

#include "platform/NotificationCenter.h"
#include "platform/ScreenMetrics.h"

bool Keyboard::visible_ = false;

bool Keyboard::isVisible() { return visible_; }

QRectF Keyboard::shownFrame() {
  return QRectF(0, ScreenMetrics::height() - height, ScreenMetrics::width(), height);
}

QRectF Keyboard::hiddenFrame() { return QRectF(0, ScreenMetrics::height(), ScreenMetrics::width(), height); }

void Keyboard::show() {
  if (visible_) return;
  visible_ = true;
  post(willShowNotification, didShowNotification, shownFrame());
}

void Keyboard::hide() {
  if (!visible_) return;
  visible_ = false;
  post(willHideNotification, didHideNotification, hiddenFrame());
}

void Keyboard::post(const QString &willName, const QString &didName, const QRectF &endFrame) {
  const QVariantMap userInfo{{frameEndUserInfoKey, endFrame},
                             {animationDurationUserInfoKey, animationDuration}};
  NotificationCenter &center = NotificationCenter::defaultCenter();
  center.postNotificationName_object_userInfo(willName, nullptr, userInfo);
  // No animation runs on the desktop: the keyboard is where it goes at once.
  center.postNotificationName_object_userInfo(didName, nullptr, userInfo);
}
