/*
 * Tests MainView, the home page's module list, against a local dev server that answers the "c0004"
 * business code. Each test builds a fresh list with makeList and asks for data, either directly or
 * by a simulated pull. It treats the progress HUD vanishing from the window as the sign that the
 * answer was handled. It then inspects the modules laid into the scroll view's content view, the
 * refresh header's state, the placeholder picture and the error alerts. SetUp and TearDown share
 * global state with every test (config, reachability, animation switches, screen size, the modules
 * manager), so each test starts from the same fixed 375x667 window.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/Config.h"
#include "platform/Reachability.h"
#include "platform/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "protocol/bussineDataService.h"
#include "shell/MainView.h"
#include "shell/MainViewModelsInit.h"
#include "shell/ModulesManager.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/ClockHeldStill.h"
#include "tests/support/Screenshots.h"
#include "tests/support/JsonNull.h"

namespace {

// Builds the reply envelope the dispatcher reads: a header with respCode and respMsg, and the
// body. The default code "0000" is the only one answered as success.
QVariantMap homeReply(const QVariant &body, const QString &code = "0000", const QVariant &msg = "成功") {
  return {{"header", QVariantMap{{"respCode", code}, {"respMsg", msg}}}, {"body", body}};
}

// Item numbers in names and picture paths are 1-based, but moduleId starts at 0. For example,
// prefix "icon" with i = 0 gives base + "img/icon1.png" and moduleId=0. With base set to the
// server's URL, these paths meet the "/img/<name>.png" overrides of the screenshot test.
QVariantList pictureItems(const QString &prefix, int count, const QString &base) {
  QVariantList items;
  for (int i = 0; i < count; ++i) {
    items << QVariantMap{
        {"name", QStringLiteral("入口%1").arg(i + 1)},
        {"imgUrl", base + QStringLiteral("img/%1%2.png").arg(prefix).arg(i + 1)},
        {"clickUrl", base + QStringLiteral("emallorder/choiceTreaty.do?moduleId=%1").arg(i)}};
  }
  return items;
}

// One module of every type the list shows, and the type 8 it skips.
QVariantList everyType(const QString &base) {
  // Type 2 is given as a number and the rest as text, so both forms pass through the same list.
  // The type 0 module has an empty name.
  return {QVariantMap{{"type", "0"}, {"name", ""}, {"itemList", pictureItems("banner", 3, base)}},
          QVariantMap{{"type", "1"}, {"itemList", pictureItems("icon", 9, base)}},
          QVariantMap{{"type", 2}, {"itemList", pictureItems("wide", 2, base)}},
          QVariantMap{{"type", "3"}, {"name", "热销推荐"}, {"itemList", pictureItems("tile", 3, base)}},
          QVariantMap{{"type", "4"}, {"name", "合约专区"}, {"itemList", pictureItems("quad", 4, base)}},
          QVariantMap{{"type", "5"}, {"name", "精选配件"}, {"itemList", pictureItems("tall", 3, base)}},
          QVariantMap{{"type", "6"}, {"itemList", pictureItems("strip", 1, base)}},
          QVariantMap{{"type", "7"}, {"name", "宽带融合"}, {"itemList", pictureItems("side", 3, base)}},
          QVariantMap{{"type", "8"}, {"itemList", pictureItems("none", 2, base)}}};
}

// A picture for an item: a colour of its kind, a frame and its name, so that
// a screenshot shows where each one went.
QByteArray itemPicture(const QString &name, QSize size, const QColor &color) {
  // The font size is a quarter of the height, capped at 40. A 750x200 banner gets 40, and a 70x70
  // icon gets 17. The frame's 4-point pen is drawn 2 points inside the edge so that it is not
  // clipped.
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(color);
  QPainter painter(&picture);
  painter.setPen(QPen(color.darker(160), 4));
  painter.drawRect(QRect(QPoint(2, 2), size - QSize(4, 4)));
  painter.setPen(Qt::white);
  painter.setFont(Font::boldSystemFont(std::min(size.height() / 4, 40)));
  painter.drawText(picture.rect(), Qt::AlignCenter, name);
  painter.end();
  return Image::PNGRepresentation(picture);
}

// A fixture shared by every test below. Each test owns one dev server, at most one list at a time,
// and the screen names the registry failed to find.
class MainViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server must be running before its base URL is read on the next line.
    ASSERT_GT(server.start(), 0);
    Config::shared().set("server/main_production", server.baseUrl());
    // The shared data service reads its URL through the config entry set just above, so the order
    // of these two lines matters. Every request then reaches the dev server.
    bussineDataService::sharedDataService().setServersUrl(bussineDataService::mainProductionUrl());
    // Forced reachable, so sends are not stopped by the network check. The offline test flips this
    // to false.
    Reachability::setOverride(true);
    // Zero-length HUD animation lets waitForAnswer see the overlay go as soon as it is hidden.
    ProgressHUD::setAnimationDurationMs(0);
    ScrollView::setAnimationsInstant(true);
    ApplicationWindow::setScreenSize({375, 667});
    ApplicationWindow::shared().show();
    qDeleteAll(AlertView::visibleAlerts());  // left by an earlier test
    // Clears the list the icon grid fills. The pull test counts its size, which must not include
    // an earlier test's items.
    ModulesManager::shareManager().resetModulesList();
    // Records each screen name the registry cannot build, instead of acting on it.
    ScreenRegistry::setMissingScreenHandler([this](const QString &name) { askedScreens << name; });
  }
  void TearDown() override {
    // The list goes first, before alerts and HUDs are cleared and pending deferred deletes are
    // flushed. Widgets deleted with deleteLater are then really gone before the next test's SetUp.
    list.reset();
    qDeleteAll(AlertView::visibleAlerts());
    ProgressHUD::hideAllHUDsForView(window(), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Reachability::setOverride(std::nullopt);
    ScrollView::setAnimationsInstant(false);
    ApplicationWindow::setScreenSize({375, 667});
    // Reload undoes the server URL written into the config in SetUp.
    Config::shared().reload();
    server.stop();
  }

  static QWidget *window() { return &ApplicationWindow::shared(); }

  // The list as the home page makes it, below its bar and above the tab bar.
  MainView *makeList(double width = 375, double height = 554) {
    // Replaces any earlier list, so each case of a looping test starts from an empty one. The old
    // list is destroyed by the reset.
    list = std::make_unique<MainView>(QRectF(0, 0, width, height));
    list->show();
    // The window must be exposed before pullDown can send mouse events through its windowHandle.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    return list.get();
  }
  void replyWith(const QVariantMap &reply, int delayMs = 0) {
    // Every "c0004" request gets this reply, held back delayMs milliseconds when asked. A delay
    // lets a test look at the list while a refresh is still running.
    server.setOverride("c0004", {.reply = reply, .delayMs = delayMs});
  }
  // Counts only requests of the home business code, so requests of other codes, such as getInfo's,
  // do not count.
  int homeRequests() const {
    const QList<devserver::RecordedRequest> requests = server.requests();
    return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                          [](const auto &request) { return request.bizCode == "c0004"; }));
  }
  // The overlay of the request goes once the answer has been handled.
  static bool waitForAnswer() {
    // Waits up to 10 seconds. A false result means the HUD never went away.
    return QTest::qWaitFor([] { return ProgressHUD::HUDForView(window()) == nullptr; }, 10000);
  }
  void askAndWait() {
    list->sendMainUIRequest();
    // The HUD must be up right after the send. If it is not, no request went out, and waiting for
    // it to vanish would pass at once.
    ASSERT_NE(ProgressHUD::HUDForView(window()), nullptr);
    ASSERT_TRUE(waitForAnswer());
  }

  QList<MainViewModelsInit *> modules() const {
    QList<MainViewModelsInit *> found =
        list->allScrollView()->contentView()->findChildren<MainViewModelsInit *>(Qt::FindDirectChildrenOnly);
    std::sort(found.begin(), found.end(), [](View *a, View *b) { return a->frame().y() < b->frame().y(); });
    return found;
  }
  ImageView *placeholder() const {
    // The first ImageView directly under the content view. The tests expect it to be there whether
    // or not modules are shown.
    return list->allScrollView()->contentView()->findChild<ImageView *>(QString(),
                                                                        Qt::FindDirectChildrenOnly);
  }
  RefreshHeader *header() const { return list->allScrollView()->findChild<RefreshHeader *>(); }

  // A finger pulling the list down slowly, through the list's window.
  void pullDown() {
    // Four moves of 75 points each, 100 ms apart, carry the finger 300 points down. The release
    // follows after 300 ms.
    QWindow *screen = list->windowHandle();
    const QPoint from(187, 150);
    const QPoint to(187, 450);
    QTest::mousePress(screen, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(screen, from + (to - from) * step / 4, 100);
    QTest::mouseRelease(screen, Qt::LeftButton, {}, to, 300);
  }

  // Only the list's own: an earlier test's screens may still put up theirs.
  static QStringList alertTexts() { return visibleAlertSummaries(MainView::kErrorAlertTag); }

  devserver::DevServer server;
  std::unique_ptr<MainView> list;
  QStringList askedScreens;
};

// The content is 40 points taller than the 554-point frame, so even an empty list scrolls and can
// be pulled. The placeholder sits at the frame's centre (375/2, 554/2) at its picture's own size.
TEST_F(MainViewTest, BuildsAnEmptyListThatCanBePulled) {
  makeList();
  ScrollView *scroll = list->allScrollView();
  EXPECT_EQ(list->viewWithTag(MainView::kScrollViewTag), scroll);
  EXPECT_EQ(scroll->frame(), QRectF(0, 0, 375, 554));
  EXPECT_EQ(scroll->contentSize(), QSizeF(375, 594));
  EXPECT_EQ(scroll->backgroundColor(), QColor(Qt::white));
  EXPECT_FALSE(scroll->showsVerticalScrollIndicator());
  ASSERT_NE(header(), nullptr);
  ASSERT_NE(placeholder(), nullptr);
  EXPECT_EQ(placeholder()->center(), QPointF(187.5, 277));
  EXPECT_EQ(placeholder()->frame().size(), placeholder()->image().size());
  EXPECT_TRUE(modules().isEmpty());
  EXPECT_EQ(homeRequests(), 0) << "the home page asks, not the list itself";
}

// Alert summaries read "tag|title|message|buttons". The simple alert has tag 0 and no delegate, so
// tapping its button neither sends a request nor puts up a HUD.
TEST_F(MainViewTest, SimpleAlertShowsTheTextUnderTheFixedTitleAndAsksNothing) {
  makeList();
  const int before = homeRequests();
  list->showSimpleAlertView("暂无数据");
  EXPECT_EQ(visibleAlertSummaries(0), QStringList{"0|提示信息|暂无数据|确定"});
  AlertView *alert = AlertView::visibleAlertWithTag(0);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->delegate(), nullptr);
  QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([] { return visibleAlertSummaries(0).isEmpty(); }));
  EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr);
  EXPECT_EQ(homeRequests(), before);
}

// Each shown type gets a fixed height, and its tag is (type + 1) * 1000. Modules stack from y = 0.
// For "every type" that gives 0, 100, 249 (100+149), 303, … up to 1088+195 = 1283, the content
// height. Types outside 0–7, entries that are not maps and a nested list are skipped, and a
// missing type counts as 0. A null "datas" keeps the empty list's 594, while empty, absent or
// non-list "datas" give 0.
TEST_F(MainViewTest, ModulesStackByTheHeightOfTheirType) {
  struct Module {
    int tag;
    double y;
    double height;
  };
  struct Case {
    QString what;
    QVariantMap body;
    std::vector<Module> modules;
    double contentHeight;
  };
  const QVariantList three = pictureItems("p", 3, "http://127.0.0.1:1/");
  // An invalid type leaves the "type" key out altogether rather than storing a null.
  const auto typed = [&](const QVariant &type) {
    QVariantMap module{{"itemList", three}};
    if (type.isValid()) module.insert("type", type);
    return module;
  };
  const std::vector<Case> cases = {
      {"types 0, 9 and 1",
       {{"datas", QVariantList{typed(0), typed(9), typed(1)}}},
       {{1000, 0, 100}, {2000, 100, 149}},
       249},
      {"type as text", {{"datas", QVariantList{typed("3")}}}, {{4000, 0, 175}}, 175},
      {"no type", {{"datas", QVariantList{typed(QVariant())}}}, {{1000, 0, 100}}, 100},
      {"every type",
       {{"datas", everyType("http://127.0.0.1:1/")}},
       {{1000, 0, 100},
        {2000, 100, 149},
        {3000, 249, 54},
        {4000, 303, 175},
        {5000, 478, 297},
        {6000, 775, 239},
        {7000, 1014, 74},
        {8000, 1088, 195}},
       1283},
      {"negative type", {{"datas", QVariantList{typed(-1), typed(2)}}}, {{3000, 0, 54}}, 54},
      {"entries that are not modules",
       {{"datas", QVariantList{5, "text", jsonNull(), QVariantList{typed(0)}, typed(6)}}},
       {{7000, 0, 74}},
       74},
      {"empty", {{"datas", QVariantList{}}}, {}, 0},
      {"null", {{"datas", jsonNull()}}, {}, 594},
      {"absent", {{"other", 1}}, {}, 0},
      {"not a list", {{"datas", "modules"}}, {}, 0},
  };
  // Each case uses a new list. Whatever is shown, the placeholder stays, no error alert appears
  // and the header returns to Idle.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what.toStdString());
    makeList();
    replyWith(homeReply(c.body));
    askAndWait();
    const QList<MainViewModelsInit *> shown = modules();
    ASSERT_EQ(shown.size(), static_cast<qsizetype>(c.modules.size()));
    for (int i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i]->tag(), c.modules[i].tag);
      EXPECT_EQ(shown[i]->frame(), QRectF(0, c.modules[i].y, 375, c.modules[i].height));
    }
    EXPECT_EQ(list->allScrollView()->contentSize(), QSizeF(375, c.contentHeight));
    EXPECT_NE(placeholder(), nullptr);
    EXPECT_TRUE(alertTexts().isEmpty());
    EXPECT_EQ(header()->state(), RefreshHeader::State::Idle);
  }
}

// Error alerts carry tag 10108 with "取消" and "确定". A null or empty server message falls back to
// "获取数据失败!", and a failed transport shows "未知错误".
TEST_F(MainViewTest, AFailedHomeRequestOffersOnlyConfirmAndEndsTheRefresh) {
  // The dispatcher reports a server error code, like a transport failure,
  // as a failure.
  struct Case {
    QString what;
    QVariant msg;  // of a reply with the code "0002"; invalid: no reply at all
    QString message;
  };
  const std::vector<Case> cases = {{"server message", "系统繁忙，请稍后再试", "系统繁忙，请稍后再试"},
                                   {"null message", jsonNull(), "获取数据失败!"},
                                   {"empty message", QString(""), "获取数据失败!"},
                                   {"transport failure", QVariant(), "未知错误"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what.toStdString());
    makeList();
    if (c.msg.isValid()) {
      replyWith(homeReply(QVariantMap{{"datas", QVariantList{}}}, "0002", c.msg));
    } else {
      // A scheme no transport handles makes the request fail without reaching the server. That is
      // why the request count at the end rises only for the cases that got a reply.
      bussineDataService::sharedDataService().setServersUrl("nosuchscheme://127.0.0.1/mapp/json.do");
    }
    const int before = homeRequests();
    pullDown();
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(alertTexts(), QStringList{"10108|错误提示|" + c.message + "|取消,确定"});
    EXPECT_EQ(header()->state(), RefreshHeader::State::Idle);
    EXPECT_TRUE(modules().isEmpty());

    // The real URL is restored before the tap, so that a send the tap started would reach the
    // server and show up in the checks below.
    bussineDataService::sharedDataService().setServersUrl(bussineDataService::mainProductionUrl());
    AlertView *alert = AlertView::visibleAlertWithTag(MainView::kErrorAlertTag);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->delegate(), static_cast<AlertViewDelegate *>(list.get()));
    // A send would hand the dispatcher a new request at once.
    const std::shared_ptr<HttpRequest> lastSent = bussineDataService::sharedDataService().httpCnctor().httpRequest;
    // Button 1 is "确定", which only closes the alert.
    QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return alertTexts().isEmpty(); }));
    EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr) << "nothing sent";
    QCoreApplication::processEvents();
    EXPECT_EQ(bussineDataService::sharedDataService().httpCnctor().httpRequest, lastSent) << "nothing sent";
    EXPECT_EQ(homeRequests(), before + (c.msg.isValid() ? 1 : 0));
  }
}

// Calls requestDidFinished directly with an error result, bypassing the server. A missing MSG
// falls back to the same text as a null one. Only "重试" (button 1) sends again. Its reply holds one
// type 6 module, which shows with tag 7000.
TEST_F(MainViewTest, AnErrorReplyOffersARetryThatAsksAgain) {
  // The dispatcher answers every code but "0000" as a failure; a reply with
  // an error code told as finished offers "重试".
  struct Case {
    QVariant msg;
    QString message;
    int button;  // tapped: 0 "取消", 1 "重试"
  };
  const std::vector<Case> cases = {{"系统繁忙，请稍后再试", "系统繁忙，请稍后再试", 1},
                                   {jsonNull(), "获取数据失败!", 0},
                                   {QVariant(), "获取数据失败!", 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    makeList();
    QVariantMap result{{"bussineCode", "c0004"}, {"errorCode", "0002"}};
    if (c.msg.isValid()) result.insert("MSG", c.msg);
    list->requestDidFinished(result);
    EXPECT_EQ(alertTexts(), QStringList{"10108|错误提示|" + c.message + "|取消,重试"});

    replyWith(homeReply(QVariantMap{{"datas", QVariantList{QVariantMap{{"type", 6}}}}}));
    const int before = homeRequests();
    QTest::mouseClick(AlertView::visibleAlertWithTag(MainView::kErrorAlertTag)->buttonAtIndex(c.button),
                      Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return alertTexts().isEmpty(); }));
    if (c.button == 1) {
      ASSERT_TRUE(server.waitForRequests(before + 1, 10000));
      ASSERT_TRUE(waitForAnswer());
      ASSERT_EQ(modules().size(), 1);
      EXPECT_EQ(modules().first()->tag(), 7000);
    } else {
      EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr) << "nothing sent";
      EXPECT_TRUE(modules().isEmpty());
    }
    // The count rises by exactly the button index: 1 after "重试", 0 after "取消".
    EXPECT_EQ(homeRequests(), before + c.button);
  }
}

// The second reply is delayed 300 ms, so the state in the middle of the refresh can be checked
// before the answer arrives.
TEST_F(MainViewTest, PullingDownAsksAgainAndTheModulesAreGoneMeanwhile) {
  makeList();
  replyWith(homeReply(QVariantMap{{"datas", everyType("http://127.0.0.1:1/")}}));
  askAndWait();
  ASSERT_EQ(modules().size(), 8);
  // The first module is the type 0 banner, which owns the timer that turns its pages. A QPointer
  // tells whether the timer was deleted or only stopped.
  QPointer<Timer> oldBannerTimer = modules().first()->timer();
  ASSERT_FALSE(oldBannerTimer.isNull());

  replyWith(homeReply(QVariantMap{{"datas", everyType("http://127.0.0.1:1/")}}), 300);
  pullDown();
  EXPECT_EQ(header()->state(), RefreshHeader::State::Refreshing);
  EXPECT_TRUE(modules().isEmpty()) << "gone at once";
  EXPECT_TRUE(oldBannerTimer.isNull() || !oldBannerTimer->isValid()) << "the old banner stops turning";
  EXPECT_NE(placeholder(), nullptr);
  ASSERT_TRUE(server.waitForRequests(2, 10000));
  EXPECT_EQ(homeRequests(), 2);
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(modules().size(), 8);
  EXPECT_EQ(header()->state(), RefreshHeader::State::Idle);
  EXPECT_EQ(list->allScrollView()->contentSize(), QSizeF(375, 1283));
  // The last icon grid built holds the module grid's items.
  EXPECT_EQ(ModulesManager::shareManager().modulesList()->size(), 9);
}

// Offline, a pull still starts the refresh and clears the modules, but sends nothing. The header
// then stays Refreshing until something ends it.
TEST_F(MainViewTest, WithoutNetworkNothingIsSentAndOtherRepliesLeaveTheRefreshRunning) {
  makeList();
  replyWith(homeReply(QVariantMap{{"datas", everyType("http://127.0.0.1:1/")}}));
  askAndWait();
  ASSERT_EQ(modules().size(), 8);

  Reachability::setOverride(false);
  pullDown();
  EXPECT_EQ(header()->state(), RefreshHeader::State::Refreshing);
  EXPECT_TRUE(modules().isEmpty());
  EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr) << "nothing sent";

  // A reply of another business code while the list is still the target.
  Reachability::setOverride(true);
  // getInfo sends another business code through the same shared service while the list is its
  // target. Its answer must not be taken for the home reply.
  bussineDataService::sharedDataService().getInfo({{"userCode", "agent"}});
  ASSERT_NE(ProgressHUD::HUDForView(window()), nullptr);
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(header()->state(), RefreshHeader::State::Refreshing);
  EXPECT_TRUE(alertTexts().isEmpty());
  EXPECT_TRUE(modules().isEmpty());
  EXPECT_EQ(homeRequests(), 1);

  // The home page ends it when the dispatcher's network alert is cancelled.
  list->cancelTimeOut();
  EXPECT_EQ(header()->state(), RefreshHeader::State::Idle);
}

// Serves a labelled picture for every item at each of three screen widths. Each list is made 1283
// points tall, so all eight modules fit in one rendered image. Each rendering is compared with a
// stored reference picture.
TEST_F(MainViewTest, ScreenshotsOfEveryModuleTypeAtThreeWidths) {
  // The banner turns on the clock: held, it stays on its first page for the pictures.
  const ClockHeldStill bannerStays;
  // Pictures at twice the size of their slot at 375 points, as the server
  // sends them; the tall slots of types 5 and 7 get tall pictures.
  const struct {
    QString name;
    QSize size;
    QColor color;
  } pictures[] = {
      {"banner1", {750, 200}, QColor(0xe8, 0x6a, 0x1f)}, {"banner2", {750, 200}, QColor(0xf4, 0x43, 0x36)},
      {"banner3", {750, 200}, QColor(0xff, 0x98, 0x00)}, {"wide1", {375, 88}, QColor(0x4c, 0xaf, 0x50)},
      {"wide2", {375, 88}, QColor(0x4c, 0xaf, 0x50)},    {"strip1", {750, 128}, QColor(0x79, 0x55, 0x48)},
      {"tall1", {375, 390}, QColor(0xd8, 0x1b, 0x60)},   {"tall2", {375, 185}, QColor(0xd8, 0x1b, 0x60)},
      {"tall3", {375, 185}, QColor(0xd8, 0x1b, 0x60)},   {"side1", {492, 302}, QColor(0x3f, 0x51, 0xb5)},
      {"side2", {492, 151}, QColor(0x5c, 0x6b, 0xc0)},   {"side3", {492, 151}, QColor(0x5c, 0x6b, 0xc0)},
  };
  for (const auto &picture : pictures) {
    server.setOverride("/img/" + picture.name + ".png",
                       {.rawBody = itemPicture(picture.name, picture.size, picture.color)});
  }
  const struct {
    QString prefix;
    int count;
    QSize size;
    QColor color;
  } rows[] = {{"icon", 9, {70, 70}, QColor(0x2f, 0x8f, 0xd8)},
              {"tile", 3, {250, 242}, QColor(0x9c, 0x27, 0xb0)},
              {"quad", 4, {375, 253}, QColor(0x00, 0x96, 0x88)}};
  for (const auto &row : rows) {
    for (int i = 1; i <= row.count; ++i) {
      const QString name = row.prefix + QString::number(i);
      server.setOverride("/img/" + name + ".png", {.rawBody = itemPicture(name, row.size, row.color)});
    }
  }
  for (const int width : {320, 375, 414}) {
    SCOPED_TRACE(width);
    // Screen heights go with the widths: 568 for 320, 667 for 375 and 736 for 414.
    ApplicationWindow::setScreenSize({width, width == 320 ? 568 : width == 375 ? 667 : 736});
    makeList(width, 1283);
    replyWith(homeReply(QVariantMap{{"datas", everyType(server.baseUrl())}}));
    askAndWait();
    ASSERT_EQ(modules().size(), 8);
    // Every item that has room shows its picture once it has come.
    QList<Button *> buttons;
    for (MainViewModelsInit *module : modules()) {
      for (Button *button : module->findChildren<Button *>()) {
        // Page-control dots, zero-sized buttons and the "gotoMore" button are left out, so the
        // icon grid contributes 7 of its 9 items to the expected 26.
        if (qobject_cast<PageControl *>(button) == nullptr && !button->frame().isEmpty() &&
            MainViewModelsInit::linkOfButton(button) != "gotoMore") {
          buttons << button;
        }
      }
    }
    EXPECT_EQ(buttons.size(), 3 + 7 + 2 + 3 + 4 + 3 + 1 + 3);
    // Pictures load asynchronously. Rendering before each button has its Normal image would
    // compare blank slots.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return std::all_of(buttons.begin(), buttons.end(),
                             [](Button *b) { return !b->imageForState(Button::Normal).isNull(); });
        },
        10000));
    EXPECT_TRUE(matchesReferencePicture(list->renderImage(), QStringLiteral("home-modules-%1").arg(width)));
  }
}

}  // namespace
