#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "devserver/AccountBook.h"
#include "devserver/BankPayReplies.h"
#include "devserver/InsuranceReplies.h"
#include "devserver/ChooserReplies.h"
#include "devserver/OrderReplies.h"
#include "devserver/ProductCatalogue.h"
#include "devserver/ProductDetails.h"
#include "devserver/RealNameFilingReplies.h"
#include "devserver/ReplyParts.h"

namespace devserver {

// A business request as the reply areas see it.
struct BusinessRequest {
  QString bizCode;
  QVariantMap body;  // the envelope's "body"
  QString baseUrl;   // the server's own address, "http://127.0.0.1:<port>/"
};

// The stand-in's own replies to business requests, area by area, in one list
// (see the constructor). Each area is asked in turn with the reply so far,
// which starts as the code's fixture; an area that makes nothing of the
// request leaves it as it is. Areas answer codes of their own, apart from the
// account book, which comes last and puts its fields over the others'.
//
// A new area of replies is a file of its own whose answer(bizCode, request)
// goes into the list with one line.
class ReplyAreas {
 public:
  // The reply to give in place of `sofar`, or nothing to leave it.
  using Area = std::function<std::optional<GeneratedReply>(const BusinessRequest &request,
                                                           const GeneratedReply &sofar)>;

  // `knownSession` tells the account book which sessions the server has open.
  ReplyAreas(const QString &fixturesDir, AccountBook::SessionCheck knownSession);
  ReplyAreas(const ReplyAreas &) = delete;
  ReplyAreas &operator=(const ReplyAreas &) = delete;

  // The reply once every area has had its say over the code's `fixture`. Any thread.
  GeneratedReply answer(const BusinessRequest &request, GeneratedReply fixture);

  // The products, for the web mall's picture-and-text pages.
  const ProductDetails &details() const { return details_; }
  // The orders, for the chat app's pay reports and the trade state.
  OrderReplies &orders() { return orders_; }

 private:
  QList<Area> areas();

  const AccountBook::SessionCheck knownSession_;
  AccountBook accounts_;
  const ProductCatalogue catalogue_;
  ProductDetails details_;  // keeps posted evaluations
  const ChooserReplies choosers_;
  const BankPayReplies bankPay_;  // answers with the account book's SMS code
  OrderReplies orders_;  // counts the orders made and keeps the payment outcome
  InsuranceReplies insurances_;  // counts the insurance orders taken
  RealNameFilingReplies filings_;  // keeps the numbers filed
  const QList<Area> areas_;
};

}  // namespace devserver
