/*
 * Drives the campus broadband screen against a test server and simulated card readers. It checks
 * where each failing reply shows, how the SMS code is asked for, counted down and confirmed, and
 * how a reader fills the owner fields. Most tests open the screen for a mode string and may set a
 * per-business-code reply override on the server. They note sent(), act, then assert
 * settle(before, n) with n the number of requests the action should send, before comparing
 * overlays, alerts and fields. Countdown and overlay timers run on a virtual Clock that tests
 * advance by hand, except in the reader fixture. Table-driven tests open a fresh screen per case
 * and clear overrides, alerts and pages between cases.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/Dispatch.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "tests/campus/VixSchoolTest.h"
#include "tools/QVRPopListView.h"

namespace {

using Screen = VixSchoolViewController;

// The countdown writes the seconds left into this normal-state title, and an idle button shows its
// plain caption, so tests read countdown state from here.
QString codeButtonTitle(Screen *screen) {
  return screen->button(Screen::kGetCodeButtonTag)->titleForState(Button::Normal);
}

// The countdown's first tick, due at its start, on the virtual clock.
bool countdownShows(Screen *screen, const QString &title) {
  Clock::advance(0);
  // qWaitFor keeps the event loop turning until the title matches, and returns false after its
  // default timeout.
  return QTest::qWaitFor([screen, title] { return codeButtonTitle(screen) == title; });
}

// ---- where replies and failures go ----

TEST_F(VixSchoolTest, EachFailureIsShownAsItsStepShowsIt) {
  // Reach steps for cases whose action comes later in the form: one types the number only, the
  // other also picks a street.
  const auto number = [this](Screen *screen) { typeNumber(screen, kFuzhouNumber); };
  const auto street = [this](Screen *screen) {
    typeNumber(screen, kFuzhouNumber);
    chooseStreet(screen);
  };
  const auto typeStreet = [](Screen *screen) { searchStreet(screen, "五四路"); };
  // Each case gives the mode for openScreen, the steps run first, and the business code made to
  // fail with its reply's message. It also gives the action that sends that request, where the
  // message must land (overlay text or alert text, null meaning none) and whether the form ends
  // locked.
  const struct {
    const char *name;
    const char *mode;
    std::function<void(Screen *)> reach;  // before the failure is set up
    const char *code;
    // A string, JSON null or an empty QVariant; the last two cases show that a reply without text
    // falls back to the generic failure message.
    QVariant message;
    std::function<void(Screen *)> act;
    const char *overlay;
    const char *alert;
    bool locked;
  } cases[] = {
      {"number check with a message", "1", nullptr, "qm0042", "号码不存在", number, "号码不存在", nullptr,
       true},
      {"number check without one", "1", nullptr, "qm0042", jsonNull(), number, "获取数据失败!", nullptr,
       false},
      {"the SMS way's number check", "2", number, "qm0042", "系统忙",
       [](Screen *s) { s->sureOrGetCodeEven(Screen::kGetCodeButtonTag); }, "系统忙", nullptr, false},
      {"the code confirmation", "2",
       [this](Screen *s) {
         typeNumber(s, kFuzhouNumber);
         // A non-empty code is needed, or the confirm button stops at its own field check and
         // sends nothing.
         s->field(Screen::kSmsCodeFieldTag)->setText("1");
       },
       "qm0042", "系统忙", [](Screen *s) { s->sureOrGetCodeEven(Screen::kConfirmCodeButtonTag); }, "系统忙",
       nullptr, false},
      {"the street search", "1", number, "qm0029", "地址服务忙", typeStreet, "地址服务忙", nullptr, false},
      {"the package list", "1", street, "qm0035", "套餐服务忙",
       [](Screen *s) { s->tableView_didSelectRowAtIndexPath(Screen::kPackageRow); }, "套餐服务忙", nullptr,
       false},
      {"the owner check", "1",
       [this](Screen *s) {
         typeNumber(s, kFuzhouNumber);
         // With the number and an ID filled, the order button sends qm0042 for the owner check;
         // unlike the number checks, its failure comes as an alert.
         s->field(Screen::kIdFieldTag)->setText(kFuzhouId);
       },
       "qm0042", "校验服务忙", [](Screen *s) { s->sureOrderEven(Screen::kOrderButtonTag); }, nullptr,
       "校验服务忙", false},
      {"the order", "1",
       [street](Screen *s) {
         street(s);
         // Name, ID and address are filled so that orderWithPayChoice gets as far as sending
         // qm0026, which settle then waits for.
         for (int tag : {Screen::kNameFieldTag, Screen::kIdFieldTag, Screen::kAddressFieldTag})
           s->field(tag)->setText("x");
       },
       "qm0026", "下单失败", [](Screen *s) { s->orderWithPayChoice(0); }, nullptr, "下单失败", false},
      {"the order without a message", "1",
       [street](Screen *s) {
         street(s);
         for (int tag : {Screen::kNameFieldTag, Screen::kIdFieldTag, Screen::kAddressFieldTag})
           s->field(tag)->setText("x");
       },
       "qm0026", QVariant(), [](Screen *s) { s->orderWithPayChoice(1); }, nullptr, "获取数据失败!", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Overrides from the previous case go first, so the reach steps below get ordinary replies.
    server.clearOverrides();
    Screen *screen = openScreen(QString::fromLatin1(c.mode));
    ASSERT_NE(screen, nullptr);
    // Run before the override is set, so only the action's own request meets the failing reply.
    if (c.reach) c.reach(screen);
    // Alerts and HUDs left by the reach steps are cleared so the checks below see only what the
    // action's failure produced.
    dropAlerts();
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    server.setOverride(QString::fromLatin1(c.code), answer("0010", c.message));
    const int before = sent();
    c.act(screen);
    ASSERT_TRUE(settle(before));
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }));
    EXPECT_EQ(overlayTexts(), c.overlay ? QStringList{QString::fromUtf8(c.overlay)} : QStringList());
    // alertsShown lists each alert as title|message.
    EXPECT_EQ(alertsShown(), c.alert ? QStringList{"提示|" + QString::fromUtf8(c.alert)} : QStringList());
    // Only the number check that carries a message leaves the form locked; every other case,
    // including the same check without a message, leaves it editable.
    EXPECT_EQ(screen->isEditAble(), !c.locked);
    dropAlerts();
    // Closing the pages returns to home, so the next case's openScreen starts from scratch.
    closePages();
  }
}

TEST_F(VixSchoolTest, AFailedCityListShowsAnOverlay) {
  // Mode 2 asks for the city list while the screen opens, so the override must be in place before
  // openScreen.
  server.setOverride("qm0034", answer("0010", "地市服务忙"));
  Screen *screen = openScreen("2");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }));
  EXPECT_EQ(overlayTexts(), QStringList{"地市服务忙"});
  // A failed list leaves no cities to choose from.
  EXPECT_TRUE(screen->areaData().isEmpty());
}

// Leaving the number field for "获取验证码" sends the number check and the
// SMS way's check at once: each reply goes to the step that asked.
TEST_F(VixSchoolTest, TwoNumberChecksInFlightEachReachTheirStep) {
  Screen *screen = openScreen("2");
  ASSERT_NE(screen, nullptr);
  TextField *number = screen->field(Screen::kSmsNumberFieldTag);
  // The field has focus, so the tap below also ends its editing.
  number->becomeFirstResponder();
  number->setText(kFuzhouNumber);
  // Holding every qm0042 reply keeps both requests in flight together until releaseHeld.
  devserver::ReplyOverride held;
  held.held = true;
  server.setOverride("qm0042", held);
  const int before = sent();
  screen->sureOrGetCodeEven(Screen::kGetCodeButtonTag);
  // Two requests: the field's number check and the SMS way's number check.
  ASSERT_TRUE(server.waitForRequests(before + 2, kWaitMs));
  server.clearOverrides();
  server.releaseHeld();
  // The SMS way's check asks for the code; the field's check fixes the city.
  ASSERT_TRUE(settle(before, 3));
  EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }));
  QStringList methods;
  // Bodies in send order: the two methodType 1 checks that were held, then the methodType 2 code
  // request the SMS check's reply led to.
  for (const QVariantMap &body : bodiesOf("qm0042")) methods << body.value("methodType").toString();
  EXPECT_EQ(methods, (QStringList{"1", "1", "2"}));
  EXPECT_EQ(screen->choiceField(Screen::kCityRow)->text(), "福州市");
  // Once the check has fixed the city, its row button no longer takes taps.
  EXPECT_FALSE(screen->choiceRowButton(Screen::kCityRow)->userInteractionEnabled());
  EXPECT_TRUE(countdownShows(screen, "重新获取59"));
  EXPECT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
  EXPECT_EQ(alertsShown(), QStringList{"提示|验证码已发送，请注意查收"});
}

// ---- the SMS code ----

TEST_F(VixSchoolTest, TheSmsWayChecksTheNumberAsksForACodeAndConfirmsIt) {
  const struct {
    const char *name;
    QString number;
    const char *code;
    QStringList alerts;
    bool confirmed;
  } cases[] = {
      {"the right code", kFuzhouNumber, "246810", {"提示|验证码已发送，请注意查收", "提示|验证成功"}, true},
      {"a wrong code", kFuzhouNumber, "111111", {"提示|验证码已发送，请注意查收", "提示|验证码错误"}, false},
      {"a number that is no campus customer's",
       "13900000000",
       nullptr,
       {"提示|该号码不是校园宽带可办理用户"},
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Screen *screen = openScreen("2");
    ASSERT_NE(screen, nullptr);
    typeNumber(screen, c.number);
    int before = sent();
    screen->sureOrGetCodeEven(Screen::kGetCodeButtonTag);
    // A campus number sends the check and then the code request; any other number stops after the
    // check.
    ASSERT_TRUE(settle(before, c.code ? 2 : 1));
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }));
    // Keeps only the last one or two qm0042 bodies, the ones this case sent, skipping those from
    // earlier cases.
    const QList<QVariantMap> asked = bodiesOf("qm0042").mid(bodiesOf("qm0042").size() - (c.code ? 2 : 1));
    EXPECT_EQ(asked.first().value("methodType"), "1");
    EXPECT_EQ(asked.first().value("svcNum"), c.number);
    if (c.code != nullptr) {
      EXPECT_EQ(asked.last().value("methodType"), "2");
      EXPECT_EQ(asked.last().value("svcNum"), c.number);
      EXPECT_TRUE(countdownShows(screen, "重新获取59"));
      screen->field(Screen::kSmsCodeFieldTag)->setText(QString::fromLatin1(c.code));
      before = sent();
      screen->sureOrGetCodeEven(Screen::kConfirmCodeButtonTag);
      ASSERT_TRUE(settle(before));
      EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }));
      // The confirmation is methodType 3, carrying the typed code as yzCode beside the number.
      EXPECT_EQ(bodiesOf("qm0042").last(),
                (QVariantMap{{"@class", "com.tkrz.app.mapp.model.req.QM0042Request"},
                             {"expand", jsonNull()},
                             {"svcNum", c.number},
                             {"yzCode", QString::fromLatin1(c.code)},
                             {"methodType", "3"}}));
      // A confirmation stops the countdown, confirmed or not.
      EXPECT_TRUE(QTest::qWaitFor([screen] { return codeButtonTitle(screen) == "获取验证码"; }));
      // The button takes taps again once the countdown is stopped.
      EXPECT_TRUE(screen->button(Screen::kGetCodeButtonTag)->userInteractionEnabled());
    } else {
      // No code was requested, so no countdown started.
      EXPECT_EQ(codeButtonTitle(screen), "获取验证码");
    }
    EXPECT_EQ(alertsShown(), c.alerts);
    // codeMSM holds "YES" only after a successful confirmation; a wrong code leaves it empty.
    EXPECT_EQ(screen->codeMSM(), c.confirmed ? "YES" : "");
    dropAlerts();
    closePages();
  }
}

TEST_F(VixSchoolTest, TheSmsButtonsCheckTheirFieldsFirst) {
  const struct {
    const char *name;
    const char *number;
    const char *code;
    int button;
    const char *alert;
  } cases[] = {
      {"code without a number", "", "", Screen::kGetCodeButtonTag, "请先输入手机号码"},
      {"confirmation without a number", "", "1", Screen::kConfirmCodeButtonTag, "请先输入手机号码"},
      {"confirmation without a code", "13959100001", "", Screen::kConfirmCodeButtonTag,
       "请输入您手机收到的验证码"},
  };
  Screen *screen = openScreen("2");
  ASSERT_NE(screen, nullptr);
  // One screen serves all three cases, since each is turned away before anything is sent.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    screen->field(Screen::kSmsNumberFieldTag)->setText(QString::fromLatin1(c.number));
    screen->field(Screen::kSmsCodeFieldTag)->setText(QString::fromLatin1(c.code));
    const int before = sent();
    screen->sureOrGetCodeEven(c.button);
    EXPECT_EQ(alertsShown(), QStringList{"提示|" + QString::fromUtf8(c.alert)});
    // A failed field check sends nothing.
    EXPECT_EQ(sent(), before);
    dropAlerts();
  }
  // A confirmation before any countdown stops nothing and shows its message.
  screen->field(Screen::kSmsNumberFieldTag)->setText(kFuzhouNumber);
  screen->field(Screen::kSmsCodeFieldTag)->setText(kSmsCode);
  const int before = sent();
  screen->sureOrGetCodeEven(Screen::kConfirmCodeButtonTag);
  ASSERT_TRUE(settle(before));
  EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }));
  EXPECT_EQ(alertsShown(), QStringList{"提示|验证成功"});
  EXPECT_EQ(screen->codeMSM(), "YES");
  EXPECT_EQ(codeButtonTitle(screen), "获取验证码");
}

TEST_F(VixSchoolTest, ACodeConfirmsOnlyTheNumberItWasSentWith) {
  Screen *screen = openScreen("2");
  ASSERT_NE(screen, nullptr);
  TextField *number = screen->field(Screen::kSmsNumberFieldTag);
  number->setText(kFuzhouNumber);
  screen->field(Screen::kSmsCodeFieldTag)->setText(kSmsCode);
  devserver::ReplyOverride held;
  held.held = true;
  // The confirmation's reply is held so the number can change while it is in flight.
  server.setOverride("qm0042", held);
  const int before = sent();
  screen->sureOrGetCodeEven(Screen::kConfirmCodeButtonTag);
  // Sent but not yet answered.
  ASSERT_TRUE(server.waitForRequests(before + 1, kWaitMs));
  // Another number typed while the confirmation is on its way.
  number->becomeFirstResponder();
  // A backspace through the line edit changes the number as a user's key would.
  QTest::keyClick(static_cast<QWidget *>(number->lineEdit()), Qt::Key_Backspace);
  server.clearOverrides();
  server.releaseHeld();
  ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, kWaitMs));
  EXPECT_EQ(alertsShown(), QStringList{"提示|验证成功"});
  // The success alert still shows, but codeMSM stays empty because the number no longer matches
  // the one the code was sent with.
  EXPECT_TRUE(screen->codeMSM().isEmpty());
}

TEST_F(VixSchoolTest, TheResendCountdownRunsFiftyNineSecondsOnTheClock) {
  Screen *screen = openScreen("2");
  ASSERT_NE(screen, nullptr);
  typeNumber(screen, kFuzhouNumber);
  int before = sent();
  screen->sureOrGetCodeEven(Screen::kGetCodeButtonTag);
  ASSERT_TRUE(settle(before, 2));
  Button *getCode = screen->button(Screen::kGetCodeButtonTag);
  // The first tick falls at the countdown's start.
  Clock::advance(0);
  for (int left = 59; left >= 1; --left) {
    SCOPED_TRACE(left);
    // Seconds are zero-padded to two digits, so 9 shows as 09.
    const QString title = QStringLiteral("重新获取%1").arg(left, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return getCode->titleForState(Button::Normal) == title; }));
    EXPECT_FALSE(getCode->userInteractionEnabled());
    if (left == 30) {
      // A tap while it counts asks for nothing.
      before = sent();
      // Halfway through, a tap on the counting button must send nothing.
      screen->sureOrGetCodeEven(Screen::kGetCodeButtonTag);
      EXPECT_EQ(sent(), before);
    }
    // One virtual second per tick; 59 ticks bring the title back to the plain caption.
    Clock::advance(1000);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return getCode->titleForState(Button::Normal) == "获取验证码"; }));
  EXPECT_TRUE(getCode->userInteractionEnabled());
  // Free again: the next tap asks anew.
  dropAlerts();
  before = sent();
  screen->sureOrGetCodeEven(Screen::kGetCodeButtonTag);
  // A free button sends the number check and the code request again, two in all.
  ASSERT_TRUE(settle(before, 2));
  EXPECT_TRUE(countdownShows(screen, "重新获取59"));
}

TEST_F(VixSchoolTest, ACountdownOfAClosedScreenGoesNowhere) {
  Screen *screen = openScreen("2");
  ASSERT_NE(screen, nullptr);
  typeNumber(screen, kFuzhouNumber);
  const int before = sent();
  screen->sureOrGetCodeEven(Screen::kGetCodeButtonTag);
  ASSERT_TRUE(settle(before, 2));
  EXPECT_TRUE(countdownShows(screen, "重新获取59"));
  // Five ticks run while the screen is still open.
  Clock::advance(5000);
  closePages();
  dropAlerts();
  // Sixty more seconds take the countdown past its end after the screen is gone.
  for (int i = 0; i < 60; ++i) Clock::advance(1000);
  // runNextTurn lets any queued main-thread work run before the check that home is still on top.
  runNextTurn();
  EXPECT_EQ(nav->topViewController(), home);
}

// ---- the reader ----

class VixSchoolReaderTest : public VixSchoolTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(VixSchoolTest::SetUp());
    // The clock moves itself here, so the reader's timed steps run without the test advancing it.
    Clock::setAutoAdvance(true);
  }

  // With no readers given, openScreen supplies its own, which tests read back through the
  // fixture's reader.
  Screen *readerWay(QList<std::shared_ptr<SimulatedReader>> readers = {}) {
    Screen *screen = openScreen("2", std::move(readers));
    // chooseIdentifyMode(1) switches the screen to identifying by card reader.
    if (screen != nullptr) screen->chooseIdentifyMode(1);
    return screen;
  }
  // Every text overlay shown from now on, in order, taken as it shows: one
  // that goes again at once is still seen.
  void watchOverlays() {
    overlaysSeen.clear();
    overlayWatch = std::make_unique<OverlayWatch>(overlaysSeen);
  }
  // Lets what the reader's work left pending happen: the overlays' time passes.
  static void letOverlaysGo() {
    // One overlay duration on the clock, then processEvents delivers what that time released.
    Clock::advance(Screen::kOverlayMs);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // Dropped before the base teardown, so overlays shown while pages close are not recorded.
    overlayWatch.reset();
    VixSchoolTest::TearDown();
  }

  class OverlayWatch : public QObject {
   public:
    explicit OverlayWatch(QStringList &seen) : seen_(seen) {
      // Filtering on the application object lets it see Show events for every object.
      QCoreApplication::instance()->installEventFilter(this);
    }

   protected:
    // Records the text of each text-mode HUD at the moment it is shown and returns false, so the
    // event still reaches the HUD.
    bool eventFilter(QObject *watched, QEvent *event) override {
      if (event->type() == QEvent::Show) {
        const auto *hud = qobject_cast<ProgressHUD *>(watched);
        if (hud != nullptr && hud->mode() == ProgressHUD::Mode::Text) seen_ << hud->labelText();
      }
      return false;
    }

   private:
    QStringList &seen_;
  };
  std::unique_ptr<OverlayWatch> overlayWatch;
  QStringList overlaysSeen;
};

TEST_F(VixSchoolReaderTest, AConnectionReadsTheCardIntoTheForm) {
  Screen *screen = readerWay();
  ASSERT_NE(screen, nullptr);
  watchOverlays();
  screen->sureOrderEven(Screen::kReaderButtonTag);
  // The scan opens a list of the devices found.
  ASSERT_NE(screen->readerList(), nullptr);
  const QVariantList listed = screen->readerList()->dateData();
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed.first().toMap().value("name"), "KT8000");
  screen->sureDoneWith(listed.first().toMap());
  // Choosing a device closes the list and starts the connection and read.
  EXPECT_EQ(screen->readerList(), nullptr);
  // blootDic keeps the device that was chosen.
  EXPECT_EQ(screen->blootDic(), listed.first().toMap());
  EXPECT_EQ(screen->field(Screen::kNameFieldTag)->text(), reader->card.name);
  EXPECT_EQ(screen->field(Screen::kIdFieldTag)->text(), reader->card.idNum);
  EXPECT_EQ(screen->readerStatusLabel()->text(), "您当前连接蓝牙设备: KT8000");
  // The read ends with the link: the disconnection shows nothing.
  EXPECT_FALSE(screen->tools()->connectStatus());
  EXPECT_FALSE(screen->failStat());
  letOverlaysGo();
  // The only text overlay in the whole read is the connection success.
  EXPECT_EQ(overlaysSeen, QStringList{"链接蓝牙读卡器成功"});
  // Each reading scans, connects and reads anew.
  screen->field(Screen::kNameFieldTag)->setText(QString());
  screen->sureOrderEven(Screen::kReaderButtonTag);
  ASSERT_NE(screen->readerList(), nullptr);
  screen->sureDoneWith(screen->readerList()->dateData().first().toMap());
  EXPECT_EQ(screen->field(Screen::kNameFieldTag)->text(), reader->card.name);
}

// A failure before any read leaves the owner fields as they were; a read,
// even a failed one, first lets go of the previous card's holder.
TEST_F(VixSchoolReaderTest, ReaderFailuresSayWhatWentWrong) {
  const struct {
    const char *name;
    std::function<void(SimulatedReader &)> make;
    bool listed;
    const char *overlay;
    const char *ownerAfter;  // the name and ID fields afterwards
  } cases[] = {
      {"only a nameless device", [](SimulatedReader &r) { r.peripheralName = r.advertisedName = QString(); },
       false, "搜索不到蓝牙,请重试", "before"},
      {"a reader that fails the handshake",
       [](SimulatedReader &r) { r.handshake = SimulatedReader::Handshake::Wrong; }, true,
       "链接蓝牙读卡器失败,请重试", "before"},
      {"a reader that never answers the handshake",
       [](SimulatedReader &r) { r.handshake = SimulatedReader::Handshake::Silent; }, true,
       "链接蓝牙读卡器失败,请重试", "before"},
      {"no card on the reader", [](SimulatedReader &r) { r.cardPresent = false; }, true,
       "读取身份证信息失败，请重试", ""},
      {"the link lost during the read",
       [](SimulatedReader &r) { r.faultNextReply(SimulatedReader::kReadCard, {.disconnectInstead = true}); },
       true, "读取身份证信息失败，请重试", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The handshake table the configuration names.
    auto device = std::make_shared<SimulatedReader>();
    device->table = reader->table;
    // Each case breaks one step of the exchange: the name, the handshake, the card, or the link
    // during the read.
    c.make(*device);
    Screen *screen = readerWay({device});
    ASSERT_NE(screen, nullptr);
    screen->field(Screen::kNameFieldTag)->setText("before");
    screen->field(Screen::kIdFieldTag)->setText("before");
    watchOverlays();
    screen->sureOrderEven(Screen::kReaderButtonTag);
    // Only the nameless device is kept out of the list; the other faults come after a device is
    // chosen.
    EXPECT_EQ(screen->readerList() != nullptr, c.listed);
    if (screen->readerList() != nullptr)
      screen->sureDoneWith(screen->readerList()->dateData().first().toMap());
    letOverlaysGo();
    // Stops recording, so nothing shown during closePages joins the list.
    overlayWatch.reset();
    // value() gives an empty string when nothing was seen, so a missing overlay fails this check.
    EXPECT_EQ(overlaysSeen.value(overlaysSeen.size() - 1), QString::fromUtf8(c.overlay));
    // The connection-failure overlay may appear only in the cases where it is the expected final
    // one.
    EXPECT_FALSE(overlaysSeen.contains("链接蓝牙读卡器失败,请重试") &&
                 QString::fromUtf8(c.overlay) != QStringLiteral("链接蓝牙读卡器失败,请重试"));
    EXPECT_EQ(screen->field(Screen::kNameFieldTag)->text(), c.ownerAfter);
    EXPECT_EQ(screen->field(Screen::kIdFieldTag)->text(), c.ownerAfter);
    closePages();
  }
}

TEST_F(VixSchoolReaderTest, TheWindowAnswersWhileTheReaderWaitsButStartsNoSecondCommand) {
  Screen *screen = readerWay();
  ASSERT_NE(screen, nullptr);
  screen->sureOrderEven(Screen::kReaderButtonTag);
  ASSERT_NE(screen->readerList(), nullptr);
  const QVariantMap chosen = screen->readerList()->dateData().first().toMap();
  bool heard = false;
  QString nameThen = QStringLiteral("unread");
  // Queued on the main dispatcher before the read. heard being true and the name still empty show
  // it ran while sureDoneWith was still waiting on the reader.
  Dispatch::async_main(screen, [&] {
    heard = true;
    nameThen = screen->field(Screen::kNameFieldTag)->text();
    // A tap meanwhile opens no second search.
    screen->sureOrderEven(Screen::kReaderButtonTag);
  });
  screen->sureDoneWith(chosen);
  EXPECT_TRUE(heard);
  EXPECT_TRUE(nameThen.isEmpty());
  // The list stays closed, so the tap inside the queued call opened no second search.
  EXPECT_EQ(screen->readerList(), nullptr);
  EXPECT_EQ(screen->field(Screen::kNameFieldTag)->text(), reader->card.name);
}

TEST_F(VixSchoolReaderTest, AScreenClosedDuringTheReadHearsNothingMore) {
  Screen *screen = readerWay();
  ASSERT_NE(screen, nullptr);
  screen->sureOrderEven(Screen::kReaderButtonTag);
  ASSERT_NE(screen->readerList(), nullptr);
  const QVariantMap chosen = screen->readerList()->dateData().first().toMap();
  QPointer<Screen> watched(screen);
  // The close is queued to run while the read below is waiting.
  Dispatch::async_main(nullptr, [this] { closePages(); });
  screen->sureDoneWith(chosen);
  // QPointer becomes null once the screen is deleted.
  EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }));
  // No failure overlay follows the closed screen's unfinished read.
  EXPECT_EQ(overlayTexts().filter("失败"), QStringList());
}

}  // namespace
