#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>
#include <vector>

#include "account/ScanCodeController.h"
#include "account/SettingVC.h"
#include "devserver/DevServer.h"
#include "platform/Config.h"
#include "platform/Keychain.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "protocol/ImageCache.h"
#include "protocol/PictureFetcher.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingSystemServices.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowOverlays.h"
#include "tests/support/shell/StandInServerTest.h"
#include "tools/CoreTextView.h"
#include "tools/TitleBar.h"

namespace {

// Stands in for a screen that later work builds; remembers its name and the
// arguments it was made with.
class StandInScreen : public ViewController {
 public:
  StandInScreen(const QString &name, const QVariantMap &arguments) : arguments(arguments) {
    setObjectName(name);
  }
  QVariantMap arguments;
};

const QStringList kStandIns = {"MessageCenterVC",   "JiGouWebViewControler", "VixSchoolViewController",
                               "RealnameVC",        "SendOrderVC",           "WebViewController",
                               "SchoolBandQueryVC", "NewOldChooseVC"};

// The tools tab (and the settings pages it pushes) in a four-tab frame
// against the stand-in server; the other tabs' screens and the screens of
// later work stand in.
class SettingVCTest : public StandInServerTest {
 protected:
  void SetUp() override {
    for (const QString &name : kStandIns) {
      ScreenRegistry::registerScreen(
          name, [name](const QVariantMap &arguments) { return new StandInScreen(name, arguments); });
    }
    Keychain::useMemoryStore(true);
    ShareService::setCurrent(&share);
    OutsideServiceLog::clear();
    ASSERT_NO_FATAL_FAILURE(startServer());
    pointAt(bussineDataService::sharedDataService(), server.baseUrl() + "mapp/json.do");
    pointAt(bussineDataService::sharedDataServicee(), server.baseUrl() + "qlmapp_web/mapp/json.do");
    resetAppFlags();
    ApplicationWindow::shared().show();
  }

  void TearDown() override {
    clearWindow();
    QCoreApplication::processEvents();
    for (const QString &name : kStandIns) ScreenRegistry::unregisterScreen(name);
    restoreServers();
    resetAppFlags();
    ShareService::setCurrent(nullptr);
    Keychain::useMemoryStore(false);
    QCoreApplication::setApplicationVersion(QString());
    resetWindow();
  }

  static void resetAppFlags() {
    AppDelegate &app = AppDelegate::shareMyApplication();
    app.setIsLogin(false);
    app.setIsSeleat(false);
    app.setSelectInteger(0);
  }

  // The four tabs with the tools tab (index 3) selected and shown.
  SettingVC *openToolsTab() {
    tabs = new TabBarController();
    tools = new SettingVC();
    toolsNav = new NavigationController(tools);
    mineNav = new NavigationController(new ViewController());
    tabs->setViewControllers({new NavigationController(new ViewController()),
                              new NavigationController(new ViewController()), mineNav, toolsNav});
    tabs->setSelectedIndex(SettingVC::kToolsTab);
    ViewController::setRootViewController(tabs);
    ApplicationWindow &window = ApplicationWindow::shared();
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return window.content() != nullptr && window.content()->size() == ApplicationWindow::screenSize() &&
             tools->isAppeared();
    }));
    return tools;
  }
  // The settings page as the title bar's right button pushes it.
  SettingVC *openSettingsFromTools() {
    openToolsTab();
    tap(tools->titleBar()->viewWithTag(TitleBar::kHomeTag));
    auto *settings = qobject_cast<SettingVC *>(toolsNav->topViewController());
    EXPECT_NE(settings, nullptr);
    if (settings != nullptr) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return settings->isAppeared(); }));
    }
    return settings;
  }
  // The settings page as the mine tab pushes it.
  SettingVC *openSettingsFromMine() {
    openToolsTab();
    tabs->setSelectedIndex(SettingVC::kMineTab);
    auto *settings = new SettingVC();
    settings->setIsYesOrNo("YES");
    settings->setHidesBottomBarWhenPushed(true);
    mineNav->pushViewController(settings, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings->isAppeared(); }));
    return settings;
  }

  static void tapRow(SettingVC *screen, const QString &title) {
    const int row = static_cast<int>(screen->dataSource().indexOf(title));
    ASSERT_GE(row, 0) << title.toStdString();
    TableView *table = screen->myTable();
    tapIn(table, table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0)).center() -
                     table->contentOffset());
  }
  static void tapAlertButton(int tag, const QString &title) {
    AlertView *alert = AlertView::visibleAlertWithTag(tag);
    ASSERT_NE(alert, nullptr) << tag;
    for (int i = 0; i < alert->numberOfButtons(); ++i) {
      if (alert->buttonTitleAtIndex(i) == title) {
        QTest::mouseClick(alert->buttonAtIndex(i), Qt::LeftButton);
        return;
      }
    }
    ADD_FAILURE() << "no button " << title.toStdString();
  }

  static void clearOverlays() {
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    QCoreApplication::processEvents();
  }
  // The name of the screen on top of the tools tab, stand-ins by their name.
  QString topOfTools() const {
    ViewController *top = toolsNav->topViewController();
    return top == nullptr
               ? QString()
               : QString(top->objectName().isEmpty() ? top->metaObject()->className() : top->objectName());
  }

  ShareServiceStandIn share;
  RecordingSystemServices system;
  QPointer<TabBarController> tabs;
  QPointer<SettingVC> tools;
  QPointer<NavigationController> toolsNav;
  QPointer<NavigationController> mineNav;
};

TEST_F(SettingVCTest, EachModeHasItsBarRowsAndTable) {
  struct Case {
    QSize screen;
    bool settingsPage;
  };
  for (const Case &c : std::vector<Case>{{{375, 667}, false}, {{320, 568}, false}, {{375, 667}, true}}) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.screen.width()).arg(c.settingsPage).toStdString());
    ApplicationWindow::setScreenSize(c.screen);
    const double w = c.screen.width();
    const double h = c.screen.height();
    SettingVC *screen = c.settingsPage ? openSettingsFromTools() : openToolsTab();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->view()->backgroundColor(), QColor(Qt::black));

    TitleBar *bar = screen->titleBar();
    EXPECT_EQ(bar->frame(), QRectF(0, 20, w, 44));
    EXPECT_EQ(qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag))->text(),
              c.settingsPage ? "设置" : "工具");
    EXPECT_EQ(bar->viewWithTag(TitleBar::kHomeTag)->hidden(), c.settingsPage);
    EXPECT_EQ(bar->viewWithTag(TitleBar::kReturnTag)->hidden(), !c.settingsPage);

    EXPECT_EQ(screen->dataSource(), c.settingsPage ? QStringList({"消息中心", "清除缓存", "加入机构"})
                                                   : QStringList({"实名返档", "Vix校园办理", "现场开户",
                                                                  "简易下单", "电子协议认证"}));
    TableView *table = screen->myTable();
    EXPECT_EQ(table->frame(), QRectF(0, 64, w, h - 64 - (c.settingsPage ? 0 : 49)));
    EXPECT_EQ(table->backgroundColor(), QColor(240, 239, 245));
    EXPECT_EQ(table->numberOfRowsInSection(0), screen->dataSource().size());
    TableViewCell *first = table->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->textLabel()->text(), screen->dataSource().first());
    EXPECT_EQ(first->accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
    // Only the settings page has the footer button, the tab bar only the tools tab.
    EXPECT_EQ(screen->footerButton() != nullptr, c.settingsPage);
    EXPECT_EQ(tabs->isTabBarHidden() || toolsNav->wantsBottomBarHidden(), c.settingsPage);
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

TEST_F(SettingVCTest, FooterReadsLogoutOnlyWithAStoredSessionAndFollowsItWhenShownAgain) {
  SettingVC *settings = openSettingsFromTools();
  ASSERT_NE(settings->footerButton(), nullptr);
  EXPECT_EQ(settings->footerButton()->currentTitle(), "请登录");
  EXPECT_EQ(settings->footerButton()->frame(), QRectF(375 / 2.0 - 100, 10, 200, 44));

  UserDefaults::standard().setObject(QStringLiteral("S-1"), QStringLiteral("sessionid"));
  tabs->setSelectedIndex(0);
  tabs->setSelectedIndex(SettingVC::kToolsTab);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return settings->footerButton() != nullptr && settings->footerButton()->currentTitle() == "退出登录";
  }));
}

TEST_F(SettingVCTest, AGrantedRightOpensTheRowsScreenWithTheCheckOfItsMenu) {
  UserDefaults::standard().setObject(QStringLiteral("S-42"), QStringLiteral("sessionid"));
  struct Case {
    QString row;
    QString menuName;
    QString screen;
  };
  const std::vector<Case> cases = {{"实名返档", "realNameReturn", "RealnameVC"},
                                   {"Vix校园办理", "vixSchool", "VixSchoolViewController"},
                                   {"现场开户", "openAccount", "SendOrderVC"},
                                   {"简易下单", "simpleOrder", "WebViewController"}};
  server.setOverride("qm0040",
                     answer("0000", "成功", QVariantMap{{"respCode", 0}, {"marketingMethods", "2"}}));
  openToolsTab();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row.toStdString());
    server.clearRequests();
    toolsNav->popToRootViewControllerAnimated(false);
    tapRow(tools, c.row);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(tools->TabStr(), c.row);
    EXPECT_EQ(businessCodes(), QStringList({"qm0040"}));
    EXPECT_EQ(sentBody(0).value("menuName"), c.menuName);
    EXPECT_EQ(sentBody(0).value("sessionId"), "S-42");
    ASSERT_TRUE(QTest::qWaitFor([&] { return topOfTools() == c.screen; }));
    EXPECT_TRUE(toolsNav->topViewController()->hidesBottomBarWhenPushed());
  }
}

TEST_F(SettingVCTest, OnlyARespCodeOfZeroGrantsTheRight) {
  struct Case {
    const char *name;
    QVariant respCode;  // invalid: absent
    bool granted;
  };
  const std::vector<Case> cases = {
      {"number 0", 0, true},          {"text 0", "0", true},         {"number 1", 1, false},
      {"text 1", "1", false},         {"absent", QVariant(), false}, {"JSON null", jsonNull(), false},
      {"not a number", "abc", false}, {"empty text", "", false},     {"a fraction", 0.5, false},
      {"false", false, false},
  };
  openToolsTab();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QVariantMap body{{"marketingMethods", "1"}};
    if (c.respCode.isValid()) body.insert("respCode", c.respCode);
    server.setOverride("qm0040", answer("0000", "成功", body));
    server.clearRequests();
    clearOverlays();
    toolsNav->popToRootViewControllerAnimated(false);
    tapRow(tools, "实名返档");
    ASSERT_TRUE(waitForAnswers(1));
    if (c.granted) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return topOfTools() == "RealnameVC"; }));
      EXPECT_TRUE(overlayTexts().isEmpty());
    } else {
      EXPECT_EQ(overlayTexts(), QStringList({"对不起，您暂无权限查看"}));
      EXPECT_EQ(toolsNav->topViewController(), tools.data());
    }
  }
}

TEST_F(SettingVCTest, TheCampusScreenGetsMarketingMethodsAsText) {
  struct Case {
    const char *name;
    QVariant methods;  // invalid: absent
    QString isCG;
  };
  const std::vector<Case> cases = {{"text", "3", "3"}, {"number", 2, "2"}, {"absent", QVariant(), "(null)"}};
  openToolsTab();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QVariantMap body{{"respCode", "0"}};
    if (c.methods.isValid()) body.insert("marketingMethods", c.methods);
    server.setOverride("qm0040", answer("0000", "成功", body));
    server.clearRequests();
    toolsNav->popToRootViewControllerAnimated(false);
    tapRow(tools, "Vix校园办理");
    ASSERT_TRUE(QTest::qWaitFor([&] { return topOfTools() == "VixSchoolViewController"; }, kWaitMs));
    auto *campus = dynamic_cast<StandInScreen *>(toolsNav->topViewController());
    ASSERT_NE(campus, nullptr);
    EXPECT_EQ(campus->arguments.value(ScreenRegistry::kIsCGArgument).toString(), c.isCG);
  }
}

TEST_F(SettingVCTest, AFailedRightsCheckShowsTheServersTextOrOurs) {
  struct Case {
    const char *name;
    QVariant message;
    QString shown;
  };
  const std::vector<Case> cases = {{"with a message", "会话无效", "会话无效"},
                                   {"empty message", "", "获取数据失败!"},
                                   {"null message", jsonNull(), "获取数据失败!"}};
  openToolsTab();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.setOverride("qm0040", answer("0003", c.message));
    server.clearRequests();
    tapRow(tools, "现场开户");
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlertWithTag(SettingVC::kRightsFailedTag); }));
    EXPECT_EQ(visibleAlertSummaries(SettingVC::kRightsFailedTag),
              QStringList({"10101|提示|" + c.shown + "|确定"}));
    tapAlertButton(SettingVC::kRightsFailedTag, "确定");
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return AlertView::visibleAlertWithTag(SettingVC::kRightsFailedTag) == nullptr; }));
    EXPECT_EQ(toolsNav->topViewController(), tools.data());
    EXPECT_EQ(server.requests().size(), 1);
  }
}

// Both replies the screen logs are the server's text: their secrets hidden
// by their keys, and a number under any other key masked too.
TEST_F(SettingVCTest, TheRepliesItLogsShowNoSecretOrNumber) {
  const QVariantMap body{{"respCode", "1"},
                         {"result", "call 139-1234-5678\n权限: forged"},
                         {"itemValue", "18902001234"},
                         {"sessionId", "S-43"}};
  const QString shown =
      R"({"itemValue":"***","respCode":"1","result":"call ***\n权限: forged","sessionId":"***"})";
  struct Case {
    const char *name;
    QString code;
    QString prefix;
    std::function<void()> act;
  };
  const std::vector<Case> cases = {
      {"the rights check", "qm0040", "权限: ",
       [this] {
         openToolsTab();
         tapRow(tools, "实名返档");
       }},
      {"the logout", "q0015", "退出登录: ",
       [this] {
         UserDefaults::standard().setObject(QStringLiteral("S-42"), QStringLiteral("sessionid"));
         tap(openSettingsFromTools()->footerButton());
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.setOverride(c.code, answer("0000", "成功", body));
    LogCapture log;
    c.act();
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(log.lines.filter(c.prefix), QStringList{c.prefix + shown})
        << log.lines.join('\n').toStdString();
    clearOverlays();
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

TEST_F(SettingVCTest, TheAgreementPageOpensWithoutARequestAndWithoutASessionTheCheckSendsTheMenuAlone) {
  openToolsTab();
  const SendMark opened = sendMark();
  tapRow(tools, "电子协议认证");
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return qobject_cast<ScanCodeController *>(toolsNav->topViewController()); }));
  EXPECT_TRUE(toolsNav->topViewController()->hidesBottomBarWhenPushed());
  EXPECT_TRUE(sentNothingSince(opened));
  EXPECT_TRUE(server.requests().isEmpty());

  toolsNav->popToRootViewControllerAnimated(false);
  server.setOverride("qm0040", answer("0000", "成功", QVariantMap{{"respCode", 1}}));
  tapRow(tools, "简易下单");
  ASSERT_TRUE(waitForAnswers(1));
  const QVariantMap body = sentBody(0);
  EXPECT_EQ(body.value("menuName"), "simpleOrder");
  EXPECT_TRUE(body.contains("sessionId"));
  EXPECT_TRUE(body.value("sessionId").isNull());
}

TEST_F(SettingVCTest, JoiningAnOrganisationAsksToLogInUntilTheAgentHasLoggedInThisRun) {
  SettingVC *settings = openSettingsFromTools();
  tapRow(settings, "加入机构");
  EXPECT_EQ(visibleAlertSummaries(SettingVC::kLoginPromptTag), QStringList({"20015|提示|请先登录|马上登录"}));
  tapAlertButton(SettingVC::kLoginPromptTag, "马上登录");
  AppDelegate &app = AppDelegate::shareMyApplication();
  EXPECT_EQ(app.selectInteger(), SettingVC::kToolsTab);
  EXPECT_TRUE(app.isSeleat());
  EXPECT_EQ(tabs->selectedIndex(), SettingVC::kMineTab);
  EXPECT_EQ(toolsNav->topViewController(), settings);

  // A login earlier in the run is enough, even after a logout removed the session.
  app.setIsLogin(true);
  tabs->setSelectedIndex(SettingVC::kToolsTab);
  tapRow(settings, "加入机构");
  EXPECT_EQ(topOfTools(), "JiGouWebViewControler");
  EXPECT_TRUE(toolsNav->topViewController()->hidesBottomBarWhenPushed());
  toolsNav->popViewControllerAnimated(false);
  tapRow(settings, "消息中心");
  EXPECT_EQ(topOfTools(), "MessageCenterVC");
  EXPECT_TRUE(server.requests().isEmpty());
}

// What the agent has on the device, before and after logout and cache clearing.
struct DeviceState {
  std::optional<QString> sessionId;
  std::optional<QString> qq;
  std::optional<QString> userName;
  std::optional<QString> password;
  bool document = false;
  bool cachedImage = false;
  bool imageCacheFolder = false;
  bool webCookies = false;
  bool webCache = false;
  bool otherCache = false;
  bool operator==(const DeviceState &) const = default;
};

void PrintTo(const DeviceState &s, std::ostream *out) {
  const auto text = [](const std::optional<QString> &v) { return v ? "\"" + v->toStdString() + "\"" : "-"; };
  *out << "{session " << text(s.sessionId) << ", qq " << text(s.qq) << ", user " << text(s.userName)
       << ", password " << text(s.password) << ", document " << s.document << ", image " << s.cachedImage
       << ", image folder " << s.imageCacheFolder << ", cookies " << s.webCookies << ", web cache "
       << s.webCache << ", other cache " << s.otherCache << "}";
}

QString imageCacheFolder() { return ImageCache::cacheDirectoryPath(ImageCache::folderName()); }
QString cachedImageFile() { return ImageCache::cachedImagePath(QStringLiteral("http://img.test/a.png")); }
// The web engine keeps its cookies under Library and its page cache under Caches.
QString webCookiesFile() { return Paths::libraryDir() + "/WebKit/Cookies"; }
QString webCacheFile() { return Paths::cachesDir() + "/WebKit/index"; }
QString otherCacheFile() { return Paths::cachesDir() + "/other/cache.bin"; }

void writeFile(const QString &path, qint64 bytes = 16) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(bytes, 'x'));
}

std::optional<QString> defaultText(const QString &key) {
  const QString value = UserDefaults::standard().stringForKey(key);
  if (value.isNull()) return std::nullopt;
  return value;
}

// A signed-in agent with a little of everything on the device.
void seedDevice() {
  UserDefaults &defaults = UserDefaults::standard();
  defaults.setObject(QStringLiteral("S-9"), QStringLiteral("sessionid"));
  defaults.setObject(QStringLiteral("QD-9"), QStringLiteral("qq"));
  defaults.setObject(QStringLiteral("gz_zhangxm"), QStringLiteral("UserName"));
  defaults.synchronize();
  Keychain::writeItem(QStringLiteral("PassWord"), QStringLiteral("pw-9"));
  writeFile(Paths::inDocuments(QStringLiteral("Exception.txt")));
  writeFile(cachedImageFile());
  writeFile(webCookiesFile());
  writeFile(webCacheFile());
  writeFile(otherCacheFile());
}

DeviceState deviceState() {
  UserDefaults::standard().reload();  // as the file holds it
  return {defaultText("sessionid"),
          defaultText("qq"),
          defaultText("UserName"),
          Keychain::readItem(QStringLiteral("PassWord")),
          QFile::exists(Paths::inDocuments(QStringLiteral("Exception.txt"))),
          QFile::exists(cachedImageFile()),
          QDir(imageCacheFolder()).exists(),
          QFile::exists(webCookiesFile()),
          QFile::exists(webCacheFile()),
          QFile::exists(otherCacheFile())};
}

TEST_F(SettingVCTest, LogoutAndCacheClearingRemoveOnlyWhatTheyShould) {
  server.setOverride("q0015", answer("0000", "已退出登录"));
  const DeviceState seeded{"S-9", "QD-9", "gz_zhangxm", "pw-9", true, true, true, true, true, true};
  struct Case {
    const char *name;
    std::function<void(SettingVCTest &, SettingVC *)> act;
    DeviceState after;
  };
  const std::vector<Case> cases = {
      {"logout",
       [](SettingVCTest &t, SettingVC *settings) {
         tap(settings->footerButton());
         ASSERT_TRUE(t.waitForAnswers(1));
       },
       {std::nullopt, "", "gz_zhangxm", "pw-9", true, true, true, true, true, true}},
      {"clearing the cache from its row",
       [](SettingVCTest &, SettingVC *settings) {
         tapRow(settings, "清除缓存");
         tapAlertButton(SettingVC::kCacheQuestionTag, "确定");
       },
       {"S-9", "QD-9", "gz_zhangxm", "pw-9", true, false, true, false, false, true}},
      {"declining the cache question",
       [](SettingVCTest &, SettingVC *settings) {
         tapRow(settings, "清除缓存");
         tapAlertButton(SettingVC::kCacheQuestionTag, "取消");
       },
       seeded},
      {"emptying the cache folders",
       [](SettingVCTest &, SettingVC *settings) { settings->clearCache(); },
       {"S-9", "QD-9", "gz_zhangxm", "pw-9", true, false, true, true, false, false}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    seedDevice();
    ASSERT_EQ(deviceState(), seeded);
    SettingVC *settings = openSettingsFromTools();
    ASSERT_NE(settings, nullptr);
    c.act(*this, settings);
    EXPECT_EQ(deviceState(), c.after);
    // Nobody is logged out by the app flags.
    EXPECT_FALSE(AppDelegate::shareMyApplication().isLogin());
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    qDeleteAll(AlertView::visibleAlerts());
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

// A picture shown before the clearing is not shown from memory afterwards.
TEST_F(SettingVCTest, CacheClearingForgetsTheDecodedPictures) {
  const QString address = QStringLiteral("http://img.test/a.png");
  const struct {
    const char *name;
    std::function<void(SettingVC *)> clear;
  } cases[] = {
      {"clearing the cache from its row",
       [](SettingVC *settings) {
         tapRow(settings, "清除缓存");
         tapAlertButton(SettingVC::kCacheQuestionTag, "确定");
       }},
      {"emptying the cache folders", [](SettingVC *settings) { settings->clearCache(); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QDir().mkpath(imageCacheFolder());
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(cachedImageFile(), "PNG"));
    ASSERT_EQ(PictureFetcher::cachedPicture(address).size(), QSize(20, 20));
    SettingVC *settings = openSettingsFromTools();
    ASSERT_NE(settings, nullptr);
    c.clear(settings);
    EXPECT_FALSE(QFile::exists(cachedImageFile()));
    EXPECT_TRUE(PictureFetcher::cachedPicture(address).isNull());
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    qDeleteAll(AlertView::visibleAlerts());
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

TEST_F(SettingVCTest, ClearingTheCacheAsksWithTheLibrarysSizeAndDropsTheShareAuthorisations) {
  writeFile(Paths::libraryDir() + "/big.bin", 3 * 1048576 / 2);
  const float size = SettingVC::folderSizeAtPath(Paths::libraryDir());
  EXPECT_GE(size, 1.5F);
  EXPECT_LT(size, 1.6F);
  EXPECT_EQ(SettingVC::folderSizeAtPath(Paths::libraryDir() + "/nowhere"), 0.0F);
  EXPECT_EQ(SettingVC::fileSizeAtPath(Paths::libraryDir() + "/big.bin"), 3 * 1048576 / 2);

  SettingVC *settings = openSettingsFromTools();
  tapRow(settings, "清除缓存");
  const QString figure =
      QString::number(static_cast<double>(SettingVC::folderSizeAtPath(Paths::libraryDir())), 'f', 1);
  EXPECT_EQ(visibleAlertSummaries(SettingVC::kCacheQuestionTag),
            QStringList({"2324|提示|应用缓存共" + figure + "M,是否清除?|取消,确定"}));
  tapAlertButton(SettingVC::kCacheQuestionTag, "确定");
  QStringList cancelled;
  for (const OutsideServiceLog::Call &call : OutsideServiceLog::calls()) {
    if (call.operation == "cancelAuthWithType") cancelled << call.arguments.value(0).toString();
  }
  EXPECT_EQ(cancelled, QStringList({"22", "23", "24", "6", "2", "1", "19"}));
  EXPECT_EQ(overlayTexts(), QStringList({"已清除缓存"}));
  // The figure counts the whole Library, so it does not fall to zero.
  EXPECT_GE(SettingVC::folderSizeAtPath(Paths::libraryDir()), 1.5F);
  EXPECT_TRUE(server.requests().isEmpty());

  settings->clearCache();
  EXPECT_EQ(visibleAlertSummaries(SettingVC::kCacheClearedTag),
            QStringList({"8778|提示|缓存清除成功,手动重启生效|取消,确定"}));
  tapAlertButton(SettingVC::kCacheClearedTag, "确定");
  EXPECT_TRUE(system.exitStatuses.isEmpty());
}

TEST_F(SettingVCTest, LogoutFromEachTabLeavesTheRightScreens) {
  server.setOverride("q0015", answer("0000", "已退出登录"));
  // From the tools tab: the mine tab shows, the settings page stays under the tools tab.
  UserDefaults::standard().setObject(QStringLiteral("S-1"), QStringLiteral("sessionid"));
  SettingVC *settings = openSettingsFromTools();
  tap(settings->footerButton());
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(businessCodes(), QStringList({"q0015"}));
  EXPECT_TRUE(server.requests().value(0).path.contains("qlmapp_web"));  // the second server
  EXPECT_EQ(sentBody(0).value("sessionId"), "S-1");
  EXPECT_EQ(tabs->selectedIndex(), SettingVC::kMineTab);
  EXPECT_EQ(toolsNav->topViewController(), settings);
  ViewController::setRootViewController(nullptr);
  QCoreApplication::processEvents();

  // From the mine tab: the settings page goes.
  server.clearRequests();
  UserDefaults::standard().setObject(QStringLiteral("S-2"), QStringLiteral("sessionid"));
  settings = openSettingsFromMine();
  tap(settings->footerButton());
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(tabs->selectedIndex(), SettingVC::kMineTab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return mineNav->viewControllers().size() == 1; }));
  ViewController::setRootViewController(nullptr);
  QCoreApplication::processEvents();

  // Without a session: the mine tab only.
  server.clearRequests();
  settings = openSettingsFromTools();
  EXPECT_EQ(settings->footerButton()->currentTitle(), "请登录");
  const SendMark signedOut = sendMark();
  tap(settings->footerButton());
  EXPECT_EQ(tabs->selectedIndex(), SettingVC::kMineTab);
  EXPECT_TRUE(sentNothingSince(signedOut));
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SettingVCTest, AFailedLogoutOffersARetryThatSendsItAgain) {
  struct Case {
    const char *name;
    QVariant message;
    QString shown;
  };
  const std::vector<Case> cases = {{"with a message", "服务繁忙", "服务繁忙"},
                                   {"null message", jsonNull(), "退出失败！"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.setOverride("q0015", answer("0002", c.message));
    UserDefaults::standard().setObject(QStringLiteral("S-5"), QStringLiteral("sessionid"));
    SettingVC *settings = openSettingsFromTools();
    tap(settings->footerButton());
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(visibleAlertSummaries(SettingVC::kLogoutFailedTag),
              QStringList({"10108|提示|" + c.shown + "|取消,重试"}));
    EXPECT_EQ(UserDefaults::standard().stringForKey("sessionid"), "S-5");
    EXPECT_EQ(UserDefaults::standard().stringForKey("qq"), "");

    server.setOverride("q0015", answer("0000", "已退出登录"));
    tapAlertButton(SettingVC::kLogoutFailedTag, "重试");
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(businessCodes(), QStringList({"q0015", "q0015"}));
    EXPECT_EQ(sentBody(1).value("sessionId"), "S-5");
    EXPECT_TRUE(UserDefaults::standard().stringForKey("sessionid").isNull());
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

TEST_F(SettingVCTest, TheVersionCheckOffersANewerVersionOrSaysThereIsNone) {
  const QString download = server.baseUrl() + "download/salesapp.html";
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  SettingVC *settings = openSettingsFromTools();

  // "7777": a newer optional version.
  server.setOverride("c0001", answer("0000", "成功",
                                     QVariantMap{{"requiredVersion", "0.9.0"},
                                                 {"version", "1.2.0"},
                                                 {"download", download},
                                                 {"remark", "修复了问题"}}));
  settings->updataVersion();
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(visibleAlertSummaries(SettingVC::kUpgradeTag),
            QStringList({"10106|有新版本发布，是否升级？|修复了问题|取消,确定"}));
  tapAlertButton(SettingVC::kUpgradeTag, "取消");
  EXPECT_TRUE(system.opened.isEmpty());
  settings->updataVersion();
  ASSERT_TRUE(waitForAnswers(2));
  tapAlertButton(SettingVC::kUpgradeTag, "确定");
  EXPECT_EQ(system.opened, QList<QUrl>({QUrl(download)}));
  EXPECT_EQ(system.exitStatuses, QList<int>({0}));

  // A null remark shows an empty message.
  server.setOverride("c0001", answer("0000", "成功",
                                     QVariantMap{{"requiredVersion", "0.9.0"},
                                                 {"version", "1.2.0"},
                                                 {"download", download},
                                                 {"remark", jsonNull()}}));
  settings->updataVersion();
  ASSERT_TRUE(waitForAnswers(3));
  EXPECT_EQ(visibleAlertSummaries(SettingVC::kUpgradeTag),
            QStringList({"10106|有新版本发布，是否升级？||取消,确定"}));
  qDeleteAll(AlertView::visibleAlerts());

  // "4444": nothing newer.
  server.setOverride("c0001", answer("0000", "成功",
                                     QVariantMap{{"requiredVersion", "0.9.0"},
                                                 {"version", "1.0.0"},
                                                 {"download", download},
                                                 {"remark", ""}}));
  settings->updataVersion();
  ASSERT_TRUE(waitForAnswers(4));
  EXPECT_EQ(overlayTexts(), QStringList({"当前已是最新版本"}));
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

  // Failures: the server's text, else ours.
  for (const auto &failure :
       std::vector<std::pair<QVariant, QString>>{{QStringLiteral("系统维护中"), QStringLiteral("系统维护中")},
                                                 {QStringLiteral(""), QStringLiteral("获取数据失败!")}}) {
    const QString shown = failure.second;
    clearOverlays();
    server.setOverride("c0001", answer("0005", failure.first));
    settings->updataVersion();
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlayTexts() == QStringList({shown}); }, kWaitMs));
  }
  EXPECT_EQ(system.exitStatuses, QList<int>({0}));
}

// The download address is the server's: the line shows its shape, never a
// value of its query or path or a password before its host, nor a text that
// is no address.
TEST_F(SettingVCTest, TheDownloadAddressIsLoggedByItsShape) {
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  SettingVC *settings = openSettingsFromTools();
  const struct {
    QString download;
    QString line;
    bool opened;
  } rows[] = {
      {server.baseUrl() + "download/salesapp.html?session_id=SESSd1&tel=139-1234-5678#k=Li%20Wei",
       "更新地址 " + server.baseUrl() + "download/salesapp.html?session_id=***&tel=***#k=***", true},
      {"ftp://agent:PWDd2@files.example/salesapp.pkg?v=SESSd3",
       "更新地址 ftp://***@files.example/salesapp.pkg?v=***", false},
      {server.baseUrl() + "download/salesapp.html;jsessionid=SESSd4&tel=13912345678",
       "更新地址 " + server.baseUrl() + "download/salesapp.html***", true},
      {"sessionId=SESSd5&custName=Li Wei", "更新地址 ***", false},
  };
  int answers = 0;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.download.toStdString());
    system.opened.clear();
    server.setOverride("c0001", answer("0000", "成功",
                                       QVariantMap{{"requiredVersion", "0.9.0"},
                                                   {"version", "1.2.0"},
                                                   {"download", row.download},
                                                   {"remark", ""}}));
    settings->updataVersion();
    ASSERT_TRUE(waitForAnswers(++answers));
    LogCapture log;
    tapAlertButton(SettingVC::kUpgradeTag, "确定");
    EXPECT_EQ(log.lines.filter("更新地址"), QStringList{row.line});
    EXPECT_EQ(system.opened.size(), row.opened ? 1 : 0);
  }
}

TEST_F(SettingVCTest, TheServerSwitchChoosesOnlyAmongTheConfiguredPairs) {
  Config &config = Config::shared();
  config.set("server/main_production", "http://main.prod.test/");
  config.set("server/second_production", "http://second.prod.test/qlmapp_web/");
  config.set("server/main_test", "http://main.test.test/");
  config.set("server/second_test", "http://second.test.test/qlmapp_web/");
  SettingVC *settings = openSettingsFromTools();
  bussineDataService &main = bussineDataService::sharedDataService();
  bussineDataService &second = bussineDataService::sharedDataServicee();
  struct Case {
    int tag;
    QString main;
    QString second;
  };
  const QString before = main.serversUrl();
  const QString secondBefore = second.serversUrl();
  const std::vector<Case> cases = {
      {SettingVC::kTypedServersTag, before, secondBefore},
      {0, before, secondBefore},
      {SettingVC::kTestServersTag, "http://main.test.test//mapp/json.do",
       "http://second.test.test/qlmapp_web//mapp/json.do"},
      {SettingVC::kProductionServersTag, "http://main.prod.test//mapp/json.do",
       "http://second.prod.test/qlmapp_web//mapp/json.do"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    settings->switchURL(c.tag);
    EXPECT_EQ(main.serversUrl(), c.main);
    EXPECT_EQ(second.serversUrl(), c.second);
  }
  EXPECT_EQ(topOfTools(), "NewOldChooseVC");
}

TEST_F(SettingVCTest, TheAgreementPageLaysOutTheCodeCaptionAndNotice) {
  struct Case {
    QSize screen;
    double lift;
  };
  for (const Case &c : std::vector<Case>{{{320, 480}, 100}, {{320, 568}, 150}, {{375, 667}, 150}}) {
    SCOPED_TRACE(c.screen.width() * 1000 + c.screen.height());
    ApplicationWindow::setScreenSize(c.screen);
    const double w = c.screen.width();
    const double h = c.screen.height();
    openToolsTab();
    tapRow(tools, "电子协议认证");
    auto *page = qobject_cast<ScanCodeController *>(toolsNav->topViewController());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isAppeared(); }));
    EXPECT_EQ(page->contentView()->frame(), QRectF(0, 44, w, h - 44));
    EXPECT_EQ(page->contentView()->tag(), ScanCodeController::kContentTag);
    EXPECT_EQ(page->titleBar()->frame(), QRectF(0, 20, w, 44));
    EXPECT_EQ(qobject_cast<Label *>(page->titleBar()->viewWithTag(TitleBar::kTitleTag))->text(),
              "Kelvarn官方微信");
    const QRectF image = page->codeImage()->frame();
    EXPECT_EQ(image.size(), QSizeF(w - 150, 260));
    EXPECT_EQ(image.center(), QPointF(w / 2, 44 + (h - 44) / 2 - c.lift));
    EXPECT_FALSE(page->codeImage()->image().isNull());
    EXPECT_EQ(page->caption()->frame(), QRectF(image.x(), image.bottom() - 30, image.width(), 30));
    EXPECT_EQ(page->caption()->text(), "扫码认证电子协议");
    EXPECT_EQ(page->divider()->frame(),
              QRectF(w / 2 - (image.width() + 100) / 2, image.bottom() + 5, image.width() + 100, 5));
    EXPECT_FALSE(page->divider()->image().isNull());
    EXPECT_EQ(page->notice()->frame(),
              QRectF(w / 2 - (image.width() + 100) / 2, image.bottom() + 10, image.width() + 100, 150));

    tap(page->titleBar()->viewWithTag(TitleBar::kReturnTag));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolsNav->topViewController() == tools.data(); }));
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

TEST_F(SettingVCTest, ScreenshotsOfTheToolsTabSettingsAndAgreementPages) {
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    const int w = screen.width();
    UserDefaults::standard().setObject(QStringLiteral("S-1"), QStringLiteral("sessionid"));
    openToolsTab();
    ApplicationWindow &window = ApplicationWindow::shared();
    QImage shot = window.grab().toImage();
    EXPECT_TRUE(matchesReferencePicture(shot, QStringLiteral("tools-tab-%1").arg(w)));
    double scale = shot.width() / double(w);
    EXPECT_EQ(shot.pixelColor(int(60 * scale), int(30 * scale)), QColor(0xff, 0x7e, 0x0c));  // the bar
    EXPECT_EQ(shot.pixelColor(int(5 * scale), int(74 * scale)), QColor(240, 239, 245));      // above the rows

    tap(tools->titleBar()->viewWithTag(TitleBar::kHomeTag));
    auto *settings = qobject_cast<SettingVC *>(toolsNav->topViewController());
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings->isAppeared() && settings->footerButton(); }));
    shot = window.grab().toImage();
    EXPECT_TRUE(matchesReferencePicture(shot, QStringLiteral("settings-page-%1").arg(w)));
    const QPointF button = settings->footerButton()->mapTo(&window, QPoint(10, 5));
    EXPECT_EQ(shot.pixelColor(int(button.x() * scale), int(button.y() * scale)), QColor(255, 127, 0));

    toolsNav->popToRootViewControllerAnimated(false);
    tapRow(tools, "电子协议认证");
    auto *page = qobject_cast<ScanCodeController *>(toolsNav->topViewController());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isAppeared(); }));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("scan-code-page-%1").arg(w)));
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

}  // namespace
