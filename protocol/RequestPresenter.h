#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the dispatcher shows while a request runs and when it fails: the
// progress overlay on the window and its own alerts. The dispatcher knows no
// widgets; the application puts the window's presenter in place at launch
// and tests may put their own. Until then a presenter that only logs serves.
class RequestPresenter {
 public:
  struct Alert {
    int tag = 0;
    QString title;
    QString message;
    // Index 0 when not empty; the other buttons follow.
    QString cancelTitle;
    QStringList otherTitles;
  };
  // Told the index of the tapped button once the alert has gone.
  using AlertAnswer = std::function<void(int buttonIndex)>;

  virtual ~RequestPresenter() = default;

  // The indeterminate overlay on the application window.
  virtual void showProgress() = 0;
  virtual void hideProgress(bool animated) = 0;
  // Every overlay on the key window, and the status overlay.
  virtual void hideAllOverlays() = 0;
  virtual void showAlert(const Alert &alert, AlertAnswer answer) = 0;

  // The presenter in use; never null.
  static RequestPresenter &current();
  // Not owned; nullptr goes back to the logging one.
  static void setCurrent(RequestPresenter *presenter);

  // What a double tap on the progress overlay's cancel strip does.
  static void setProgressCancelAction(std::function<void()> action);
  static void progressCancelTapped();
};
