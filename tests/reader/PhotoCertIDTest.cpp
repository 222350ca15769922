/*
 * Drives the photo-ID card-opening screen end to end against simulated Bluetooth readers and a
 * development server that records every request. The fixture pushes the screen on a navigation
 * stack with a simulated central, connects a reader and reads the identity card. Each test then
 * checks what the agent saw (alerts, overlays, panel rows), which request codes reached the server
 * and with what bodies, which command frames the reader received, and which logs were uploaded.
 * One table of cases drives a parameterised test through the whole opening: blank check, ICCID
 * read, commit, IMSI and SMS-centre writes, and report. Other tests cover the identity sources,
 * reader search and link, the log scrubbing, the opening's steps called one at a time, and the
 * layout.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverListView.h"
#include "platform/ui/TextView.h"
#include "reader/PhotoCertIDVC.h"
#include "reader/PhotoCertIDView.h"
#include "reader/ReaderFrames.h"
#include "reader/ReaderLogUpload.h"
#include "reader/ReaderScreens.h"
#include "reader/SimCodec.h"
#include "reader/simulated/SimulatedBleCentral.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/QVRPopListView.h"
#include "tools/TitleBar.h"

using Fault = SimulatedReader::ReplyFault;

namespace {

// An order of the stand-in's on-site book whose customer the server does not
// know, and one paid online, whose identity it holds.
const QString kCardOrder = QStringLiteral("XC201512150007");
// The screen gets this order's identity from its customer-data answer, so isHaveCertInfo is true
// and no card read is needed; kCardOrder gets no identity that way.
const QString kKnownCustomerOrder = QStringLiteral("XC201512150006");

// Readable failures: lists and records as text.
std::string lines(const QStringList &list) { return list.join(QStringLiteral("\n")).toStdString(); }
// QJsonObject keeps its keys sorted, so two maps with the same entries give the same text whatever
// order they were built in, and a mismatch prints as readable JSON.
std::string asJson(const QVariantMap &map) {
  return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact).toStdString();
}

// The message under the disconnect alert title; FailedConnectionsEndTheirOverlay and
// ReaderLostDuringTheRead compare it whole.
const QString kReaderFailureText = QStringLiteral("请检查以下项目:\n1.读卡器是否正常\n2.手机蓝牙是否打开");

// The opening screen on a stack, with its reader driver over simulated
// readers and every reader wait running its schedule at once.
class PhotoCertIDTest : public ScreenStackTest {
 protected:
  // The base setup must finish without a fatal failure before a reader exists. The reader's
  // handshake table is saved and the config is pointed at it, so the screen's driver loads the
  // same table the simulated reader answers with. Log uploads go to the recording server under the
  // path that LogLeavesWithoutCardData checks.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenStackTest::SetUp());
    Clock::setAutoAdvance(true);
    reader = std::make_shared<SimulatedReader>();
    const QString tablePath = Paths::libraryDir() + QStringLiteral("/handshake-table.bin");
    ASSERT_TRUE(reader->table.save(tablePath));
    Config::shared().set(QStringLiteral("reader/handshake_table"), tablePath);
    Config::shared().set(QStringLiteral("reader/log_upload_url"), server.baseUrl() + "nocheckurl/logurl/");
  }
  // Pages close first, so no screen can start a new upload during the wait. The clock and both
  // config keys are then reset, so later tests in the same process do not inherit them.
  void TearDown() override {
    closePages();
    // Uploads still under way end before their server goes.
    EXPECT_TRUE(ReaderLogUpload::waitForUploads(kWaitMs));
    Clock::setAutoAdvance(false);
    Config::shared().remove(QStringLiteral("reader/handshake_table"));
    Config::shared().remove(QStringLiteral("reader/log_upload_url"));
    ScreenStackTest::TearDown();
  }

  // Pushed as the on-site list pushes it, once the customer data arrived.
  PhotoCertIDVC *openScreen(const QString &orderCode, QList<std::shared_ptr<SimulatedReader>> readers = {}) {
    auto central = std::make_unique<SimulatedBleCentral>();
    if (readers.isEmpty()) readers << reader;
    for (const auto &each : readers) central->addPeripheral(each);
    // Taken before the move below, because std::move leaves the unique_ptr null.
    this->central = central.get();
    auto *screen = new PhotoCertIDVC(std::move(central));
    screen->setOrderInfo({{"orderCode", orderCode}, {"orderStatuName", "待开卡"}});
    nav->pushViewController(screen, false);
    EXPECT_TRUE(QTest::qWaitFor([screen] { return screen->view()->isVisible(); }));
    EXPECT_TRUE(waitForAnswers(1));
    return screen;
  }

  // Searches, takes the first reader found and waits for the link and for
  // its overlay, which takes the window's touches while it shows, to go.
  static void connectReader(PhotoCertIDVC *screen) {
    screen->searchBlueTool();
    ASSERT_NE(screen->readerList(), nullptr);
    screen->sureDoneWith(screen->readerList()->dateData().value(0).toMap());
    ASSERT_TRUE(screen->tools()->connectStatus());
    Clock::advance(PhotoCertIDVC::kShortOverlayMs);
    EXPECT_TRUE(QTest::qWaitFor([] { return overlayTexts().isEmpty(); }));
  }

  // Uses the order without a server-held identity, so the identity comes from the card. The alerts
  // are deleted afterwards, so later calls to alertsShown see only what follows.
  PhotoCertIDVC *openWithCardRead() {
    PhotoCertIDVC *screen = openScreen(kCardOrder);
    connectReader(screen);
    screen->getCardInfoBtn();
    EXPECT_EQ(screen->idInfo().value("idNum"), reader->card.idNum);
    qDeleteAll(AlertView::visibleAlerts());
    return screen;
  }

  // The alerts showing, oldest first, as "title|message".
  static QStringList alertsShown() {
    QStringList shown;
    for (const QString &summary : visibleAlertSummaries()) shown << summary.section('|', 1, 2);
    return shown;
  }
  // Requests without a biz code (log uploads, for one) are skipped, so the list holds the envelope
  // codes in the order they arrived.
  QStringList envelopeCodes() const {
    QStringList codes;
    for (const devserver::RecordedRequest &request : server.requests()) {
      if (!request.bizCode.isEmpty()) codes << request.bizCode;
    }
    return codes;
  }
  // A request counts as an upload when it carries multipart parts.
  QList<devserver::RecordedRequest> logUploads() const {
    QList<devserver::RecordedRequest> uploads;
    for (const devserver::RecordedRequest &request : server.requests()) {
      if (!request.parts.isEmpty()) uploads << request;
    }
    return uploads;
  }
  // Returns the first match, which is the first qm0043 when the commit was sent twice. It returns
  // an empty map when there is none, so value("status").toString() gives "", which is how a case
  // with an empty reportStatus expects no report.
  QVariantMap bodyOf(const QString &code) const {
    for (const devserver::RecordedRequest &request : server.requests()) {
      if (request.bizCode == code) return request.envelope.value("body").toMap();
    }
    return {};
  }
  // The frames of one command the reader got.
  int framesOf(char command) const {
    int count = 0;
    for (const QByteArray &frame : reader->receivedFrames) {
      const auto decoded = ReaderFrames::Command::decode(frame);
      if (decoded && decoded->command == command) ++count;
    }
    return count;
  }

  // Shared with whatever central openScreen builds, so tests can set its faults and read its
  // frames after the screen has taken the central.
  std::shared_ptr<SimulatedReader> reader;
  // The Bluetooth of the screen opened last (its driver owns it).
  SimulatedBleCentral *central = nullptr;
};

// ---- the card opening ----

// A stand-in answer: a body under a successful header, or a failure.
devserver::ReplyOverride replyFailure(const QString &code, const QString &message) {
  // A header with the given code and message and an empty body; replyBody reuses it with a success
  // header.
  devserver::ReplyOverride reply;
  reply.reply =
      QVariantMap{{"header", QVariantMap{{"respCode", code}, {"respMsg", message}}}, {"body", QVariantMap()}};
  return reply;
}
// Starts from the success header "0000" and replaces the empty body, so the screen sees a good
// transport answer whose body holds its own respCode.
devserver::ReplyOverride replyBody(const QVariantMap &content) {
  devserver::ReplyOverride reply = replyFailure("0000", "成功");
  reply.reply->insert("body", content);
  return reply;
}

// One outcome of the opening. Aggregate order matters: the table fills name, arrange, alerts,
// codes, reportStatus and uploadsLog in that order.
struct OpeningCase {
  const char *name;
  std::function<void(SimulatedReader &, devserver::DevServer &)> arrange;
  QStringList alerts;    // what the agent is shown at the end, oldest first
  QStringList codes;     // the requests of the opening
  QString reportStatus;  // the report's "status"; empty: no report
  bool uploadsLog = false;
  // The link comes back on its own, and its service without the
  // characteristics: nothing can be sent to the reader.
  bool linkLosesItsCharacteristics = false;
};

// gtest prints this name for a failing parameter instead of the struct's bytes.
void PrintTo(const OpeningCase &c, std::ostream *out) { *out << c.name; }

class PhotoCertIDOpeningTest : public PhotoCertIDTest, public ::testing::WithParamInterface<OpeningCase> {};

// Every case runs twice. The second round checks that a stopped opening leaves the screen ready to
// run it again from the blank check.
TEST_P(PhotoCertIDOpeningTest, EndsAsTheReaderAndTheServerSayAndLeavesSubmitFree) {
  const OpeningCase &c = GetParam();
  PhotoCertIDVC *screen = openWithCardRead();
  // Whatever stopped the opening, once the agent has put its alerts and its
  // overlay away the next press runs it again from the blank check.
  for (const char *press : {"first press", "press after the stop"}) {
    SCOPED_TRACE(press);
    // An upload left from the first round would otherwise count toward this round's log check.
    EXPECT_TRUE(ReaderLogUpload::waitForUploads(kWaitMs));
    qDeleteAll(AlertView::visibleAlerts());
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    server.clearRequests();
    reader->receivedFrames.clear();
    // Arranged again each round, because a fault set with faultNextReply covers only the next
    // reply.
    if (c.arrange) c.arrange(*reader, server);
    if (c.linkLosesItsCharacteristics) {
      reader->characteristics = SimulatedReader::Characteristics::None;
      // Reconnects the same peripheral with no characteristics; advancing one poll interval lets
      // the screen's poll see the new link before the tap.
      central->connectPeripheral(reader->identifier);
      Clock::advance(PhotoCertIDVC::kPollIntervalMs);
    }

    tap(screen->commitButton());

    // Waits for at least the expected alerts and codes, then for the last request to end. The
    // counts are compared exactly afterwards, so extra alerts still fail.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return alertsShown().size() >= c.alerts.size() && envelopeCodes().size() >= c.codes.size(); },
        kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    // A silent stop shows nothing: the opening has stopped once the screen
    // would take a press again (its last reader command may still be running
    // after the last request).
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->readerFreeForTheAgent(); }, kWaitMs));
    // With no characteristics nothing can be sent, so not even the blank check reaches the reader.
    EXPECT_EQ(framesOf('a'), c.linkLosesItsCharacteristics ? 0 : 2);  // the blank check of both kinds
    EXPECT_EQ(lines(alertsShown()), lines(c.alerts));
    EXPECT_EQ(lines(envelopeCodes()), lines(c.codes));
    // bodyOf gives "" when no qm0044 was sent, which matches an empty reportStatus.
    EXPECT_EQ(bodyOf("qm0044").value("status").toString(), c.reportStatus);
    if (c.uploadsLog) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !logUploads().isEmpty(); }, kWaitMs));
    } else {
      // An upload starts as the opening stops: once those started have
      // ended, the server has heard every one.
      EXPECT_TRUE(ReaderLogUpload::waitForUploads(kWaitMs));
      EXPECT_TRUE(logUploads().isEmpty());
    }
  }
}

// Filled with the report status: arg("10") gives the alert ImsiWriteFails expects, and "10" is
// also the status in its qm0044 body.
const QString kReportRecorded = QStringLiteral("写卡失败，已记录（状态%1）");

// The next reply to the command is withheld. Silencing 'b' yields "超时-3" and report status 15 in
// ImsiWriteTimesOut.
void silence(SimulatedReader &reader, char command) {
  Fault fault;
  fault.silent = true;
  reader.faultNextReply(command, fault);
}

// The answers of the reader to the blank checks of type 0 and type 1.
void answerBlankChecks(SimulatedReader &reader, SimulatedReader::BlankCheckAnswer type0,
                       SimulatedReader::BlankCheckAnswer type1) {
  // A default-constructed answer ({} at a call site) leaves that check in its normal state.
  reader.blankCheckAnswers = {type0, type1};
}

// Cases with no codes stop before the commit, at the blank check or the ICCID read, so the server
// sees nothing. Cases ending in a write failure report the status that kReportRecorded names.
// LinkWithoutItsCharacteristics uses designated fields, so its codes and reportStatus stay empty.
const OpeningCase kOpeningCases[] = {
    {"EveryStepSucceeds", nullptr, {"开卡成功|开户成功"}, {"qm0043", "qm0044"}, "0", true},
    {"CardHoldsALine",
     [](SimulatedReader &r, devserver::DevServer &) { r.slot = SimulatedReader::Slot::HoldsLine; },
     {"检查白卡提示|非白卡,请换卡重试"}},
    {"NoCardInTheSlot",
     [](SimulatedReader &r, devserver::DevServer &) { r.slot = SimulatedReader::Slot::Empty; },
     {"检查白卡提示|卡未插入2"}},
    {"CardNotRecognised",
     [](SimulatedReader &r, devserver::DevServer &) { r.slot = SimulatedReader::Slot::Unrecognised; },
     {"检查白卡提示|不识别的sim卡3"}},
    {"FirstBlankCheckUnanswered",
     [](SimulatedReader &r, devserver::DevServer &) { answerBlankChecks(r, {.answered = false}, {}); },
     {"检查白卡|白卡检查出错,请重试"}},
    {"SecondBlankCheckUnanswered",
     [](SimulatedReader &r, devserver::DevServer &) { answerBlankChecks(r, {}, {.answered = false}); },
     {"检查白卡|白卡检查出错,请重试"}},
    {"EachBlankCheckWithItsOwnCode",
     [](SimulatedReader &r, devserver::DevServer &) { answerBlankChecks(r, {.status = 4}, {.status = 0}); },
     {"检查白卡提示|失败0", "检查白卡提示|卡插入但还未初始化4"}},
    {"BothBlankChecksWithOneCode",
     [](SimulatedReader &r, devserver::DevServer &) { answerBlankChecks(r, {.status = 0}, {.status = 0}); },
     {"检查白卡提示|失败0"}},
    {"OneBlankCheckWithACodeTheOtherSeesALine",
     [](SimulatedReader &r, devserver::DevServer &) { answerBlankChecks(r, {.state = 1}, {.status = 3}); },
     {"检查白卡提示|不识别的sim卡3", "检查白卡提示|非白卡,请换卡重试"}},
    {"CardStateNeitherBlankNorHoldingALine",
     [](SimulatedReader &r, devserver::DevServer &) { answerBlankChecks(r, {.state = 2}, {.state = 2}); },
     {}},
    {.name = "LinkWithoutItsCharacteristics",
     .alerts = {"检查白卡提示|-5无法发送消息wirteCharacter "
                "is nil-5"},
     .linkLosesItsCharacteristics = true},
    {"IccidUnreadable",
     [](SimulatedReader &r, devserver::DevServer &) { r.iccid = QByteArray(1, '\x01'); },
     {"读ICCID失败提示|sim卡未插入"}},
    {"IccidReadUnanswered", [](SimulatedReader &r, devserver::DevServer &) { silence(r, 'R'); }, {}},
    {"CommitRefused",
     [](SimulatedReader &, devserver::DevServer &s) {
       // respCode "1" in the body ends the opening after the commit: respDesc is shown, nothing is
       // written and no report is sent.
       s.setOverride("qm0043", replyBody({{"respCode", "1"}, {"respDesc", "该订单已锁定"}}));
     },
     {"提示|该订单已锁定"},
     {"qm0043"}},
    {"CommitMeetsANetworkFailure",
     [](SimulatedReader &, devserver::DevServer &s) { s.setOverride("qm0043", {.httpStatus = 500}); },
     {"提示|网络连接错误"},
     {"qm0043"}},
    {"LineAlreadyOpened",
     [](SimulatedReader &, devserver::DevServer &s) {
       // respCode "2" still reports status "0" and shows success, but
       // LineAlreadyOpenedWritesNothing shows no IMSI or SMS-centre frames.
       s.setOverride("qm0043", replyBody({{"respCode", "2"}, {"respDesc", "已开户"}}));
     },
     {"开卡成功|开户成功"},
     {"qm0043", "qm0044"},
     "0",
     true},
    {"CommitAnswerWithoutCode",
     [](SimulatedReader &, devserver::DevServer &s) {
       // A null respCode gives the generic commit failure text instead of a message from the
       // server.
       s.setOverride("qm0043", replyBody({{"respCode", QVariant::fromValue(nullptr)}}));
     },
     {"提示|订单信息提交失败"},
     {"qm0043"}},
    {"CommitRequestFails",
     [](SimulatedReader &, devserver::DevServer &s) {
       // A header failure shows the header's respMsg. No report is sent, but the log is still
       // uploaded.
       s.setOverride("qm0043", replyFailure("0010", "系统繁忙"));
     },
     {"提示|系统繁忙"},
     {"qm0043"},
     "",
     true},
    {"ImsiWriteFails",
     [](SimulatedReader &r, devserver::DevServer &) { r.imsiWriteStatus = 0; },
     {"写IMSI败|失败0", "开卡失败|" + kReportRecorded.arg("10")},
     {"qm0043", "qm0044"},
     "10",
     true},
    {"ImsiWriteTimesOut",
     [](SimulatedReader &r, devserver::DevServer &) { silence(r, 'b'); },
     {"写IMSI败|超时-3", "开卡失败|" + kReportRecorded.arg("15")},
     {"qm0043", "qm0044"},
     "15",
     true},
    {"ImsiWriteWithoutCard",
     [](SimulatedReader &r, devserver::DevServer &) { r.imsiWriteStatus = 2; },
     {"写IMSI败|卡未插入2"},
     {"qm0043"}},
    {"ImsiFromServerUnfit",
     [](SimulatedReader &, devserver::DevServer &s) {
       // "4601" is too short for the card, so the write is refused with "入参非法-2", and with no
       // report.
       s.setOverride("qm0043", replyBody({{"respCode", "0"}, {"imsi", "4601"}}));
     },
     {"写IMSI败|入参非法-2"},
     {"qm0043"}},
    {"ImsiWriteUnknownResult",
     [](SimulatedReader &r, devserver::DevServer &) { r.imsiWriteStatus = 7; },
     {},
     {"qm0043"}},
    {"SmsCentreWriteFails",
     [](SimulatedReader &r, devserver::DevServer &) { r.smsWriteStatus = 0; },
     {"写短信中心失败|失败0", "开卡失败|" + kReportRecorded.arg("110")},
     {"qm0043", "qm0044"},
     "110",
     true},
    {"SmsCentreWriteTimesOut",
     [](SimulatedReader &r, devserver::DevServer &) { silence(r, 'c'); },
     {"写短信中心失败|超时-3", "开卡失败|" + kReportRecorded.arg("116")},
     {"qm0043", "qm0044"},
     "116",
     true},
    {"SmsCentreCardNotReady",
     [](SimulatedReader &r, devserver::DevServer &) { r.smsWriteStatus = 4; },
     {"写短信中心失败|卡插入但还未初始化4"},
     {"qm0043"}},
    {"ReportRefused",
     [](SimulatedReader &, devserver::DevServer &s) {
       // The report's own refusal puts its respDesc under the opening failure title; the report
       // body still carries "0".
       s.setOverride("qm0044", replyBody({{"respCode", "1"}, {"respDesc", "开户失败，请联系管理员"}}));
     },
     {"开卡失败|开户失败，请联系管理员"},
     {"qm0043", "qm0044"},
     "0",
     true},
    {"ReportRequestFails",
     [](SimulatedReader &, devserver::DevServer &s) {
       // A header failure on the report shows respMsg under the plain prompt title instead.
       s.setOverride("qm0044", replyFailure("0010", "上报失败"));
     },
     {"提示|上报失败"},
     {"qm0043", "qm0044"},
     "0",
     true},
};

// The generated test names come from the case names, which gtest requires to be letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Outcomes, PhotoCertIDOpeningTest, ::testing::ValuesIn(kOpeningCases),
                         [](const ::testing::TestParamInfo<OpeningCase> &param) {
                           return std::string(param.param.name);
                         });

// Checks the exact request bodies and what reached the card when every step succeeds.
TEST_F(PhotoCertIDTest, SuccessfulOpeningSendsTheCardAndWritesWhatTheServerAssigned) {
  PhotoCertIDVC *screen = openWithCardRead();
  tap(screen->commitButton());
  ASSERT_TRUE(QTest::qWaitFor([] { return !alertsShown().isEmpty(); }, kWaitMs));

  // The commit carries the order code, the ICCID read from the card and the card holder's
  // identity.
  EXPECT_EQ(asJson(bodyOf("qm0043")), asJson({{"@class", "com.tkrz.app.mapp.model.req.QM0043Request"},
                                              {"orderCode", kCardOrder},
                                              {"iccid", "89860012345678901234"},
                                              {"custName", "张三"},
                                              {"custNo", "110101198506150019"},
                                              {"custAddr", "北京市东城区示例胡同8号"}}));
  EXPECT_EQ(asJson(bodyOf("qm0044")), asJson({{"@class", "com.tkrz.app.mapp.model.req.QM0044Request"},
                                              {"iccid", "89860012345678901234"},
                                              {"status", "0"}}));
  // Both IMSI records carry the server's IMSI; the branch's SMS centre follows.
  EXPECT_TRUE(QRegularExpression("^46011\\d{10}$").match(screen->IMSIString()).hasMatch())
      << screen->IMSIString().toStdString();
  const auto record = SimCodec::efImsiRecord(screen->IMSIString().toUtf8());
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(reader->writtenImsiRecords, (QList<QByteArray>{*record, *record}));
  EXPECT_EQ(reader->writtenServiceCentres.size(), 1);
  EXPECT_EQ(framesOf('a'), 2);  // the blank check of both kinds
}

// The agent puts the overlay away while the server has the commit (sent
// once, or again after a network failure) and presses "提交" again: nothing
// starts, and the answer is written to the card and reported.
TEST_F(PhotoCertIDTest, SubmitDuringTheCommitStartsNothingAndTheAnswerIsWritten) {
  // press points to a member function, so each case can press either button through the same call
  // below.
  const struct {
    const char *name;
    bool retried;                    // the commit met a network failure and the agent chose "重试"
    void (PhotoCertIDVC::*press)();  // what the agent presses meanwhile
  } cases[] = {{"提交, the commit on its way", false, &PhotoCertIDVC::commitBtnAction},
               {"提交, the commit sent again", true, &PhotoCertIDVC::commitBtnAction},
               {"获取身份证, the commit on its way", false, &PhotoCertIDVC::getCardInfoBtn},
               {"获取身份证, the commit sent again", true, &PhotoCertIDVC::getCardInfoBtn}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    reader->writtenImsiRecords.clear();
    reader->receivedFrames.clear();
    PhotoCertIDVC *screen = openWithCardRead();
    server.clearRequests();
    // A 500 on the first commit makes the screen offer "重试"; the override is cleared before
    // retrying so the resend succeeds.
    if (c.retried) server.setOverride("qm0043", {.httpStatus = 500});

    // Pressed by a call, not a tap, which lets waiting events in afterwards:
    // the commit's answer must still be on its way at the second press.
    screen->commitBtnAction();
    if (c.retried) {
      ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, kWaitMs));
      ASSERT_EQ(lines(alertsShown()), lines({"提示|网络连接错误"}));
      server.clearOverrides();
      // Overrides are cleared before the tap, so the resent commit gets the normal answer.
      tapAlertButton(AlertView::visibleAlerts().first(), "重试");
    } else {
      EXPECT_EQ(lines(overlayTexts()), lines({"正在提交开户信息......"}));
    }
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    // Frames counted before the press; an unchanged count shows that the press sent nothing to the
    // reader.
    const qsizetype framesBefore = reader->receivedFrames.size();
    (screen->*c.press)();
    EXPECT_EQ(reader->receivedFrames.size(), framesBefore) << "no reader command while the commit waits";

    ASSERT_TRUE(QTest::qWaitFor([] { return !alertsShown().isEmpty(); }, kWaitMs));
    EXPECT_EQ(lines(alertsShown()), lines({"开卡成功|开户成功"}));
    // Two 'a' frames means only this round's one blank check ran, not a second opening.
    EXPECT_EQ(framesOf('a'), 2);
    EXPECT_EQ(lines(envelopeCodes()),
              lines(c.retried ? QStringList{"qm0043", "qm0043", "qm0044"} : QStringList{"qm0043", "qm0044"}));
    const auto record = SimCodec::efImsiRecord(screen->IMSIString().toUtf8());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(reader->writtenImsiRecords, (QList<QByteArray>{*record, *record}));
    EXPECT_EQ(bodyOf("qm0044").value("status"), "0");
    EXPECT_TRUE(ReaderLogUpload::waitForUploads(kWaitMs));
    // Each round opens its own screen, so the previous one is closed before the next round.
    closePages();
    qDeleteAll(AlertView::visibleAlerts());
  }
}

// A double tap on the commit's overlay cancels the commit: no answer comes,
// and the opening is over.
TEST_F(PhotoCertIDTest, CommitCancelledOnItsOverlayLeavesSubmitFree) {
  // A hanging qm0043 keeps the commit open, so its overlay stays on screen to be double-tapped.
  PhotoCertIDVC *screen = openWithCardRead();
  server.clearRequests();
  server.setOverride("qm0043", {.hang = true});
  tap(screen->commitButton());
  ASSERT_TRUE(server.waitForRequests(1, kWaitMs));  // the commit, which the server keeps
  ProgressHUD *overlay = ProgressHUD::HUDForView(&ApplicationWindow::shared());
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->labelText(), "正在提交开户信息......");
  // The double click lands inside the overlay's cancel strip at (20, 20).
  QTest::mouseDClick(overlay->cancelStrip(), Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_TRUE(overlayTexts().isEmpty());

  server.clearOverrides();
  tap(screen->commitButton());
  ASSERT_TRUE(QTest::qWaitFor([] { return !alertsShown().isEmpty(); }, kWaitMs));
  EXPECT_EQ(lines(alertsShown()), lines({"开卡成功|开户成功"}));
  // Four 'a' frames are two blank checks each for the cancelled opening and the new one; the
  // server saw both commits.
  EXPECT_EQ(framesOf('a'), 4);
  EXPECT_EQ(lines(envelopeCodes()), lines({"qm0043", "qm0043", "qm0044"}));
}

// Even though the answer shows success, respCode "2" makes the screen skip both card writes.
TEST_F(PhotoCertIDTest, LineAlreadyOpenedWritesNothing) {
  PhotoCertIDVC *screen = openWithCardRead();
  server.setOverride("qm0043", replyBody({{"respCode", "2"}, {"respDesc", "已开户"}}));
  tap(screen->commitButton());
  ASSERT_TRUE(QTest::qWaitFor([] { return !alertsShown().isEmpty(); }, kWaitMs));
  EXPECT_EQ(framesOf('b'), 0);
  EXPECT_EQ(framesOf('c'), 0);
}

// Status 7 brings no alert, and the IMSI overlay stays up after the commit's answer.
TEST_F(PhotoCertIDTest, SilentWriteResultLeavesItsOverlay) {
  PhotoCertIDVC *screen = openWithCardRead();
  reader->imsiWriteStatus = 7;
  tap(screen->commitButton());
  // Waits for one request more than are already recorded: the commit.
  ASSERT_TRUE(server.waitForRequests(static_cast<int>(server.requests().size()) + 1, kWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([] { return overlayTexts() == QStringList{"正在写入IMSI中......"}; }, kWaitMs));
}

// Without an identity the screen asks for one first; with an identity but the link dropped it asks
// for a reader. Only the opening's qm0048 reached the server.
TEST_F(PhotoCertIDTest, SubmitNeedsAnIdentityAndAReader) {
  PhotoCertIDVC *screen = openScreen(kCardOrder);
  tap(screen->commitButton());
  EXPECT_EQ(lines(alertsShown()), lines(QStringList{"提示|请先获取身份证信息再提交"}));
  qDeleteAll(AlertView::visibleAlerts());

  connectReader(screen);
  screen->getCardInfoBtn();
  screen->tools()->disconnectBt();
  qDeleteAll(AlertView::visibleAlerts());
  tap(screen->commitButton());
  EXPECT_EQ(lines(alertsShown()), lines(QStringList{"提示|请先连接读卡器"}));
  EXPECT_EQ(lines(envelopeCodes()), lines(QStringList{"qm0048"}));
}

// ---- the customer's identity ----

QStringList panelRows(PhotoCertIDVC *screen) {
  PhotoCertIDView *panel = screen->photoView();
  QStringList rows;
  const struct {
    int caption, value;
  } tags[] = {{PhotoCertIDView::kNameCaptionTag, PhotoCertIDView::kNameValueTag},
              {PhotoCertIDView::kIdCaptionTag, PhotoCertIDView::kIdValueTag},
              {PhotoCertIDView::kAddressCaptionTag, PhotoCertIDView::kAddressValueTag}};
  for (const auto &tag : tags) {
    View *value = panel->viewWithTag(tag.value);
    if (panel->viewWithTag(tag.caption)->hidden() || value->hidden()) continue;
    const auto *label = qobject_cast<Label *>(value);
    rows << qobject_cast<Label *>(panel->viewWithTag(tag.caption))->text() +
                (label ? label->text() : qobject_cast<TextView *>(value)->text());
  }
  if (!panel->viewWithTag(PhotoCertIDView::kBoxTag)->hidden()) rows << "box";
  return rows;
}

// QVariantMap keys are sorted, hence "address", "idNum", "name". With a server-held identity the
// read and search buttons stay hidden once connected, and the commit sends that idNum as custNo.
TEST_F(PhotoCertIDTest, IdentityHeldByTheServerNeedsNoCard) {
  PhotoCertIDVC *screen = openScreen(kKnownCustomerOrder);
  ASSERT_TRUE(screen->isHaveCertInfo());
  const QVariantMap identity = screen->idInfo();
  EXPECT_EQ(identity.keys(), (QStringList{"address", "idNum", "name"}));
  EXPECT_EQ(lines(panelRows(screen)),
            lines((QStringList{"机主姓名:" + identity.value("name").toString(),
                               "身份证号:" + identity.value("idNum").toString(),
                               "证件地址:" + identity.value("address").toString(), "box"})));

  connectReader(screen);
  Clock::advance(PhotoCertIDVC::kPollIntervalMs);
  EXPECT_TRUE(screen->scanBtn()->hidden());
  EXPECT_TRUE(screen->searchButton()->hidden());

  tap(screen->commitButton());
  ASSERT_TRUE(QTest::qWaitFor([] { return !alertsShown().isEmpty(); }, kWaitMs));
  EXPECT_EQ(lines(alertsShown()), lines(QStringList{"开卡成功|开户成功"}));
  EXPECT_EQ(bodyOf("qm0043").value("custNo"), identity.value("idNum"));
}

// Before connecting, the panel is empty and reading is disabled. After connecting, the read button
// shows, and the card fills both the identity and the panel. isHaveCertInfo stays false because
// the identity came from the card.
TEST_F(PhotoCertIDTest, IdentityFromTheCard) {
  PhotoCertIDVC *screen = openScreen(kCardOrder);
  EXPECT_FALSE(screen->isHaveCertInfo());
  EXPECT_TRUE(panelRows(screen).isEmpty());
  EXPECT_FALSE(screen->scanBtn()->isEnabled());

  connectReader(screen);
  Clock::advance(PhotoCertIDVC::kPollIntervalMs);
  EXPECT_FALSE(screen->scanBtn()->hidden());
  EXPECT_TRUE(screen->searchButton()->hidden());
  tap(screen->scanBtn());

  EXPECT_EQ(asJson(screen->idInfo()), asJson({{"name", reader->card.name},
                                              {"idNum", reader->card.idNum},
                                              {"address", reader->card.address}}));
  EXPECT_EQ(lines(panelRows(screen)), lines((QStringList{"机主姓名:张三", "身份证号:110101198506150019",
                                                         "证件地址:北京市东城区示例胡同8号", "box"})));
  EXPECT_FALSE(screen->isHaveCertInfo());
}

// An empty custAddr drops both the address row and the box, and idInfo gets no address key.
TEST_F(PhotoCertIDTest, AnIdentityWithoutAddressShowsNoBox) {
  server.setOverride(
      "qm0048",
      replyBody(
          {{"isRealName", "0"}, {"custName", "李四"}, {"custNo", "350102199001011234"}, {"custAddr", ""}}));
  PhotoCertIDVC *screen = openScreen(kCardOrder);
  EXPECT_EQ(lines(panelRows(screen)), lines((QStringList{"机主姓名:李四", "身份证号:350102199001011234"})));
  EXPECT_EQ(lines(screen->idInfo().keys()), lines((QStringList{"idNum", "name"})));
}

// Empty or null values count as no identity, so the read button still shows once a reader is
// connected.
TEST_F(PhotoCertIDTest, AStoredIdentityWithoutValuesStillNeedsTheCard) {
  server.setOverride(
      "qm0048",
      replyBody({{"isRealName", "0"}, {"custName", ""}, {"custAddr", QVariant::fromValue(nullptr)}}));
  PhotoCertIDVC *screen = openScreen(kCardOrder);
  EXPECT_FALSE(screen->isHaveCertInfo());
  EXPECT_TRUE(screen->idInfo().isEmpty());
  connectReader(screen);
  EXPECT_FALSE(screen->scanBtn()->hidden());
}

// The failure text is shown as an overlay instead of an alert, and reading stays enabled.
TEST_F(PhotoCertIDTest, CustomerDataFailureLetsTheAgentRead) {
  server.setOverride("qm0048", answer("0010", "订单不存在"));
  PhotoCertIDVC *screen = openScreen("XC209912319999");
  EXPECT_EQ(lines(overlayTexts()), lines(QStringList{"订单不存在"}));
  EXPECT_TRUE(screen->scanBtn()->isEnabled());
  EXPECT_FALSE(screen->isHaveCertInfo());
}

// Each round resets the card and its presence, because the previous round spoiled them. A failed
// read keeps the identity read before it, shows the prompt and uploads one log.
TEST_F(PhotoCertIDTest, FailedCardReadKeepsTheIdentityAndSendsTheLog) {
  const struct {
    const char *name;
    std::function<void(SimulatedReader &)> spoil;
  } cases[] = {
      {"no card on the reader", [](SimulatedReader &r) { r.cardPresent = false; }},
      {"a card without holder data",
       [](SimulatedReader &r) {
         r.card.name.clear();
         r.card.idNum.clear();
         r.card.address.clear();
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    reader->cardPresent = true;
    reader->card = SimulatedReader::Card();
    server.clearRequests();
    PhotoCertIDVC *screen = openWithCardRead();
    const QVariantMap identity = screen->idInfo();
    c.spoil(*reader);
    screen->getCardInfoBtn();
    EXPECT_EQ(lines(alertsShown()), lines({"提示|读取身份证信息失败,请检查身份证放置"}));
    EXPECT_EQ(asJson(screen->idInfo()), asJson(identity));
    EXPECT_FALSE(panelRows(screen).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return logUploads().size() == 1; }, kWaitMs));
    closePages();
    qDeleteAll(AlertView::visibleAlerts());
  }
}

// ---- the reader ----

std::shared_ptr<SimulatedReader> namedReader(const SimulatedReader &like, const QString &identifier,
                                             const QString &name) {
  auto other = std::make_shared<SimulatedReader>();
  other->table = like.table;
  other->identifier = identifier;
  other->peripheralName = name;
  other->advertisedName = name;
  return other;
}

// A reader with an empty name is not listed, so the search reports nothing found and leaves no
// list.
TEST_F(PhotoCertIDTest, OnlyNamelessReadersFoundIsNothingFound) {
  auto nameless = namedReader(*reader, "00:11:22:33:44:66", "");
  PhotoCertIDVC *screen = openScreen(kCardOrder, {nameless});
  tap(screen->searchButton());
  EXPECT_EQ(screen->readerList(), nullptr);
  EXPECT_EQ(lines(alertsShown()), lines(QStringList{"提示|搜索不到蓝牙,请重试"}));
  EXPECT_TRUE(screen->scanBtn()->isEnabled());
}

// Row 1 is the second reader, so its identifier becomes the current one; the list closes and the
// link succeeds without an alert.
TEST_F(PhotoCertIDTest, ReaderChosenFromTheList) {
  auto second = namedReader(*reader, "00:11:22:33:44:77", "KT8000-B");
  auto third = namedReader(*reader, "00:11:22:33:44:88", "KT8000-C");
  PhotoCertIDVC *screen = openScreen(kCardOrder, {reader, second, third});
  tap(screen->searchButton());
  QVRPopListView *list = screen->readerList();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->listView(), nullptr);
  EXPECT_EQ(list->height(), 215);
  EXPECT_EQ(list->listView()->titleLabel()->text(), "选择蓝牙读卡器类型");
  ASSERT_EQ(list->listView()->numberOfRows(), 3);

  tap(list->listView()->cellForRow(1));
  EXPECT_EQ(screen->currentBluetoolUUID(), "00:11:22:33:44:77");
  EXPECT_EQ(screen->readerList(), nullptr);
  EXPECT_TRUE(screen->tools()->connectStatus());
  EXPECT_EQ(lines(overlayTexts()), lines(QStringList{"读卡器连接成功，请继续操作"}));
  EXPECT_TRUE(alertsShown().isEmpty());
}

// One case has a wrong handshake; the other has a right handshake but a connect that never
// completes. Both leave no link, no overlay and no request running, and show the disconnect alert
// first.
TEST_F(PhotoCertIDTest, FailedConnectionsEndTheirOverlay) {
  for (const bool neverCompletes : {false, true}) {
    SCOPED_TRACE(neverCompletes ? "no answer" : "wrong handshake");
    reader->handshake =
        neverCompletes ? SimulatedReader::Handshake::Right : SimulatedReader::Handshake::Wrong;
    reader->connectNeverCompletes = neverCompletes;
    PhotoCertIDVC *screen = openScreen(kCardOrder);
    screen->searchBlueTool();
    ASSERT_NE(screen->readerList(), nullptr);
    screen->sureDoneWith(screen->readerList()->dateData().value(0).toMap());
    EXPECT_FALSE(screen->tools()->connectStatus());
    EXPECT_TRUE(overlayTexts().isEmpty());
    EXPECT_FALSE(requestRunning());
    EXPECT_EQ(alertsShown().value(0).toStdString(), ("读卡器连接断开|" + kReaderFailureText).toStdString());
    EXPECT_TRUE(screen->idInfo().isEmpty());
    closePages();
    qDeleteAll(AlertView::visibleAlerts());
  }
}

// The reader drops the link instead of answering the card read. After one poll interval the search
// button is back and the light is red.
TEST_F(PhotoCertIDTest, ReaderLostDuringTheRead) {
  PhotoCertIDVC *screen = openScreen(kCardOrder);
  connectReader(screen);
  Fault fault;
  fault.disconnectInstead = true;
  reader->faultNextReply(SimulatedReader::kReadCard, fault);
  screen->getCardInfoBtn();
  EXPECT_EQ(lines(alertsShown()), lines((QStringList{"读卡器连接断开|" + kReaderFailureText,
                                                     "提示|读取身份证信息失败,请检查身份证放置"})));
  EXPECT_TRUE(screen->idInfo().isEmpty());
  Clock::advance(PhotoCertIDVC::kPollIntervalMs);
  EXPECT_FALSE(screen->searchButton()->hidden());
  EXPECT_EQ(screen->statusLight()->backgroundColor(), QColor(Qt::red));
}

// Red before any link. Once connected, each poll tick switches the light between green and yellow,
// so ticks 0 and 2 match and tick 1 differs.
TEST_F(PhotoCertIDTest, LightBlinksWhileConnected) {
  PhotoCertIDVC *screen = openScreen(kCardOrder);
  Clock::advance(0);
  EXPECT_EQ(screen->statusLight()->backgroundColor(), QColor(Qt::red));
  connectReader(screen);
  QList<QColor> seen;
  for (int tick = 0; tick < 3; ++tick) {
    Clock::advance(PhotoCertIDVC::kPollIntervalMs);
    QTest::qWait(0);
    seen << screen->statusLight()->backgroundColor();
  }
  // The connect's own waits may have ticked already: only the alternation counts.
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_EQ(seen[0], seen[2]);
  for (const QColor &color : seen) EXPECT_TRUE(color == QColor(Qt::green) || color == QColor(Qt::yellow));
}

// Popping the screen while the reader is still linked must not show a disconnect alert.
TEST_F(PhotoCertIDTest, LeavingWhileConnectedRaisesNoAlert) {
  PhotoCertIDVC *screen = openScreen(kCardOrder);
  connectReader(screen);
  QPointer<PhotoCertIDVC> alive(screen);
  tap(screen->titleBar()->viewWithTag(TitleBar::kReturnTag));
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
  EXPECT_TRUE(alertsShown().isEmpty());
}

// The alarm fires 100 ms into the card read, while the clock advances during the read's wait. The
// presses it makes start no blank check, no list and no alert, and the read still finishes.
TEST_F(PhotoCertIDTest, TapsDuringAReaderCommandStartNothing) {
  PhotoCertIDVC *screen = openScreen(kCardOrder);
  connectReader(screen);
  // A tap that lands while the card is being read: the overlay is tapped
  // away, then "提交" and the search are pressed.
  Clock::addAlarm(Clock::elapsedMs() + 100, [screen] {
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    screen->commitBtnAction();
    screen->searchBlueTool();
    screen->getCardInfoBtn();
  });
  screen->getCardInfoBtn();
  EXPECT_EQ(screen->idInfo().value("name"), "张三");
  EXPECT_EQ(framesOf('a'), 0);
  EXPECT_EQ(screen->readerList(), nullptr);
  EXPECT_TRUE(alertsShown().isEmpty());
}

// Closing the screen mid-read deletes it without leaving an alert.
TEST_F(PhotoCertIDTest, ScreenClosedDuringAReaderCommand) {
  PhotoCertIDVC *screen = openScreen(kCardOrder);
  connectReader(screen);
  QPointer<PhotoCertIDVC> alive(screen);
  Clock::addAlarm(Clock::elapsedMs() + 100, [this] { nav->popViewControllerAnimated(false); });
  screen->getCardInfoBtn();
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
  EXPECT_TRUE(alertsShown().isEmpty());
}

// ---- the reader log ----

TEST_F(PhotoCertIDTest, LogLeavesWithoutCardData) {
  QFile log(Paths::inDocuments("dr.log"));
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  log.write(
      "connect KT8000 ok\n"
      "card: 张三 110101198506150019 北京市东城区示例胡同8号\n"
      "iccid=89860012345678901234 imsi: 460110123456789\n"
      "{\"custName\": \"王五\", \"status\": \"10\"}\n");
  log.close();
  PhotoCertIDVC *screen = openWithCardRead();
  reader->imsiWriteStatus = 0;
  tap(screen->commitButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !logUploads().isEmpty(); }, kWaitMs));
  const devserver::UploadedPart part = logUploads().first().parts.value(0);
  EXPECT_EQ(part.name, "logfile");
  EXPECT_EQ(part.fileName, "dr.log");
  const QString sent = QString::fromUtf8(part.content);
  for (const QString &secret :
       {QString("张三"), QString("110101198506150019"), QString("北京市东城区示例胡同8号"),
        QString("89860012345678901234"), screen->IMSIString(), QString("王五")}) {
    EXPECT_FALSE(sent.contains(secret)) << secret.toStdString();
  }
  EXPECT_TRUE(sent.contains("connect KT8000 ok"));
  EXPECT_TRUE(sent.contains("\"status\": \"10\""));
  EXPECT_EQ(logUploads().first().path, "/nocheckurl/logurl/");
}

// Known values of two or more characters become "***", a one-letter value stays, and ID-shaped and
// ICCID-shaped numbers are masked while an 11-digit number is not. Values after keys such as
// name=, "idNum": and address = are masked; in the last case "code = 7" is masked too.
TEST(ReaderLogUploadTest, ScrubsCardData) {
  const struct {
    const char *log;
    QStringList known;
    const char *sent;
  } cases[] = {
      {"read ok", {}, "read ok"},
      {"holder 张三丰 at 某路1号", {"张三丰", "某路1号"}, "holder *** at ***"},
      {"one-letter name A stays", {"A"}, "one-letter name A stays"},
      {"id 11010119850615001X phone 13912345678", {}, "id *** phone 13912345678"},
      {"iccid 8986001234567890123F", {}, "iccid ***"},
      {"name=张三&x=1", {}, "name=***&x=1"},
      {"{\"idNum\" : \"1234\", \"ok\": \"1\"}", {}, "{\"idNum\" : \"***\", \"ok\": \"1\"}"},
      {"address = 北京; code = 7", {}, "address = ***; code = ***"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(QString::fromUtf8(ReaderLogUpload::scrubbed(QByteArray(c.log), c.known)),
              QString::fromUtf8(c.sent))
        << c.log;
  }
}

// ---- the opening's steps on their own ----

TEST_F(PhotoCertIDTest, ReadingTheIccidAloneKeepsItAndCommitsNothing) {
  PhotoCertIDVC *screen = openWithCardRead();
  const struct {
    const char *name;
    std::function<void(SimulatedReader &)> arrange;
    bool read;
    QStringList alerts;
  } cases[] = {
      // The failures first: the ICCID is still unknown then.
      {"card unreadable",
       [](SimulatedReader &r) { r.iccid = QByteArray(1, '\x01'); },
       false,
       {"读ICCID失败提示|sim卡未插入"}},
      {"reader silent", [](SimulatedReader &r) { silence(r, 'R'); }, false, {}},
      {"read", [](SimulatedReader &r) { r.iccid = QByteArrayLiteral("89860012345678901234"); }, true, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    reader->receivedFrames.clear();
    c.arrange(*reader);

    EXPECT_EQ(screen->readICCID(), c.read);

    EXPECT_EQ(framesOf('R'), 1);
    EXPECT_EQ(screen->ICCIDString(), c.read ? "89860012345678901234" : "");
    EXPECT_EQ(lines(alertsShown()), lines(c.alerts));
    EXPECT_TRUE(overlayTexts().isEmpty());
    EXPECT_FALSE(requestRunning()) << "no commit";
    EXPECT_TRUE(envelopeCodes().isEmpty());
    qDeleteAll(AlertView::visibleAlerts());
  }
}

// checkCardOnly sends both blank checks and never reads the ICCID. Only a card that holds a line
// is reported (status 17); an empty slot gets an alert and no report. With the link dropped, it
// asks for a reader.
TEST_F(PhotoCertIDTest, BlankCheckAloneReportsACardThatIsNotBlank) {
  const struct {
    const char *name;
    SimulatedReader::Slot slot;
    QStringList alerts;
    QString reportStatus;  // empty: no report
  } cases[] = {
      {"blank card", SimulatedReader::Slot::Blank, {}, ""},
      {"card holding a line",
       SimulatedReader::Slot::HoldsLine,
       {"开卡失败|" + kReportRecorded.arg("17")},
       "17"},
      {"no card", SimulatedReader::Slot::Empty, {"检查白卡提示|卡未插入2"}, ""},
  };
  PhotoCertIDVC *screen = openWithCardRead();
  // The ICCID is read first because the report names the card.
  ASSERT_TRUE(screen->readICCID());  // the report names the card
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    reader->receivedFrames.clear();
    reader->slot = c.slot;

    screen->checkCardOnly(7);

    EXPECT_TRUE(QTest::qWaitFor([&] { return alertsShown().size() >= c.alerts.size(); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    EXPECT_EQ(framesOf('a'), 2);
    EXPECT_EQ(framesOf('R'), 0) << "the check goes no further";
    EXPECT_EQ(lines(alertsShown()), lines(c.alerts));
    EXPECT_EQ(lines(envelopeCodes()),
              lines(c.reportStatus.isEmpty() ? QStringList() : QStringList{"qm0044"}));
    EXPECT_EQ(bodyOf("qm0044").value("status").toString(), c.reportStatus);
    EXPECT_TRUE(ReaderLogUpload::waitForUploads(kWaitMs));
    qDeleteAll(AlertView::visibleAlerts());
  }

  screen->tools()->disconnectBt();
  qDeleteAll(AlertView::visibleAlerts());
  screen->checkCardOnly(7);
  EXPECT_EQ(lines(alertsShown()), lines(QStringList{"提示|请先连接读卡器"}));
}

// writeCard with a given IMSI writes the record twice and one service centre, then reports status
// "0" as the opening does, sending only qm0044.
TEST_F(PhotoCertIDTest, WritingAGivenImsiWritesAndReportsLikeTheOpening) {
  PhotoCertIDVC *screen = openWithCardRead();
  ASSERT_TRUE(screen->readICCID());  // the report names the card
  server.clearRequests();
  const QString imsi = QStringLiteral("460111234567890");

  screen->writeCard(imsi);

  ASSERT_TRUE(QTest::qWaitFor([] { return !alertsShown().isEmpty(); }, kWaitMs));
  EXPECT_EQ(screen->IMSIString(), imsi);
  const auto record = SimCodec::efImsiRecord(imsi.toUtf8());
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(reader->writtenImsiRecords, (QList<QByteArray>{*record, *record}));
  EXPECT_EQ(reader->writtenServiceCentres.size(), 1);
  EXPECT_EQ(lines(alertsShown()), lines(QStringList{"开卡成功|开户成功"}));
  EXPECT_EQ(lines(envelopeCodes()), lines(QStringList{"qm0044"}));
  EXPECT_EQ(bodyOf("qm0044").value("status"), "0");
  EXPECT_TRUE(ReaderLogUpload::waitForUploads(kWaitMs));
  qDeleteAll(AlertView::visibleAlerts());

  // An IMSI the card cannot take is refused by the reader, and not reported.
  server.clearRequests();
  reader->writtenImsiRecords.clear();
  // "4601" is refused before anything is written, and no report is sent.
  screen->writeCard(QStringLiteral("4601"));
  EXPECT_EQ(lines(alertsShown()), lines(QStringList{"写IMSI败|入参非法-2"}));
  EXPECT_TRUE(reader->writtenImsiRecords.isEmpty());
  EXPECT_FALSE(requestRunning()) << "no report";
  EXPECT_TRUE(envelopeCodes().isEmpty());
}

// ---- by name, and as it looks ----

TEST_F(PhotoCertIDTest, OpenedByNameWithTheOrder) {
  registerReaderScreens();
  auto *screen = qobject_cast<PhotoCertIDVC *>(ScreenRegistry::create(
      "PhotoCertIDVC",
      {{QString::fromLatin1(ScreenRegistry::kOrderInfoArgument), QVariantMap{{"orderCode", kCardOrder}}}}));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->orderInfo().value("orderCode"), kCardOrder);
  delete screen;
}

// Checks layout at width 375: the commit button's x is 315 (375 − 60), the light's x is 255, and
// the read button is centred at 187.5 within 0.5. The panel's left edge is (375 − 275) / 2 = 50,
// so the ID value starts at 125. The window is then compared with its reference picture.
TEST_F(PhotoCertIDTest, Screenshot) {
  PhotoCertIDVC *screen = openScreen(kCardOrder);
  connectReader(screen);
  screen->getCardInfoBtn();
  ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
  Clock::advance(PhotoCertIDVC::kPollIntervalMs);
  EXPECT_EQ(screen->titleBar()->frame(), QRectF(0, 20, 375, 44));
  EXPECT_EQ(screen->commitButton()->frame().size(), QSizeF(50, 32));
  EXPECT_EQ(screen->commitButton()->frame().x(), 375 - 60);
  EXPECT_EQ(screen->statusLight()->frame(), QRectF(375 - 120, 17, 10, 10));
  // The read and search buttons share one frame at 94, centred to the whole
  // point.
  const QRectF readFrame = screen->scanBtn()->frame();
  EXPECT_EQ(readFrame.y(), 94);
  EXPECT_EQ(readFrame.size(), QSizeF(150, 40));
  EXPECT_NEAR(readFrame.center().x(), 375 / 2.0, 0.5);
  EXPECT_EQ(screen->searchButton()->frame(), readFrame);
  PhotoCertIDView *panel = screen->photoView();
  EXPECT_EQ(panel->frame(), QRectF(0, 164, 375, 120));
  const double left = (375 - 275) / 2.0;
  EXPECT_EQ(panel->viewWithTag(PhotoCertIDView::kBoxTag)->frame(), QRectF(left, 0, 275, 110));
  EXPECT_EQ(panel->viewWithTag(PhotoCertIDView::kNameCaptionTag)->frame(), QRectF(left, 0, 70, 30));
  EXPECT_EQ(panel->viewWithTag(PhotoCertIDView::kIdValueTag)->frame(), QRectF(left + 75, 32, 200, 30));
  EXPECT_EQ(panel->viewWithTag(PhotoCertIDView::kAddressValueTag)->frame(), QRectF(left + 75, 64, 200, 100));
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("photo-cert-id-375")));
}

}  // namespace
