/*
 * Searches the fixture's order book for a qm0021 request: two reserved order codes lead straight
 * to refusals; otherwise each book entry that orderSearchMatches() accepts is copied with only its
 * code and details.
 */
#include "devserver/OrderSearchReplies.h"

#include <QJsonArray>
#include <QJsonObject>

namespace devserver {

namespace {

const QString kOrderSearchCode = QStringLiteral("qm0021");
const QStringList kOrderSearchTerms = {QStringLiteral("orderCode"), QStringLiteral("receiverPhoneNum"),
                                       QStringLiteral("certNum")};

// Every term the request fills in must equal the order's own text exactly, after the request's
// side is trimmed. A request that fills in none of the terms matches no order, so it gets an empty
// list rather than the whole book.
bool orderSearchMatches(const QJsonObject &order, const QVariantMap &request) {
  bool anyTerm = false;
  for (const QString &term : kOrderSearchTerms) {
    const QString wanted = request.value(term).toString().trimmed();
    if (wanted.isEmpty()) continue;
    anyTerm = true;
    if (order.value(term).toString() != wanted) return false;
  }
  return anyTerm;
}

}  // namespace

std::optional<GeneratedReply> OrderSearchReplies::answer(const BusinessRequest &request,
                                                         const GeneratedReply &book) {
  if (request.bizCode != kOrderSearchCode || request.body.isEmpty()) return std::nullopt;
  const QString code = request.body.value(QStringLiteral("orderCode")).toString().trimmed();
  // The code is checked after trimming, so a reserved code is refused even with spaces around it.
  if (code == QLatin1String(kRefusedCode)) return GeneratedReply{QStringLiteral("0010"), refusalMessage(), {}};
  if (code == QLatin1String(kRefusedSilentlyCode)) {
    GeneratedReply refusal{QStringLiteral("0010"), QString(), {}};
    refusal.nullMessage = true;
    return refusal;
  }

  QJsonArray found;
  for (const QJsonValue &entry : book.body[QStringLiteral("orderDetail")].toArray()) {
    const QJsonObject order = entry.toObject();
    if (!orderSearchMatches(order, request.body)) continue;
    found.append(QJsonObject{{QStringLiteral("orderCode"), order.value(QStringLiteral("orderCode"))},
                             {QStringLiteral("details"), order.value(QStringLiteral("details"))}});
  }
  // The book's own code and message pass through unchanged.
  return GeneratedReply{book.respCode, book.respMsg, QJsonObject{{QStringLiteral("orderDetail"), found}}};
}

}  // namespace devserver
