#pragma once

#include <QApplication>
#include <QVariantMap>

class ApplicationDelegate;

// The application object. An exception that escapes an event handler, a slot
// or a queued task ends up here and goes to UncaughtExceptions: with a
// handler set the event loop goes on; without one the exception ends the
// process as usual.
class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int &argc, char **argv);

  bool notify(QObject *receiver, QEvent *event) override;

  // The application loop: the delegate is told of the launch, then of every
  // move between foreground and background and of the end, until the loop
  // returns. The delegate is not owned and must outlive the loop.
  static int runWithDelegate(ApplicationDelegate &delegate, const QVariantMap &launchOptions = {});

  // Tells the delegate of a move between foreground and background (the
  // platform's state changes arrive here).
  void applicationStateDidChange(Qt::ApplicationState state);

 private:
  void connectLifecycle();

  bool active_ = false;
};
