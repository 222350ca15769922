/*
 * Decides the bank-card and scan-to-pay replies from the request fields alone. Every reply is
 * built by bankPayAnswer, which wraps the bank's code and message in a successful envelope.
 */
#include "devserver/BankPayReplies.h"

#include <QJsonObject>

#include "devserver/RequestFields.h"

namespace devserver {

namespace {

// The envelope succeeds; the body carries the bank's own answer.
GeneratedReply bankPayAnswer(const QString &respCode, const QString &respMsg, QJsonObject extra = {}) {
  // These are set after the extra fields, so a respCode or respMsg among them is overwritten.
  extra.insert(QStringLiteral("respCode"), respCode);
  extra.insert(QStringLiteral("respMsg"), respMsg);
  return {QStringLiteral("0000"), QStringLiteral("成功"), extra};
}

QString bankPayField(const QVariantMap &request, const char *key) {
  return textField(request, QString::fromLatin1(key)).value_or(QString());
}

}  // namespace

std::optional<GeneratedReply> BankPayReplies::answer(const QString &bizCode, const QVariantMap &request) const {
  if (request.isEmpty()) return std::nullopt;
  if (bizCode == codeRequestCode()) return codeRequest(request);
  if (bizCode == payCode()) return pay(request);
  if (bizCode == scanPayCode()) return scanPay(request);
  return std::nullopt;
}

GeneratedReply BankPayReplies::codeRequest(const QVariantMap &request) const {
  const QString type = bankPayField(request, "type");
  // A missing phone is refused before the type is looked at, so it wins over a bad type.
  if (bankPayField(request, "phoneNo").isEmpty()) return bankPayAnswer("01", QStringLiteral("手机号不能为空"));
  if (type == QLatin1String("1")) return bankPayAnswer("00", QStringLiteral("验证码已发送"));
  if (type != QLatin1String("2")) return bankPayAnswer("01", QStringLiteral("请求类型错误"));
  // With no SMS code configured, no typed code confirms.
  if (!smsCode_.isEmpty() && bankPayField(request, "code") == smsCode_)
    return bankPayAnswer("05", QStringLiteral("验证成功"));
  return bankPayAnswer("04", QStringLiteral("验证码错误"));
}

GeneratedReply BankPayReplies::pay(const QVariantMap &request) {
  // All three fields must be non-empty; the first missing one causes the refusal.
  for (const char *key : {"orderId", "accNo", "phoneNo"}) {
    if (bankPayField(request, key).isEmpty()) return bankPayAnswer("01", QStringLiteral("支付信息不完整"));
  }
  return bankPayAnswer("00", QStringLiteral("支付成功"));
}

GeneratedReply BankPayReplies::scanPay(const QVariantMap &request) {
  if (bankPayField(request, "orderCode").isEmpty()) return bankPayAnswer("01", QStringLiteral("订单编号不能为空"));
  // The address keeps the {{server}} placeholder from scanPictureUrl.
  return bankPayAnswer("00", QStringLiteral("下单成功"), {{QStringLiteral("resultUrl"), scanPictureUrl()}});
}

}  // namespace devserver
