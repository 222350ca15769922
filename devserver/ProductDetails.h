#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <mutex>
#include <optional>

#include "devserver/ProductCatalogue.h"
#include "devserver/ReplyParts.h"

namespace devserver {

// The product detail reply ("qm0011") and the product evaluations: one page
// of a product's evaluations ("qm0030") and posting one ("qm0031").
//
// Every product of the catalogue gets a detail made from its catalogue entry
// and its siblings (the same model in other colours and sizes, the same card
// in other tiers). Hand-made detail bodies in <fixtures>/details/<id>.json go
// before the catalogue; they show shapes the catalogue never makes.
//
// Evaluations are made up per product, the same on every run; posted ones
// are kept in memory and come first in the product's lists. The detail's
// "evaluateResult" always agrees with the lists.
//
// Bodies carry "{{server}}/" for the server's address, like the fixtures.
class ProductDetails {
 public:
  using Reply = GeneratedReply;
  struct Counts {
    int good = 0;
    int neutral = 0;
    int bad = 0;
    int total() const { return good + neutral + bad; }
  };
  // What the picture-and-text page of a product shows.
  struct PageContent {
    QString name;
    QString desc;
    QStringList pictures;  // file names under /img/
  };

  static constexpr int kDefaultPageCount = 20;
  static constexpr int kMaxPageCount = 100;
  static constexpr int kMaxCommentLength = 1000;  // UTF-16 units
  // The reply code of a request the server turns down ("数据错误"; "0001"
  // would read as an expired session).
  static QString failureCode() { return QStringLiteral("0010"); }

  ProductDetails(const ProductCatalogue &catalogue, QString fixturesFolder);

  // Each answers the request body of its code. An empty body names no
  // product: nothing comes back and the server answers with the code's
  // fixture, a sample reply.
  std::optional<Reply> detail(const QVariantMap &request, const QString &baseUrl) const;
  std::optional<Reply> evaluations(const QVariantMap &request) const;
  std::optional<Reply> postEvaluation(const QVariantMap &request);

  // Nothing for a product that does not exist.
  // The product of a catalogue id, or one made from a hand-made detail
  // (its module, name, prices and first picture).
  std::optional<ProductCatalogue::Product> productOf(const QString &productId) const;
  // What the mall's product page shows: productOf(), or a product the
  // catalogue sells on the web only.
  std::optional<ProductCatalogue::Product> pageProductOf(const QString &productId) const;
  std::optional<Counts> countsOf(const QString &productId) const;
  std::optional<PageContent> pageContentOf(const QString &productId) const;

 private:
  struct Posted {
    QJsonObject record;
    int category = 1;
  };

  const ProductCatalogue::Product *catalogueProduct(const QString &productId) const;
  std::optional<QJsonObject> handMadeBody(const QString &productId) const;
  bool exists(const QString &productId) const;
  QJsonObject generatedBody(const ProductCatalogue::Product &product, const QString &baseUrl) const;
  QJsonObject summaryOf(const QString &productId) const;
  QList<QJsonObject> madeUpEvaluations(const QString &productId, int category) const;

  const ProductCatalogue &catalogue_;
  const QString folder_;
  QHash<QString, const ProductCatalogue::Product *> byId_;

  mutable std::mutex mutex_;              // posted_
  QHash<QString, QList<Posted>> posted_;  // newest first
  int postedSerial_ = 0;
};

}  // namespace devserver
