#include "tests/support/TestHome.h"

#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

namespace {
std::unique_ptr<QTemporaryDir> &currentHome() {
  static std::unique_ptr<QTemporaryDir> dir;
  return dir;
}

class FreshHomeListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo &) override { useFreshAppDataDir(); }
};
}  // namespace

void useFreshAppDataDir() {
  currentHome() = std::make_unique<QTemporaryDir>();
  Paths::setAppDataDirOverride(currentHome()->path());
  UserDefaults::standard().reload();
  Config::shared().reload();
}

void TestHomeEnvironment::SetUp() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeListener());
}
