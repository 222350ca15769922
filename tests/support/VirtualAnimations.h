#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

#include "platform/Clock.h"
#include "tests/support/ClockHeldStill.h"

// Runs Qt's animations (animation blocks, transitions, scrolling, fades) on the
// virtual clock while it lives: they move only as the test moves the clock with
// advanceBy(), a frame at a time, so a test sees the same steps in the same
// order however busy the machine is. Timers on the clock fire on the way.
class VirtualAnimations : public QAnimationDriver {
 public:
  static constexpr qint64 kFrameMs = 16;

  VirtualAnimations() { install(); }
  ~VirtualAnimations() override { uninstall(); }
  VirtualAnimations(const VirtualAnimations &) = delete;
  VirtualAnimations &operator=(const VirtualAnimations &) = delete;

  // Moves the clock on by `ms`, stepping the running animations every frame
  // and delivering the work each step and each timer posted.
  void advanceBy(qint64 ms) {
    QCoreApplication::sendPostedEvents();  // animations started meanwhile get going
    for (qint64 left = ms; left > 0;) {
      const qint64 step = std::min(left, kFrameMs);
      Clock::advance(step);
      left -= step;
      if (isRunning()) advance();
      QCoreApplication::sendPostedEvents();
    }
    // As a turn of the event loop does: what was let go meanwhile goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  qint64 elapsed() const override { return isRunning() ? Clock::elapsedMs() - startedMs_ : 0; }

 protected:
  void start() override {
    startedMs_ = Clock::elapsedMs();
    QAnimationDriver::start();
  }

 private:
  ClockHeldStill clockHeldStill_;  // made before the driver is installed, restored after it goes
  qint64 startedMs_ = 0;
};
