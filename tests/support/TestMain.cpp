#include <gtest/gtest.h>

#include "platform/Application.h"
#include "tests/support/TestHome.h"

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("salesapp-tests"));
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TestHomeEnvironment());
  return RUN_ALL_TESTS();
}
