#pragma once

#include <QApplication>
#include <QVariantMap>
#include <exception>
#include <functional>

class ApplicationDelegate;

// The application object. It is where an exception that escapes an event
// handler, a slot or a queued task ends up: with a handler set, the handler is
// told and the event loop goes on; without one the exception ends the process
// as usual.
class Application : public QApplication {
  Q_OBJECT
 public:
  using ExceptionHandler = std::function<void(std::exception_ptr)>;

  Application(int &argc, char **argv);

  bool notify(QObject *receiver, QEvent *event) override;

  // The handler of exceptions nobody caught (empty: none).
  static void setUncaughtExceptionHandler(ExceptionHandler handler);
  static ExceptionHandler uncaughtExceptionHandler();

  // Hands an exception caught outside the event loop (a background task) to
  // the handler; rethrows it when there is none.
  static void reportUncaughtException(std::exception_ptr exception);

  // A line for the log that names the exception.
  static QString describe(std::exception_ptr exception);

  // The application loop: the delegate is told of the launch, then of every
  // move between foreground and background and of the end, until the loop
  // returns. The delegate is not owned and must outlive the loop.
  static int runWithDelegate(ApplicationDelegate &delegate, const QVariantMap &launchOptions = {});
  static ApplicationDelegate *delegate();
  static void setDelegate(ApplicationDelegate *delegate);

  // Tells the delegate of a move between foreground and background (the
  // platform's state changes arrive here).
  void applicationStateDidChange(Qt::ApplicationState state);

 private:
  void connectLifecycle();

  bool active_ = false;
};
