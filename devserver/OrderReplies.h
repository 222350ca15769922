#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <mutex>
#include <optional>

#include "devserver/ReplyParts.h"

namespace devserver {

// The replies of ordering and paying: creating an order ("qm0026") and the
// chat-app payment ("qm0053"), which is either the pay request {"orderCode"}
// or, when the body has a "type" key, the query of the payment's result.
//
// A created order gets a new code each time, and the address where its web
// payment is asked for is the server's own "pay" address. An empty request
// body gets nothing here, so the server answers with the code's fixture;
// other failures come from the server's overrides.
class OrderReplies {
 public:
  using Reply = GeneratedReply;

  // The reply code of a refused request ("0001" would read as an expired session).
  static QString failureCode() { return QStringLiteral("0010"); }
  static QString defaultTradeState() { return QStringLiteral("SUCCESS"); }
  // Where the web payment's address is asked for, before the server puts in its own address.
  static QString paymentPostUrl() { return QStringLiteral("{{server}}/pay"); }

  OrderReplies();

  // The reply to a request of `bizCode`; nothing for other codes and for an empty body.
  std::optional<Reply> answer(const QString &bizCode, const QVariantMap &request);

  // Needs "addrInfo", "payInfo" and "productInfo" as objects, as the order form sends them.
  Reply createOrder(const QVariantMap &request);
  Reply payment(const QVariantMap &request) const;

  // The "trade_state" that result queries get from now on. Thread-safe.
  void setTradeState(const QString &state);
  QString tradeState() const;

  // `page` with each "{{key}}" of `values` replaced in one pass, so that a
  // filled-in value is never filled in again; unknown keys stay as they are.
  static QString fillIn(const QString &page, const QMap<QString, QString> &values);

 private:
  static QJsonObject payRequest(const QString &orderCode);

  mutable std::mutex mutex_;
  const QString day_;  // the date digits of the codes handed out by this server
  int ordersMade_ = 0;
  QString tradeState_ = defaultTradeState();
};

}  // namespace devserver
