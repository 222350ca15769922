#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <mutex>
#include <optional>

#include "devserver/ChooserReplies.h"
#include "devserver/ProductDetails.h"
#include "devserver/ReplyParts.h"

namespace devserver {

// The replies of ordering and paying: creating an order ("qm0026") and the
// chat-app payment ("qm0053"), which is either the pay request {"orderCode"}
// or, when the body has a "type" key, the query of the payment's result. The
// chat app reports how the person answered a pay request (reportPayment());
// the order's result queries then tell that outcome, and the orders nobody
// reported get the trade state set for all.
//
// A created order gets a new code each time, and the address where its web
// payment is asked for is the server's own "pay" address. An empty request
// body gets nothing here, so the server answers with the code's fixture;
// other failures come from the server's overrides.
//
// The chat app shows what a pay request is for (payDetails()): the order,
// the product it was created for, the amount its order form showed, and the
// payee. The request carries no amount: the amount is added up again from
// the choices it names (package, number, SKU, insurance, broadband package),
// as the product page added them up.
class OrderReplies {
 public:
  using Reply = GeneratedReply;
  struct PayDetails {
    QString orderCode;
    QString productName;          // empty when the order names no known product
    std::optional<double> price;  // nothing when its choices cannot be priced
    QString payee;
  };

  // The reply code of a refused request ("0001" would read as an expired session).
  static QString failureCode() { return QStringLiteral("0010"); }
  static QString defaultTradeState() { return QStringLiteral("SUCCESS"); }
  // Where the web payment's address is asked for, before the server puts in its own address.
  static QString paymentPostUrl() { return QStringLiteral("{{server}}/pay"); }

  // The products and the choosers' offers that orders are priced from.
  OrderReplies(const ProductDetails &details, const ChooserReplies &choosers);

  // The reply to a request of `bizCode`; nothing for other codes and for an empty body.
  std::optional<Reply> answer(const QString &bizCode, const QVariantMap &request);

  // Needs "addrInfo", "payInfo" and "productInfo" as objects, as the order form sends them.
  Reply createOrder(const QVariantMap &request);
  Reply payment(const QVariantMap &request);

  // The "trade_state" that result queries of unreported orders get from now on. Thread-safe.
  void setTradeState(const QString &state);
  QString tradeState() const;

  enum class Report { Taken, UnknownPayRequest, UnknownOutcome };
  // The chat app's word on the pay request `prepayId` handed out here:
  // "paid", "cancelled" or "failed". From then on the order's result queries
  // get "SUCCESS", "NOTPAY" or "PAYERROR", whatever setTradeState() says; a
  // later report replaces it. Thread-safe.
  Report reportPayment(const QString &prepayId, const QString &outcome);

  // What the pay request `prepayId` handed out here is for; nothing for one
  // this server did not hand out. Thread-safe.
  std::optional<PayDetails> payDetails(const QString &prepayId) const;
  static QString payee() { return QStringLiteral("Veltra 网上营业厅"); }

  // `page` with each "{{key}}" of `values` replaced in one pass, so that a
  // filled-in value is never filled in again; unknown keys stay as they are.
  static QString fillIn(const QString &page, const QMap<QString, QString> &values);

 private:
  static QJsonObject payRequest(const QString &orderCode);

  struct Ordered {
    QString productName;
    std::optional<double> price;
  };
  // What a create-order request is for.
  Ordered orderedOf(const QVariantMap &request) const;

  const ProductDetails &details_;
  const ChooserReplies &choosers_;
  mutable std::mutex mutex_;
  const QString day_;  // the date digits of the codes handed out by this server
  int ordersMade_ = 0;
  QString tradeState_ = defaultTradeState();
  QMap<QString, QString> payRequestOrders_;  // order code by the prepay id handed out for it
  QMap<QString, QString> reportedStates_;    // trade state by order code
  QMap<QString, Ordered> ordered_;           // what each order was created for, by order code
};

}  // namespace devserver
