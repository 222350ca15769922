// The card opening of PhotoCertIDVC: blank-card check, ICCID, the commit to
// the server, the IMSI and SMS-centre writes and the report of the outcome.
#include <optional>

#include "platform/HttpClient.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "protocol/HttpConnector.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "reader/PhotoCertIDVC.h"
#include "reader/ReaderLogUpload.h"
#include "reader/ReaderSettings.h"

// kReportWritten is sent as "0"; any other code gets a leading 1, so a code of 2 would be sent as
// "12".
QString PhotoCertIDVC::reportStatus(int code) {
  return code == kReportWritten ? QStringLiteral("0") : QStringLiteral("1%1").arg(code);
}

void PhotoCertIDVC::commitBtnAction() {
  // One opening at a time: the server's answer to a commit must find its
  // own opening waiting, to be written to the card and reported.
  if (!readerFreeForTheAgent()) return;
  // Cleared before a new opening starts; it is set again only once a commit or a report request
  // has gone out.
  openingAwaitsAnswer_ = false;
  if (idInfo_.isEmpty()) {
    showAlertViewWithTitle_message(QStringLiteral("提示"), QStringLiteral("请先获取身份证信息再提交"));
    return;
  }
  checkCARD_1();
}

bool PhotoCertIDVC::openingAnswerPending() const {
  if (!openingAwaitsAnswer_) return false;
  // The opening's requests go out on the main dispatcher, where a retry after
  // a network failure takes their place. One cancelled on its overlay ends
  // without an answer, and so does the opening.
  const std::shared_ptr<HttpRequest> &request =
      bussineDataService::sharedDataService().httpCnctor().httpRequest;
  // The opening waits only while that request exists and is unfinished. Once it finishes, with or
  // without an answer, the opening counts as over.
  return request && !request->isFinished();
}

void PhotoCertIDVC::checkCARD_1() {
  // Unknown adds nothing here; checkBlankCard has already shown whatever alert applies.
  switch (checkBlankCard()) {
    case BlankCard::Blank:
      readICCID_2();
      break;
    case BlankCard::NotBlank:
      showAlertViewWithTitle_message(QStringLiteral("检查白卡提示"), QStringLiteral("非白卡,请换卡重试"));
      break;
    case BlankCard::Unknown:
      break;
  }
}

PhotoCertIDVC::BlankCard PhotoCertIDVC::checkBlankCard() {
  // Returns with no alert when readerBusy_ is set or there is no tool.
  if (readerBusy_ || !tools_) return BlankCard::Unknown;
  if (!tools_->connectStatus()) {
    showAlertViewWithTitle_message(QStringLiteral("提示"), QStringLiteral("请先连接读卡器"));
    return BlankCard::Unknown;
  }
  std::optional<QVariantMap> first;
  std::optional<QVariantMap> second;
  {
    ReaderCommand command(*this);
    showHUDWithMSG(QStringLiteral("正在检查白卡......"));
    // Checked with the arguments 0 and 1; a test below passes when either reply matches.
    first = command.tool().CheckSIMisBlank(0);
    if (command.screenGone()) return BlankCard::Unknown;
    second = command.tool().CheckSIMisBlank(1);
    if (command.screenGone()) return BlankCard::Unknown;
  }
  if (!first || first->isEmpty() || !second || second->isEmpty()) {
    showAlertViewWithTitle_message(QStringLiteral("检查白卡"), QStringLiteral("白卡检查出错,请重试"));
    return BlankCard::Unknown;
  }
  hideCurrentHUD();
  const auto either = [&](const char *key, const QString &value) {
    return textIn(*first, key) == value || textIn(*second, key) == value;
  };
  static const struct {
    const char *code;
    const char *message;
  } kBlankCheckAlerts[] = {
      {"0", "失败0"},          {"-2", "入参非法-2"},         {"2", "卡未插入2"},
      {"3", "不识别的sim卡3"}, {"4", "卡插入但还未初始化4"}, {"-5", "-5无法发送消息wirteCharacter is nil-5"},
  };
  // Every matching code shows its own alert, so two replies with different codes can show two
  // alerts. The blank test below still runs after them.
  for (const auto &alert : kBlankCheckAlerts) {
    if (either("errCode", QString::fromLatin1(alert.code))) {
      showAlertViewWithTitle_message(QStringLiteral("检查白卡提示"), QString::fromUtf8(alert.message));
    }
  }
  // isBlank "0" means blank and is tested first, so a reply saying blank outweighs the other reply
  // saying not blank.
  if (either("isBlank", QStringLiteral("0"))) return BlankCard::Blank;
  if (either("isBlank", QStringLiteral("1"))) return BlankCard::NotBlank;
  return BlankCard::Unknown;
}

void PhotoCertIDVC::readICCID_2() {
  if (readICCID()) sendCommitOpenUserMessage();
}

bool PhotoCertIDVC::readICCID() {
  if (readerBusy_ || !tools_) return false;
  if (!tools_->connectStatus()) {
    showAlertViewWithTitle_message(QStringLiteral("提示"), QStringLiteral("请先连接读卡器"));
    return false;
  }
  std::optional<QVariantMap> reply;
  {
    ReaderCommand command(*this);
    showHUDWithMSG(QStringLiteral("正在读取SIM卡信息......"));
    reply = command.tool().KaiKa();
    if (command.screenGone()) return false;
    hideCurrentHUD();
  }
  if (!reply) return false;
  const QString errCode = PhotoCertIDVC::textIn(*reply, "errCode");
  if (errCode == QLatin1String("0")) {
    // On success the ICCID is the kaikaData bytes, read as UTF-8.
    ICCIDString_ = QString::fromUtf8(reply->value(QStringLiteral("kaikaData")).toByteArray());
    return true;
  }
  // Other non-zero codes fail with no alert.
  if (errCode == QLatin1String("-1") || errCode == QLatin1String("-4") || errCode == QLatin1String("-5")) {
    showAlertViewWithTitle_message(QStringLiteral("读ICCID失败提示"),
                                   PhotoCertIDVC::textIn(*reply, "errDesc"));
  }
  return false;
}

void PhotoCertIDVC::sendCommitOpenUserMessage() {
  showHUDWithMSG(QStringLiteral("正在提交开户信息......"));
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.commitOpenUser({
      {QStringLiteral("orderCode"), orderInfo_.value(QStringLiteral("orderCode"))},
      {QStringLiteral("ICCID"), ICCIDString_},
      {QStringLiteral("custName"), idInfo_.value(QStringLiteral("name"))},
      {QStringLiteral("custNo"), idInfo_.value(QStringLiteral("idNum"))},
      {QStringLiteral("custAddr"), idInfo_.value(QStringLiteral("address"))},
  });
  // Set after the request is sent, so openingAnswerPending finds it.
  openingAwaitsAnswer_ = true;
}

void PhotoCertIDVC::handleCommitReply() {
  const QVariantMap body = bussineDataService::sharedDataService().rspInfo().toMap();
  const QVariant respCode = body.value(QStringLiteral("respCode"));
  // A respCode that reads as JSON null counts as a failed commit; any code other than 0, 1 or 2
  // ends the opening silently.
  if (ReplyValues::isJsonNull(respCode)) {
    showAlertViewWithTitle_message(QStringLiteral("提示"), QStringLiteral("订单信息提交失败"));
    return;
  }
  const QString code = respCode.toString();
  if (code == QLatin1String("0")) {
    IMSIString_ = PhotoCertIDVC::textIn(body, "imsi");
    wirteCARD_3();
  } else if (code == QLatin1String("1")) {
    showAlertViewWithTitle_message(QStringLiteral("提示"), PhotoCertIDVC::textIn(body, "respDesc"));
  } else if (code == QLatin1String("2")) {
    showHUDWithMSG(QStringLiteral("正在开户中......"));
    // Code 2 reports success without writing to the card.
    sendSuessOpneUserMessage(kReportWritten);
  }
}

void PhotoCertIDVC::wirteCARD_3() {
  if (readerBusy_ || !tools_) return;
  if (!tools_->connectStatus()) {
    showAlertViewWithTitle_message(QStringLiteral("提示"), QStringLiteral("请先连接读卡器"));
    return;
  }
  const QByteArray imsi = IMSIString_.toUtf8();
  ReaderCommand command(*this);
  showHUDWithMSG(QStringLiteral("正在写入IMSI中......"));
  // The same IMSI is given for both slots.
  const int result = command.tool().WriteSIMCardwithIMSI1_andIMSI2(imsi, imsi);
  if (command.screenGone()) return;
  handleImsiWrite(command, result);
}

void PhotoCertIDVC::handleImsiWrite(ReaderCommand &command, int result) {
  if (result == BleTool::kWritten) {
    // The IMSI overlay stays up while the SMS-centre number is written.
    const int written = command.tool().WriteMsgCenter_withNumberIndex(ReaderSettings::smsCentreNumber(), 1);
    if (command.screenGone()) return;
    handleSmsCentreWrite(written);
    return;
  }
  // Only failure 0 and a timeout are reported to the server and followed by a log upload; other
  // codes only raise an alert.
  if (result == 0) sendSuessOpneUserMessage(kReportImsiFailed);
  if (result == BleTool::kTimedOut) sendSuessOpneUserMessage(kReportImsiTimedOut);
  showWriteAlert(result, false);
  if (result == 0 || result == BleTool::kTimedOut) uploadLog();
}

void PhotoCertIDVC::handleSmsCentreWrite(int result) {
  if (result == BleTool::kWritten) {
    sendSuessOpneUserMessage(kReportWritten);
    return;
  }
  if (result == 0) sendSuessOpneUserMessage(kReportSmsCentreFailed);
  if (result == BleTool::kTimedOut) sendSuessOpneUserMessage(kReportSmsCentreTimedOut);
  showWriteAlert(result, true);
  if (result == 0 || result == BleTool::kTimedOut) uploadLog();
}

// Returns false with no alert for kWritten and for any code not listed. Otherwise the code is
// appended to the text, so a timeout shows the timeout text followed by its number.
bool PhotoCertIDVC::showWriteAlert(int result, bool smsCentre) {
  QString format;
  switch (result) {
    case BleTool::kNoWriteCharacteristic:
      format = smsCentre ? QStringLiteral("无法发送消息wirteCharacter is nil%1")
                         : QStringLiteral("无法发送消息%1");
      break;
    case BleTool::kNotConnected:
      format = QStringLiteral("设备未连接%1");
      break;
    case BleTool::kTimedOut:
      format = QStringLiteral("超时%1");
      break;
    case BleTool::kBadArgument:
      format = QStringLiteral("入参非法%1");
      break;
    case 0:
      format = QStringLiteral("失败%1");
      break;
    case 2:
      format = QStringLiteral("卡未插入%1");
      break;
    case 3:
      format = QStringLiteral("不识别的sim卡%1");
      break;
    case 4:
      format = QStringLiteral("卡插入但还未初始化%1");
      break;
    default:
      return false;
  }
  showAlertViewWithTitle_message(smsCentre ? QStringLiteral("写短信中心失败") : QStringLiteral("写IMSI败"),
                                 format.arg(result));
  return true;
}

void PhotoCertIDVC::sendSuessOpneUserMessage(int code) {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.suessCommitOpenUser({
      {QStringLiteral("iccid"), ICCIDString_},
      {QStringLiteral("status"), reportStatus(code)},
  });
  // The report's reply is awaited too, so a new opening waits until it arrives.
  openingAwaitsAnswer_ = true;
}

void PhotoCertIDVC::handleReportReply() {
  // The log goes up for every report reply, whether the opening succeeded or not.
  uploadLog();
  const QVariantMap body = bussineDataService::sharedDataService().rspInfo().toMap();
  const bool opened = PhotoCertIDVC::textIn(body, "respCode") == QLatin1String("0");
  showAlertViewWithTitle_message(opened ? QStringLiteral("开卡成功") : QStringLiteral("开卡失败"),
                                 PhotoCertIDVC::textIn(body, "respDesc"));
}

void PhotoCertIDVC::uploadLog() {
  // The ICCID, the IMSI and every idInfo_ value, as strings, are handed to the upload.
  QStringList known{ICCIDString_, IMSIString_};
  for (const QVariant &value : std::as_const(idInfo_)) known << value.toString();
  ReaderLogUpload::start(known);
}

void PhotoCertIDVC::checkCardOnly(int code) {
  // Reports only when the card is found not blank; a blank or unknown result sends nothing.
  if (checkBlankCard() == BlankCard::NotBlank) sendSuessOpneUserMessage(code);
}

void PhotoCertIDVC::writeCard(const QString &imsi) {
  // Skips the commit and writes the given IMSI at once; the outcome goes through the same handlers
  // as an opening.
  IMSIString_ = imsi;
  wirteCARD_3();
}
