#pragma once

#include <QString>
#include <QVariantMap>

#include "platform/services/ChatAppSDK.h"

// What the order screens share of a chat-app payment: the request handed to
// the chat app from the server's pay reply ("qm0053" without "type"), and the
// text the result query's "trade_state" shows.
namespace ChatAppPayment {

// "appid", "partnerid", "prepayid", "packageArg", "noncestr", "timestamp"
// (its integer value) and "sign", each taken as text.
ChatAppPayRequest requestOf(const QVariantMap &payReply);

// "支付成功", "支付失败", "交易已关闭", "转入退款", "交易已撤销" or "用户支付中";
// an empty text for any other state, which shows nothing.
QString resultText(const QVariant &tradeState);

}  // namespace ChatAppPayment
