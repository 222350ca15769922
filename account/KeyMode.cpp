#include "account/KeyMode.h"

#include <QStringList>
#include <QUrl>

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/SystemServices.h"
#include "platform/services/PushService.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ZorVikLoginMessage.h"
#include "tools/ComponentsFactory.h"

namespace {

bool keyModeIsWebAddress(const QUrl &url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The hosts a return address may lead to; empty: any.
QStringList keyModeReturnHosts() {
  QStringList hosts;
  const QString listed = Config::shared().value(QStringLiteral("keymode/return_hosts"));
  for (const QString &host : listed.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString trimmed = host.trimmed().toLower();
    if (!trimmed.isEmpty()) hosts << trimmed;
  }
  return hosts;
}

}  // namespace

QString KeyMode::keyPageUrl() { return Config::shared().value(QStringLiteral("keymode/key_page_url")); }

bool KeyMode::openWebAddress(const QString &address, const QString &what) {
  const QUrl url(address);
  if (!keyModeIsWebAddress(url)) {
    // Not an address at all: the link reader may have cut it out of another pair, so it can
    // hold a session with its separator lost ("23session_id%3D..."). Only its being there is told.
    Log::info(QStringLiteral("key mode: %1 is not a web address, not opened: %2")
                  .arg(what, address.isEmpty() ? QString() : Log::mask()));
    return false;
  }
  // Where it leads only: a partner's return address may repeat the session under a key of its
  // own, and the link reader decoded it, so an escaped "&" inside a value makes a key there.
  Log::info(QStringLiteral("key mode: opening %1 %2").arg(what, Log::nestedAddressShape(address)));
  SystemServices::current().openURL(url);
  return true;
}

bool KeyMode::openReturnAddress(const QString &address) {
  const QString what = QStringLiteral("the return address");
  const QStringList hosts = keyModeReturnHosts();
  const QUrl url(address);
  if (!hosts.isEmpty() && keyModeIsWebAddress(url) && !hosts.contains(url.host().toLower())) {
    Log::info(QStringLiteral("key mode: %1 leads to a host not listed, not opened: %2")
                  .arg(what, Log::nestedAddressShape(address)));
    return false;
  }
  return openWebAddress(address, what);
}

QString KeyMode::failureText(const QVariant &message) {
  const bool text =
      !ReplyValues::isNothing(message) && !ReplyValues::isMap(message) && !ReplyValues::isList(message);
  return text ? ReplyValues::textOf(message) : QStringLiteral("登陆失败！");
}

void KeyMode::showUpgradeAlert(AlertViewDelegate *delegate) {
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("有新版本发布，是否升级？"), QString(""), delegate, kUpgradeAlertTag, QString(),
      {QStringLiteral("确定")});
}

void KeyMode::upgrade(const QString &downloadAddress) {
  // An address that is not opened leaves the agent in the application.
  if (openWebAddress(downloadAddress, QStringLiteral("the download address"))) {
    SystemServices::current().exitProcess(0);
  }
}

QString KeyMode::registerReplyAlias() {
  const QVariant expand =
      bussineDataService::sharedDataService().rspInfo().toMap().value(QStringLiteral("expand"));
  const QString alias = ReplyValues::textOf(expand.toMap().value(QStringLiteral("alias")));
  // The alias names the agent (an account, often a phone number): the log
  // says only whether there was one.
  Log::info(QStringLiteral("key mode: push alias %1").arg(alias.isEmpty() ? QString() : Log::mask()));
  PushService::current().setTags_alias({}, alias);
  return alias;
}

void KeyMode::answerFailure(const QVariantMap &result, AlertViewDelegate *delegate,
                            const QString &cancelTitle) {
  if (result.value(QStringLiteral("bussineCode")).toString() != ZorVikLoginMessage::getBizCode()) return;
  if (result.value(QStringLiteral("errorCode")).toString() == QStringLiteral("7777")) {
    showUpgradeAlert(delegate);
    return;
  }
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), failureText(result.value(QStringLiteral("MSG"))), delegate, kFailureAlertTag,
      cancelTitle, {QStringLiteral("确定")});
}
