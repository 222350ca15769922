/*
 * Keeps all time state in one mutex-guarded ClockState: a virtual millisecond count, an optional
 * fixed moment and a map of pending alarms keyed by increasing ids. In real mode each alarm gets a
 * single-shot QTimer on the main thread that looks its id up when it fires; in virtual mode alarms
 * wait until advance or advanceToNextAlarm picks them in due order. fireAlarm runs every alarm: it
 * removes the entry under the lock and calls it unlocked, so a callback may add or remove alarms.
 * An alarm keeps the mode it was added in.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <map>

namespace {
struct Alarm {
  qint64 dueMs;
  // Set from the mode at addAlarm; advance fires only these, and the others fire only from their
  // QTimer.
  bool virtualTime;
  std::function<void()> fire;
};

struct ClockState {
  QMutex mutex;
  std::optional<QDateTime> fixedMoment;
  bool virtualMode = false;
  bool autoAdvance = false;
  qint64 virtualMs = 0;
  // now() in virtual mode: this moment plus the virtual time since originMs.
  QDateTime virtualOrigin;
  // The virtual count at which virtualOrigin or the fixed moment was taken.
  qint64 originMs = 0;
  Clock::AlarmId nextAlarm = 1;
  std::map<Clock::AlarmId, Alarm> alarms;
};

ClockState &state() {
  static ClockState clock;
  return clock;
}

qint64 realElapsedMs() {
  // Starts on first call, so real elapsed time counts from the clock's first use.
  static const QElapsedTimer started = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }();
  return started.elapsed();
}

// Takes the alarm out and runs it, unless it was removed meanwhile.
void fireAlarm(Clock::AlarmId id) {
  std::function<void()> fire;
  {
    ClockState &clock = state();
    QMutexLocker lock(&clock.mutex);
    const auto it = clock.alarms.find(id);
    if (it == clock.alarms.end()) return;
    // Erasing before running means each alarm runs at most once, and a timer for a removed id does
    // nothing.
    fire = std::move(it->second.fire);
    clock.alarms.erase(it);
  }
  fire();
}

void startRealTimer(Clock::AlarmId id, qint64 delayMs) {
  auto start = [id, delayMs] {
    // A due time already passed gives a negative delay, clamped so the timer fires on the next
    // loop pass.
    QTimer::singleShot(std::chrono::milliseconds(std::max<qint64>(delayMs, 0)), Qt::PreciseTimer,
                       QCoreApplication::instance(), [id] { fireAlarm(id); });
  };
  // A timer belongs to the thread that starts it: alarms fire on the main one.
  if (QCoreApplication::instance()->thread() == QThread::currentThread()) {
    start();
  } else {
    QMetaObject::invokeMethod(QCoreApplication::instance(), start, Qt::QueuedConnection);
  }
}
}  // namespace

QDateTime Clock::now() {
  ClockState &clock = state();
  QMutexLocker lock(&clock.mutex);
  if (clock.virtualMode) {
    const QDateTime origin = clock.fixedMoment ? *clock.fixedMoment : clock.virtualOrigin;
    // Example: virtual mode entered at count 5000 with origin 10:00:00; after advance(60000) the
    // count is 65000 and now() is 10:01:00.
    return origin.addMSecs(clock.virtualMs - clock.originMs);
  }
  return clock.fixedMoment ? *clock.fixedMoment : QDateTime::currentDateTime();
}

void Clock::setNow(std::optional<QDateTime> moment) {
  ClockState &clock = state();
  QMutexLocker lock(&clock.mutex);
  clock.fixedMoment = std::move(moment);
  // Rebasing here lets a moment set in virtual mode move on from its set value with later
  // advances.
  clock.originMs = clock.virtualMs;
  clock.virtualOrigin = QDateTime::currentDateTime();
}

qint64 Clock::elapsedMs() {
  ClockState &clock = state();
  QMutexLocker lock(&clock.mutex);
  return clock.virtualMode ? clock.virtualMs : realElapsedMs();
}

void Clock::setVirtual(bool on) {
  ClockState &clock = state();
  QMutexLocker lock(&clock.mutex);
  if (clock.virtualMode == on) return;
  clock.virtualMode = on;
  if (on) {
    // max keeps virtual time from falling behind real elapsed time or behind the count it reached
    // before.
    clock.virtualMs = std::max(clock.virtualMs, realElapsedMs());
    clock.originMs = clock.virtualMs;
    clock.virtualOrigin = QDateTime::currentDateTime();
  }
}

bool Clock::isVirtual() {
  ClockState &clock = state();
  QMutexLocker lock(&clock.mutex);
  return clock.virtualMode;
}

void Clock::advance(qint64 milliseconds) {
  ClockState &clock = state();
  qint64 target;
  {
    QMutexLocker lock(&clock.mutex);
    Q_ASSERT(clock.virtualMode);
    // A negative step counts as zero.
    target = clock.virtualMs + std::max<qint64>(milliseconds, 0);
  }
  for (;;) {
    AlarmId next = 0;
    {
      QMutexLocker lock(&clock.mutex);
      // Example: at count 0, advance(100) with alarms due at 30 (id 2), 30 (id 5) and 150: id 2
      // fires, then id 5, both at 30; then the count becomes 100 and the 150 alarm waits.
      qint64 nextDue = target;
      // Ids grow with scheduling, so the first of equal times is the earliest.
      for (const auto &[id, alarm] : clock.alarms) {
        // The map runs in id order and the strict < keeps the first found, so among equal due
        // times the lowest id wins.
        if (alarm.virtualTime && alarm.dueMs <= nextDue && (next == 0 || alarm.dueMs < nextDue)) {
          next = id;
          nextDue = alarm.dueMs;
        }
      }
      // The map is rescanned each pass, so alarms added by a firing that fall due before the
      // target are found too.
      if (next == 0) break;
      // max: an alarm due in the past fires without moving time back.
      clock.virtualMs = std::max(clock.virtualMs, nextDue);
    }
    fireAlarm(next);
    // Delivers the main-queue work this firing posted before the next alarm is chosen.
    QCoreApplication::sendPostedEvents();
  }
  QMutexLocker lock(&clock.mutex);
  clock.virtualMs = std::max(clock.virtualMs, target);
}

bool Clock::advanceToNextAlarm() {
  ClockState &clock = state();
  AlarmId next = 0;
  {
    QMutexLocker lock(&clock.mutex);
    Q_ASSERT(clock.virtualMode);
    // Compared only once an alarm has been found, so the first virtual alarm sets it.
    qint64 nextDue = 0;
    for (const auto &[id, alarm] : clock.alarms) {
      if (alarm.virtualTime && (next == 0 || alarm.dueMs < nextDue)) {
        next = id;
        nextDue = alarm.dueMs;
      }
    }
    if (next == 0) return false;
    clock.virtualMs = std::max(clock.virtualMs, nextDue);
  }
  fireAlarm(next);
  QCoreApplication::sendPostedEvents();
  return true;
}

void Clock::setAutoAdvance(bool on) {
  ClockState &clock = state();
  QMutexLocker lock(&clock.mutex);
  clock.autoAdvance = on;
}

bool Clock::autoAdvances() {
  ClockState &clock = state();
  QMutexLocker lock(&clock.mutex);
  return clock.virtualMode && clock.autoAdvance;
}

Clock::AlarmId Clock::addAlarm(qint64 dueMs, std::function<void()> fire) {
  ClockState &clock = state();
  AlarmId id;
  bool virtualTime;
  {
    QMutexLocker lock(&clock.mutex);
    id = clock.nextAlarm++;
    virtualTime = clock.virtualMode;
    clock.alarms.emplace(id, Alarm{dueMs, virtualTime, std::move(fire)});
  }
  // The timer starts outside the lock; its delay is the due time minus the real elapsed time now.
  if (!virtualTime) startRealTimer(id, dueMs - realElapsedMs());
  return id;
}

void Clock::removeAlarm(AlarmId id) {
  std::function<void()> dropped;  // destroyed unlocked: it may own what removes alarms
  ClockState &clock = state();
  QMutexLocker lock(&clock.mutex);
  const auto it = clock.alarms.find(id);
  // An id already fired or removed is ignored.
  if (it == clock.alarms.end()) return;
  dropped = std::move(it->second.fire);
  clock.alarms.erase(it);
}
