/*
 * Drives a Bluetooth ID-card and SIM reader. Every command sends a frame and then runs the run
 * loop in waitTimeForSeconds until a reply handler calls stopWait or the time limit passes.
 * Results therefore reach the caller through member fields that the handlers fill in. The
 * central's callbacks go through connect, service discovery and characteristic discovery, then a
 * delayed challenge handshake, and connectBt is true only for a device that answers the challenge.
 * Notifications go through the receiver, which assembles frames for handleCommandFrame or
 * handlePreambleReply. Alarms carry a weak handle on alive_, so one that fires after destruction
 * does nothing.
 */
#include "reader/BleTool.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <QUrl>
#include <utility>

#include "platform/AppInfo.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "reader/BleToolCommandGuard.h"
#include "reader/HandshakeTable.h"
#include "reader/IdCardRecord.h"
#include "reader/ReaderFrames.h"
#include "reader/ReaderLink.h"
#include "reader/ReaderLinkIds.h"
#include "reader/ReaderSettings.h"
#include "reader/SimCodec.h"
#include "reader/XmlPackage.h"
#include "reader/XmlResolve2.h"

namespace {

using ReaderLinkIds::kLongNotify;
using ReaderLinkIds::kLongWrite;
using ReaderLinkIds::kShortNotify;
using ReaderLinkIds::kShortWrite;

// Each limit bounds one waitTimeForSeconds call, and a handler's stopWait ends the wait sooner.
// Seconds become whole milliseconds, so 4.5 waits at most 4500 ms.
constexpr double kConnectSeconds = 12.0;
constexpr double kHandshakeSeconds = 4.5;
// This is the gap between finding both characteristics and sending the challenge.
constexpr qint64 kHandshakeDelayMs = 500;
// A '0' or 'Y' reply that gets no new piece for this long is forgotten by restartFragmentTimer's
// alarm.
constexpr qint64 kFragmentMs = 500;
constexpr double kDisconnectSeconds = 2.0;
constexpr double kOpenCardSeconds = 2.5;
constexpr double kReadCardSeconds = 20.0;
// When a card read ends with no result but at least this many reply bytes arrived, the read frame
// is sent once more.
constexpr qint64 kResendAfterBytes = 801;
constexpr double kSimSeconds = 6.0;
constexpr double kImsiWriteSeconds = 12.0;
constexpr double kPhotoSeconds = 8.0;
// This is the HTTP request's own limit. It is shorter than kPhotoSeconds, so the request can fail
// by itself before the driver's wait ends.
constexpr int kPhotoRequestSeconds = 5;

// These are values of a preamble reply's answers field: the open-card reply only ends its wait,
// and the read-card reply carries the card data.
constexpr quint8 kOpenCardAnswer = 0x01;
constexpr quint8 kReadCardAnswer = 0x04;
// In a command frame, both the handshake answer and the reply data start at byte 6.
constexpr qsizetype kHandshakeAnswerAt = 6;
constexpr qsizetype kReplyDataAt = 6;

const QString kDisconnectedText = QStringLiteral("device disconnect");
const QString kNoWriteCharacteristicText = QStringLiteral("cannot send msg to device,WriteCharacter is nil");
const QString kTimeoutText = QStringLiteral("RequestTimeout");
const QString kReadFailedText = QStringLiteral("读卡失败");
const QString kBusyText = QStringLiteral("读卡器正忙");

// connectStatus uses this to choose between asking the central and returning the cached linkUp_.
bool onMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// The bytes of a command reply from its data on: the data and the check byte.
QByteArrayView replyData(const QByteArray &frame) {
  // The start is clamped to the frame size, so a frame of 4 bytes gives an empty view and never an
  // out-of-range slice.
  return QByteArrayView(frame).sliced(std::min<qsizetype>(kReplyDataAt, frame.size()));
}

// Any other nonzero code, such as kNotConnected, is reported as a lost link.
QString sendFailureText(int result) {
  return result == BleTool::kNoWriteCharacteristic ? kNoWriteCharacteristicText : kDisconnectedText;
}

}  // namespace

// Without an injected central, ReaderLink makes one. The driver becomes its delegate, so every
// Bluetooth event below arrives through this object.
BleTool::BleTool(BR_Callback *brcallback, std::unique_ptr<BleCentral> manager)
    : brcallback_(brcallback), manager_(manager ? std::move(manager) : ReaderLink::makeCentral()) {
  manager_->setDelegate(this);
  Log::info(
      QStringLiteral("reader: driver of %1 %2 on %3")
          .arg(QCoreApplication::applicationName(), AppInfo::buildVersion(), QSysInfo::prettyProductName()));
}

// Before the members go, the driver detaches from the central and removes all three alarms, so no
// pending alarm fires on a destroyed driver.
BleTool::~BleTool() {
  manager_->setDelegate(nullptr);
  Clock::removeAlarm(delayForProgram_);
  Clock::removeAlarm(handshakeStart_);
  Clock::removeAlarm(timeoutTimer_);
}

// ---- the wait ----

void BleTool::waitTimeForSeconds(double seconds) {
  // The conversion truncates: 0.5 s gives 500 ms, and 0.0004 s gives 0.
  const int ms = static_cast<int>(seconds * 1000);
  timerFinished_ = false;
  // Only one alarm exists at a time. A nested wait, such as the handshake's inside connectBt,
  // replaces the enclosing wait's alarm and, on return, sets the same flag the enclosing wait
  // watches.
  Clock::removeAlarm(delayForProgram_);
  std::weak_ptr<char> alive = alive_;
  // The alarm may fire after the driver is gone; the expired weak handle makes it do nothing.
  delayForProgram_ = Clock::addAlarm(Clock::elapsedMs() + ms, [this, alive] {
    if (alive.expired()) return;
    delayForProgram_ = 0;
    timerFinished_ = true;
  });
  // Events and alarms are still delivered during this wait, which is how reply handlers and the
  // handshake run while a command waits.
  RunLoop::waitUntil(timerFinished_, ms);
  // The run loop's own limit can only end the wait on the driver's timer.
  timerFinished_ = true;
}

// Reply handlers and link events call this to end the running wait at once.
void BleTool::stopWait() {
  timerFinished_ = true;
  Clock::removeAlarm(delayForProgram_);
  delayForProgram_ = 0;
}

// ---- the link ----

QVariantList BleTool::ScanDeiceList(double seconds) { return scanPeripherals(seconds, true); }

QVariantList BleTool::scanPeripherals(double seconds, bool logged) {
  // A refused guard gives an empty list and leaves the last scan's lists untouched.
  CommandGuard guard(*this);
  if (guard.refused()) return {};
  devarry_.clear();
  peripheralArry_.clear();
  // The lists restart with each scan, so a device seen in an earlier scan must be found again
  // before connectBt accepts it.
  namelessListed_ = false;
  if (logged) Log::info(QStringLiteral("reader: scanning for %1 s").arg(seconds));
  // discovered() records only while this is set, so adverts that arrive after the wait are
  // ignored.
  scanning_ = true;
  manager_->scanForPeripherals();
  // The scan runs half a second less than asked and never below zero: 3 s scans for 2.5 s, and 0.3
  // s gives a zero wait.
  waitTimeForSeconds(std::max(0.0, seconds - 0.5));
  scanning_ = false;
  manager_->stopScan();
  return devarry_;
}

void BleTool::discovered(const BleDiscovery &discovery) {
  if (!scanning_) return;
  // The advertised name wins over the device's own name, and an identifier already listed is
  // skipped.
  const QString name = discovery.advertisedName.isEmpty() ? discovery.name : discovery.advertisedName;
  if (peripheralArry_.contains(discovery.identifier)) return;
  // Only the first nameless device gets an entry, an empty map with no name or uuid. Later
  // nameless devices are neither listed nor remembered, so connectBt does not know their
  // identifiers.
  if (name.isEmpty()) {
    if (namelessListed_) return;
    namelessListed_ = true;
    devarry_.append(QVariantMap());
  } else {
    devarry_.append(
        QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("uuid"), discovery.identifier}});
  }
  peripheralArry_.append(discovery.identifier);
}

bool BleTool::connectBt(const QString &uuid) {
  // Connects in progress are counted, including one started from inside another's wait. Queued
  // steps run only once the count is back to zero.
  ++connectsRunning_;
  const bool result = connectAndHandshake(uuid);
  --connectsRunning_;
  if (connectsRunning_ == 0) runStepsAfterConnect();
  return result;
}

// The step runs at once when no connect is in progress; otherwise it is queued for
// runStepsAfterConnect. An empty function is dropped.
void BleTool::afterConnectReturns(std::function<void()> step) {
  if (!step) return;
  if (connectsRunning_ == 0) {
    step();
    return;
  }
  afterConnect_.append(std::move(step));
}

// Steps run in the order they were queued, and a step queued by a running step runs in the same
// pass.
void BleTool::runStepsAfterConnect() {
  std::weak_ptr<char> alive = alive_;
  while (!afterConnect_.isEmpty()) {
    const std::function<void()> step = afterConnect_.takeFirst();
    step();
    // A step may close the screen that owns this driver.
    if (alive.expired()) return;
  }
}

bool BleTool::connectAndHandshake(const QString &uuid) {
  CommandGuard guard(*this);
  if (guard.refused()) return false;
  stopWait();
  connFlag_ = false;
  // With no scan result there is nothing to connect to, so the call returns false at once without
  // waiting.
  if (peripheralArry_.isEmpty()) return false;
  const bool known = peripheralArry_.contains(uuid);
  // This is kept for the length of the attempt so that disconnected() can tell a late drop of
  // another device from a drop of this one.
  connectingTo_ = uuid;
  if (known) manager_->connectPeripheral(uuid);
  // The handshake sets connFlag_ and ends this wait; without a handshake the wait runs the full 12
  // seconds.
  waitTimeForSeconds(kConnectSeconds);
  connectingTo_.clear();
  // A device that never passed is cancelled so that it does not connect after the attempt has
  // given up.
  if (!connFlag_ && known) manager_->cancelPeripheralConnection(uuid);
  return connFlag_;
}

// Both a remembered peripheral and the central's own view must say connected.
bool BleTool::linkIsUp() const { return !curperipheral_.isEmpty() && manager_->isConnected(curperipheral_); }

bool BleTool::connectStatus() {
  // Off the main thread, the flag cached by the connect and disconnect callbacks is returned
  // instead of asking the central.
  if (!onMainThread()) return linkUp_;
  connFlag_ = linkIsUp();
  return connFlag_;
}

bool BleTool::disconnectBt() {
  Log::info(QStringLiteral("reader: disconnecting"));
  // The wait lasts up to two seconds and ends early when the disconnected callback calls stopWait.
  // The result is whether the link is down afterwards.
  if (linkIsUp()) {
    manager_->cancelPeripheralConnection(curperipheral_);
    waitTimeForSeconds(kDisconnectSeconds);
  }
  return !linkIsUp();
}

void BleTool::centralStateChanged(BleCentral::State state) {
  Log::info(QStringLiteral("reader: Bluetooth state %1").arg(static_cast<int>(state)));
}

void BleTool::connected(const QString &identifier) {
  // A new link starts with no characteristics and an empty receiver; connFlag_ stays false until
  // the handshake passes.
  curperipheral_ = identifier;
  service_.clear();
  wirteCharacter_.clear();
  readCharacter_.clear();
  receiver_.forget();
  linkUp_ = true;
  manager_->discoverServices(identifier, {ReaderLinkIds::kService});
}

void BleTool::failedToConnect(const QString &, const QString &error) {
  Log::info(QStringLiteral("reader: connection failed: %1").arg(error));
}

void BleTool::disconnected(const QString &identifier, const QString &) {
  // Drops of other devices are ignored. For the current device, all link state is cleared and any
  // pending handshake start is cancelled.
  if (identifier != curperipheral_) return;
  curperipheral_.clear();
  wirteCharacter_.clear();
  readCharacter_.clear();
  linkUp_ = false;
  connFlag_ = false;
  Clock::removeAlarm(handshakeStart_);
  handshakeStart_ = 0;
  // The late drop of a device given up on must not end the attempt on another.
  if (connectingTo_.isEmpty() || connectingTo_ == identifier) stopWait();
  Log::info(QStringLiteral("reader: disconnected"));
  if (auto *callback = brcallback_.get()) callback->BR_connectResult(false);
}

void BleTool::servicesDiscovered(const QString &identifier, const QStringList &services,
                                 const QString &error) {
  // Only the first service that is not the device information service is searched for
  // characteristics.
  if (identifier != curperipheral_) return;
  if (!error.isEmpty()) {
    Log::info(QStringLiteral("reader: service discovery failed: %1").arg(error));
    return;
  }
  for (const QString &service : services) {
    if (BleCentral::canonicalUuid(service) == BleCentral::deviceInformationService()) continue;
    manager_->discoverCharacteristics(identifier, service);
    return;
  }
}

void BleTool::characteristicsDiscovered(const QString &identifier, const QString &service,
                                        const QStringList &characteristics, const QString &error) {
  if (identifier != curperipheral_) return;
  if (!error.isEmpty()) {
    Log::info(QStringLiteral("reader: characteristic discovery failed: %1").arg(error));
    return;
  }
  // Notifications are enabled on each of the four known characteristics. When several match, the
  // last write and the last notify characteristic listed are kept.
  service_ = service;
  for (const QString &characteristic : characteristics) {
    const QString uuid = BleCentral::canonicalUuid(characteristic);
    if (uuid != kLongWrite && uuid != kLongNotify && uuid != kShortWrite && uuid != kShortNotify) continue;
    manager_->setNotifyValue(identifier, service, characteristic, true);
    if (uuid == kLongWrite || uuid == kShortWrite) wirteCharacter_ = characteristic;
    if (uuid == kLongNotify || uuid == kShortNotify) readCharacter_ = characteristic;
  }
  // Without both characteristics there is no handshake: the attempt runs
  // into its time limit.
  if (wirteCharacter_.isEmpty() || readCharacter_.isEmpty()) return;
  std::weak_ptr<char> alive = alive_;
  Clock::removeAlarm(handshakeStart_);
  // A newer discovery replaces a pending start. The handshake then runs from this alarm, inside
  // connectBt's wait.
  handshakeStart_ = Clock::addAlarm(Clock::elapsedMs() + kHandshakeDelayMs, [this, alive] {
    if (alive.expired()) return;
    handshakeStart_ = 0;
    runHandshake();
  });
}

// ---- the handshake ----

void BleTool::runHandshake() {
  confirmRandKeysSuccess_ = false;
  // bounded's upper end is exclusive, hence the +1, so the challenge can be any value from
  // kFirstChallenge to kLastChallenge.
  randNum_ = QRandomGenerator::global()->bounded(HandshakeTable::kFirstChallenge,
                                                 HandshakeTable::kLastChallenge + 1);
  const std::optional<HandshakeTable> table = HandshakeTable::loadConfigured();
  // With no configured table, or no answer for this challenge, nothing is sent; the success flag
  // stays false and the device is disconnected below.
  expectedAnswer_ = table ? table->answerFor(randNum_) : std::nullopt;
  if (expectedAnswer_) {
    // Inside connectBt's wait, only the handshake's own answer is taken.
    const Awaited outer = std::exchange(awaited_, Awaited{QByteArrayLiteral("["), false});
    // The challenge travels as one byte. The '[' reply handler compares the answer and ends this
    // wait.
    sendCommand('[', QByteArray(1, static_cast<char>(randNum_)));
    waitTimeForSeconds(kHandshakeSeconds);
    // The earlier awaited set comes back whatever the outcome.
    awaited_ = outer;
  } else {
    Log::info(QStringLiteral("reader: no handshake table is configured; the reader cannot be verified"));
  }
  // Success also ends connectBt's wait at once. Failure disconnects, and the disconnected callback
  // then reports false to the callback object.
  if (confirmRandKeysSuccess_) {
    connFlag_ = true;
    stopWait();
    Log::info(QStringLiteral("reader: the reader passed the handshake"));
    if (auto *callback = brcallback_.get()) callback->BR_connectResult(true);
  } else {
    connFlag_ = false;
    Log::info(QStringLiteral("reader: the device is not a reader of the expected maker"));
    disconnectBt();
  }
}

// ---- sending ----

int BleTool::sendValue(const QByteArray &frame) {
  // Every send clears the last error, the reply being assembled and readCardInfo_. A result must
  // therefore be stored after any send that follows it, and the 'Y' handler relies on this order.
  errDescString_.clear();
  checkData_ = 0;
  receiver_.forget();
  readCardInfo_ = QVariantMap();
  if (!linkIsUp()) {
    errDescString_ = kDisconnectedText;
    return kNotConnected;
  }
  if (wirteCharacter_.isEmpty()) {
    errDescString_ = kNoWriteCharacteristicText;
    return kNoWriteCharacteristic;
  }
  // The frame's bytes stay out of the log: they carry card data.
  Log::info(QStringLiteral("reader: sending a frame of %1 bytes").arg(frame.size()));
  // A zero return means the frame was handed to the central, not that the reader answered.
  manager_->writeValueWithResponse(curperipheral_, service_, wirteCharacter_, frame);
  return 0;
}

// True means the link survived the wait, not that a reply arrived.
bool BleTool::sendAndWait(const QByteArray &frame, double seconds) {
  if (sendValue(frame) != 0) return false;
  waitTimeForSeconds(seconds);
  return linkIsUp();
}

// The sequence byte counts up with each command and wraps, so a count of 256 is sent as 0.
int BleTool::sendCommand(char command, const QByteArray &data) {
  const std::optional<QByteArray> frame =
      ReaderFrames::Command::encode(static_cast<quint8>(tmpInt_), command, data);
  ++tmpInt_;
  return sendValue(*frame);
}

// ---- receiving ----

void BleTool::valueUpdated(const QString &identifier, const QString &characteristic, const QByteArray &value,
                           const QString &error) {
  // Only notifications from the current reader's notify characteristic are taken.
  if (identifier != curperipheral_ || characteristic != readCharacter_) return;
  if (!error.isEmpty()) {
    Log::info(QStringLiteral("reader: a notification failed: %1").arg(error));
    return;
  }
  Log::info(QStringLiteral("reader: received %1 bytes").arg(value.size()));
  // Bytes are counted before assembly, so bytes of dropped or partial replies also count toward
  // the stall test in the card reads.
  readCardRecvdateLength_ += value.size();
  const ReaderReceiver::Step step = receiver_.take(value);
  switch (step.kind) {
    case ReaderReceiver::Step::Kind::CommandBuffer:
      checkData_ = step.command;
      // A piece of an unawaited reply is left to the receiver; once the reply is whole, it is
      // dropped.
      if (!awaited_.commands.contains(step.command)) {
        if (step.whole) dropUnawaitedReply(QStringLiteral("'%1'").arg(QLatin1Char(step.command)));
        break;
      }
      // Each piece of a '0' or 'Y' reply restarts the 500 ms fragment alarm, so a reply that
      // stalls for longer is forgotten.
      if (step.command == '0' || step.command == 'Y') restartFragmentTimer();
      if (step.whole) handleCommandFrame(step.command, step.frame);
      break;
    case ReaderReceiver::Step::Kind::PreambleBadCrc:
      Log::info(QStringLiteral("reader: a card reply failed its CRC"));
      break;
    case ReaderReceiver::Step::Kind::PreambleReply:
      // A card reply that arrives outside a card read is dropped, like an unawaited command reply.
      if (awaited_.preamble) {
        handlePreambleReply(step);
      } else {
        dropUnawaitedReply(QStringLiteral("card"));
      }
      break;
    case ReaderReceiver::Step::Kind::Waiting:
    case ReaderReceiver::Step::Kind::Dropped:
      break;
  }
}

void BleTool::dropUnawaitedReply(const QString &kind) {
  // A late reply of an earlier command: the running one's reply may still come.
  Log::info(QStringLiteral("reader: dropped a %1 reply that the running command does not take").arg(kind));
  receiver_.forget();
  checkData_ = 0;
}

void BleTool::restartFragmentTimer() {
  Clock::removeAlarm(timeoutTimer_);
  std::weak_ptr<char> alive = alive_;
  timeoutTimer_ = Clock::addAlarm(Clock::elapsedMs() + kFragmentMs, [this, alive] {
    if (alive.expired()) return;
    timeoutTimer_ = 0;
    receiver_.forget();
    checkData_ = 0;
  });
}

void BleTool::stopFragmentTimer() {
  Clock::removeAlarm(timeoutTimer_);
  timeoutTimer_ = 0;
}

void BleTool::handleCommandFrame(char command, const QByteArray &frame) {
  // The handshake, identity, random-block and interval replies, and the
  // backslash one, are taken as they come: readers differ in the check byte
  // they put there, and a wrong answer fails the handshake anyway. The SIM
  // and administration replies must pass it (a flipped status byte must not
  // report a card written that was not): one that fails is dropped, and the
  // command runs into its time limit. ']', 'Y' and '0' handle a failed
  // check themselves.
  const bool valid = ReaderFrames::Command::validates(frame);
  // This is the data from byte 6 on; a shorter frame gives an empty view.
  const QByteArrayView d = replyData(frame);
  static constexpr QByteArrayView kTakenAsTheyCome("[WXe\\");
  static constexpr QByteArrayView kCheckedByTheirHandler("]Y0");
  if (!valid && !kTakenAsTheyCome.contains(command) && !kCheckedByTheirHandler.contains(command)) {
    Log::info(QStringLiteral("reader: a reply failed its check byte"));
    return;
  }
  switch (command) {
    case 'R':
      // Each SIM reply stores its result for the waiting command and ends its wait.
      KaiKaDict_ = SimCodec::iccidResult(d);
      stopWait();
      break;
    case 'a':
      // The reply is read with the type that CheckSIMisBlank stored before sending.
      CheckSIMBlankDICT_ = SimCodec::blankCheckResult(d, checkBlankSimType_);
      stopWait();
      break;
    case 'b':
      WriteImsiValue_ = SimCodec::writeStatus(d);
      stopWait();
      break;
    case 'c':
      WriteMSGCenterValue_ = SimCodec::writeStatus(d);
      stopWait();
      break;
    case '[':
      // The handshake passes only when a table answer exists, the frame holds every answer byte
      // from byte 6 on, and those bytes match exactly.
      confirmRandKeysSuccess_ =
          expectedAnswer_ && frame.size() >= kHandshakeAnswerAt + HandshakeTable::kAnswerSize &&
          frame.mid(kHandshakeAnswerAt, HandshakeTable::kAnswerSize) == *expectedAnswer_;
      stopWait();
      break;
    case ']':
      // A frame that fails its check still ends the wait, with a map that carries only Result.
      readCardInfo_ = valid ? IdCardRecord::shortFrameResult(ReaderFrames::Command::decode(frame)->data)
                            : QVariantMap{{QStringLiteral("Result"), QStringLiteral("2")}};
      stopWait();
      break;
    case 'Y':
      if (valid) {
        stopFragmentTimer();
        // The acknowledgement is sent before the result is stored, because sendValue clears
        // readCardInfo_; in the other order the read would return an empty map.
        sendCommand('0', {});
        readCardInfo_ = IdCardRecord::encryptedResult(ReaderFrames::Command::decode(frame)->data);
        stopWait();
      } else {
        // A failed check keeps the read waiting: the partial reply is dropped, and only the time
        // limit or a resend ends the wait.
        checkData_ = 0;
        errDescString_ = QStringLiteral("verification failed");
        receiver_.forget();
      }
      break;
    case '0':
      if (valid) {
        // Each valid '0' piece is acknowledged with '0', and the wait goes on.
        stopFragmentTimer();
        sendCommand('0', {});
      } else {
        checkData_ = 0;
        receiver_.forget();
      }
      break;
    case 'W': {
      // From the frame itself: a reply that fails its check does not decode.
      const QByteArray data = frame.mid(kReplyDataAt, frame.size() - ReaderFrames::Command::kOverhead);
      if (data.size() >= 10) {
        // The bytes are read big-endian, so 0x01 0x02 gives "258".
        auto be16 = [&data](int at) {
          return QString::number((static_cast<quint8>(data[at]) << 8) | static_cast<quint8>(data[at + 1]));
        };
        MajorID_ = be16(0);
        MinorID_ = be16(2);
        QStringList groups;
        // Bytes 4 to 9 become six upper-case hex pairs joined by colons. With fewer than 10 data
        // bytes, MajorID_, MinorID_ and MAC_ keep their last values.
        for (int i = 4; i < 10; ++i) groups << data.mid(i, 1).toHex().toUpper();
        MAC_ = groups.join(QLatin1Char(':'));
      }
      receiver_.forget();
      stopWait();
      break;
    }
    case 'X':
      // Taking 24 bytes from byte 6 needs a frame of at least 30. A shorter frame leaves RandNum_
      // as it was and records an error.
      if (frame.size() >= 30) {
        RandNum_ = frame.mid(6, 24);
      } else {
        errDescString_ = QStringLiteral("Transmission error (RandomNumber)");
      }
      stopWait();
      break;
    case 'Z':
      updateKeyResult_ = true;
      receiver_.forget();
      stopWait();
      break;
    case 'U':
      modifyMajor_ = true;
      stopWait();
      break;
    case 'V':
      modifyMinor_ = true;
      stopWait();
      break;
    case 'e':
      // The result is true only when a byte follows the status and the status byte at 6 is zero.
      CustomSendInterval_ = frame.size() > kReplyDataAt + 1 && frame[kReplyDataAt] == 0;
      receiver_.forget();
      stopWait();
      break;
    case '\\':
      // This reply ends no wait, so a wait for it runs to its time limit.
      receiver_.forget();
      break;
    default:
      break;
  }
}

void BleTool::handlePreambleReply(const ReaderReceiver::Step &step) {
  // The open-card answer only ends the wait; readIdCardWaiting then sends the read frame.
  if (step.answers == kOpenCardAnswer) {
    stopWait();
    return;
  }
  if (step.answers != kReadCardAnswer) return;
  // Status zero with card data whose lengths fit gives baseInfo and picBitmap; any other status is
  // a failed read.
  if (step.status == 0) {
    const std::optional<QByteArray> data = ReaderReceiver::cardData(step.frame);
    const std::optional<IdCardRecord::CardData> card =
        data ? IdCardRecord::parseCardData(*data) : std::nullopt;
    if (card) {
      readCardInfo_ = QVariantMap{{QStringLiteral("baseInfo"), IdCardRecord::baseInfoXml(card->fields)},
                                  {QStringLiteral("picBitmap"), card->photo}};
    } else {
      // A reply whose lengths do not fit its bytes is a failed read.
      errDescString_ = kReadFailedText;
    }
  } else {
    errDescString_ = kReadFailedText;
  }
  stopWait();
}

// ---- the ID card ----

QVariantMap BleTool::readIDCardS() { return readIdCardWaiting(kReadCardSeconds, kReadCardSeconds); }

QVariantMap BleTool::readIdCardWaiting(double readSeconds, double resendSeconds) {
  CommandGuard guard(*this, "]Y0", true);
  if (guard.refused()) {
    errDescString_ = kBusyText;
    return {};
  }
  stopWait();
  readCardInfo_ = QVariantMap();
  readCardRecvdateLength_ = 0;
  // linkHeld only means the link survived. A missing open-card answer still leads to the read
  // after 2.5 s.
  bool linkHeld =
      sendAndWait(*ReaderFrames::Preamble::encode(ReaderLinkIds::kOpenCardContent), kOpenCardSeconds);

  const QByteArray readFrame = *ReaderFrames::Preamble::encode(ReaderLinkIds::kReadCardContent);
  if (linkHeld) {
    readCardInfo_ = QVariantMap();
    receiver_.forget();
    // The byte count restarts here, so only the read reply's bytes decide the stall test below.
    readCardRecvdateLength_ = 0;
    linkHeld = sendAndWait(readFrame, readSeconds);
  }
  // For example, if 900 bytes arrived and there is still no result after readSeconds, the frame is
  // sent once more with resendSeconds, while 500 bytes gives no resend. The count is not reset for
  // the resend.
  if (linkHeld && readCardInfo_.isEmpty() && readCardRecvdateLength_ >= kResendAfterBytes) {
    // The reply stalled part of the way: ask once more.
    Log::info(QStringLiteral("reader: the card reply stalled; asking again"));
    readCardInfo_ = QVariantMap();
    receiver_.forget();
    sendAndWait(readFrame, resendSeconds);
  }
  if (readCardInfo_.isEmpty()) {
    // An error that a handler recorded is kept; otherwise the link state picks the timeout or the
    // disconnect text.
    if (errDescString_.isEmpty()) errDescString_ = linkIsUp() ? kTimeoutText : kDisconnectedText;
    Log::info(QStringLiteral("reader: reading the card failed: %1").arg(errDescString_));
  }
  return readCardInfo_;
}

QVariantMap BleTool::DecodePicFunc(const QByteArray &photo) {
  // The decoding path is appended to the configured base address.
  return decodePhotoAt(photo, QUrl(ReaderSettings::photoDecodingUrl() + QStringLiteral("/unpackwlt")));
}

QVariantMap BleTool::decodePhotoAt(const QByteArray &photo, const QUrl &url) {
  auto result = [](const QByteArray &image, const QString &error) {
    return QVariantMap{
        {QStringLiteral("DecPicData"), image},
        {QStringLiteral("errCode"), error.isEmpty() ? QStringLiteral("0") : QStringLiteral("-1")},
        {QStringLiteral("errDesc"), error}};
  };
  CommandGuard guard(*this);
  if (guard.refused()) return result({}, kBusyText);
  stopWait();

  // This call's own state: a late answer to an earlier call finds nothing.
  struct Decoding : HttpRequestDelegate {
    BleTool *tool = nullptr;
    bool answered = false;
    QByteArray image;
    QString error;
    void requestFinished(HttpRequest &request) override {
      answered = true;
      if (request.responseStatusCode() == 200) {
        image = QByteArray::fromBase64(request.responseData());
        if (image.isEmpty()) error = QStringLiteral("照片解码结果为空");
      } else {
        error = request.responseString();
        if (error.isEmpty())
          error = QStringLiteral("照片解码服务出错（HTTP %1）").arg(request.responseStatusCode());
      }
      // Ending the driver's wait returns the answer at once instead of after the full 8 s.
      tool->stopWait();
    }
    void requestFailed(HttpRequest &request) override {
      answered = true;
      error = QStringLiteral("网络请求出错：%1").arg(request.errorString());
      tool->stopWait();
    }
  };
  Decoding decoding;
  decoding.tool = this;

  auto request = HttpRequest::formRequest(url);
  // The photo is sent as Base64 text, and the answer body is decoded from Base64 back into image
  // bytes.
  request->setPostBody(photo.toBase64());
  request->setTimeOutSeconds(kPhotoRequestSeconds);
  request->setDelegate(&decoding);
  request->startAsynchronous();
  waitTimeForSeconds(kPhotoSeconds);
  request->clearDelegatesAndCancel();
  // No answer within 8 s counts as a timeout, even if the request is still running. The image is
  // returned only when there is no error, and errCode is "0" or "-1".
  if (!decoding.answered) decoding.error = QStringLiteral("网络请求出错：照片解码超时");
  if (!decoding.error.isEmpty()) Log::info(QStringLiteral("reader: photo decoding failed"));
  return result(decoding.error.isEmpty() ? decoding.image : QByteArray(), decoding.error);
}

// ---- the SIM card ----

std::optional<QVariantMap> BleTool::KaiKa() {
  CommandGuard guard(*this, "R");
  if (guard.refused()) {
    return QVariantMap{{QStringLiteral("errCode"), QString::number(kBusy)},
                       {QStringLiteral("errDesc"), kBusyText}};
  }
  stopWait();
  // The result is reset before sending, so no 'R' reply within 6 s makes the call return nullopt.
  KaiKaDict_.reset();
  const int sent = sendCommand('R', {});
  if (sent != 0) {
    Log::info(QStringLiteral("reader: reading the ICCID failed: %1").arg(errDescString_));
    return QVariantMap{{QStringLiteral("errCode"), QString::number(sent)},
                       {QStringLiteral("errDesc"), sendFailureText(sent)}};
  }
  waitTimeForSeconds(kSimSeconds);
  return KaiKaDict_;
}

std::optional<QVariantMap> BleTool::CheckSIMisBlank(int type) {
  CommandGuard guard(*this, "a");
  if (guard.refused()) {
    // In this map errCode is the int itself, while KaiKa puts a decimal string there.
    return QVariantMap{{QStringLiteral("errCode"), kBusy}, {QStringLiteral("errDesc"), kBusyText}};
  }
  // The type is stored before the range check and the send, because the 'a' handler reads it to
  // decode the reply.
  checkBlankSimType_ = type;
  if (type != 0 && type != 1) return QVariantMap{{QStringLiteral("errCode"), kBadArgument}};
  CheckSIMBlankDICT_.reset();
  const int sent = sendCommand('a', QByteArray(1, static_cast<char>(type)));
  if (sent != 0) {
    return QVariantMap{{QStringLiteral("errCode"), sent}, {QStringLiteral("errDesc"), sendFailureText(sent)}};
  }
  waitTimeForSeconds(kSimSeconds);
  return CheckSIMBlankDICT_;
}

int BleTool::WriteSIMCardwithIMSI1_andIMSI2(const QByteArray &imsi1, const QByteArray &imsi2) {
  CommandGuard guard(*this, "b");
  if (guard.refused()) return kBusy;
  // Both records are checked before anything is sent.
  const std::optional<QByteArray> first = SimCodec::efImsiRecord(imsi1);
  // An empty second IMSI adds no record, so only the first is written.
  const std::optional<QByteArray> second =
      imsi2.isEmpty() ? std::optional<QByteArray>(QByteArray()) : SimCodec::efImsiRecord(imsi2);
  if (!first || !second) return kBadArgument;
  // The value is preset so that no reply within 12 s returns kTimedOut; a send failure returns the
  // send code instead.
  WriteImsiValue_ = kTimedOut;
  const int sent = sendCommand('b', *first + *second);
  if (sent != 0) {
    WriteImsiValue_ = sent;
  } else {
    waitTimeForSeconds(kImsiWriteSeconds);
  }
  return WriteImsiValue_;
}

int BleTool::WriteMsgCenter_withNumberIndex(const QString &number, quint8 index) {
  CommandGuard guard(*this, "c");
  if (guard.refused()) return kBusy;
  // The number must be exactly 11 characters and must then also encode into an address.
  if (number.size() != 11) return kBadArgument;
  const std::optional<QByteArray> address = SimCodec::serviceCentreAddress(number);
  if (!address) return kBadArgument;
  WriteMSGCenterValue_ = kTimedOut;
  // The frame carries the index byte followed by the encoded address.
  const int sent = sendCommand('c', QByteArray(1, static_cast<char>(index)) + *address);
  if (sent != 0) {
    WriteMSGCenterValue_ = sent;
  } else {
    waitTimeForSeconds(kSimSeconds);
  }
  return WriteMSGCenterValue_;
}

// ---- XML records ----

std::optional<QVariantMap> BleTool::ParseNSStringToNSDictionary(const QString &xml) {
  // Both conversions use Result as the root element name.
  return XmlResolve2().getObject_xmlData(QStringLiteral("Result"), xml.toUtf8());
}

std::optional<QString> BleTool::ParseNSDictionaryToString(const QVariantMap &dictionary) {
  return XmlPackage().objctPackage_objectName(dictionary, QStringLiteral("Result"));
}

// ---- other forms of the commands above ----

namespace {

// readIDCard uses the first two limits, for the read and for a resend.
constexpr double kVariantCardSeconds = 8.0;
constexpr double kVariantResendSeconds = 4.0;
constexpr double kVariantPlainCardSeconds = 4.0;
constexpr double kVariantIdentitySeconds = 2.0;
const char kVariantCertData = 0x02;

}  // namespace

// These run the same scan as ScanDeiceList, without the log line.
QVariantList BleTool::scanDeviceList(double seconds) { return scanPeripherals(seconds, false); }

QVariantList BleTool::ScanDeviceList(double seconds) { return scanPeripherals(seconds, false); }

// This is the same card read with 8 s for the read and 4 s for a resend, where readIDCardS gives
// 20 s to each.
QVariantMap BleTool::readIDCard() { return readIdCardWaiting(kVariantCardSeconds, kVariantResendSeconds); }

QVariantMap BleTool::readIDCardnoenc() {
  // No reply is taken: whatever the reader answers is dropped.
  CommandGuard guard(*this);
  if (guard.refused()) {
    errDescString_ = kBusyText;
    return {};
  }
  stopWait();
  if (sendCommand('S', {}) == 0) waitTimeForSeconds(kVariantPlainCardSeconds);
  return readCardInfo_;
}

QVariantMap BleTool::readCard() {
  CommandGuard guard(*this, "]");
  if (guard.refused()) {
    errDescString_ = kBusyText;
    return {};
  }
  stopWait();
  // Only the ']' reply ends this wait early.
  if (sendCommand(']', {}) == 0) waitTimeForSeconds(kVariantCardSeconds);
  if (readCardInfo_.isEmpty() && errDescString_.isEmpty()) {
    errDescString_ = linkIsUp() ? kTimeoutText : kDisconnectedText;
  }
  return readCardInfo_;
}

QVariantMap BleTool::readCert() {
  auto result = [](bool read, const QString &error, QString content, const QString &mac) {
    content.remove(QLatin1Char(' '));
    return QVariantMap{{QStringLiteral("resultFlag"), read ? 0 : -1},
                       {QStringLiteral("errorMsg"), error},
                       {QStringLiteral("resultContent"), content},
                       {QStringLiteral("mac"), mac.toUpper()}};
  };
  CommandGuard guard(*this, "WY0");
  if (guard.refused()) {
    // The running command's state stays as it is.
    return result(false, kBusyText, QString(), QString());
  }
  identityCommand(kVariantIdentitySeconds);
  // The byte count restarts after identityCommand, so only the 'Y' reply's bytes decide the
  // resend.
  readCardRecvdateLength_ = 0;
  const QByteArray certData(1, kVariantCertData);
  bool sent = sendCommand('Y', certData) == 0;
  if (sent) waitTimeForSeconds(kVariantCardSeconds);
  // There is at most one resend, and only with no result, at least 801 reply bytes and a live
  // link.
  if (sent && readCardInfo_.isEmpty() && readCardRecvdateLength_ >= kResendAfterBytes && linkIsUp()) {
    // The reply stalled part of the way: ask once more.
    Log::info(QStringLiteral("reader: the card reply stalled; asking again"));
    sent = sendCommand('Y', certData) == 0;
    if (sent) waitTimeForSeconds(kVariantResendSeconds);
  }
  const bool read = !readCardInfo_.isEmpty();
  if (!read) {
    if (errDescString_.isEmpty()) errDescString_ = linkIsUp() ? kTimeoutText : kDisconnectedText;
    Log::info(QStringLiteral("reader: reading the card failed: %1").arg(errDescString_));
  }
  // MAC_ comes from the last 'W' reply that had enough data, which may belong to an earlier call.
  return result(read, errDescString_, readCardInfo_.value(QStringLiteral("baseInfo")).toString(), MAC_);
}

QVariantMap BleTool::DecodePicFunc_onSite(const QByteArray &photo, const QString &address) {
  return decodePhotoAt(photo, QUrl(address));
}

// These lower-case forms forward their arguments unchanged.
std::optional<QVariantMap> BleTool::checkSIMisBlank(int type) { return CheckSIMisBlank(type); }

int BleTool::writeIMSI_andIMSI2(const QByteArray &imsi1, const QByteArray &imsi2) {
  return WriteSIMCardwithIMSI1_andIMSI2(imsi1, imsi2);
}

int BleTool::writeSMSC_withNumberIndex(const QString &number, quint8 index) {
  return WriteMsgCenter_withNumberIndex(number, index);
}

std::optional<QVariantMap> BleTool::readICCID() {
  // nullopt, meaning no reply arrived, passes through unchanged.
  const std::optional<QVariantMap> iccid = KaiKa();
  if (!iccid) return std::nullopt;
  // Codes are remapped: "0" becomes "1", "-1" becomes "0", and any other code, such as a busy or
  // send code, is kept.
  QString code = iccid->value(QStringLiteral("errCode")).toString();
  if (code == QLatin1String("0")) {
    code = QStringLiteral("1");
  } else if (code == QLatin1String("-1")) {
    code = QStringLiteral("0");
  }
  return QVariantMap{{QStringLiteral("errCode"), code},
                     {QStringLiteral("errDesc"), iccid->value(QStringLiteral("errDesc")).toString()},
                     {QStringLiteral("IccidData"), iccid->value(QStringLiteral("kaikaData")).toByteArray()}};
}
