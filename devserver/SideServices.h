#pragma once

#include <QByteArray>
#include <QString>

#include "devserver/Answer.h"
#include "devserver/DevServer.h"
#include "devserver/OrderReplies.h"

namespace devserver {

// The services beside the sales server that the stand-in plays too: the
// picture host of the home reply (GET /img/<name>), the application store's
// lookup (GET /cn/lookup?id=...), the card reader's photo decoding (POST
// /unpackwlt) and the chat app's servers: reporting a payment (POST
// /chatapp/payreport) and telling the chat app what a pay request is for
// (GET /chatapp/payinfo?prepayid=...). These are their answers; the server records the
// requests and applies the overrides around them.
class SideServices {
 public:
  // A picture of the fixtures' "img" folder; a 404 with an HTML error page
  // for a name that is no plain file name of it. notAPictureName() answers
  // 200 with an HTML page instead of a picture.
  static Answer picture(const QString &fixturesFolder, const QString &name);
  static QString notAPictureName() { return QStringLiteral("not-a-picture.jpg"); }

  // The lookup of `id` (a 400 when empty): one release of `version`, whose
  // store page is `page`, with its release notes; no release at all for the
  // version kNoStoreRelease.
  static constexpr const char *kNoStoreRelease = "none";
  static Answer storeLookup(const QString &id, const QString &version, const QString &page);

  // `body` is the Base64 text of an ID card's compressed photo; a readable
  // one is answered with the Base64 text of a portrait picture.
  static Answer photoDecoding(const QString &fixturesFolder, const QByteArray &body);

  // The chat app's word on how the person answered a pay request, as its
  // servers tell the seller's: the form's "prepayid", as handed out with the
  // pay request, and "outcome" ("paid", "cancelled" or "failed"). The order's
  // result queries tell the outcome from then on.
  static Answer paymentReport(OrderReplies &orders, const RecordedRequest &record);

  // What the pay request `prepayId` is for, as JSON: "prepayid",
  // "orderCode", "productName" (empty when unknown), "price" (money text,
  // null when unknown) and "payee"; a 404 for a pay request the server did
  // not hand out.
  static Answer payDetails(const OrderReplies &orders, const QString &prepayId);
};

}  // namespace devserver
