#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include "account/AccountScreens.h"
#include "catalog/CatalogScreens.h"
#include "orders/OrderScreens.h"
#include "platform/Keychain.h"
#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/services/PushServiceStandIn.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "shell/ShellScreens.h"
#include "tests/fuzz/OutsideInputs.h"
#include "tests/support/RecordingSystemServices.h"
#include "tests/support/shell/StandInServerTest.h"

namespace {

// Where a seed leaves the application: the class on top of the selected tab.
struct SeedLanding {
  int tab;
  const char *screen;
};

// The seeds of the link and push fuzz targets handed to the application as it
// runs, with its real tab frame and the real screens they open, against the
// stand-in server.
class OutsideInputSeedsTest : public StandInServerTest {
 protected:
  void SetUp() override {
    registerShellScreens();
    registerAccountScreens();
    registerCatalogScreens();
    registerOrderScreens();
    ASSERT_NO_FATAL_FAILURE(startServer());
    for (bussineDataService *service :
         {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
      pointAt(*service, server.baseUrl() + "mapp/json.do");
    }
    PushService::setCurrent(&push);
    ShareService::setCurrent(&share);
    ChatAppSDK::setCurrent(&chatApp);
    ApplicationDelegate::setCurrent(&app());
    Keychain::useMemoryStore(true);
    ApplicationWindow::shared().show();
  }

  void TearDown() override {
    closeFrame();
    restoreServers();
    resetWindow();
    Keychain::useMemoryStore(false);
    ApplicationDelegate::setCurrent(nullptr);
    PushService::setCurrent(nullptr);
    ShareService::setCurrent(nullptr);
    ChatAppSDK::setCurrent(nullptr);
  }

  static AppDelegate &app() { return AppDelegate::shareMyApplication(); }

  static QList<std::pair<QString, QByteArray>> seeds(const QString &folder) {
    QList<std::pair<QString, QByteArray>> files;
    const QDir dir(QStringLiteral(SALESAPP_SOURCE_DIR "/tests/fuzz/") + folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
      QFile file(dir.filePath(name));
      EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
      files.append({name, file.readAll()});
    }
    EXPECT_FALSE(files.isEmpty()) << folder.toStdString();
    return files;
  }

  // The real tab frame, on its first tab; or, as the guide pages leave it,
  // none the delegate knows of.
  void openFrame(bool withTabFrame) {
    app().initTabBar();
    frame = app().tabBarVC();
    ASSERT_NE(frame, nullptr);
    if (!withTabFrame) app().setTabBarVC(nullptr);
    app().setIsShare(false);
    app().setIsFailToLogin(false);
    app().setIsSeleat(false);
  }

  // The frame and its screens (a key-mode home page that took its place
  // included) go once the event loop runs.
  void closeFrame() {
    clearWindow();
    EXPECT_TRUE(QTest::qWaitFor([this] { return frame.isNull(); }));
  }

  // Every name of the table is a seed of the folder.
  static void expectSeedsNamed(const QList<std::pair<QString, QByteArray>> &files,
                               const QHash<QString, SeedLanding> &landings) {
    QStringList names;
    for (const auto &file : files) names << file.first;
    for (const QString &name : landings.keys()) EXPECT_TRUE(names.contains(name)) << name.toStdString();
  }

  // Once the screen on top of the selected tab shows, where it stands.
  static void expectLanding(ChildTabBarController *tabs, const SeedLanding &landing) {
    ASSERT_EQ(tabs->selectedIndex(), landing.tab);
    auto *nav = qobject_cast<NavigationController *>(tabs->selectedViewController());
    ASSERT_NE(nav, nullptr);
    ViewController *top = nav->topViewController();
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->metaObject()->className(), landing.screen);
    EXPECT_TRUE(QTest::qWaitFor([top] { return top->isAppeared() && top->view()->isVisible(); }, kWaitMs));
  }

  PushServiceStandIn push;
  ShareServiceStandIn share;
  ChatAppSDKStandIn chatApp;
  RecordingSystemServices system;
  QPointer<ChildTabBarController> frame;
};

// Every link seed goes through both entries as a handed-over link does; the
// README's links open their pages on the selected tab (the open-app link
// selects the mine tab). The others only have to be taken without harm.
TEST_F(OutsideInputSeedsTest, LinkSeedsOpenTheirRealScreens) {
  const QHash<QString, SeedLanding> landings = {
      {"readme-contract-1-row", {0, "ContractVC"}},  {"readme-contract-5-rows", {0, "ContractVC"}},
      {"readme-contract-8-rows", {0, "ContractVC"}}, {"readme-product-share", {0, "ProductShareVC"}},
      {"readme-key-mode", {0, "ZorvikLogin"}},       {"readme-fans-share", {0, "FansVC"}},
      {"readme-open-app", {2, "MyQlmrVC"}},
  };
  const auto files = seeds("corpus-link");
  expectSeedsNamed(files, landings);
  for (const auto &[name, bytes] : files) {
    SCOPED_TRACE(name.toStdString());
    const OutsideInputs::LinkInput input = OutsideInputs::linkInput(bytes);
    ASSERT_NO_FATAL_FAILURE(openFrame(!input.withoutTabFrame));
    ChildTabBarController *tabs = frame;

    const QUrl url(input.text, QUrl::TolerantMode);
    app().setIsShare(input.shareInProgress);
    app().application_openURL_sourceApplication_annotation(url, QString(), QVariant());
    app().application_handleOpenURL(url);
    EXPECT_FALSE(app().isShare());

    if (landings.contains(name)) expectLanding(tabs, landings.value(name));
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(closeFrame());
  }
}

// Every push seed goes through both notification entries; the README's open
// the customer choice or the message centre on the tools tab.
TEST_F(OutsideInputSeedsTest, PushSeedsOpenTheirRealScreens) {
  const QHash<QString, SeedLanding> landings = {
      {"readme-customer-choice", {3, "NewOldChooseVC"}},
      {"readme-message-centre", {3, "MessageCenterVC"}},
  };
  const auto files = seeds("corpus-push");
  expectSeedsNamed(files, landings);
  for (const auto &[name, bytes] : files) {
    SCOPED_TRACE(name.toStdString());
    const QVariantMap payload = OutsideInputs::pushPayload(bytes);
    ASSERT_NO_FATAL_FAILURE(openFrame(true));
    ChildTabBarController *tabs = frame;

    app().application_didReceiveRemoteNotification(payload);
    app().application_didReceiveRemoteNotification_fetchCompletionHandler(payload, {});

    // One screen for each entry, on the tools tab.
    auto *tools = qobject_cast<NavigationController *>(tabs->viewControllers().last());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->viewControllers().size(), 3);
    if (landings.contains(name)) expectLanding(tabs, landings.value(name));
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(closeFrame());
  }
}

}  // namespace
