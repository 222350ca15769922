/*
 * Tests CardReaderManager against a simulated Bluetooth central and simulated readers. It covers
 * searching and the chooser list, connecting by the chosen name, reading card records with and
 * without the photo, and writing IMSI and SMS-centre data, along with shutdown at application
 * quit. SetUp saves the reader's handshake table, points Config at it and at the local server, and
 * turns on clock auto-advance so reader waits finish at once. TearDown undoes all of this,
 * destroying the manager before the screen stack goes. Each test builds a manager, drives search,
 * connect and read through the helpers, then checks the HUD text, the visible alerts and what the
 * blocks recorded in `heard`.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverListView.h"
#include "platform/ui/StatusHUD.h"
#include "reader/CardReaderManager.h"
#include "reader/ReaderFrames.h"
#include "reader/simulated/SimulatedBleCentral.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/QVRPopListView.h"

namespace {

// Gives an empty string when no HUD is showing, so tests compare texts without a null check.
QString hudText() {
  StatusHUD *hud = StatusHUD::current();
  return hud ? hud->status() : QString();
}

// "title|message" of the alerts showing.
QStringList alertsShown() {
  QStringList shown;
  // section('|', 1, 2) drops the first field of each summary and keeps the next two, so "x|T|M"
  // becomes "T|M".
  for (const QString &summary : visibleAlertSummaries()) shown << summary.section('|', 1, 2);
  return shown;
}

// What the blocks heard.
struct Heard {
  // Each optional stays empty until its block fires, so a test can tell "never called" from
  // "called with an empty value"; connects keeps every result in arrival order.
  std::optional<QVariantList> found;
  std::optional<QVariantMap> chosen;
  QList<bool> connects;
  std::optional<QVariantMap> record;
};

}  // namespace

// A manager over simulated readers; every reader wait runs its schedule at
// once, except where a test talks to the photo decoding service.
class CardReaderManagerTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenStackTest::SetUp());
    Clock::setAutoAdvance(true);
    reader = std::make_shared<SimulatedReader>();
    const QString tablePath = Paths::libraryDir() + QStringLiteral("/handshake-table.bin");
    // The table must be on disk and in Config before any manager is built, because makeManager
    // does not write it.
    ASSERT_TRUE(reader->table.save(tablePath));
    Config::shared().set(QStringLiteral("reader/handshake_table"), tablePath);
    Config::shared().set(QStringLiteral("reader/photo_decoding_url"), server.baseUrl().chopped(1));
  }
  void TearDown() override {
    // Overlays are removed first so that one test's alerts or HUD never turn up in the next test's
    // checks.
    qDeleteAll(AlertView::visibleAlerts());
    StatusHUD::dismiss();
    // The manager goes while auto-advance is still on and before Config loses the reader keys.
    manager.reset();
    Clock::setAutoAdvance(false);
    Config::shared().remove(QStringLiteral("reader/handshake_table"));
    Config::shared().remove(QStringLiteral("reader/photo_decoding_url"));
    ScreenStackTest::TearDown();
  }

  void makeManager(QList<std::shared_ptr<SimulatedReader>> readers = {}) {
    auto simulated = std::make_unique<SimulatedBleCentral>();
    // With no list given, the fixture's own reader is the only peripheral.
    if (readers.isEmpty()) readers << reader;
    for (const auto &each : readers) simulated->addPeripheral(each);
    // Non-owning: the central moves into the manager on the next line, so this pointer is valid
    // only while `manager` lives.
    central = simulated.get();
    manager = std::make_unique<CardReaderManager>(std::move(simulated));
  }

  void search(const CardReaderManager::ConnectBlock &onConnect = {}) {
    manager->searchBlueTool_ChooseBlueToolBlock_ConnectResult(
        [this](const QVariantList &found) { heard.found = found; },
        [this](const QVariantMap &device) { heard.chosen = device; },
        [this, onConnect](bool connected) {
          // The result is recorded before the caller's block runs, so a block that reads the card
          // sees its own connect already in `heard.connects`.
          heard.connects << connected;
          if (onConnect) onConnect(connected);
        });
  }

  // Searches and chooses the first reader listed.
  void connect(const CardReaderManager::ConnectBlock &onConnect = {}) {
    search(onConnect);
    // This ASSERT returns only from this helper, so a caller that needs to stop on failure wraps
    // the call or checks the state itself.
    ASSERT_NE(manager->qvr(), nullptr);
    // Picks row 0 of the chooser's data; with the default makeManager that is the fixture's
    // reader.
    manager->sureDoneWith(manager->qvr()->dateData().value(0).toMap());
  }

  void readCard(bool withPhoto) {
    manager->getCertInfo_isShowImage([this](const QVariantMap &record) { heard.record = record; }, withPhoto);
  }

  int framesOf(char command) const {
    // Frames that do not decode are skipped, so the result counts only well-formed frames of that
    // command.
    int count = 0;
    for (const QByteArray &frame : reader->receivedFrames) {
      const auto decoded = ReaderFrames::Command::decode(frame);
      if (decoded && decoded->command == command) ++count;
    }
    return count;
  }

  // The card read with the photo: the reader's waits move the clock along
  // until the photo is being decoded; from then on the service answers in
  // real time, and `onDecoding` runs once it has the request.
  void readCardWithPhoto(const std::function<void()> &onDecoding = {}) {
    // Auto-advance is off here, so the simulated clock moves only on this timer's ticks and the
    // HTTP exchange with the decoding service runs in real time.
    Clock::setAutoAdvance(false);
    QTimer drive;
    bool asked = false;
    // The zero-interval timer fires from whatever event loop readCard spins while it waits.
    // Without such a loop the lambda would never run.
    QObject::connect(&drive, &QTimer::timeout, [&] {
      // Until the HUD shows the photo-decoding status, each tick jumps to the next alarm. After
      // that the clock is left alone, and onDecoding runs exactly once, after the server has
      // logged a request.
      if (hudText() != QStringLiteral("解码照片")) {
        Clock::advanceToNextAlarm();
      } else if (!asked && !server.requests().isEmpty()) {
        asked = true;
        if (onDecoding) onDecoding();
      }
    });
    drive.start(0);
    readCard(true);
    drive.stop();
    Clock::setAutoAdvance(true);
  }

  std::shared_ptr<SimulatedReader> reader;
  SimulatedBleCentral *central = nullptr;
  std::unique_ptr<CardReaderManager> manager;
  Heard heard;
};

TEST_F(CardReaderManagerTest, SearchAlertsWhenNoReaderHasANameAndOtherwiseListsTheNamedOnes) {
  struct Case {
    const char *name;
    QStringList deviceNames;  // "" for a nameless device
    QString alert;            // "" when the chooser opens
  };
  // An empty name stands for a device that advertises none; only the first two cases end in an
  // alert.
  const Case cases[] = {
      {"nothing found", {}, "搜索提示|搜索不到读卡器K2,请重试"},
      {"one nameless device", {""}, "搜索提示|搜索不到读卡器K,请重试"},
      {"a reader beside a nameless device", {"", "KT8000"}, ""},
      {"two readers", {"KT8000", "SR-200"}, ""},
      // A bystander's phone, named by its owner, is found with the reader.
      {"a phone beside a reader", {"李伟的手机 139-1234-5678", "KT8000"}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QList<std::shared_ptr<SimulatedReader>> readers;
    int index = 0;
    for (const QString &name : c.deviceNames) {
      auto device = std::make_shared<SimulatedReader>();
      // Distinct addresses ending 01, 02, ... keep the devices apart, e.g. the second device ends
      // in ":02".
      device->identifier = QStringLiteral("00:11:22:33:44:%1").arg(++index, 2, 10, QChar('0'));
      device->peripheralName = device->advertisedName = name;
      readers << device;
    }
    auto simulated = std::make_unique<SimulatedBleCentral>();
    for (const auto &each : readers) simulated->addPeripheral(each);
    manager = std::make_unique<CardReaderManager>(std::move(simulated));
    // The fixture persists across cases, so the recorded blocks are cleared each time round.
    heard = {};
    LogCapture log;
    search();
    EXPECT_EQ(hudText(), "");
    // The devices found are logged, but no device's name.
    QStringList named = c.deviceNames;
    // Only named devices are listed in the chooser and masked in the log, so both checks compare
    // against this list.
    named.removeAll(QString());
    const QStringList foundLines = log.lines.filter("reader: found ");
    EXPECT_EQ(foundLines.size(), c.deviceNames.isEmpty() ? 0 : 1) << log.lines.join('\n').toStdString();
    if (!foundLines.isEmpty()) {
      // The single "found" line carries one masked name per named device, e.g. two masked names in
      // the "two readers" case.
      EXPECT_EQ(foundLines.first().count(R"("name":"***")"), named.size())
          << foundLines.first().toStdString();
    }
    for (const QString &line : std::as_const(log.lines)) {
      for (const QString &name : named) EXPECT_FALSE(line.contains(name)) << line.toStdString();
      // No fragment of a name's digits may appear in any line either.
      EXPECT_FALSE(line.contains("1234")) << line.toStdString();
    }
    if (!c.alert.isEmpty()) {
      EXPECT_EQ(alertsShown(), QStringList{c.alert});
      EXPECT_EQ(manager->qvr(), nullptr);
      EXPECT_FALSE(heard.found.has_value());
      qDeleteAll(AlertView::visibleAlerts());
      // A case that alerts has no chooser, so the list checks below are skipped.
      continue;
    }
    EXPECT_TRUE(alertsShown().isEmpty());
    ASSERT_NE(manager->qvr(), nullptr);
    const QVariantList rows = manager->qvr()->dateData();
    QStringList listed;
    for (const QVariant &row : rows) listed << row.toMap().value("name").toString();
    EXPECT_EQ(listed, named);
    ASSERT_TRUE(heard.found.has_value());
    EXPECT_EQ(*heard.found, rows);
    EXPECT_FALSE(manager->qvr()->isTitle());
    ASSERT_NE(manager->qvr()->listView(), nullptr);
    EXPECT_EQ(manager->qvr()->listView()->titleLabel()->text(), "选择蓝牙读卡器类型");
    // Height is 55 per row plus 50, e.g. two rows give 160; width is fixed at 200.
    EXPECT_EQ(manager->qvr()->frame().height(), 55.0 * rows.size() + 50);
    EXPECT_EQ(manager->qvr()->frame().width(), 200.0);
  }
}

TEST_F(CardReaderManagerTest, TheChosenNameDecidesWhetherTheReaderIsConnected) {
  struct Case {
    const char *name;
    QString deviceName;
    int flagAfterChoice;  // before the connection step
    bool connects;
  };
  const Case cases[] = {
      {"a KT reader", "KT8000", CardReaderManager::kKTReader, true},
      {"an SR reader", "SR-200", CardReaderManager::kSRReader, true},
      {"a phone", "Phone", CardReaderManager::kNoReader, false},
      {"a one-letter name", "K", CardReaderManager::kNoReader, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    reader = std::make_shared<SimulatedReader>();
    reader->peripheralName = reader->advertisedName = c.deviceName;
    const QString tablePath = Paths::libraryDir() + QStringLiteral("/handshake-table.bin");
    ASSERT_TRUE(reader->table.save(tablePath));
    makeManager();
    heard = {};
    // -1 shows whether the chosen block ran at all.
    int flagSeen = -1;
    manager->searchBlueTool_ChooseBlueToolBlock_ConnectResult(
        {}, [&](const QVariantMap &device) { flagSeen = manager->currentBlueToolFlag(); heard.chosen = device; },
        [&](bool connected) { heard.connects << connected; });
    ASSERT_NE(manager->qvr(), nullptr);
    const QVariantMap device = manager->qvr()->dateData().value(0).toMap();
    manager->sureDoneWith(device);
    EXPECT_EQ(manager->qvr(), nullptr);
    EXPECT_EQ(manager->getUsingBlueToolDic(), device);
    EXPECT_EQ(heard.chosen, device);
    // Inside the chosen block the flag is still kNoReader for every case; the connection step, not
    // the choice, sets it.
    EXPECT_EQ(flagSeen, CardReaderManager::kNoReader);
    if (c.connects) {
      EXPECT_TRUE(manager->KETool().connectStatus());
      EXPECT_EQ(heard.connects, QList<bool>{true});
      // Every connecting case, including the SR name, ends with kKTReader.
      EXPECT_EQ(manager->currentBlueToolFlag(), CardReaderManager::kKTReader);
      EXPECT_EQ(hudText(), "K读卡器连接成功,请继续操作");
      EXPECT_EQ(StatusHUD::current()->kind(), StatusHUD::Kind::Success);
      EXPECT_TRUE(alertsShown().isEmpty());
    } else {
      EXPECT_FALSE(manager->KETool().connectStatus());
      EXPECT_TRUE(heard.connects.isEmpty());
      EXPECT_EQ(alertsShown(), QStringList{"提示|您选择的蓝牙设备非读卡器,请重新选择"});
      qDeleteAll(AlertView::visibleAlerts());
    }
    // Dismissed so that the next case's HUD check starts from nothing.
    StatusHUD::dismiss();
  }
}

TEST_F(CardReaderManagerTest, ConnectionFailuresEndTheOverlayAndTellTheBlock) {
  struct Case {
    const char *name;
    std::function<void(SimulatedReader &)> spoil;
  };
  const Case cases[] = {
      {"a refused handshake", [](SimulatedReader &r) { r.handshake = SimulatedReader::Handshake::Wrong; }},
      {"a device that never connects", [](SimulatedReader &r) { r.connectNeverCompletes = true; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    reader = std::make_shared<SimulatedReader>();
    const QString tablePath = Paths::libraryDir() + QStringLiteral("/handshake-table.bin");
    ASSERT_TRUE(reader->table.save(tablePath));
    // The spoiling happens after the table is saved and before the manager sees the reader.
    c.spoil(*reader);
    makeManager();
    heard = {};
    connect();
    EXPECT_FALSE(manager->KETool().connectStatus());
    ASSERT_FALSE(heard.connects.isEmpty());
    // The block may hear false more than once, but never true.
    EXPECT_FALSE(heard.connects.contains(true));
    EXPECT_EQ(hudText(), "K读卡器连接失败,请重试");
    EXPECT_EQ(StatusHUD::current()->kind(), StatusHUD::Kind::Error);
    // The error hides itself.
    Clock::advance(StatusHUD::kMarkShownMs);
    EXPECT_EQ(StatusHUD::current(), nullptr);
  }
}

TEST_F(CardReaderManagerTest, TheConnectBlockReadsTheCardOnceTheConnectionIsMade) {
  makeManager();
  connect([this](bool connected) {
    // The read starts from inside the connect block, so this also checks that the link is usable
    // by the time true is delivered.
    if (connected) readCard(false);
  });
  EXPECT_EQ(heard.connects, QList<bool>{true});
  ASSERT_TRUE(heard.record.has_value());
  EXPECT_EQ(*heard.record, (QVariantMap{{"name", reader->card.name},
                                        {"idNum", reader->card.idNum},
                                        {"address", reader->card.address}}));
  EXPECT_EQ(hudText(), "身份证信息读取成功");
  // No photo asked for: the decoding service never heard of it.
  EXPECT_TRUE(server.requests().isEmpty());

  // A later loss of the link reaches the same block.
  heard.record.reset();
  central->setState(BleCentral::State::PoweredOff);
  // One simulated second lets the manager notice the powered-off central and report false to the
  // block it was given at search.
  Clock::advance(1000);
  EXPECT_EQ(heard.connects, (QList<bool>{true, false}));
}

TEST_F(CardReaderManagerTest, AReadBeforeAnyConnectionDoesNothing) {
  makeManager();
  readCard(true);
  EXPECT_FALSE(heard.record.has_value());
  EXPECT_EQ(StatusHUD::current(), nullptr);
  // No frame reached the reader, so the read stopped before touching the link.
  EXPECT_TRUE(reader->receivedFrames.isEmpty());
}

TEST_F(CardReaderManagerTest, ReadFailuresShowTheirTextAndDeliverNothing) {
  makeManager();
  connect();
  ASSERT_TRUE(manager->KETool().connectStatus());

  // With no card on the reader, the read fails, shows the failure HUD and never calls the record
  // block.
  reader->cardPresent = false;
  readCard(false);
  EXPECT_EQ(hudText(), "K读卡器获取身份证信息失败,请重试");
  EXPECT_EQ(StatusHUD::current()->kind(), StatusHUD::Kind::Error);
  EXPECT_FALSE(heard.record.has_value());

  // A reader whose link is gone fails at once instead of waiting for a reply.
  reader->cardPresent = true;
  manager->KETool().disconnectBt();
  // Measured on the simulated clock: with auto-advance on, a read that waited for a reply would
  // move it forward by the reader's wait.
  const qint64 before = Clock::elapsedMs();
  readCard(false);
  EXPECT_LT(Clock::elapsedMs() - before, 1000);
  EXPECT_EQ(hudText(), "K读卡器获取身份证信息失败,请重试");
  EXPECT_FALSE(heard.record.has_value());
}

TEST_F(CardReaderManagerTest, ThePhotoIsDecodedOrTheReadFails) {
  makeManager();
  connect();
  ASSERT_TRUE(manager->KETool().connectStatus());

  readCardWithPhoto();
  ASSERT_TRUE(heard.record.has_value());
  EXPECT_EQ(heard.record->value("name"), reader->card.name);
  // The decoded photo comes back as image bytes that load as a 102×126 picture.
  EXPECT_EQ(QImage::fromData(heard.record->value("imageData").toByteArray()).size(), QSize(102, 126));
  EXPECT_EQ(hudText(), "身份证信息读取成功");

  struct Case {
    const char *name;
    devserver::ReplyOverride answer;
    bool runOutTheClock;
  };
  const Case cases[] = {
      {"an error from the service", {.httpStatus = 500, .rawBody = QByteArray("解码失败")}, false},
      {"no answer in time", {.hang = true}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    heard.record.reset();
    server.clearRequests();
    // The /unpackwlt path answers as the case says; everything else about the read is unchanged.
    server.setOverride("/unpackwlt", c.answer);
    readCardWithPhoto([&] {
      // In the hang case the clock jumps 8000 ms once the request is pending, which ends the
      // manager's wait for the service.
      if (c.runOutTheClock) Clock::advance(8000);
    });
    EXPECT_EQ(hudText(), "照片解码失败");
    EXPECT_EQ(StatusHUD::current()->kind(), StatusHUD::Kind::Error);
    EXPECT_FALSE(heard.record.has_value());
  }
}

TEST_F(CardReaderManagerTest, WriteResultsGiveTheirAlertAndTellSuccessFromFailure) {
  // Every known failure code has its own text, carrying the code.
  struct Text {
    int code;
    QString imsi, smsCentre;
  };
  // -5 is the only code whose two texts differ; -1, -6 and 7 have no text at all (an empty
  // string).
  const Text texts[] = {
      {-5, "无法发送消息-5", "无法发送消息wirteCharacter is nil-5"},
      {-4, "设备未连接-4", "设备未连接-4"},
      {-3, "超时-3", "超时-3"},
      {-2, "入参非法-2", "入参非法-2"},
      {0, "失败0", "失败0"},
      {2, "卡未插入2", "卡未插入2"},
      {3, "不识别的sim卡3", "不识别的sim卡3"},
      {4, "卡插入但还未初始化4", "卡插入但还未初始化4"},
      {-1, "", ""},
      {-6, "", ""},
      {7, "", ""},
  };
  for (const Text &t : texts) {
    SCOPED_TRACE(t.code);
    EXPECT_EQ(CardReaderManager::writeFailureText(t.code, false), t.imsi);
    EXPECT_EQ(CardReaderManager::writeFailureText(t.code, true), t.smsCentre);
  }

  makeManager();
  // Before any connection the write returns kWriteNotConnected at once and shows its alert.
  EXPECT_EQ(manager->wirteCARD_KE_sms("460001234567890", ""), CardReaderManager::kWriteNotConnected);
  EXPECT_EQ(alertsShown(), QStringList{"提示|请先连接读卡器"});
  qDeleteAll(AlertView::visibleAlerts());

  connect();
  ASSERT_TRUE(manager->KETool().connectStatus());
  // Connecting leaves a success HUD; it is cleared so that it is not confused with write results.
  StatusHUD::dismiss();
  struct Case {
    const char *name;
    int imsiStatus, smsStatus;
    int result;
    QStringList alerts;
  };
  const Case cases[] = {
      {"both written", 1, 1, CardReaderManager::kWriteDone, {}},
      {"no card for the IMSI", 2, 1, CardReaderManager::kWriteFailed, {"写IMSI失败|卡未插入2"}},
      {"an SMS-centre failure", 1, 3, CardReaderManager::kWriteFailed, {"写短信中心失败|不识别的sim卡3"}},
      {"an SMS-centre refusal", 1, 0, CardReaderManager::kWriteFailed, {"|失败0"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    reader->imsiWriteStatus = c.imsiStatus;
    reader->smsWriteStatus = c.smsStatus;
    reader->writtenServiceCentres.clear();
    const int result = manager->writeCard_imsi_sms({}, "460001234567890", "ignored");
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(alertsShown(), c.alerts);
    // The SMS centre is written only after an IMSI write that returned 1; a failed IMSI write
    // stops before it.
    EXPECT_EQ(reader->writtenServiceCentres.size(), c.imsiStatus == 1 ? 1 : 0);
    qDeleteAll(AlertView::visibleAlerts());
  }
}

using CardReaderManagerDeathTest = CardReaderManagerTest;

// The shared manager owns the reader's Bluetooth objects and the chooser: they
// go when the application quits, while the application object still exists.
TEST_F(CardReaderManagerDeathTest, TheSharedManagerGoesWhenTheApplicationQuits) {
  // The threadsafe style runs the statement in a freshly started copy of the test binary, so the
  // child has its own application object and shared manager.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int kGoneAtQuit = 42;
  // The child reports by exit code: 2 when no chooser appeared, 42 when the list and central were
  // both gone after quit, and 1 otherwise.
  EXPECT_EXIT(
      {
        makeManager();
        CardReaderManager::replaceShared(std::move(manager));
        CardReaderManager &shared = CardReaderManager::shareTool();
        shared.searchBlueTool_ChooseBlueToolBlock_ConnectResult({}, {}, {});
        const QPointer<QVRPopListView> list = shared.qvr();
        if (list.isNull()) std::_Exit(2);
        // Queued before the loop: it runs only inside it.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        // The list is gone, and so is the central that held the reader.
        const bool gone = list.isNull() && reader.use_count() == 1;
        // The verdict is the exit code: no teardown may change it.
        std::_Exit(gone ? kGoneAtQuit : 1);
      },
      ::testing::ExitedWithCode(kGoneAtQuit), "");
}
