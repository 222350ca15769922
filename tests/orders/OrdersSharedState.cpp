#include <gtest/gtest.h>

#include <QStringList>

#include "catalog/PackManager.h"
#include "orders/TextAlertView.h"
#include "orders/passParams.h"
#include "platform/ui/ApplicationWindow.h"

// The order screens' own holders, shared by every test of this program: put
// back after each test as tests/support puts back the window's; a test that
// left them filled fails, naming them.
namespace {

class OrdersSharedStateReset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo &test) override {
    QStringList left;
    if (!passParams::sharePassParams().params().isEmpty()) {
      left << QStringLiteral("the chosen area");
      passParams::sharePassParams().setParams({});
    }
    if (!PackManager::shareInstance().packageModes().isEmpty()) {
      left << QStringLiteral("the package modes");
      PackManager::shareInstance().setPackageModes({});
    }
    // The bank-card dialog lies on the window, not on the screens that went:
    // the next test that opens it gets one made anew, as the first test did.
    for (TextAlertView *dialog :
         ApplicationWindow::shared().findChildren<TextAlertView *>(Qt::FindDirectChildrenOnly)) {
      if (!dialog->isHidden()) left << QStringLiteral("the bank-card dialog shown");
      delete dialog;
    }
    if (left.isEmpty()) return;
    ADD_FAILURE_AT(test.file(), test.line())
        << test.test_suite_name() << '.' << test.name()
        << " left behind: " << left.join(QStringLiteral(", ")).toStdString();
  }
};

class OrdersSharedStateEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ::testing::UnitTest::GetInstance()->listeners().Append(new OrdersSharedStateReset());
  }
};

[[maybe_unused]] ::testing::Environment *const ordersEnvironment =
    ::testing::AddGlobalTestEnvironment(new OrdersSharedStateEnvironment());

}  // namespace
