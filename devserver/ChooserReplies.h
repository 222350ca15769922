#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "devserver/ProductCatalogue.h"
#include "devserver/ReplyParts.h"

namespace devserver {

// The replies behind the order choosers of the product detail page: the
// phone numbers of a product, page by page ("qm0025"), its contract packages
// and periods by cost tier ("qm0024"), the installation addresses matching a
// typed text ("qm0029") and the broadband packages at an address ("qm0035").
// The cities of the broadband chooser travel in the detail reply
// (broadbandCities()); a number card's SIM packages do too.
//
// Everything is made up from fixed hashes, the same on every run. An empty
// request body gets nothing here, so the server answers with the code's
// fixture; empty lists and refusals beyond the natural ones come from the
// server's overrides.
class ChooserReplies {
 public:
  using Reply = GeneratedReply;

  static constexpr int kNumbersPerArea = 150;  // at most: a nice number never comes twice
  static constexpr int kDefaultPageCount = 20;
  static constexpr int kMaxPageCount = 100;
  static constexpr int kDefaultMaxRows = 10;
  // The reply code of a refused request ("0001" would read as an expired session).
  static QString failureCode() { return QStringLiteral("0010"); }

  // The product of an id: the catalogue's, or one of the hand-made details.
  using ProductLookup = std::function<std::optional<ProductCatalogue::Product>(const QString &productId)>;

  explicit ChooserReplies(ProductLookup lookup);

  // The reply to a request of `bizCode`; nothing for other codes and for an empty body.
  std::optional<Reply> answer(const QString &bizCode, const QVariantMap &request) const;

  std::optional<Reply> numbers(const QVariantMap &request) const;
  std::optional<Reply> contractPackages(const QVariantMap &request) const;
  std::optional<Reply> addresses(const QVariantMap &request) const;
  std::optional<Reply> broadbandPackages(const QVariantMap &request) const;

  // {"areaName", "areaCode", "resAreaCode"} of every city with broadband.
  static QJsonArray broadbandCities();

  // What the choosers handed out, found again for an order that names it;
  // nothing for what they never offer. Prices are the texts the choosers gave.
  // The "phoneNumPrice" of one of the product's numbers.
  std::optional<QString> numberPrice(const QString &productId, const QString &number) const;
  // The "rangePrice" of a contract package over a period, the phone included.
  std::optional<QString> contractPrice(const QString &productId, const QString &pkgId,
                                       const QString &period) const;
  // The broadband package record ({"packDesc", "packCode", "packCost"}) of a package code.
  static std::optional<QJsonObject> broadbandPackage(const QString &packCode);

 private:
  std::optional<ProductCatalogue::Product> product(const QVariantMap &request) const;

  const ProductLookup lookup_;
};

}  // namespace devserver
