/*
 * Serves as the single shared front end for the reader screens. It drives a BleTool through
 * search, choice, connection, ID-card reading and SIM writing, and turns each outcome into HUD
 * messages, alerts and the caller's blocks. A search stores the choose and connect blocks, and a
 * pick from the chooser reaches sureDoneWith, which starts the connection. Every driver call is
 * wrapped in a Step, and while stepRunning_ is set, any new entry point returns at once. A connect
 * result heard from inside connectBt is deferred through afterConnectReturns, so the connect block
 * can issue driver commands.
 */
#include "reader/CardReaderManager.h"

#include <QCoreApplication>
#include <QPointer>

#include "platform/Log.h"
#include "platform/bluetooth/BleCentral.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/StatusHUD.h"
#include "reader/IdCardRecord.h"
#include "reader/ReaderChoiceList.h"
#include "reader/ReaderLink.h"
#include "reader/ReaderSettings.h"
#include "tools/QVRPopListView.h"

namespace {

// Holds the one shared instance: shareTool creates it on first use, and replaceShared swaps it.
std::unique_ptr<CardReaderManager> &sharedManager() {
  static std::unique_ptr<CardReaderManager> manager;
  return manager;
}

// The manager owns the reader's Bluetooth objects and the chooser, which must
// go while the application object still exists: it is let go when the
// application quits.
void releaseSharedManagerAtQuit() {
  // The quit hook is connected once per process, however often the manager is created or replaced.
  // With no application object yet, it is skipped and tried again at the next creation.
  static bool hooked = false;
  QCoreApplication *app = QCoreApplication::instance();
  if (hooked || app == nullptr) return;
  hooked = true;
  QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { sharedManager().reset(); });
}

const QString kConnectFailed = QStringLiteral("K读卡器连接失败,请重试");

struct WriteFailure {
  int code;
  const char *imsiText;
  const char *smsCentreText;
};
// Maps a driver write result to alert text for the IMSI write and the SMS-centre write. The
// negative codes are BleTool's own results, and the others are the reader's status bytes. A code
// not listed, such as 1 or an unknown status, gives no alert.
constexpr WriteFailure kWriteFailures[] = {
    {-5, "无法发送消息%1", "无法发送消息wirteCharacter is nil%1"},
    {-4, "设备未连接%1", "设备未连接%1"},
    {-3, "超时%1", "超时%1"},
    {-2, "入参非法%1", "入参非法%1"},
    {0, "失败%1", "失败%1"},
    {2, "卡未插入%1", "卡未插入%1"},
    {3, "不识别的sim卡%1", "不识别的sim卡%1"},
    {4, "卡插入但还未初始化%1", "卡插入但还未初始化%1"},
};

}  // namespace

// Marks a driver command of the manager as running for its lifetime.
class CardReaderManager::Step {
 public:
  // Never refuses, unlike the driver's CommandGuard: callers check stepRunning_ themselves before
  // creating one, and destruction always clears the flag.
  explicit Step(CardReaderManager &manager) : manager_(manager) { manager_.stepRunning_ = true; }
  ~Step() { manager_.stepRunning_ = false; }
  Step(const Step &) = delete;
  Step &operator=(const Step &) = delete;

 private:
  CardReaderManager &manager_;
};

// The manager itself is the driver's BR_Callback. Without a given central, ReaderLink supplies
// one.
CardReaderManager::CardReaderManager(std::unique_ptr<BleCentral> central)
    : KETool_(std::make_unique<BleTool>(this, central ? std::move(central) : ReaderLink::makeCentral())) {}

CardReaderManager::~CardReaderManager() = default;

CardReaderManager &CardReaderManager::shareTool() {
  std::unique_ptr<CardReaderManager> &manager = sharedManager();
  if (!manager) {
    manager = std::make_unique<CardReaderManager>();
    releaseSharedManagerAtQuit();
  }
  return *manager;
}

void CardReaderManager::replaceShared(std::unique_ptr<CardReaderManager> manager) {
  sharedManager() = std::move(manager);
  // Passing null drops the shared manager, and the next shareTool then builds a fresh one.
  if (sharedManager()) releaseSharedManagerAtQuit();
}

// ---- search and choice ----

void CardReaderManager::searchBlueTool_ChooseBlueToolBlock_ConnectResult(SearchBlock searchBlock,
                                                                         ChooseBlock chooseBlock,
                                                                         ConnectBlock connectBlock) {
  // A search started while a driver call waits does nothing at all; it does not even store the new
  // blocks.
  if (stepRunning_) return;
  choseblueblock_ = std::move(chooseBlock);
  connectresultBlock_ = std::move(connectBlock);
  QVariantList found;
  {
    Step step(*this);
    StatusHUD::showWithStatus(QStringLiteral("正在搜索读卡器"));
    // The scan turns the run loop for its whole duration, so the HUD stays visible until the scan
    // returns.
    found = KETool_->ScanDeiceList(kScanSeconds);
    StatusHUD::dismiss();
  }
  if (found.isEmpty()) {
    showAlertViewWithTitle_Message_Tag(QStringLiteral("搜索提示"), QStringLiteral("搜索不到读卡器K2,请重试"), 0);
    return;
  }
  // Every device nearby is listed, a bystander's phone by its owner's name too.
  Log::info(QStringLiteral("reader: found ") + Log::serverText(found));
  // namedDevices filters what was found. When nothing is left, the alert text differs from the one
  // for an empty scan.
  const QVariantList readers = ReaderChoiceList::namedDevices(found);
  if (readers.isEmpty()) {
    showAlertViewWithTitle_Message_Tag(QStringLiteral("搜索提示"), QStringLiteral("搜索不到读卡器K,请重试"), 0);
    return;
  }
  if (searchBlock) searchBlock(readers);
  // qvr_ keeps the chooser so that sureDoneWith can close it.
  qvr_ = ReaderChoiceList::show(readers, this);
}

void CardReaderManager::sureDoneWith(const QVariantMap &device) {
  ReaderChoiceList::close(qvr_);
  usingBlueToolDic_ = device;
  // The choose block hears every pick, even a device that is then rejected below. The name's first
  // two letters decide the kind: only "SR" and "KT" go on to connect.
  if (choseblueblock_) choseblueblock_(device);
  const QString kind = device.value(QStringLiteral("name")).toString().left(2);
  if (kind == QLatin1String("SR")) {
    currentBlueToolFlag_ = kSRReader;
  } else if (kind == QLatin1String("KT")) {
    currentBlueToolFlag_ = kKTReader;
  } else {
    showAlertViewWithTitle_Message_Tag(QStringLiteral("提示"),
                                       QStringLiteral("您选择的蓝牙设备非读卡器,请重新选择"), 0);
    return;
  }
  connectToBlueTool_blueToolDic({}, device);
}

// ---- connection ----

void CardReaderManager::connectToBlueTool_blueToolDic(const std::function<void()> & /*unused*/,
                                                      const QVariantMap &device) {
  if (stepRunning_) return;
  StatusHUD::showWithStatus(QStringLiteral("正在连接读卡器"));
  // Set to kKTReader whatever sureDoneWith chose, so an "SR" pick also ends up as kKTReader.
  currentBlueToolFlag_ = kKTReader;
  // Cleared before the attempt, so that only a result heard during this connectBt counts.
  resultHeardWhileConnecting_ = false;
  bool connected = false;
  {
    Step step(*this);
    // Tells BR_connectResult whether it is being called from inside connectBt.
    connecting_ = true;
    connected = KETool_->connectBt(device.value(QStringLiteral("uuid")).toString());
    connecting_ = false;
  }
  // A connect that ended without a word from the driver (the device never
  // answered, or matched nothing) fails as a refused handshake does.
  if (!connected && !resultHeardWhileConnecting_) deliverConnectResult(false);
}

void CardReaderManager::BR_connectResult(bool connected) {
  if (!connecting_) {
    deliverConnectResult(connected);
    return;
  }
  resultHeardWhileConnecting_ = true;
  // The driver says YES from inside connectBt; the connect block may read the
  // card, which the driver takes only once the connection attempt is over.
  KETool_->afterConnectReturns([this, connected] {
    // The deferred step runs before connectBt returns, while the Step around it still holds
    // stepRunning_. Clearing the flag lets the connect block start a read or a write, and
    // restoring it afterwards hands the enclosing Step back its state.
    const bool wasRunning = std::exchange(stepRunning_, false);
    deliverConnectResult(connected);
    stepRunning_ = wasRunning;
  });
}

void CardReaderManager::deliverConnectResult(bool connected) {
  if (connected) {
    StatusHUD::showSuccessWithStatus(QStringLiteral("K读卡器连接成功,请继续操作"));
  } else {
    StatusHUD::showErrorWithStatus(kConnectFailed);
  }
  // A copy: the block may start a search that replaces it.
  const ConnectBlock block = connectresultBlock_;
  if (block) block(connected);
}

// ---- card read ----

void CardReaderManager::getCertInfo_isShowImage(CertBlock block, bool isShowImage) {
  srcertBlock_ = std::move(block);
  // The block is stored even when the read is skipped. A wrong reader kind or a running call
  // returns with no HUD message and no block call.
  if (currentBlueToolFlag_ != kKTReader || stepRunning_) return;
  StatusHUD::showWithStatus(QStringLiteral("正在读取身份证信息K"));
  QVariantMap card;
  // A reader that is gone cannot answer: no point waiting for it.
  if (KETool_->connectStatus()) {
    Step step(*this);
    card = KETool_->readIDCardS();
  }
  const QString baseInfo = card.value(QStringLiteral("baseInfo")).toString();
  if (baseInfo.isEmpty()) {
    failRead(QStringLiteral("K读卡器获取身份证信息失败,请重试"));
    return;
  }
  const std::optional<QVariantMap> fields = IdCardRecord::parseBaseInfo(baseInfo);
  if (!fields || fields->isEmpty()) {
    failRead(QStringLiteral("读取身份证信息失败,请重试"));
    return;
  }
  QVariantMap record;
  // Only name, idNum and address go to the caller; a field the parse lacks becomes an empty text.
  for (const char *key : {"name", "idNum", "address"}) {
    const QString name = QString::fromLatin1(key);
    record.insert(name, fields->value(name).toString());
  }
  if (isShowImage) {
    StatusHUD::showWithStatus(QStringLiteral("解码照片"));
    QVariantMap decoded;
    {
      Step step(*this);
      decoded = KETool_->DecodePicFunc(card.value(QStringLiteral("picBitmap")).toByteArray());
    }
    // errCode is compared as text: the decoder reports "0" on success and "-1" otherwise.
    if (decoded.value(QStringLiteral("errCode")).toString() != QLatin1String("0")) {
      failRead(QStringLiteral("照片解码失败"));
      return;
    }
    StatusHUD::dismiss();
    record.insert(QStringLiteral("imageData"), decoded.value(QStringLiteral("DecPicData")).toByteArray());
  }
  StatusHUD::showSuccessWithStatus(QStringLiteral("身份证信息读取成功"));
  const CertBlock deliver = srcertBlock_;
  if (deliver) deliver(record);
}

void CardReaderManager::failRead(const QString &text) { StatusHUD::showErrorWithStatus(text); }

// ---- SIM write ----

QString CardReaderManager::writeFailureText(int code, bool smsCentre) {
  for (const WriteFailure &failure : kWriteFailures) {
    if (failure.code == code) {
      // Example: code -3 with smsCentre false gives the timeout text with "-3" filled in for %1.
      return QString::fromUtf8(smsCentre ? failure.smsCentreText : failure.imsiText).arg(code);
    }
  }
  return {};
}

int CardReaderManager::writeCard_imsi_sms(const std::function<void()> & /*unused*/, const QString &imsi,
                                          const QString &sms) {
  // Only a KT reader writes. The sms argument is passed on, but the writer ignores it and uses the
  // configured number instead.
  if (currentBlueToolFlag_ != kKTReader) return kWriteFailed;
  return wirteCARD_KE_sms(imsi, sms);
}

int CardReaderManager::wirteCARD_KE_sms(const QString &imsi, const QString & /*sms*/) {
  if (stepRunning_) return kWriteFailed;
  if (!KETool_->connectStatus()) {
    showAlertViewWithTitle_Message_Tag(QStringLiteral("提示"), QStringLiteral("请先连接读卡器"), 0);
    return kWriteNotConnected;
  }
  int written = BleTool::kTimedOut;
  {
    Step step(*this);
    // The same IMSI goes in as both the first and the second IMSI.
    written = KETool_->WriteSIMCardwithIMSI1_andIMSI2(imsi.toUtf8(), imsi.toUtf8());
  }
  if (written != BleTool::kWritten) {
    const QString text = writeFailureText(written, false);
    if (!text.isEmpty()) showAlertViewWithTitle_Message_Tag(QStringLiteral("写IMSI失败"), text, 0);
    return kWriteFailed;
  }
  {
    Step step(*this);
    // The SMS-centre number comes from ReaderSettings and goes to record 1. It is written only
    // after the IMSI write returned kWritten.
    written = KETool_->WriteMsgCenter_withNumberIndex(ReaderSettings::smsCentreNumber(), 1);
  }
  if (written == BleTool::kWritten) return kWriteDone;
  const QString text = writeFailureText(written, true);
  if (!text.isEmpty()) {
    // A plain failure, code 0, is shown without a title.
    showAlertViewWithTitle_Message_Tag(written == 0 ? QString() : QStringLiteral("写短信中心失败"), text, 0);
  }
  return kWriteFailed;
}

// ---- alerts ----

void CardReaderManager::showAlertViewWithTitle_Message_Tag(const QString &title, const QString &message,
                                                           int /*tag*/) {
  // The alert is created without a parent and is not deleted here; the tag is ignored.
  auto *alert = new AlertView(title, message, nullptr, QStringLiteral("确定"));
  alert->show();
}
