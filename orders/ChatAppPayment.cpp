/*
 * Turns the server's pay reply into the request handed to the chat app, and the result query's
 * trade state into the text shown to the agent; both read their values through ReplyValues.
 */
#include "orders/ChatAppPayment.h"

#include <QMap>

#include "protocol/ReplyValues.h"

namespace ChatAppPayment {

ChatAppPayRequest requestOf(const QVariantMap &payReply) {
  // Every field but the timestamp is read this way, as text of the value under its key.
  const auto text = [&payReply](const char *key) {
    return ReplyValues::textOf(payReply.value(QString::fromLatin1(key)));
  };
  ChatAppPayRequest request;
  request.appId = text("appid");
  request.partnerId = text("partnerid");
  request.prepayId = text("prepayid");
  request.package = text("packageArg");
  request.nonceStr = text("noncestr");
  // The timestamp is read as an integer and then narrowed to qint32 for the request.
  request.timeStamp =
      static_cast<qint32>(ReplyValues::integerValueOf(payReply.value(QStringLiteral("timestamp"))));
  request.sign = text("sign");
  return request;
}

QString resultText(const QVariant &tradeState) {
  // Built once on the first call; "NOTPAY" and "PAYERROR" share one text.
  static const QMap<QString, QString> texts = {
      {QStringLiteral("SUCCESS"), QStringLiteral("支付成功")},
      {QStringLiteral("NOTPAY"), QStringLiteral("支付失败")},
      {QStringLiteral("PAYERROR"), QStringLiteral("支付失败")},
      {QStringLiteral("CLOSED"), QStringLiteral("交易已关闭")},
      {QStringLiteral("REFUND"), QStringLiteral("转入退款")},
      {QStringLiteral("REVOKED"), QStringLiteral("交易已撤销")},
      {QStringLiteral("USERPAYING"), QStringLiteral("用户支付中")},
  };
  // QMap::value returns an empty QString for any state not in the table, including an empty one.
  return texts.value(ReplyValues::textOf(tradeState));
}

}  // namespace ChatAppPayment
