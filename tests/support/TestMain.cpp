#include <gtest/gtest.h>

#include "platform/services/OutsideServiceLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/WebEngineSetup.h"
#include "shell/WindowRequestPresenter.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TestHome.h"

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  WebEngineSetup::prepareBeforeApplication();
  Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("salesapp-tests"));
  // Screenshots are compared with reference pictures: the status bar shows no real time.
  StatusBar::setFixedTimeText(QStringLiteral("09:41"));
  // The dispatcher shows its overlays and alerts on the window, as in the application.
  WindowRequestPresenter::install();
  // Tests read what the outside services' stand-ins were asked.
  OutsideServiceLog::setRecording(true);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TestHomeEnvironment());
  // Every test finds the window, the dispatchers and the clock as the first one did.
  ::testing::AddGlobalTestEnvironment(new SharedStateResetEnvironment());
  return RUN_ALL_TESTS();
}
