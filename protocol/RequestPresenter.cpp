/*
 * Keeps the installed presenter and the progress cancel action in function-local statics.
 * current() falls back to a presenter that only logs while none is installed, and a tap on the
 * cancel strip runs whatever action was set last.
 */
#include "protocol/RequestPresenter.h"

#include "platform/Log.h"

namespace {

// Without a window: alerts go to the log and are never answered.
class LoggingPresenter : public RequestPresenter {
 public:
  void showProgress() override {}
  void hideProgress(bool) override {}
  void hideAllOverlays() override {}
  // The answer is dropped without being called, so code waiting on a button index never hears one.
  void showAlert(const Alert &alert, AlertAnswer) override {
    // A message may be the server's, quoting a customer's number.
    Log::info(QStringLiteral("alert %1: %2 %3")
                  .arg(alert.tag)
                  .arg(Log::outsideText(alert.title), Log::outsideText(alert.message)));
  }
};

RequestPresenter *&installed() {
  // Not owned: whoever installs a presenter must reset this before destroying it.
  static RequestPresenter *presenter = nullptr;
  return presenter;
}

std::function<void()> &cancelAction() {
  static std::function<void()> action;
  return action;
}

}  // namespace

RequestPresenter &RequestPresenter::current() {
  static LoggingPresenter fallback;
  RequestPresenter *presenter = installed();
  return presenter != nullptr ? *presenter : fallback;
}

void RequestPresenter::setCurrent(RequestPresenter *presenter) { installed() = presenter; }

void RequestPresenter::setProgressCancelAction(std::function<void()> action) {
  cancelAction() = std::move(action);
}

void RequestPresenter::progressCancelTapped() {
  // With no action set, a tap does nothing.
  if (cancelAction()) cancelAction()();
}
