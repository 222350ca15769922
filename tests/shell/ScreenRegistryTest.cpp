#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "platform/Log.h"
#include "shell/ScreenRegistry.h"
#include "tests/shell/NamedScreen.h"

namespace {

class ScreenRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setSink([this](const QString &line) { logged << line; });
  }
  void TearDown() override { Log::setSink({}); }
  QStringList logged;
};

TEST_F(ScreenRegistryTest, ARegisteredNameMakesANewScreenEachTime) {
  ScreenRegistry::registerScreen("RegistryTestVC", [] { return new NamedScreen("RegistryTestVC"); });
  EXPECT_TRUE(ScreenRegistry::contains("RegistryTestVC"));
  std::unique_ptr<ViewController> first(ScreenRegistry::create("RegistryTestVC"));
  std::unique_ptr<ViewController> second(ScreenRegistry::create("RegistryTestVC"));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->objectName(), "RegistryTestVC");
  EXPECT_TRUE(logged.isEmpty());
}

TEST_F(ScreenRegistryTest, AMissingNameIsLoggedAsAnErrorAndGivesNoScreen) {
  // This test checks the missing path: it takes the place of the handler
  // that fails the test; without any handler the log line alone remains.
  for (const bool withHandler : {true, false}) {
    SCOPED_TRACE(withHandler ? "handler" : "no handler");
    logged.clear();
    QStringList told;
    ScreenRegistry::setMissingScreenHandler(
        withHandler ? ScreenRegistry::MissingScreenHandler([&told](const QString &name) { told << name; })
                    : ScreenRegistry::MissingScreenHandler());
    EXPECT_FALSE(ScreenRegistry::contains("NoSuchScreenVC"));
    EXPECT_EQ(ScreenRegistry::create("NoSuchScreenVC"), nullptr);
    EXPECT_EQ(logged, QStringList({"error: screen NoSuchScreenVC is not registered"}));
    EXPECT_EQ(told, withHandler ? QStringList({"NoSuchScreenVC"}) : QStringList());
  }
}

}  // namespace
