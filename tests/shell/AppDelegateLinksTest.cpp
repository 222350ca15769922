/*
 * Drives the application delegate through incoming links, remote notifications and device-token
 * events, with the share, chat-app and push services set to the fixture's own objects in SetUp and
 * cleared in TearDown. Each screen the delegate may open is registered with a factory that records
 * its name and arguments in asked. Tests can then check which screens were asked for, with what,
 * and where they were pushed. show() builds one of three window frames and clears the per-case
 * records, so it runs before each case. OutsideServiceLog lists calls handed to outside services,
 * and LogCapture collects console lines for the tests about what is written out.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QUrl>
#include <optional>

#include "platform/Config.h"
#include "platform/Keychain.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/services/PushServiceStandIn.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/ChildNavigationController.h"
#include "shell/ChildTabBarController.h"
#include "shell/GuidePageVC.h"
#include "shell/ProDuctShareManager.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/LogCapture.h"

namespace {

// The share service, remembering which chat-app delegate each link came with.
class DelegateRecordingShareService : public ShareServiceStandIn {
 public:
  // Records the delegate before forwarding, so a test can check that every link handed to the
  // share service came with the application delegate. The answer stays the base class's, set
  // through setOpenUrlAnswer.
  bool handleOpenURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation,
                     ChatAppDelegate *chatAppDelegate) override {
    delegates.append(chatAppDelegate);
    return ShareServiceStandIn::handleOpenURL(url, sourceApplication, annotation, chatAppDelegate);
  }
  // One entry per handleOpenURL call, in call order; show() empties it.
  QList<ChatAppDelegate *> delegates;
};

// What the window shows when a link or a notification arrives.
enum class Frame { Tabs, GuidePages, KeyModeHome };

// One call of a registered factory: the screen's name and the dictionary the delegate passed.
struct AskedScreen {
  QString name;
  QVariantMap arguments;
};

// Every screen the delegate may open in these tests. SetUp registers each name and TearDown
// unregisters each, so any other name reaches the registry's missing-screen path.
const QStringList kOpenedScreens = {"ContractVC",  "ProductShareVC", "FansVC",
                                    "ZorvikLogin", "NewOldChooseVC", "MessageCenterVC"};

class AppDelegateLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const QString &name : kOpenedScreens) {
      ScreenRegistry::registerScreen(name,
                                     ScreenRegistry::ArgumentFactory([this, name](const QVariantMap &args) {
                                       asked.append({name, args});
                                       return new NamedScreen(name);
                                     }));
    }
    Config &config = Config::shared();
    // The delegate reads these keys to recognise share callbacks, the chat app's return and the
    // key-mode marker. The marker value is also the host of the key-mode links below.
    config.set("share/sina_weibo_app_key", "100000001");
    config.set("share/chatapp_app_id", "wx00000000000000aa");
    config.set("share/qq_app_id", "1100000001");
    config.set("chatapp/app_id", "wx0123456789abcdef");
    config.set("chatapp/installed", "yes");
    config.set("chatapp/payment_report_url", "");
    config.set("keymode/marker", "tzpbm7381");
    // Registered under the same id as "chatapp/app_id", so links with that scheme count as the
    // chat app's own return.
    chatApp.registerApp_withDescription("wx0123456789abcdef", "QLMPayTest");
    ShareService::setCurrent(&share);
    ChatAppSDK::setCurrent(&chatApp);
    PushService::setCurrent(&push);
    ApplicationDelegate::setCurrent(&app());
    // Keeps keychain reads and writes in memory for the test; TearDown switches this back off.
    Keychain::useMemoryStore(true);
    UserDefaults::standard().setObject("1", "whichNotification");
    // The delegate is shared across tests, so flags left by an earlier test are cleared before
    // this one starts.
    resetDelegate();
    ApplicationWindow::shared().show();
    // Counts order-pay notifications. The observer is identified by payObserver's address, and
    // TearDown removes it first so the lambda never outlives the fixture.
    NotificationCenter::defaultCenter().addObserver_name_object(
        &payObserver, AppDelegate::kOrderPayNotification, nullptr,
        [this](const NotificationCenter::Notification &) { ++payNotifications; });
  }

  // Undoes SetUp, so no current-service pointer is left pointing at a destroyed member.
  void TearDown() override {
    NotificationCenter::defaultCenter().removeObserver(&payObserver);
    clearRoot();
    resetDelegate();
    for (const QString &name : kOpenedScreens) ScreenRegistry::unregisterScreen(name);
    Keychain::useMemoryStore(false);
    ApplicationDelegate::setCurrent(nullptr);
    PushService::setCurrent(nullptr);
    ChatAppSDK::setCurrent(nullptr);
    ShareService::setCurrent(nullptr);
  }

  // One shared delegate instance serves every test, which is why state is reset around each case.
  static AppDelegate &app() { return AppDelegate::shareMyApplication(); }

  static void resetDelegate() {
    app().setIsShare(false);
    app().setIsFailToLogin(false);
    app().setIsSeleat(false);
    ProDuctShareManager::shareInstance().setProductShareDta({});
    ProDuctShareManager::shareInstance().setReceivedQuery({});
    ProDuctShareManager::shareInstance().setAuthKey(QString());
  }

  // The previous frame's screens go once the event loop runs.
  static void clearRoot() {
    ViewController::setRootViewController(nullptr);
    // Clearing the root lets the old screens be deleted on a later event-loop turn; qWaitFor spins
    // the loop until the delegate no longer holds a tab frame. The ASSERT returns only from
    // clearRoot, failing the test if that never happens within qWaitFor's default timeout.
    ASSERT_TRUE(QTest::qWaitFor([] { return app().tabBarVC() == nullptr; }));
  }

  void show(Frame frame) {
    clearRoot();
    if (frame == Frame::GuidePages) {
      // Guide pages replace the tab frame entirely, so app().tabBarVC() stays null for that frame.
      ViewController::setRootViewController(new GuidePageVC());
    } else {
      // For the key-mode home the tab frame is built first, so the delegate still holds tabs even
      // though they are no longer the root.
      showTabFrame();
      // The key-mode home page takes the tab frame's place.
      if (frame == Frame::KeyModeHome)
        ViewController::setRootViewController(new NamedScreen("ZvFirstPageVC"));
    }
    // Cleared after the frame is built, so only what the case itself causes is counted.
    asked.clear();
    OutsideServiceLog::clear();
    share.delegates.clear();
    payNotifications = 0;
  }

  // Four tabs as the delegate builds them, of plain screens: the home page
  // would ask the server.
  static void showTabFrame() {
    auto *tabs = new ChildTabBarController();
    QList<ViewController *> stacks;
    // Tab order matters: links push onto tab 0, opening the application selects tab 2, and
    // notifications open on tab 3.
    for (const char *root : {"MainVC", "NewMainSearchVC", "MyQlmrVC", "SettingVC"}) {
      // Each tab is a navigation stack whose first controller is a plain root screen, which
      // pushedOn skips.
      stacks << new ChildNavigationController(new NamedScreen(root));
    }
    tabs->setViewControllers(stacks);
    // The delegate finds the tabs through tabBarVC, set separately from the window's root.
    app().setTabBarVC(tabs);
    ViewController::setRootViewController(tabs);
  }

  static NavigationController *tab(int index) {
    // Needs a tab frame held by the delegate and an index from 0 to 3; qobject_cast gives null if
    // that tab is not a navigation controller.
    return qobject_cast<NavigationController *>(app().tabBarVC()->viewControllers().at(index));
  }

  // The names of the screens above the tab's root.
  static QStringList pushedOn(int index) {
    QStringList names;
    const QList<ViewController *> stack = tab(index)->viewControllers();
    // Starts at 1 to skip the root. Each pushed screen must hide the bottom bar, so every test
    // that reads a stack checks that too.
    for (qsizetype i = 1; i < stack.size(); ++i) {
      EXPECT_TRUE(stack[i]->hidesBottomBarWhenPushed()) << stack[i]->objectName().toStdString();
      names << stack[i]->objectName();
    }
    return names;
  }

  QStringList askedNames() const {
    QStringList names;
    for (const AskedScreen &screen : asked) names << screen.name;
    return names;
  }

  bool open(const QString &link) {
    // Uses the newer entry with a fixed source application and annotation, which the share-call
    // check expects to arrive unchanged.
    return app().application_openURL_sourceApplication_annotation(QUrl(link), "com.partner.app",
                                                                  QVariant("note"));
  }

  // Members are made current in SetUp and cleared in TearDown, so they must live as long as the
  // fixture.
  DelegateRecordingShareService share;
  ChatAppSDKStandIn chatApp;
  PushServiceStandIn push;
  QList<AskedScreen> asked;
  QObject payObserver;
  int payNotifications = 0;
};

// The names OutsideServiceLog records for each service's handleOpenURL.
const QString kShareCall = "share.handleOpenURL";
const QString kChatCall = "chatapp.handleOpenURL";

}  // namespace

// Each link against each state of the window: which service it is handed
// to, which screens it opens on the selected tab, the flags and the answer.
TEST_F(AppDelegateLinksTest, LinksReachTheirServicesAndScreensInTheirOrder) {
  // isShare is the delegate's flag before the link. handedTo lists the outside calls in order and
  // screens lists the screens asked for in order. openApp means both isFailToLogin and isSeleat
  // end set and tab 2 is selected. answer is the entry's return value.
  struct Case {
    const char *name;
    QString link;
    bool isShare = false;
    Frame frame = Frame::Tabs;
    QStringList handedTo;
    QStringList screens;
    bool openApp = false;
    bool answer = true;
  };
  const QString keyMode = "salesapp://tzpbm7381?session_id=S1&return=http://127.0.0.1/back";
  const QString payReturn = "wx0123456789abcdef://pay/?returnKey=&ret=0";
  const QString product = "salesapp://qlmmallshareproduct?name=A&shareurl=U&return=R";
  const QString fans = "salesapp://qlmmallshareapp?fans=1&shareurl=U&shareimg=I&return=R";
  // The share service answers "not taken", so its answer shows.
  const std::vector<Case> cases = {
      {"share in progress, key-mode link", keyMode, true, Frame::Tabs, {kShareCall}, {}, false, false},
      {"share in progress, payment return", payReturn, true, Frame::Tabs, {kShareCall}, {}, false, false},
      {"share in progress, escapes not UTF-8",
       "salesapp://x?a=%FF",
       true,
       Frame::Tabs,
       {kShareCall},
       {},
       false,
       false},
      {"Sina Weibo callback",
       "wb100000001://response?id=1",
       false,
       Frame::Tabs,
       {kShareCall},
       {},
       false,
       false},
      {"chat-app share callback",
       "wx00000000000000aa://oauth?platformId=wechat",
       false,
       Frame::Tabs,
       {kShareCall},
       {},
       false,
       false},
      {"QQ callback",
       "QQ4190ab01://response_from_qq?source=qq&error=0",
       false,
       Frame::Tabs,
       {kShareCall},
       {},
       false,
       false},
      {"callback marker behind escapes",
       "salesapp://x?from=%77%62100000001",
       false,
       Frame::Tabs,
       {kShareCall},
       {},
       false,
       false},
      {"QQ identifier in decimal is no marker", "tencent1100000001://qzapp", false, Frame::Tabs, {}, {}},
      {"callback before a product share",
       "salesapp://qlmmallshareproduct?from=wb100000001",
       false,
       Frame::Tabs,
       {kShareCall},
       {},
       false,
       false},
      {"product share, showtype 2",
       "salesapp://qlmmallshareproduct?showtype=2&shareurl=U&return=R",
       false,
       Frame::Tabs,
       {},
       {"ContractVC"}},
      {"product share, showtype 1",
       "salesapp://qlmmallshareproduct?showtype=1&shareurl=U&return=R",
       false,
       Frame::Tabs,
       {},
       {"ProductShareVC"}},
      {"product share without showtype", product, false, Frame::Tabs, {}, {"ProductShareVC"}},
      {"product share, showtype 2 only inside a value",
       "salesapp://qlmmallshareproduct?desc=showtype=2",
       false,
       Frame::Tabs,
       {},
       {"ProductShareVC"}},
      {"key-mode link", keyMode, false, Frame::Tabs, {}, {"ZorvikLogin"}},
      {"product share goes before key mode",
       "salesapp://qlmmallshareproduct?x=tzpbm7381",
       false,
       Frame::Tabs,
       {},
       {"ProductShareVC"}},
      {"fans share", fans, false, Frame::Tabs, {}, {"FansVC"}},
      {"product share, then fans share",
       "salesapp://qlmmallshareproduct/qlmmallshareapp?name=A",
       false,
       Frame::Tabs,
       {},
       {"ProductShareVC", "FansVC"}},
      {"key mode, then fans share",
       "salesapp://tzpbm7381/qlmmallshareapp?session_id=S1",
       false,
       Frame::Tabs,
       {},
       {"ZorvikLogin", "FansVC"}},
      {"open the application", "salesapp://qlmmallopenapp", false, Frame::Tabs, {}, {}, true},
      {"open the application, host pay",
       "salesapp://pay/qlmmallopenapp?ret=0",
       false,
       Frame::Tabs,
       {},
       {},
       true},
      {"product share, then open the application",
       "salesapp://qlmmallshareproduct?qlmmallopenapp=1",
       false,
       Frame::Tabs,
       {},
       {"ProductShareVC"},
       true},
      {"payment return", payReturn, false, Frame::Tabs, {kChatCall}, {}},
      {"host pay of another application", "salesapp://pay?ret=-1", false, Frame::Tabs, {kChatCall}, {}},
      {"host pay, escapes not UTF-8", "salesapp://pay/?ret=0&x=%FF", false, Frame::Tabs, {kChatCall}, {}},
      {"escapes not UTF-8 match no marker",
       "salesapp://tzpbm7381/qlmmallshareapp?name=%C3%28",
       false,
       Frame::Tabs,
       {},
       {}},
      {"matches nothing", "salesapp://home?a=1", false, Frame::Tabs, {}, {}},
      {"guide pages: share callback",
       "wb100000001://response",
       false,
       Frame::GuidePages,
       {kShareCall},
       {},
       false,
       false},
      {"guide pages: key mode and fans share",
       "salesapp://tzpbm7381/qlmmallshareapp",
       false,
       Frame::GuidePages,
       {},
       {}},
      {"guide pages: product share", product, false, Frame::GuidePages, {}, {}},
      {"guide pages: open the application",
       "salesapp://qlmmallopenapp",
       false,
       Frame::GuidePages,
       {},
       {},
       true},
      {"guide pages: payment return", payReturn, false, Frame::GuidePages, {kChatCall}, {}},
      {"key-mode home: key-mode link", keyMode, false, Frame::KeyModeHome, {}, {}},
      {"key-mode home: product share and fans",
       "salesapp://qlmmallshareproduct/qlmmallshareapp",
       false,
       Frame::KeyModeHome,
       {},
       {}},
      {"key-mode home: open the application",
       "salesapp://qlmmallopenapp",
       false,
       Frame::KeyModeHome,
       {},
       {},
       true},
      {"key-mode home: share in progress", product, true, Frame::KeyModeHome, {kShareCall}, {}, false, false},
  };
  share.setOpenUrlAnswer(false);
  // With isShare set, every link goes to the share service alone, payment returns included.
  // Markers are found in the decoded link, but escapes that are not UTF-8 match none. showtype 2
  // counts only as its own pair, and a product share comes before key mode. Without the tab frame,
  // services are still called but no screen opens.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Frame first, then flags, then isShare, so each case starts from the same state whatever the
    // previous case left.
    show(c.frame);
    resetDelegate();
    app().setIsShare(c.isShare);

    // The share service answers false here, so cases it takes expect false, while links the
    // delegate handles itself answer true.
    EXPECT_EQ(open(c.link), c.answer);

    EXPECT_EQ(OutsideServiceLog::names(), c.handedTo);
    // Every recorded delegate must be the application delegate; the loop is empty when the share
    // service was not called.
    for (ChatAppDelegate *delegate : share.delegates) EXPECT_EQ(delegate, &app());
    if (c.handedTo.contains(kShareCall)) {
      // first() is the share call, because every case that lists it lists it alone.
      const OutsideServiceLog::Call call = OutsideServiceLog::calls().first();
      EXPECT_EQ(call.arguments, (QVariantList{QUrl(c.link), "com.partner.app", "note"}));
    }
    // The chat app's SDK answers its delegate, the application delegate.
    EXPECT_EQ(payNotifications, c.handedTo.contains(kChatCall) ? 1 : 0);
    EXPECT_EQ(askedNames(), c.screens);
    // isShare ends cleared whatever it was, whether the link went to the share service or not.
    EXPECT_FALSE(app().isShare());
    EXPECT_EQ(app().isFailToLogin(), c.openApp);
    EXPECT_EQ(app().isSeleat(), c.openApp);
    if (c.frame == Frame::Tabs) {
      // Pushed on the tab selected when the link came.
      EXPECT_EQ(pushedOn(0), c.screens);
      // Opening the application selects tab 2; otherwise tab 0 stays selected, and it is where the
      // screens were pushed.
      EXPECT_EQ(app().tabBarVC()->selectedIndex(), c.openApp ? 2 : 0);
    } else if (c.frame == Frame::GuidePages) {
      // Guide pages stay the root: no link replaces them.
      EXPECT_NE(qobject_cast<GuidePageVC *>(ViewController::rootViewController()), nullptr);
    } else {
      EXPECT_EQ(ViewController::rootViewController()->objectName(), "ZvFirstPageVC");
    }
  }
}

// The chat app's own return, as its SDK makes it after a payment, ends in
// the order form's notification and goes to no share service.
TEST_F(AppDelegateLinksTest, ChatAppPaymentReturnStillReachesThePayment) {
  show(Frame::Tabs);
  // Sending the request and answering it makes the chat app's object call back as it does after a
  // payment.
  ASSERT_TRUE(chatApp.sendPayRequest({}));
  chatApp.answerPay(true);
  EXPECT_EQ(payNotifications, 1);
  // Both calls are listed in order, and neither the share service nor any screen is involved.
  EXPECT_EQ(OutsideServiceLog::names(), (QStringList{"chatapp.sendPayRequest", kChatCall}));
  EXPECT_TRUE(asked.isEmpty());
}

// The key-mode login gets the link's pairs with the device key, the key, the
// decoded link and its return address; the share holder gets the key too.
TEST_F(AppDelegateLinksTest, KeyModeLinkHandsTheLoginItsPairsAndTheDeviceKey) {
  // storedKey is the keychain's "UUID" item before the link, or std::nullopt for none. passUrl is
  // the decoded link and pairs its decoded query pairs.
  struct Case {
    const char *name;
    QString link;
    std::optional<QString> storedKey;
    QString passUrl;
    QVariantMap pairs;     // without "UUID"
    QString receivedLink;  // for the log: escapes kept, but for letters and digits
  };
  // Pairs are split after decoding, so the escaped "&" and "=" case yields two pairs. The marker
  // is also found inside an escaped value whose host is not the marker.
  const std::vector<Case> cases = {
      {"empty keychain item",
       "salesapp://tzpbm7381/?session_id=S1&return=http://127.0.0.1/back%3Fa%3D1",
       std::nullopt,
       "salesapp://tzpbm7381/?session_id=S1&return=http://127.0.0.1/back?a=1",
       {{"session_id", "S1"}, {"return", "http://127.0.0.1/back?a=1"}},
       "salesapp://tzpbm7381/?session_id=S1&return=http://127.0.0.1/back%3Fa%3D1"},
      {"stored key",
       "salesapp://tzpbm7381/?session_id=S2&return=R",
       QString("STORED-KEY"),
       "salesapp://tzpbm7381/?session_id=S2&return=R",
       {{"session_id", "S2"}, {"return", "R"}},
       "salesapp://tzpbm7381/?session_id=S2&return=R"},
      {"no return",
       "salesapp://tzpbm7381/?session_id=S3",
       QString("STORED-KEY"),
       "salesapp://tzpbm7381/?session_id=S3",
       {{"session_id", "S3"}},
       "salesapp://tzpbm7381/?session_id=S3"},
      {"no query",
       "salesapp://tzpbm7381",
       QString("STORED-KEY"),
       "salesapp://tzpbm7381",
       {},
       "salesapp://tzpbm7381"},
      {"marker inside an escaped value",
       "salesapp://login?session_id=%E5%BC%A0&mark=tzpbm%37381",
       QString("STORED-KEY"),
       "salesapp://login?session_id=张&mark=tzpbm7381",
       {{"session_id", "张"}, {"mark", "tzpbm7381"}},
       "salesapp://login?session_id=%E5%BC%A0&mark=tzpbm7381"},
      {"an escaped \"&\", \"=\" and space inside a value",
       "salesapp://tzpbm7381/?session_id=SESSab%26x%3DSESScd%20y",
       QString("STORED-KEY"),
       "salesapp://tzpbm7381/?session_id=SESSab&x=SESScd y",
       {{"session_id", "SESSab"}, {"x", "SESScd y"}},
       "salesapp://tzpbm7381/?session_id=SESSab%26x%3DSESScd%20y"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    show(Frame::Tabs);
    // A fresh memory store each case, so a key written by an earlier case does not count as
    // stored.
    Keychain::useMemoryStore(true);
    if (c.storedKey) Keychain::writeItem("UUID", *c.storedKey);

    EXPECT_TRUE(open(c.link));

    // With no stored key, the delegate takes the "uuid" default and writes it to the keychain.
    // Either way the key must be non-empty and end up in the keychain.
    const QString key = c.storedKey.value_or(UserDefaults::standard().stringForKey("uuid"));
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(Keychain::readItem("UUID"), key);
    ASSERT_EQ(askedNames(), QStringList{"ZorvikLogin"});
    QVariantMap myDic = c.pairs;
    // The login's myDic is the link's pairs plus "UUID", and the same key is passed again as
    // authKey.
    myDic.insert("UUID", key);
    QVariantMap expected = {
        {"myDic", myDic}, {"authKey", key}, {"pass_Url", c.passUrl}, {"receivedLink", c.receivedLink}};
    // returnUrl is passed only when the link has a "return" pair.
    if (c.pairs.contains("return")) expected.insert("returnUrl", c.pairs.value("return"));
    EXPECT_EQ(asked.first().arguments, expected);
    EXPECT_EQ(ProDuctShareManager::shareInstance().authKey(), key);
  }
}

// The product share's pairs go to the contract page for showtype 2 and to
// the share holder otherwise; the fans page gets its own pairs. A link
// without a query gives an empty dictionary.
TEST_F(AppDelegateLinksTest, ShareLinksHandTheirPairsOver) {
  // arguments is what the screen factory received, and productShareDta the share holder's
  // dictionary afterwards. receivedQuery is the raw query, checked only for ProductShareVC.
  struct Case {
    const char *name;
    QString link;
    QString screen;
    QVariantMap arguments;
    QVariantMap productShareDta;
    QString receivedQuery = {};
  };
  // Set before every link. Contract and fans links leave it as it is, while a product share
  // replaces it, with an empty map when the link has no query.
  const QVariantMap held = {{"kept", "from before"}};
  const std::vector<Case> cases = {
      {"contract",
       "salesapp://qlmmallshareproduct?name=%E5%90%88%E7%BA%A6&showtype=2&shareurl=U&return=R",
       "ContractVC",
       {{"myDic", QVariantMap{{"name", "合约"}, {"showtype", "2"}, {"shareurl", "U"}, {"return", "R"}}}},
       held},
      {"product",
       "salesapp://qlmmallshareproduct?name=A&showtype=1&shareurl=U&return=R",
       "ProductShareVC",
       {},
       {{"name", "A"}, {"showtype", "1"}, {"shareurl", "U"}, {"return", "R"}},
       "name=A&showtype=1&shareurl=U&return=R"},
      {"product with escapes kept as received",
       "salesapp://qlmmallshareproduct?name=A%26b%3Dc%20d&showtype=1",
       "ProductShareVC",
       {},
       {{"name", "A"}, {"b", "c d"}, {"showtype", "1"}},
       "name=A%26b%3Dc%20d&showtype=1"},
      {"product without query", "salesapp://qlmmallshareproduct", "ProductShareVC", {}, {}},
      {"fans",
       "salesapp://qlmmallshareapp?fans=3&shareurl=U&shareimg=I&sharecontent=C&return=R",
       "FansVC",
       {{"params",
         QVariantMap{
             {"fans", "3"}, {"shareurl", "U"}, {"shareimg", "I"}, {"sharecontent", "C"}, {"return", "R"}}}},
       held},
      {"fans without query", "salesapp://qlmmallshareapp", "FansVC", {{"params", QVariantMap{}}}, held},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    show(Frame::Tabs);
    ProDuctShareManager::shareInstance().setProductShareDta(held);

    EXPECT_TRUE(open(c.link));

    ASSERT_EQ(askedNames(), QStringList{c.screen});
    EXPECT_EQ(asked.first().arguments, c.arguments);
    EXPECT_EQ(ProDuctShareManager::shareInstance().productShareDta(), c.productShareDta);
    if (c.screen == "ProductShareVC") {
      EXPECT_EQ(ProDuctShareManager::shareInstance().receivedQuery(), c.receivedQuery);
    }
  }
}

// A screen whose folder has not registered it opens nothing; the link is
// still taken.
TEST_F(AppDelegateLinksTest, UnregisteredScreenOpensNothing) {
  show(Frame::Tabs);
  QStringList missing;
  // The handler records each name the registry could not open.
  ScreenRegistry::setMissingScreenHandler([&missing](const QString &name) { missing << name; });
  // Only this screen goes; TearDown unregisters every name again.
  ScreenRegistry::unregisterScreen("ProductShareVC");
  // The link still answers true, and nothing is pushed on the tab.
  EXPECT_TRUE(open("salesapp://qlmmallshareproduct?name=A"));
  EXPECT_EQ(missing, QStringList{"ProductShareVC"});
  EXPECT_TRUE(pushedOn(0).isEmpty());
}

// The older entry hands "pay" links to the chat app and all others to the
// share service, each with the application delegate, and answers for them.
TEST_F(AppDelegateLinksTest, OlderEntryHandsEveryLinkToAService) {
  struct Case {
    QString link;
    bool shareAnswer;
    QStringList handedTo;
    bool answer;
  };
  // A pay link answers true with the share service never asked. Other links answer with whatever
  // the share service returned: false for the callback, true for the open-app link.
  const std::vector<Case> cases = {
      {"wx0123456789abcdef://pay/?returnKey=&ret=0", false, {kChatCall}, true},
      {"wb100000001://response", false, {kShareCall}, false},
      {"salesapp://qlmmallopenapp", true, {kShareCall}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.link.toStdString());
    show(Frame::Tabs);
    share.setOpenUrlAnswer(c.shareAnswer);
    // The older entry opens no screens and sets no flags, whatever the link.
    EXPECT_EQ(app().application_handleOpenURL(QUrl(c.link)), c.answer);
    EXPECT_EQ(OutsideServiceLog::names(), c.handedTo);
    EXPECT_EQ(share.delegates, c.handedTo.contains(kShareCall) ? QList<ChatAppDelegate *>{&app()}
                                                               : QList<ChatAppDelegate *>{});
    EXPECT_EQ(payNotifications, c.handedTo.contains(kChatCall) ? 1 : 0);
    EXPECT_FALSE(app().isFailToLogin());
    EXPECT_TRUE(asked.isEmpty());
  }
}

// A notification selects the tools tab and opens the customer choice for
// "opentype" "1" (or the number 1), the message centre for anything else,
// on that tab with its navigation bar hidden. Both entries do the same.
TEST_F(AppDelegateLinksTest, NotificationOpensItsScreenOnTheToolsTab) {
  struct Case {
    const char *name;
    QVariantMap payload;
    QString screen;
  };
  // Only the string "1" or a number equal to 1, int or double, opens the customer choice. "01", an
  // empty string, true, null and a list all open the message centre.
  const std::vector<Case> cases = {
      {"opentype 1", {{"opentype", "1"}, {"aps", QVariantMap{{"alert", "新订单"}}}}, "NewOldChooseVC"},
      {"opentype 2", {{"opentype", "2"}}, "MessageCenterVC"},
      {"empty opentype", {{"opentype", ""}}, "MessageCenterVC"},
      {"no opentype", {{"aps", QVariantMap{{"alert", "消息"}}}}, "MessageCenterVC"},
      {"opentype 01", {{"opentype", "01"}}, "MessageCenterVC"},
      {"the number 1", {{"opentype", 1}}, "NewOldChooseVC"},
      {"the number 1 from JSON", {{"opentype", 1.0}}, "NewOldChooseVC"},
      {"the number 2", {{"opentype", 2}}, "MessageCenterVC"},
      {"true", {{"opentype", true}}, "MessageCenterVC"},
      {"JSON null", {{"opentype", QVariant::fromValue(nullptr)}}, "MessageCenterVC"},
      {"a list", {{"opentype", QVariantList{"1"}}}, "MessageCenterVC"},
  };
  // Both entries run over every case and must behave the same.
  for (const bool withHandler : {false, true}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withHandler ? ", with handler" : ""));
      show(Frame::Tabs);
      // The bar is shown first, so finding it hidden proves the delegate hid it.
      tab(3)->setNavigationBarHidden(false);
      std::vector<ApplicationDelegate::BackgroundFetchResult> results;

      if (withHandler) {
        app().application_didReceiveRemoteNotification_fetchCompletionHandler(
            c.payload, [&results](ApplicationDelegate::BackgroundFetchResult r) { results.push_back(r); });
      } else {
        app().application_didReceiveRemoteNotification(c.payload);
      }

      // The payload reaches the push service unchanged, as its latest notification.
      EXPECT_EQ(push.notifications().last(), c.payload);
      EXPECT_EQ(OutsideServiceLog::names(), QStringList{"push.handleRemoteNotification"});
      // With a handler, it hears exactly one NoData result; without one, nothing is recorded.
      EXPECT_EQ(results, withHandler ? std::vector{ApplicationDelegate::kBackgroundFetchResultNoData}
                                     : std::vector<ApplicationDelegate::BackgroundFetchResult>{});
      EXPECT_EQ(app().tabBarVC()->selectedIndex(), 3);
      EXPECT_TRUE(tab(3)->isNavigationBarHidden());
      ASSERT_EQ(askedNames(), QStringList{c.screen});
      EXPECT_EQ(tab(3)->topViewController()->objectName(), c.screen);
      // Root plus the opened screen: nothing else was pushed.
      EXPECT_EQ(tab(3)->viewControllers().size(), 2);
    }
  }
}

// Without the tab frame the payload still reaches the push service and the
// handler hears back; nothing is selected or opened.
TEST_F(AppDelegateLinksTest, NotificationWithoutTheTabFrameOpensNothing) {
  // A string "1" payload would open a screen with the tab frame, so finding nothing asked shows
  // that the frame, not the payload, stops it.
  for (const Frame frame : {Frame::GuidePages, Frame::KeyModeHome}) {
    SCOPED_TRACE(frame == Frame::GuidePages ? "guide pages" : "key-mode home");
    for (const bool withHandler : {false, true}) {
      show(frame);
      const QVariantMap payload = {{"opentype", "1"}};
      int handled = 0;
      if (withHandler) {
        app().application_didReceiveRemoteNotification_fetchCompletionHandler(
            payload, [&handled](ApplicationDelegate::BackgroundFetchResult) { ++handled; });
      } else {
        app().application_didReceiveRemoteNotification(payload);
      }
      EXPECT_EQ(OutsideServiceLog::names(), QStringList{"push.handleRemoteNotification"});
      EXPECT_EQ(handled, withHandler ? 1 : 0);
      EXPECT_TRUE(asked.isEmpty());
    }
  }
}

// The handler hears "no new data" before the payload is written out.
TEST_F(AppDelegateLinksTest, FetchHandlerIsCalledBeforeThePayloadIsLogged) {
  show(Frame::Tabs);
  QStringList events;
  // The sink tags log lines so their order relative to the handler call can be compared.
  Log::setSink([&events](const QString &line) { events << "log " + line; });
  app().application_didReceiveRemoteNotification_fetchCompletionHandler(
      {{"opentype", "2"}}, [&events](ApplicationDelegate::BackgroundFetchResult result) {
        events << QString("handler %1").arg(int(result));
      });
  // Restores the default sink before the fixture tears down.
  Log::setSink({});
  // NoData converts to 1, and the handler's line comes before the payload's single log line.
  EXPECT_EQ(events, (QStringList{"handler 1", R"(log {"opentype":"2"})"}));
}

// A payload's texts may carry a customer's number or a session written as a
// field: the one line written for it keeps the payload's layout and each text,
// read on its own as a server's text is, without them.
TEST_F(AppDelegateLinksTest, APushIsLoggedOnceWithoutTheNumbersOrFieldsInItsTexts) {
  show(Frame::Tabs);
  const struct {
    const char *name;
    QVariantMap payload;
    const char *line;
  } rows[] = {
      {"a number in the alert",
       {{"opentype", "2"}, {"aps", QVariantMap{{"alert", "客户13800138000已下单"}}}},
       R"({"aps":{"alert":"客户***已下单"},"opentype":"2"})"},
      {"fields and grouped numbers inside the alert",
       {{"opentype", "2"},
        {"aps", QVariantMap{{"alert",
                             "sessionId: SESSX1 passWord=PWDY2 tel 139-1234-5678 １３９１２３４５６７８"}}}},
       R"({"aps":{"alert":"sessionId: *** passWord=*** tel ***"},"opentype":"2"})"},
      {"texts in lists and nested maps, a control character among them",
       {{"opentype", "1"},
        {"items", QVariantList{"call 186 0000 1234", QVariantMap{{"note", "passWord=PWDY3\nFORGED"}}, 7}}},
       R"({"items":["call ***",{"note":"passWord=***\\nFORGED"},7],"opentype":"1"})"},
      // The JSON writer leaves these as they are, in keys and texts alike.
      {"characters that reorder a line, and a number broken by tabs",
       {{"opentype", "1"},
        {QString("FORGED") + QChar(0x202e) + QChar(0x85) + QChar(0x2028), QString("x") + QChar(0x2066) + "y"},
        {"n", "139\t1234\t5678"}},
       R"({"FORGED\u202e\x85\u2028":"x\\u2066y","n":"***","opentype":"1"})"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    LogCapture log;
    // An empty handler is passed, so only logging is checked. A fresh LogCapture per row must hold
    // exactly one line.
    app().application_didReceiveRemoteNotification_fetchCompletionHandler(row.payload, {});
    EXPECT_EQ(log.lines.join(u'\n').toStdString(), row.line);
  }
}

TEST_F(AppDelegateLinksTest, DeviceTokenGoesToThePushServiceAndFailureIsOnlyLogged) {
  LogCapture log;
  // The token's four bytes go to the push service unchanged.
  app().application_didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("0a1b2c3d"));
  EXPECT_EQ(push.deviceToken(), QByteArray::fromHex("0a1b2c3d"));
  // The token names the device: the line says that it came, not what it is.
  EXPECT_EQ(log.lines, QStringList{"获取终端设备标识 ***"});

  // Cleared so the final check covers only the failure path.
  OutsideServiceLog::clear();
  log.lines.clear();
  // The error is the system's text, read as a server's text is.
  const struct {
    const char *error;
    const char *shown;
  } errors[] = {
      {"no network", "no network"},
      {"device 139-1234-5678 refused\nFORGED", "device *** refused\\nFORGED"},
      {R"({"reason":"denied","session_id":"SESSt1"})", R"({"reason":"denied","session_id":"***"})"},
  };
  for (const auto &error : errors) {
    SCOPED_TRACE(error.error);
    log.lines.clear();
    app().application_didFailToRegisterForRemoteNotificationsWithError(error.error);
    // The whole line is compared, the leading space included, with the error cleaned as a server's
    // text would be.
    EXPECT_EQ(log.lines, QStringList{QString(" 获取终端设备标识Failed to get token, error:") + error.shown});
  }
  // Failing to register hands nothing to any outside service.
  EXPECT_TRUE(OutsideServiceLog::names().isEmpty());
}

// Neither the device key nor the partner's session reaches the console,
// from a key-mode link or a notification that carries them.
TEST_F(AppDelegateLinksTest, NoDeviceKeyOrSessionInTheLog) {
  show(Frame::Tabs);
  LogCapture log;
  const QString session = "SESSION-7f3a9c";
  // The key-mode link runs once with the keychain reachable and once unreachable, so both the
  // stored path and the fallback path are checked for what they log.
  for (const bool keychainReachable : {true, false}) {
    Keychain::useMemoryStore(true);
    Keychain::useUnreachableStore(!keychainReachable);
    EXPECT_TRUE(open("salesapp://tzpbm7381?session_id=" + session +
                     "&return=http://127.0.0.1/?session_id=" + session));
    // Reset at once so the unreachable store affects only the second run.
    Keychain::useUnreachableStore(false);
  }
  // The key read back from the "uuid" default must be non-empty, or the check below would prove
  // nothing.
  const QString key = UserDefaults::standard().stringForKey("uuid");
  ASSERT_FALSE(key.isEmpty());
  app().application_didReceiveRemoteNotification_fetchCompletionHandler(
      {{"opentype", "1"},
       {"session_id", session},
       {"UUID", key},
       {"extra", QVariantMap{{"session_id", session}}}},
      {});
  ASSERT_FALSE(log.lines.isEmpty());
  // The last line must be the notification's, showing the payload was logged before lines are
  // searched for the key and session.
  EXPECT_TRUE(log.lines.last().contains("opentype"));
  for (const QString &line : log.lines) {
    EXPECT_FALSE(line.contains(key)) << line.toStdString();
    EXPECT_FALSE(line.contains(session)) << line.toStdString();
  }
}
