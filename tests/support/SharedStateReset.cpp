#include "tests/support/SharedStateReset.h"

#include <QApplication>
#include <QImageReader>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Responder.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusHUD.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "protocol/bussineDataService.h"

namespace {

constexpr int kRequestEndMs = 30000;
const QSize kUsualScreen(375, 667);

// GoogleTest calls the listeners' end-of-test hooks before it stops counting
// failures against the test, the last added first: the printer, added first,
// then reports the test as failed.
class SharedStateResetListener : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo &test) override { failTestThatLeftSharedState(test); }
};

// Qt's image allocation limit as the program started, before any test.
int usualImageAllocationLimit() {
  static const int limit = QImageReader::allocationLimit();
  return limit;
}

}  // namespace

QStringList putSharedStateBack() {
  QStringList left;
  if (Clock::isVirtual()) {
    left << QStringLiteral("the virtual clock");
    Clock::setVirtual(false);
  }
  if (!dispatchersHoldNoRequest()) {
    left << QStringLiteral("a request on its way");
    (void)QTest::qWaitFor(dispatchersHoldNoRequest, kRequestEndMs);
  }
  // Its answer reaches the dispatcher (and its alert the window) on the next turn.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();

  ApplicationWindow &window = ApplicationWindow::shared();
  if (const int huds = ProgressHUD::hideAllHUDsForView(&window, false); huds > 0)
    left << QStringLiteral("%1 overlays").arg(huds);
  if (StatusHUD::current() != nullptr) {
    left << QStringLiteral("the status overlay");
    StatusHUD::dismiss();
  }
  if (const QList<AlertView *> alerts = AlertView::visibleAlerts(); !alerts.isEmpty()) {
    left << QStringLiteral("%1 alerts").arg(alerts.size());
    qDeleteAll(alerts);
  }
  if (ViewController::rootViewController() != nullptr) {
    left << QStringLiteral("screens at the window's root");
    ViewController::setRootViewController(nullptr);
  }
  if (View *responder = Responder::firstResponderView()) {
    left << QStringLiteral("an input editing");
    responder->endEditing(true);
  }
  if (Keyboard::isVisible()) {
    left << QStringLiteral("the keyboard");
    Keyboard::hide();
  }
  if (View::animationsInstant()) {
    left << QStringLiteral("instant animations");
    View::setAnimationsInstant(false);
  }
  // The launch and the featured page show the status bar as they should; the
  // next test finds it hidden, as the program starts.
  if (StatusBar *bar = window.statusBar()) {
    bar->setStatusBarHidden(true);
    bar->setStatusBarStyle(StatusBar::kDefault);
  }
  if (QImageReader::allocationLimit() != usualImageAllocationLimit()) {
    left << QStringLiteral("another image allocation limit");
    QImageReader::setAllocationLimit(usualImageAllocationLimit());
  }
  if (ApplicationWindow::screenSize() != kUsualScreen) {
    left << QStringLiteral("another screen size");
    ApplicationWindow::setScreenSize(kUsualScreen);
  }
  // What went away above goes now, before the next test looks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A popup left open would take the next test's first tap for itself.
  QStringList others;
  for (QWidget *top : QApplication::topLevelWidgets()) {
    if (top == &window || !top->isVisible()) continue;
    others << QString::fromLatin1(top->metaObject()->className());
    top->hide();
  }
  if (!others.isEmpty()) left << QStringLiteral("other windows shown (%1)").arg(others.join(QStringLiteral(", ")));
  // Typing goes to the active window: a window of the test's own took that
  // from the application's and left none active when it went.
  if (window.isVisible() && QApplication::activeWindow() != &window) {
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
  }
  return left;
}

void failTestThatLeftSharedState(const ::testing::TestInfo &test) {
  const QStringList left = putSharedStateBack();
  if (left.isEmpty()) return;
  ADD_FAILURE_AT(test.file(), test.line())
      << test.test_suite_name() << '.' << test.name()
      << " left behind: " << left.join(QStringLiteral(", ")).toStdString();
}

void SharedStateResetEnvironment::SetUp() {
  (void)usualImageAllocationLimit();
  ::testing::UnitTest::GetInstance()->listeners().Append(new SharedStateResetListener());
}

bool dispatchersHoldNoRequest() {
  for (bussineDataService *service :
       {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
    const std::shared_ptr<HttpRequest> &request = service->httpCnctor().httpRequest;
    if (request && !request->isFinished()) return false;
  }
  return true;
}
