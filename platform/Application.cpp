/*
 * Routes exceptions from event delivery to one process-wide handler and turns Qt's application
 * state changes into delegate calls. The handler, its mutex and the delegate live in
 * function-local statics, so the static setters work before any Application object exists.
 * runWithDelegate stores the delegate, wires the lifecycle signals and reports the launch, and
 * only then enters the event loop.
 */
#include "platform/Application.h"

#include <QMutex>

#include "platform/ApplicationDelegate.h"

namespace {
QMutex &handlerMutex() {
  static QMutex mutex;
  return mutex;
}
Application::ExceptionHandler &handlerSlot() {
  static Application::ExceptionHandler handler;
  return handler;
}
ApplicationDelegate *&delegateSlot() {
  static ApplicationDelegate *delegate = nullptr;
  return delegate;
}
}  // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // With no handler this rethrows, so the exception leaves notify and ends the process.
    reportUncaughtException(std::current_exception());
    // The event counts as handled: the failed action has no further effect.
    return true;
  }
}

void Application::setUncaughtExceptionHandler(ExceptionHandler handler) {
  QMutexLocker lock(&handlerMutex());
  handlerSlot() = std::move(handler);
}

Application::ExceptionHandler Application::uncaughtExceptionHandler() {
  QMutexLocker lock(&handlerMutex());
  return handlerSlot();
}

void Application::reportUncaughtException(std::exception_ptr exception) {
  // Copied under the lock and run without it, so a handler that sets a new handler does not block
  // on the mutex.
  const ExceptionHandler handler = uncaughtExceptionHandler();
  if (!handler) std::rethrow_exception(exception);
  handler(exception);
}

QString Application::describe(std::exception_ptr exception) {
  try {
    // Rethrowing is the only way to look inside an exception_ptr; the message is read as local
    // 8-bit text.
    std::rethrow_exception(exception);
  } catch (const std::exception &e) {
    return QStringLiteral("uncaught exception: %1").arg(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    return QStringLiteral("uncaught exception of unknown type");
  }
}

ApplicationDelegate *Application::delegate() { return delegateSlot(); }

void Application::setDelegate(ApplicationDelegate *delegate) { delegateSlot() = delegate; }

int Application::runWithDelegate(ApplicationDelegate &delegate, const QVariantMap &launchOptions) {
  setDelegate(&delegate);
  // When the running object is a plain QApplication the cast fails: the delegate is told of the
  // launch but of no state change or quit.
  if (auto *app = qobject_cast<Application *>(instance())) app->connectLifecycle();
  delegate.application_didFinishLaunchingWithOptions(launchOptions);
  return exec();
}

void Application::connectLifecycle() {
  // Seeds active_ from the real starting state, so the first change is compared correctly.
  active_ = applicationState() == Qt::ApplicationActive;
  connect(this, &QGuiApplication::applicationStateChanged, this, &Application::applicationStateDidChange);
  connect(this, &QCoreApplication::aboutToQuit, this, [] {
    if (ApplicationDelegate *delegate = Application::delegate()) delegate->applicationWillTerminate();
  });
}

void Application::applicationStateDidChange(Qt::ApplicationState state) {
  const bool active = state == Qt::ApplicationActive;
  // Example: Active to Hidden gives applicationWillResignActive, then
  // applicationDidEnterBackground; Inactive to Hidden gives only applicationDidEnterBackground,
  // since wasActive is false.
  const bool wasActive = active_;
  active_ = active;
  ApplicationDelegate *delegate = Application::delegate();
  // active_ is already updated, so a delegate set later compares with the true last state.
  if (delegate == nullptr) return;
  if (active && !wasActive) delegate->applicationDidBecomeActive();
  if (!active && wasActive) delegate->applicationWillResignActive();
  if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
    delegate->applicationDidEnterBackground();
}
