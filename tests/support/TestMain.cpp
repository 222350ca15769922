#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/WebEngineSetup.h"
#include "shell/WindowRequestPresenter.h"
#include "tests/support/TestHome.h"

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  WebEngineSetup::prepareBeforeApplication();
  Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("salesapp-tests"));
  // The dispatcher shows its overlays and alerts on the window, as in the application.
  WindowRequestPresenter::install();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TestHomeEnvironment());
  return RUN_ALL_TESTS();
}
