/*
 * Drives the area chooser end to end on a test navigation stack, with the dev server answering its
 * qm0034 request. Each test pushes a plain opener controller, creates the chooser by its
 * registered name with parameters shaped as the order form passes them, and waits for the answer.
 * It then checks the title bar, the table rows, the request body and the shared passParams map.
 * Tapping a city pushes a second-level chooser for that city's counties, and tapping a county
 * writes both choices and pops both levels back to the opener. The shared passParams map is
 * emptied in SetUp and TearDown, so no test sees another test's choice.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QPointer>
#include <QTest>

#include "devserver/AreaReplies.h"
#include "devserver/ChooserReplies.h"
#include "orders/ChooseAreaVC.h"
#include "orders/OrderScreens.h"
#include "orders/passParams.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/TitleBar.h"

namespace {

// The "@class" value every expected request body carries beside the three codes.
const QString kAreaClass = QStringLiteral("com.tkrz.app.mapp.model.req.QM0034Request");

class ChooseAreaTest : public ScreenStackTest {
 protected:
  // The base SetUp comes first because it builds nav, home and server. Screens are registered
  // before any ScreenRegistry::create call, and the opener is pushed last so it sits directly
  // under each chooser.
  void SetUp() override {
    ScreenStackTest::SetUp();
    registerOrderScreens();
    // The tests assert an empty map before any tap, so a choice left over from an earlier test
    // would break them.
    passParams::sharePassParams().setParams({});
    pushOpener();
  }
  void TearDown() override {
    passParams::sharePassParams().setParams({});
    ScreenStackTest::TearDown();
  }

  // A screen standing for the order form, the one the chooser returns to.
  void pushOpener() {
    // A bare controller: tests compare topViewController with it to prove the whole chooser has
    // left.
    opener = new ViewController();
    nav->pushViewController(opener, false);
  }

  // JSON null request data with an empty title. The first case of the request test shows this
  // gives the default title and three empty codes.
  static QVariantMap firstLevelParams() { return {{"title_str", QString("")}, {"request_data", jsonNull()}}; }

  // Made by name and pushed as the order form pushes it; `answers` requests
  // answered once it shows.
  ChooseAreaVC *openChooser(const QVariantMap &params = firstLevelParams(), int answers = 1) {
    // qobject_cast yields null if the registry builds nothing or another type. The EXPECT records
    // that, and the early return lets callers stop on ASSERT_NE.
    auto *chooser = qobject_cast<ChooseAreaVC *>(
        ScreenRegistry::create("ChooseAreaVC", {{ScreenRegistry::kParamsArgument, params}}));
    EXPECT_NE(chooser, nullptr);
    if (chooser == nullptr) return nullptr;
    nav->pushViewController(chooser, false);
    EXPECT_TRUE(QTest::qWaitFor([chooser] { return chooser->view()->isVisible(); }));
    // With 0 no answer is awaited, which lets a test pop the chooser while a delayed reply is
    // still pending.
    if (answers > 0) {
      EXPECT_TRUE(waitForAnswers(answers));
    }
    return chooser;
  }

  // The chooser on top of the stack once it shows.
  ChooseAreaVC *chooserOnTop() {
    ChooseAreaVC *chooser = nullptr;
    // The chooser pushes the second level itself after a tap, so the top of the stack is polled
    // until a visible chooser appears. The result is null if none shows in time.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      chooser = qobject_cast<ChooseAreaVC *>(nav->topViewController());
      return chooser != nullptr && chooser->view()->isVisible();
    }));
    return chooser;
  }

  static TableViewCell *cellAt(ChooseAreaVC *chooser, int row) {
    // Rows live in section 0 only. A row without a realized cell gives null, which rowTexts turns
    // into an empty string.
    return chooser->areaTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0));
  }
  static QStringList rowTexts(ChooseAreaVC *chooser) {
    QStringList texts;
    // Counting through numberOfRowsInSection makes an empty table yield an empty list.
    for (int row = 0; row < chooser->areaTable()->numberOfRowsInSection(0); ++row) {
      TableViewCell *cell = cellAt(chooser, row);
      texts << (cell ? cell->textLabel()->text() : QString());
    }
    return texts;
  }
  static QStringList namesOf(const QJsonArray &areas) {
    QStringList names;
    for (const QJsonValue &area : areas) names << area["areaName"].toString();
    return names;
  }
  static QString titleOf(ChooseAreaVC *chooser) {
    // The title is the text of the label tagged kTitleTag in the chooser's title bar.
    return qobject_cast<Label *>(chooser->titleBar()->viewWithTag(TitleBar::kTitleTag))->text();
  }
  void tapRow(ChooseAreaVC *chooser, int row) {
    TableViewCell *cell = cellAt(chooser, row);
    // An ASSERT inside a void helper ends only this helper, not the calling test.
    ASSERT_NE(cell, nullptr);
    tap(cell);
  }
  void tapReturn(ChooseAreaVC *chooser) {
    // QPointer clears itself when the controller is destroyed, so waiting on it proves the chooser
    // was deleted, not merely hidden.
    QPointer<ChooseAreaVC> gone(chooser);
    tap(chooser->titleBar()->viewWithTag(TitleBar::kReturnTag));
    EXPECT_TRUE(QTest::qWaitFor([&gone] { return gone.isNull(); }));
  }

  // A city tapped on the first level and the second level's list in.
  ChooseAreaVC *chooseCity(ChooseAreaVC *cities, int row) {
    // The second level sends exactly one more request. If openChooser left one answer in, before
    // is 1 and the wait is for 2.
    const int before = static_cast<int>(server.requests().size());
    tapRow(cities, row);
    ChooseAreaVC *counties = chooserOnTop();
    // Guards against the first level still being on top because no new screen was pushed.
    EXPECT_NE(counties, cities);
    EXPECT_TRUE(waitForAnswers(before + 1));
    return counties;
  }

  // A county as passParams keeps it: only name and code, with no other fields.
  static QVariantMap entry(const QString &name, const QString &code) {
    return {{"areaName", name}, {"areaCode", code}};
  }

  // A city as the stand-in lists it: its name and code, and whatever else the
  // entry carries (the resource area code), which the chooser hands on whole.
  static QVariantMap city(const QString &name, const QString &code) {
    // Looks up the full city entry in the dev server's list, so comparisons include every field
    // the chooser copies. With no match it records a failure and returns an empty map.
    for (const QVariant &listed : devserver::AreaReplies::cities().toVariantList()) {
      const QVariantMap entry = listed.toMap();
      if (entry.value("areaName") == name && entry.value("areaCode") == code) return entry;
    }
    ADD_FAILURE() << "the stand-in lists no city " << name.toStdString();
    return {};
  }

  ViewController *opener = nullptr;
};

TEST_F(ChooseAreaTest, TheRequestCarriesTheLevelsCodesAndTheTitleFollowsTheParams) {
  struct Case {
    const char *name;
    QVariantMap params;
    QString title;
    QVariantMap body;
  };
  const QVariant null = jsonNull();
  // The fourth case shows that codes missing from request_data travel as JSON null, while the
  // first two send empty strings.
  const std::vector<Case> cases = {
      {"first level, as the order form opens it",
       firstLevelParams(),
       "选择地区",
       {{"@class", kAreaClass}, {"provinceCode", ""}, {"cityCode", ""}, {"countryCode", ""}}},
      {"no request data at all",
       {},
       "选择地区",
       {{"@class", kAreaClass}, {"provinceCode", ""}, {"cityCode", ""}, {"countryCode", ""}}},
      {"second level",
       {{"title_str", "选择区县"},
        {"request_data", QVariantMap{{"provinceCode", ""}, {"cityCode", "350200"}, {"countryCode", ""}}}},
       "选择区县",
       {{"@class", kAreaClass}, {"provinceCode", ""}, {"cityCode", "350200"}, {"countryCode", ""}}},
      {"request data naming only the city",
       {{"title_str", "区县"}, {"request_data", QVariantMap{{"cityCode", "350300"}}}},
       "区县",
       {{"@class", kAreaClass}, {"provinceCode", null}, {"cityCode", "350300"}, {"countryCode", null}}},
  };
  // Each case clears the recorded requests so sentBody(0) is this chooser's own request.
  // closePages and pushOpener then rebuild the stack for the next case.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    ChooseAreaVC *chooser = openChooser(c.params);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(titleOf(chooser), c.title);
    EXPECT_EQ(businessCodes(), QStringList{"qm0034"});
    // Only the three codes travel; "expand" stays home.
    EXPECT_EQ(sentBody(0), c.body);
    closePages();
    pushOpener();
  }
}

TEST_F(ChooseAreaTest, TheFirstLevelListsTheCitiesInWhiteRowsUnderABareTitleBar) {
  ChooseAreaVC *chooser = openChooser();
  EXPECT_TRUE(chooser->hidesBottomBarWhenPushed());
  EXPECT_TRUE(nav->isNavigationBarHidden());
  for (const int tag : {TitleBar::kHomeTag, TitleBar::kSearchTag}) {
    QWidget *part = chooser->titleBar()->viewWithTag(tag);
    EXPECT_TRUE(part == nullptr || part->isHidden()) << tag;
  }
  EXPECT_TRUE(chooser->titleBar()->viewWithTag(TitleBar::kReturnTag)->isVisible());
  // The table starts at 64, which is the title bar's 20 plus its 44 height, and fills the rest of
  // the view.
  EXPECT_EQ(chooser->titleBar()->frame(), QRectF(0, 20, chooser->view()->width(), 44));
  EXPECT_EQ(chooser->areaTable(), chooser->view()->viewWithTag(ChooseAreaVC::kTableTag));
  EXPECT_EQ(chooser->areaTable()->frame(),
            QRectF(0, 64, chooser->view()->width(), chooser->view()->height() - 64));
  EXPECT_EQ(chooser->areaTable()->separatorStyle(), TableViewSeparatorStyle::None);

  const QJsonArray cities = devserver::AreaReplies::cities();
  // areaData holds the server's city list unchanged, and each row shows that entry's areaName in
  // the same order.
  EXPECT_EQ(chooser->areaData(), cities.toVariantList());
  EXPECT_EQ(rowTexts(chooser), namesOf(cities));
  TableViewCell *cell = cellAt(chooser, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->height(), ChooseAreaVC::kRowHeight);
  EXPECT_EQ(cell->accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
  EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::None);
  EXPECT_EQ(cell->backgroundColor(), QColor("#ffffff"));
  EXPECT_EQ(cell->textLabel()->font(), Font::systemFont(15));
  // Listing alone writes nothing to passParams.
  EXPECT_TRUE(passParams::sharePassParams().params().isEmpty());
}

TEST_F(ChooseAreaTest, ACityThenACountyWritesBothAndReturnsToTheOpenerInOneStep) {
  QPointer<ChooseAreaVC> cities = openChooser();
  const QVariantMap xiamen = city("厦门市", "350200");
  // Row 1 of the first level is the city with code 350200.
  ASSERT_EQ(cities->areaData().value(1), xiamen);

  QPointer<ChooseAreaVC> counties = chooseCity(cities, 1);
  // A city tap stores the whole city entry under "cityCode" before the second level shows.
  EXPECT_EQ(passParams::sharePassParams().params(), (QVariantMap{{"cityCode", xiamen}}));
  // home comes from the base fixture. Both chooser levels stay stacked above the opener.
  EXPECT_EQ(nav->viewControllers(), (QList<ViewController *>{home, opener, cities, counties}));
  EXPECT_EQ(counties->params(),
            (QVariantMap{{"title_str", "选择区县"},
                         {"request_data",
                          QVariantMap{{"provinceCode", ""}, {"cityCode", "350200"}, {"countryCode", ""}}}}));
  EXPECT_EQ(titleOf(counties), "选择区县");
  EXPECT_EQ(sentBody(1),
            (QVariantMap{
                {"@class", kAreaClass}, {"provinceCode", ""}, {"cityCode", "350200"}, {"countryCode", ""}}));
  const QJsonArray xiamenCounties = devserver::AreaReplies::counties("350200");
  EXPECT_EQ(rowTexts(counties), namesOf(xiamenCounties));

  // Row 2 of that city's counties is the entry with code 350206, as the expected params below
  // show.
  tapRow(counties, 2);
  // Both levels leave together: the opener is on top at once.
  EXPECT_EQ(nav->topViewController(), opener);
  EXPECT_TRUE(QTest::qWaitFor([&] { return cities.isNull() && counties.isNull(); }));
  EXPECT_EQ(nav->viewControllers(), (QList<ViewController *>{home, opener}));
  EXPECT_EQ(passParams::sharePassParams().params(),
            (QVariantMap{{"cityCode", xiamen}, {"countryCode", entry("湖里区", "350206")}}));
  // The county tap sends no request: only the two list requests were made.
  EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(ChooseAreaTest, ReturningFromTheCountiesLeavesTheCityOnly) {
  QPointer<ChooseAreaVC> cities = openChooser();
  ChooseAreaVC *counties = chooseCity(cities, 0);
  // Return pops only the counties, and the city choice stays in passParams.
  tapReturn(counties);
  EXPECT_EQ(nav->topViewController(), cities);
  EXPECT_EQ(passParams::sharePassParams().params(), (QVariantMap{{"cityCode", city("福州市", "350100")}}));

  // Another city replaces the first; the return button then leaves the chooser.
  counties = chooseCity(cities, 3);
  EXPECT_EQ(rowTexts(counties), namesOf(devserver::AreaReplies::counties("350500")));
  tapReturn(counties);
  EXPECT_EQ(passParams::sharePassParams().params(), (QVariantMap{{"cityCode", city("泉州市", "350500")}}));
  tapReturn(cities);
  EXPECT_EQ(nav->topViewController(), opener);
}

TEST_F(ChooseAreaTest, ACityDropsTheCountyChosenBefore) {
  const QVariantMap fuzhou = city("福州市", "350100");
  const QVariantMap gulou = entry("鼓楼区", "350102");
  struct Case {
    const char *name;
    QVariantMap before;
  };
  const std::vector<Case> cases = {
      {"nothing chosen", {}},
      {"a city and its county", {{"cityCode", fuzhou}, {"countryCode", gulou}}},
      {"a county alone", {{"countryCode", gulou}}},
  };
  // Each case seeds passParams before opening, covering an empty map, a full choice, and a county
  // with no city.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    passParams::sharePassParams().setParams(c.before);
    QPointer<ChooseAreaVC> cities = openChooser();
    ChooseAreaVC *counties = chooseCity(cities, 1);
    // After a city tap the map holds only the new city, whatever it held before, so a stale county
    // is dropped.
    EXPECT_EQ(passParams::sharePassParams().params(), (QVariantMap{{"cityCode", city("厦门市", "350200")}}));
    // Back without a county: still no county.
    tapReturn(counties);
    tapReturn(cities);
    EXPECT_EQ(nav->topViewController(), opener);
    EXPECT_FALSE(passParams::sharePassParams().params().contains("countryCode"));
  }
}

TEST_F(ChooseAreaTest, NoUsableListShowsAnEmptyTable) {
  struct Case {
    const char *name;
    QVariantMap body;
  };
  const std::vector<Case> cases = {
      {"empty list", {{"areas", QVariantList{}}}},
      {"null list", {{"areas", jsonNull()}}},
      {"no list", {}},
      {"entries that are no areas", {{"areas", QVariantList{"福州市", 3, jsonNull()}}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    // The reply has code "0000", so it is not treated as a failure, while its body is malformed in
    // a different way for each case.
    server.setOverride("qm0034", answer("0000", "成功", c.body));
    ChooseAreaVC *chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->areaData().isEmpty());
    EXPECT_EQ(chooser->areaTable()->numberOfRowsInSection(0), 0);
    // Unlike a failed request, an unusable list raises no alert.
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    // A tap on the empty table chooses nothing.
    tapIn(chooser->areaTable(), QPointF(40, 20));
    EXPECT_EQ(nav->topViewController(), chooser);
    EXPECT_TRUE(passParams::sharePassParams().params().isEmpty());
    closePages();
    pushOpener();
  }
}

TEST_F(ChooseAreaTest, AFailedRequestExplainsItselfAndLeavesTheListEmpty) {
  struct Case {
    const char *name;
    QVariant message;
    QString shown;
  };
  // The server's message is shown as given. A null or absent message falls back to the fixed text.
  const std::vector<Case> cases = {
      {"server's message", QStringLiteral("区域服务维护中"), "区域服务维护中"},
      {"null message", jsonNull(), "获取区域数据失败！"},
      {"no message", QVariant(), "获取区域数据失败！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.setOverride("qm0034", answer(devserver::ChooserReplies::failureCode(), c.message));
    ChooseAreaVC *chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView *alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->title(), "提示信息");
    EXPECT_EQ(alert->message(), c.shown);
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    // The request is over once the alert shows.
    EXPECT_FALSE(requestRunning());
    EXPECT_TRUE(chooser->areaData().isEmpty());
    EXPECT_EQ(chooser->areaTable()->numberOfRowsInSection(0), 0);

    tapAlertButton(alert, "确定");
    EXPECT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }));
    // Confirming the alert sends no retry: there is still a single qm0034 request.
    EXPECT_EQ(businessCodes(), QStringList{"qm0034"});
    tapReturn(chooser);
    EXPECT_EQ(nav->topViewController(), opener);
    server.clearOverrides();
  }
}

TEST_F(ChooseAreaTest, AnAnswerAfterTheChooserLeftReachesNobody) {
  devserver::ReplyOverride late = answer("0000", "成功", {{"areas", QVariantList{entry("晚到市", "1")}}});
  // The answer is held back 500 ms, which leaves time to pop the chooser first.
  late.delayMs = 500;
  server.setOverride("qm0034", late);
  QPointer<ChooseAreaVC> chooser = openChooser(firstLevelParams(), 0);
  ASSERT_TRUE(server.waitForRequests(1, kWaitMs));
  nav->popViewControllerAnimated(false);
  EXPECT_TRUE(QTest::qWaitFor([&chooser] { return chooser.isNull(); }));
  // The wait lasts until the delayed answer has been handled. The checks below then prove it
  // changed nothing.
  EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
  EXPECT_EQ(nav->topViewController(), opener);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  EXPECT_TRUE(passParams::sharePassParams().params().isEmpty());
}

TEST_F(ChooseAreaTest, Screenshots) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    // makeStack rebuilds the stack for the new screen size, so the opener has to be pushed again
    // before each pair of pictures.
    ApplicationWindow::setScreenSize({width, 667});
    makeStack();
    pushOpener();
    server.clearRequests();
    ChooseAreaVC *cities = openChooser();
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("choose-area-cities-%1").arg(width)));
    chooseCity(cities, 0);
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("choose-area-counties-%1").arg(width)));
    closePages();
  }
}

}  // namespace
