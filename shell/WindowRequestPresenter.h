#pragma once

#include "protocol/RequestPresenter.h"

// The dispatcher's overlays and alerts on the application window: the
// progress overlay (whose cancel strip runs the dispatcher's cancel action),
// the status overlay and alert views with their tags.
class WindowRequestPresenter : public RequestPresenter {
 public:
  void showProgress() override;
  void hideProgress(bool animated) override;
  void hideAllOverlays() override;
  void showAlert(const Alert &alert, AlertAnswer answer) override;

  // The one window presenter, put in place as the current one.
  static void install();
};
