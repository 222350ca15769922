#include <QPointer>
#include <QVariant>
#include <memory>

#include "platform/Dispatch.h"
#include "platform/DispatchTimerSource.h"
#include "platform/ui/Button.h"
#include "tools/UIButton+UIButtonTimer.h"

namespace UIButtonTimer {

namespace {

const QString kIdleTitle = QStringLiteral("获取验证码");
const char *const kArmedProperty = "uiButtonTimerArmed";

// The one configuration of every countdown button; read on the main thread
// only, at each tick, so a countdown already running calls the newest blocks.
struct Configuration {
  int seconds = 0;
  QString finishTitle;
  QString onTimingTitle;
  TimingBlock onTiming;
  TimingBlock finish;
};

Configuration &configuration() {
  static Configuration shared;
  return shared;
}

void callBlock(const TimingBlock &block, int value) {
  if (block) block(value);
}

}  // namespace

void setAsTimeButton_finishTimeTitle_onTimingTitle_OnTimingBlock_FinishBlock(Button &button, int seconds,
                                                                             const QString &finishTitle,
                                                                             const QString &onTimingTitle,
                                                                             TimingBlock onTiming,
                                                                             TimingBlock finish) {
  button.setTitle(kIdleTitle);
  configuration() = {seconds, finishTitle, onTimingTitle, std::move(onTiming), std::move(finish)};
  // Armed once: the phone keeps one target per action, however often it is added.
  if (button.property(kArmedProperty).toBool()) return;
  button.setProperty(kArmedProperty, true);
  QPointer<Button> touched(&button);
  button.addTarget(
      Button::Event::TouchDown,
      [touched] {
        if (touched != nullptr) startTiming(*touched);
      },
      &button);
}

void startTiming(Button &button) {
  const std::shared_ptr<DispatchTimerSource> source = DispatchTimerSource::timerWithInterval(1000);
  // Taken here, on the main thread, and read only there: the handler runs on
  // the global queue and may outlive the button.
  const QPointer<Button> shown(&button);
  // The source keeps itself alive while it runs; the handler only cancels it.
  const std::weak_ptr<DispatchTimerSource> self = source;
  source->setEventHandler([shown, self, remaining = configuration().seconds]() mutable {
    if (remaining >= 1) {
      const int secondsShown = remaining % 60;
      Dispatch::async_main(nullptr, [shown, self, secondsShown] {
        if (shown == nullptr) {
          // The button is gone: nothing is left to count for.
          if (const std::shared_ptr<DispatchTimerSource> running = self.lock()) running->cancel();
          return;
        }
        shown->setTitle(countingTitle(secondsShown));
        shown->setUserInteractionEnabled(false);
        callBlock(configuration().onTiming, secondsShown);
      });
      --remaining;
      return;
    }
    if (const std::shared_ptr<DispatchTimerSource> running = self.lock()) running->cancel();
    Dispatch::async_main(nullptr, [shown] {
      if (shown == nullptr) return;
      shown->setTitleColor(Qt::white);
      shown->setTitle(kIdleTitle);
      shown->setUserInteractionEnabled(true);
      callBlock(configuration().finish, 1);
    });
  });
  source->resume();
}

void stopTiming(Button &button, const QString &title) {
  callBlock(configuration().finish, 1);
  button.setTitle(title);
}

QString countingTitle(int secondsLeft) {
  return QStringLiteral("重新获取(%1s)").arg(secondsLeft, 2, 10, QLatin1Char('0'));
}

}  // namespace UIButtonTimer
