#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QPointF>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

// What a finger does on a shown window, sent as real input through the
// window, for fixtures that drive scrolling lists as a user would. The
// fixture names the window; points are in the window's coordinates.
class FingerOnWindow {
 public:
  virtual ~FingerOnWindow() = default;

 protected:
  virtual QWindow *window() = 0;

  void press(QPoint point) { QTest::mousePress(window(), Qt::LeftButton, {}, point); }
  void release(QPoint point) { QTest::mouseRelease(window(), Qt::LeftButton, {}, point, 50); }
  void tap(QPoint point) {
    press(point);
    release(point);
  }
  // Slow enough that the list does not fling on when let go.
  void slowDrag(QPoint from, QPoint to) {
    press(from);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(window(), from + (to - from) * step / 4, 200);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, to, 500);
  }
  // Turns the wheel towards the user over (160, 240) of `view`.
  static void wheelDown(QWidget *view, int notches) {
    const QPointF point(160, 240);
    QWheelEvent event(point, view->mapToGlobal(point), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &event);
  }
};

// Taps through the widget's top-level window, so the touch reaches whatever
// lies on top at that point, as a finger's would. `at` is in the widget's
// coordinates.
inline void tapIn(QWidget *widget, QPointF at) {
  QWidget *top = widget->window();
  const QPoint point = widget->mapTo(top, at.toPoint());
  QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, point);
  QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, point);
}
