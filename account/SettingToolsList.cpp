// The tools list: the rights check a row asks the server for, and the screen a
// granted right opens.
#include <QJsonDocument>

#include "account/SettingVC.h"
#include "platform/Log.h"
#include "protocol/bussineDataService.h"
#include "shell/ScreenRegistry.h"
#include "tools/ComponentsFactory.h"

namespace {

// A reply body grants a right only with a "respCode" of 0, as a number or
// as text; a missing, null, unreadable or other value refuses it.
bool rightGranted(const QVariant &body) {
  // A body that is not a map, such as a list or plain text, is refused before any field is read.
  if (body.typeId() != QMetaType::QVariantMap) return false;
  // Only the top-level "respCode" key is consulted; nested values are never read.
  const QVariant code = body.toMap().value(QStringLiteral("respCode"));
  if (!code.isValid() || code.isNull()) return false;
  switch (code.typeId()) {
    case QMetaType::QString: {
      bool ok = false;
      // Text is trimmed first, so " 0 " and "00" grant while "0x0", "abc" or an empty string
      // refuse. A bool false lands in the default branch and refuses.
      const int value = code.toString().trimmed().toInt(&ok);
      return ok && value == 0;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return code.toLongLong() == 0;
    case QMetaType::Double:
      return code.toDouble() == 0.0;
    default:
      return false;
  }
}

// A reply value as text, the way the server's values have always been
// handed on: "(null)" when missing, "<null>" for JSON null.
QString describedValue(const QVariant &value) {
  // Missing and null give different texts. A map {"a":1} becomes the compact text {"a":1}, and
  // true becomes "1".
  if (!value.isValid()) return QStringLiteral("(null)");
  if (value.isNull()) return QStringLiteral("<null>");
  switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
      return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
      return value.toString();
  }
}

}  // namespace

// ---- rights checks ----

void SettingVC::isRootGuidang() { sendRightsCheck(QStringLiteral("realNameReturn")); }

void SettingVC::isRootSchool() { sendRightsCheck(QStringLiteral("vixSchool")); }

void SettingVC::isRootEasyCommit() { sendRightsCheck(QStringLiteral("simpleOrder")); }

void SettingVC::sendRightsCheck(const QString &menuName) {
  QVariantMap params = {{QStringLiteral("menuName"), menuName}};
  // The session id goes in only when one is stored; without it, the check is sent with the menu
  // name alone.
  if (const auto session = storedSessionId()) params.insert(QStringLiteral("sessionId"), *session);
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.isRootPush(params);
}

void SettingVC::rightsAnswered() {
  // Every rights check answers with RealNameYesOrNoMessage's code, so the body is read here from
  // the main service.
  const QVariant body = bussineDataService::sharedDataService().rspInfo();
  Log::info(QStringLiteral("权限: %1").arg(bodyForLog(body)));
  if (!rightGranted(body)) {
    ShowProgressHUDwithMessage(QStringLiteral("对不起，您暂无权限查看"));
    return;
  }
  ViewController *screen = nullptr;
  // The screen follows TabStr_, the row tapped when the check was sent, not anything in the reply.
  // A title with no branch leaves screen null.
  if (TabStr_ == QStringLiteral("Vix校园办理")) {
    const QVariant methods = body.toMap().value(QStringLiteral("marketingMethods"));
    // The Vix screen gets the reply's "marketingMethods" as text, or "(null)" when the reply has
    // none.
    screen = ScreenRegistry::create(
        QStringLiteral("VixSchoolViewController"),
        {{QString::fromLatin1(ScreenRegistry::kIsCGArgument), describedValue(methods)}});
  } else if (TabStr_ == QStringLiteral("实名返档")) {
    screen = ScreenRegistry::create(QStringLiteral("RealnameVC"));
  } else if (TabStr_ == QStringLiteral("现场开户")) {
    screen = ScreenRegistry::create(QStringLiteral("SendOrderVC"));
  } else if (TabStr_ == QStringLiteral("简易下单")) {
    screen = ScreenRegistry::create(QStringLiteral("WebViewController"));
  }
  pushScreen(*this, screen, {.hidesBottomBar = true});
}

void SettingVC::rightsFailed(const QVariantMap &result) {
  Log::info(QStringLiteral("权限查询失败: %1").arg(bussineDataService::resultForLog(result)));
  const QVariant msg = result.value(QStringLiteral("MSG"));
  // A missing, null or empty "MSG" falls back to the general failure text.
  const QString text = msg.isValid() && !msg.isNull() && !msg.toString().isEmpty()
                           ? msg.toString()
                           : QStringLiteral("获取数据失败!");
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), text, this, kRightsFailedTag, QStringLiteral("确定"), {});
}
