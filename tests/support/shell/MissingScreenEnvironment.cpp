#include <gtest/gtest.h>

#include "tests/support/RegisteredScreenChecks.h"

// Linked only into the test programs of the shell and the folders above it.
namespace {
class FailOnMissingScreens : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo &) override { failOnMissingScreens(); }
};

class MissingScreenEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailOnMissingScreens());
  }
};

[[maybe_unused]] ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new MissingScreenEnvironment());
}  // namespace
