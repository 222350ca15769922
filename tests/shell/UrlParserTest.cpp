/*
 * Checks how UrlParser turns a link into a Route, and how its navigation calls act on that route.
 * A Route holds the screen name, its arguments, whether the bottom bar hides, and whether the
 * screen goes to the home page. The first test runs a table through routeForUrl alone. The routing
 * fixture registers factories for the five routed screen names, each recording every screen it
 * makes. It also observes the main-page notification and pushes each posted screen onto the home
 * stack unless homeTakes is false. With an asking screen, gotoNewVCWithUrl_VC pushes onto that
 * screen's stack. Without one, or for a home-page route, the screen is posted for the home page.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "shell/MoreModuleVC.h"
#include "shell/ScreenRegistry.h"
#include "shell/UrlParser.h"
#include "tests/shell/NamedScreen.h"

namespace {

using Route = UrlParser::Route;

// Nests the query pairs under the registry's params key, which is the argument form that list and
// detail screens receive.
QVariantMap params(const QVariantMap &pairs) { return {{ScreenRegistry::kParamsArgument, pairs}}; }

// Route fields in order are screen, arguments, hidesBottomBar and toHomePage. A list route keeps
// the bottom bar and a detail route hides it.
Route list(const QVariantMap &pairs) { return {"ProductsListVC", params(pairs), false, false}; }
Route detail(const QVariantMap &pairs) { return {"NewProductDetailVC", params(pairs), true, false}; }
// A browser route passes the link as it came, under the registry's urlStr key.
Route browser(const QString &link) {
  return {"ShowWebVC", {{ScreenRegistry::kUrlStrArgument, link}}, false, false};
}
// The order-search route has no arguments and hides the bottom bar.
const Route kSearchResult{"SeachedTermVC", {}, true, false};
const Route kNewOrExisting{"NewOldChooseVC", {}, false, false};

TEST(UrlParserTest, LinksChooseTheirScreen) {
  const QString shop = QStringLiteral("http://shop.example.cn/mall/emallorder/");
  struct Case {
    QString link;
    Route expected;
  };
  // Rules shown by the table: only the exact word gotoMore reaches the module grid, and gotoMore2
  // falls through to the browser. A pair without "=" is dropped, and in a=b=c the value stops at
  // the second "=", giving b. A repeated key keeps its last value, so productId=1&productId=2
  // gives 2. A key such as na%20me stays escaped while values are decoded, with "+" read as a
  // space. The listed product ids open in the browser unless iphone6sISAppShow is present, which
  // picks NewOldChooseVC instead.
  const std::vector<Case> cases = {
      {"gotoMore", {"MoreModuleVC", {}, false, true}},
      {"gotoMore2", browser("gotoMore2")},

      // Shop links: with a product a detail page, without one the list.
      {shop + "choiceTreatyDetail.do?productId=123&moduleId=1001",
       detail({{"productId", "123"}, {"moduleId", "1001"}})},
      {"http://h/emallcardorder/numbCardDetail.do?productId=7", detail({{"productId", "7"}})},
      {"http://h/a/b/emallorder/choicebroadBandDetail.do?productId=8", detail({{"productId", "8"}})},
      {shop + "choiceTreaty.do", list({})},
      {shop + "choiceTreaty.do?", list({})},
      {shop + "choiceTreaty.do?moduleId=1001&searchKey=4G",
       list({{"moduleId", "1001"}, {"searchKey", "4G"}})},
      {"http://h/emallcardorder/numbCardDetail.do?moduleId=2", list({{"moduleId", "2"}})},
      // "productId=" anywhere in a piece asks for a detail page.
      {shop + "choiceTreaty.do?xproductId=5", detail({{"xproductId", "5"}})},
      {shop + "choiceTreaty.do?productId", list({})},
      // Components are decoded; doubled and trailing slashes add none.
      {"http://h/emall%6Frder/choiceTreaty.do", list({})},
      {"http://h//emallorder/choiceTreaty.do/", list({})},
      // The fragment is left out of the query.
      {shop + "choiceTreatyDetail.do?productId=5#top", detail({{"productId", "5"}})},
      // An absolute path starts with the component "/": three components.
      {"/emallorder/choiceTreaty.do", list({})},
      // Not a shop link: a relative link with only the two components, a
      // wrong page or folder.
      {"emallorder/choiceTreaty.do", browser("emallorder/choiceTreaty.do")},
      {shop + "choice.do?productId=1", browser(shop + "choice.do?productId=1")},
      {"http://h/emall/choiceTreaty.do", browser("http://h/emall/choiceTreaty.do")},

      // Query pairs.
      {shop + "choiceTreatyDetail.do?productId=1&name=a+b%20c&flag",
       detail({{"productId", "1"}, {"name", "a b c"}})},
      {shop + "choiceTreatyDetail.do?productId=1&a=b=c", detail({{"productId", "1"}, {"a", "b"}})},
      {shop + "choiceTreatyDetail.do?productId=1&productId=2", detail({{"productId", "2"}})},
      {shop + "choiceTreatyDetail.do?productId=1&na%20me=%E4%B8%AD%E6%96%87",
       detail({{"productId", "1"}, {"na%20me", "中文"}})},

      // Products sold only on the web open in the browser, link unchanged.
      {shop + "choiceTreatyDetail.do?productId=30010",
       browser(shop + "choiceTreatyDetail.do?productId=30010")},
      {shop + "choiceTreatyDetail.do?productId=10056&moduleId=1",
       browser(shop + "choiceTreatyDetail.do?productId=10056&moduleId=1")},
      {shop + "choiceTreaty.do?productId=30090", browser(shop + "choiceTreaty.do?productId=30090")},
      {shop + "numbCardDetail.do?x=1&productId=30070",
       browser(shop + "numbCardDetail.do?x=1&productId=30070")},
      {shop + "choiceTreatyDetail.do?productId=30010&iphone6sISAppShow=1", kNewOrExisting},

      // Order search: one or two components ending in "qry".
      {"qry", kSearchResult},
      {"/qry", kSearchResult},
      {"http://h/qry", kSearchResult},
      {"http://h/qry?orderCode=1", kSearchResult},
      {"a/qry", kSearchResult},
      {"a/b/qry", browser("a/b/qry")},
      {"http://h/a/qry", browser("http://h/a/qry")},

      {"http://h/page?iphone6sISAppShow", kNewOrExisting},
      {"http://h/index.html?x=1", browser("http://h/index.html?x=1")},
      {"", browser("")},

      // Links that are not well-formed addresses: escapes read as GB18030,
      // split at "?"; the browser gets the link as it came.
      {"http://h/emallorder/choiceTreaty.do?name=%D6%D0%CE%C4 x", list({{"name", QStringLiteral("中文 x")}})},
      {"/emallorder/choiceTreatyDetail.do?productId=9&t=中", detail({{"productId", "9"}, {"t", "中"}})},
      {"http://h/emallorder/choiceTreatyDetail.do?productId=30010&t=%D6%D0 |",
       browser("http://h/emallorder/choiceTreatyDetail.do?productId=30010&t=%D6%D0 |")},
      {"x y/qry?a=1", kSearchResult},
      {"h /emallorder/choiceTreaty.do?a=1?b=2", list({{"a", "1"}})},
      // Without "?", or with escapes that do not decode: no components.
      {"a b/qry", browser("a b/qry")},
      {"http://h:99999/qry", browser("http://h:99999/qry")},
      {"x/emallorder/choiceTreaty.do?a=%zz b", browser("x/emallorder/choiceTreaty.do?a=%zz b")},
      {"x/emallorder/choiceTreaty.do?a=%FF b", browser("x/emallorder/choiceTreaty.do?a=%FF b")},
      {"x/emallorder/choiceTreaty.do?a=%D6 b", browser("x/emallorder/choiceTreaty.do?a=%D6 b")},
      {"x/emallorder/choiceTreaty.do?a=%D", browser("x/emallorder/choiceTreaty.do?a=%D")},
  };
  // Checks each field separately, so a failure shows which part of the route differs.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.link.toStdString());
    const Route route = UrlParser::routeForUrl(c.link);
    EXPECT_EQ(route.screen, c.expected.screen);
    EXPECT_EQ(route.arguments, c.expected.arguments);
    EXPECT_EQ(route.hidesBottomBar, c.expected.hidesBottomBar);
    EXPECT_EQ(route.toHomePage, c.expected.toHomePage);
  }
}

// A screen of a higher folder as the registry makes it, with what it was given.
class RoutedScreen : public NamedScreen {
 public:
  // Keeps the exact arguments the factory received, so tests can compare them with the route's
  // arguments.
  RoutedScreen(const QString &name, const QVariantMap &arguments) : NamedScreen(name), arguments(arguments) {}
  QVariantMap arguments;
};

class UrlParserRoutingTest : public ::testing::Test {
 protected:
  // Each factory captures this and the name, and records every screen it makes in made. Because
  // made holds QPointers, a screen deleted later shows up as null.
  void SetUp() override {
    for (const QString &name : kRouted) {
      ScreenRegistry::registerScreen(name, [this, name](const QVariantMap &arguments) -> ViewController * {
        auto *screen = new RoutedScreen(name, arguments);
        made << screen;
        return screen;
      });
    }
    NotificationCenter::defaultCenter().addObserver_name_object(
        &observer, UrlParser::kMainPageUrlParse, nullptr,
        [this](const NotificationCenter::Notification &note) {
          // Every main-page post carries the screen as its object and nothing in userInfo.
          EXPECT_TRUE(note.userInfo.isEmpty());
          posted << qobject_cast<ViewController *>(note.object.data());
          if (homeTakes) {
            // Pushes with animation onto the home stack, playing the part of the home page taking
            // the screen.
            home->pushViewController(qobject_cast<ViewController *>(note.object.data()), true);
          }
        });
    // A later day than the cutoff by default, so only tests that set a day see the early rule.
    setToday(QDate(2016, 3, 1));
  }
  void TearDown() override {
    for (const QString &name : kRouted) ScreenRegistry::unregisterScreen(name);
    Clock::setNow(std::nullopt);
  }
  // Noon keeps the set time well inside the chosen day.
  static void setToday(const QDate &day) { Clock::setNow(QDateTime(day, QTime(12, 0))); }

  // Same five names the route table produces. TearDown unregisters each one, so no factory holding
  // this outlives the fixture.
  static inline const QStringList kRouted = {"ProductsListVC", "NewProductDetailVC", "SeachedTermVC",
                                             "NewOldChooseVC", "ShowWebVC"};
  QObject observer;
  bool homeTakes = true;
  // QPointers, so a test can see whether a posted screen was deleted.
  QList<QPointer<ViewController>> posted;
  QList<QPointer<ViewController>> made;
  // The home stack starts with one screen. The tab stack's root, named AskingVC, serves as the
  // asking screen, and routed screens are pushed onto that stack.
  std::unique_ptr<NavigationController> home{new NavigationController(new NamedScreen("MainVC"))};
  std::unique_ptr<NavigationController> tab{new NavigationController(new NamedScreen("AskingVC"))};
};

// Pushes each link from the tab's top screen on four days. Up to and including the cutoff every
// pushed screen hides the bottom bar. Afterwards only the detail and search screens hide it.
TEST_F(UrlParserRoutingTest, PushedScreensHideTheBottomBarByDate) {
  const QString shop = QStringLiteral("http://h/emallorder/");
  struct Case {
    QString link;
    QString screen;
    QVariantMap arguments;
    bool hidesUpTo0930;
    bool hidesFrom1001;
  };
  const std::vector<Case> cases = {
      {shop + "choiceTreaty.do?moduleId=3", "ProductsListVC", params({{"moduleId", "3"}}), true, false},
      {shop + "choiceTreatyDetail.do?productId=4", "NewProductDetailVC", params({{"productId", "4"}}), true,
       true},
      {"qry", "SeachedTermVC", {}, true, true},
      {"http://h/?iphone6sISAppShow=1", "NewOldChooseVC", {}, true, false},
      {"http://h/page", "ShowWebVC", {{"urlStr", "http://h/page"}}, true, false},
  };
  for (const QDate day : {QDate(2015, 9, 29), QDate(2015, 9, 30), QDate(2015, 10, 1), QDate(2016, 1, 1)}) {
    setToday(day);
    // The cutoff day counts as early, so the first two of the four days use the early column.
    const bool early = day <= QDate(2015, 9, 30);
    for (const Case &c : cases) {
      SCOPED_TRACE((day.toString(Qt::ISODate) + " " + c.link).toStdString());
      // The asking screen is the tab stack's root, because each case pops back to it before the
      // next one.
      ViewController *asking = tab->topViewController();
      UrlParser::gotoNewVCWithUrl_VC(c.link, asking);
      auto *pushed = dynamic_cast<RoutedScreen *>(tab->topViewController());
      ASSERT_NE(pushed, nullptr);
      EXPECT_NE(pushed, asking);
      EXPECT_EQ(pushed->objectName(), c.screen);
      EXPECT_EQ(pushed->arguments, c.arguments);
      EXPECT_EQ(pushed->hidesBottomBarWhenPushed(), early ? c.hidesUpTo0930 : c.hidesFrom1001);
      // Pops without animation so the next case starts from the root again.
      tab->popToRootViewControllerAnimated(false);
    }
  }
  // A push with an asking screen never posts and never touches the home stack.
  EXPECT_TRUE(posted.isEmpty());
  EXPECT_EQ(home->viewControllers().size(), 1);
}

TEST_F(UrlParserRoutingTest, WithoutAnAskingScreenTheHomePageGetsTheScreen) {
  setToday(QDate(2015, 9, 1));  // the date rule is for pushes on the asking screen only
  // The one-argument call behaves like passing no asking screen: the list screen is posted, and
  // the observer pushes it onto the home stack.
  UrlParser::gotoNewVCWithUrl(QStringLiteral("http://h/emallorder/choiceTreaty.do?moduleId=3"));
  ASSERT_EQ(posted.size(), 1);
  ASSERT_EQ(made.size(), 1);
  EXPECT_EQ(posted[0], made[0]);
  EXPECT_EQ(home->topViewController(), made[0]);
  // Even on an early day the posted list screen keeps the bottom bar.
  EXPECT_FALSE(made[0]->hidesBottomBarWhenPushed());

  // A null asking screen takes the posting path as well. The search screen still hides the bar,
  // because its route asks for that.
  UrlParser::gotoNewVCWithUrl_VC(QStringLiteral("qry"), nullptr);
  ASSERT_EQ(posted.size(), 2);
  EXPECT_EQ(home->topViewController(), posted[1]);
  EXPECT_EQ(posted[1]->objectName(), "SeachedTermVC");
  EXPECT_TRUE(posted[1]->hidesBottomBarWhenPushed());
  EXPECT_EQ(tab->viewControllers().size(), 1);
}

TEST_F(UrlParserRoutingTest, TheModuleGridGoesToTheHomePageEvenWhenAScreenAsks) {
  // The module grid's route is marked for the home page, so it is posted whether or not a screen
  // asks, and the tab stack stays unchanged.
  for (const bool asks : {true, false}) {
    SCOPED_TRACE(asks);
    posted.clear();
    // Pops home back to its root between runs, so the top-screen check sees only this run's
    // screen.
    home->popToRootViewControllerAnimated(false);
    UrlParser::gotoNewVCWithUrl_VC(QStringLiteral("gotoMore"), asks ? tab->topViewController() : nullptr);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_NE(qobject_cast<MoreModuleVC *>(posted[0].data()), nullptr);
    EXPECT_EQ(home->topViewController(), posted[0]);
    EXPECT_FALSE(posted[0]->hidesBottomBarWhenPushed());
    EXPECT_EQ(tab->viewControllers().size(), 1);
  }
}

TEST_F(UrlParserRoutingTest, AScreenNobodyTakesIsDeleted) {
  // No observer pushes it: the posted screen goes later.
  homeTakes = false;
  UrlParser::gotoNewVCWithUrl(QStringLiteral("http://h/page"));
  UrlParser::gotoNewVCWithUrl(QStringLiteral("gotoMore"));
  ASSERT_EQ(posted.size(), 2);
  // qWaitFor processes events until both QPointers turn null, meaning the screens were deleted
  // later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return posted[0].isNull() && posted[1].isNull(); }));

  // An asking screen outside any navigation stack: nothing pushed, nothing posted.
  homeTakes = true;
  posted.clear();
  made.clear();
  // This screen is on no navigation stack, so there is nowhere to push. The made screen is
  // deleted, made[0] turns null, and nothing is posted.
  NamedScreen alone("AloneVC");
  UrlParser::gotoNewVCWithUrl_VC(QStringLiteral("qry"), &alone);
  ASSERT_EQ(made.size(), 1);
  EXPECT_TRUE(made[0].isNull());
  EXPECT_TRUE(posted.isEmpty());
}

TEST_F(UrlParserRoutingTest, AScreenIsMadeByItsRegisteredNameOnly) {
  // With the name unregistered, both the push path and the post path call the missing-screen
  // handler once each. Neither pushes nor posts anything.
  ScreenRegistry::unregisterScreen("ShowWebVC");
  QStringList missing;
  ScreenRegistry::setMissingScreenHandler([&missing](const QString &name) { missing << name; });
  UrlParser::gotoNewVCWithUrl_VC(QStringLiteral("http://h/page"), tab->topViewController());
  UrlParser::gotoNewVCWithUrl(QStringLiteral("http://h/page"));
  EXPECT_EQ(missing, QStringList({"ShowWebVC", "ShowWebVC"}));
  EXPECT_EQ(tab->viewControllers().size(), 1);
  EXPECT_TRUE(posted.isEmpty());

  // A screen registered without arguments is made all the same.
  ScreenRegistry::registerScreen("ShowWebVC", [] { return new NamedScreen("ShowWebVC"); });
  UrlParser::gotoNewVCWithUrl_VC(QStringLiteral("http://h/page"), tab->topViewController());
  EXPECT_EQ(tab->topViewController()->objectName(), "ShowWebVC");
  EXPECT_EQ(missing.size(), 2);
}

}  // namespace
