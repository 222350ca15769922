/*
 * Implements RequestPresenter on the application window: progress and status overlays, and
 * standalone alert views answered once through a delegate each alert owns. install registers one
 * static instance and sends the progress overlay's double tap to the dispatcher's cancel.
 */
#include "shell/WindowRequestPresenter.h"

#include <utility>

#include "platform/ui/AlertView.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/StatusHUD.h"

namespace {

// Hands the tapped index to the answer once, then goes with its alert.
class AnswerDelegate : public QObject, public AlertViewDelegate {
 public:
  explicit AnswerDelegate(RequestPresenter::AlertAnswer answer) : answer_(std::move(answer)) {}
  void alertView_didDismissWithButtonIndex(AlertView &, int buttonIndex) override {
    // The answer is cleared before it is called, so it runs at most once even if the dismissal
    // repeats or re-enters.
    if (answer_) std::exchange(answer_, nullptr)(buttonIndex);
  }

 private:
  RequestPresenter::AlertAnswer answer_;
};

}  // namespace

void WindowRequestPresenter::showProgress() {
  ProgressHUD::showHUDAddedTo(&ApplicationWindow::shared(), true);
}

void WindowRequestPresenter::hideProgress(bool animated) {
  ProgressHUD::hideHUDForView(&ApplicationWindow::shared(), animated);
}

// Both overlays are removed at once, without animation.
void WindowRequestPresenter::hideAllOverlays() {
  StatusHUD::dismiss();
  ProgressHUD::hideAllHUDsForView(&ApplicationWindow::keyWindow(), false);
}

void WindowRequestPresenter::showAlert(const Alert &alert, AlertAnswer answer) {
  auto *delegate = new AnswerDelegate(std::move(answer));
  auto *view = new AlertView(alert.title, alert.message, delegate, alert.cancelTitle, alert.otherTitles);
  // Made a child of the alert view, the delegate lives exactly as long as that alert.
  delegate->setParent(view);
  view->setTag(alert.tag);
  view->show();
}

void WindowRequestPresenter::install() {
  // A function-local static: every call installs the same instance, which lives until exit.
  static WindowRequestPresenter presenter;
  RequestPresenter::setCurrent(&presenter);
  ProgressHUD::setDoubleTapAction([](ProgressHUD &) { RequestPresenter::progressCancelTapped(); });
}
