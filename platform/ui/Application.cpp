#include "platform/ui/Application.h"

#include "platform/ApplicationDelegate.h"
#include "platform/Log.h"
#include "platform/UncaughtExceptions.h"

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
  // Qt's warnings may quote the addresses it was given, sessions included.
  Log::installQtMessageRedaction();
}

bool Application::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    UncaughtExceptions::report(std::current_exception());
    // The event counts as handled: the failed action has no further effect.
    return true;
  }
}

int Application::runWithDelegate(ApplicationDelegate &delegate, const QVariantMap &launchOptions) {
  ApplicationDelegate::setCurrent(&delegate);
  if (auto *app = qobject_cast<Application *>(instance())) app->connectLifecycle();
  // The launch runs before the loop, outside notify(): it is guarded here.
  try {
    delegate.application_didFinishLaunchingWithOptions(launchOptions);
  } catch (...) {
    UncaughtExceptions::reportOrLog(std::current_exception());
  }
  return exec();
}

void Application::connectLifecycle() {
  active_ = applicationState() == Qt::ApplicationActive;
  connect(this, &QGuiApplication::applicationStateChanged, this, &Application::applicationStateDidChange);
  connect(this, &QCoreApplication::aboutToQuit, this, [] {
    if (ApplicationDelegate *delegate = ApplicationDelegate::current()) delegate->applicationWillTerminate();
  });
}

void Application::applicationStateDidChange(Qt::ApplicationState state) {
  const bool active = state == Qt::ApplicationActive;
  const bool wasActive = active_;
  active_ = active;
  ApplicationDelegate *delegate = ApplicationDelegate::current();
  if (delegate == nullptr) return;
  if (active && !wasActive) delegate->applicationDidBecomeActive();
  if (!active && wasActive) delegate->applicationWillResignActive();
  if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
    delegate->applicationDidEnterBackground();
}
