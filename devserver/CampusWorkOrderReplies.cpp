/*
 * Answers the work-order query by filtering the order list of a book reply the caller supplies.
 * Two reserved order codes return refusals first. Otherwise each order matching every filled-in
 * search term is copied with only its shown fields, under the book's own code and message.
 */
#include "devserver/CampusWorkOrderReplies.h"

#include <QJsonArray>
#include <QJsonObject>

namespace devserver {

namespace {

const QString kWorkOrderQueryCode = QStringLiteral("qm0052");
const QStringList kWorkOrderTerms = {QStringLiteral("orderCode"), QStringLiteral("cardNo"),
                                     QStringLiteral("phoneNum"), QStringLiteral("deviceCode")};
// What an order found shows the agent; the rest of the book's entry is the server's own.
const QStringList kWorkOrderShown = {QStringLiteral("orderCode"), QStringLiteral("createTime"),
                                     QStringLiteral("phoneNum"), QStringLiteral("pniStatusList")};

// Each request term that is non-empty after trimming must equal the order's field, ignoring case.
// A request with no such term matches nothing, so an empty search returns an empty list. For
// example, orderCode " ab12 " matches an order with "AB12".
bool workOrderMatches(const QJsonObject &order, const QVariantMap &request) {
  bool anyTerm = false;
  for (const QString &term : kWorkOrderTerms) {
    const QString wanted = request.value(term).toString().trimmed();
    if (wanted.isEmpty()) continue;
    anyTerm = true;
    if (order.value(term).toString().compare(wanted, Qt::CaseInsensitive) != 0) return false;
  }
  return anyTerm;
}

}  // namespace

std::optional<GeneratedReply> CampusWorkOrderReplies::answer(const BusinessRequest &request,
                                                             const GeneratedReply &book) {
  if (request.bizCode != kWorkOrderQueryCode || request.body.isEmpty()) return std::nullopt;
  const QString code = request.body.value(QStringLiteral("orderCode")).toString().trimmed();
  // The order code is trimmed before these checks, so padded reserved codes are refused too.
  if (code == QLatin1String(kRefusedCode))
    return GeneratedReply{QStringLiteral("0010"), refusalMessage(), {}};
  if (code == QLatin1String(kRefusedSilentlyCode)) {
    GeneratedReply refusal{QStringLiteral("0010"), QString(), {}};
    // The same refusal as above, but with its message marked null rather than given.
    refusal.nullMessage = true;
    return refusal;
  }

  QJsonArray found;
  for (const QJsonValue &entry : book.body[QStringLiteral("orderList")].toArray()) {
    const QJsonObject order = entry.toObject();
    if (!workOrderMatches(order, request.body)) continue;
    QJsonObject shown;
    for (const QString &key : kWorkOrderShown) {
      // Shown fields absent from an entry are left out, not sent as null.
      if (order.contains(key)) shown.insert(key, order.value(key));
    }
    found.append(shown);
  }
  return GeneratedReply{book.respCode, book.respMsg, QJsonObject{{QStringLiteral("orderList"), found}}};
}

}  // namespace devserver
