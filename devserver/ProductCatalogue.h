#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace devserver {

// The stand-in server's goods: a few hundred made-up products over the five
// shop modules (1001 contract phones, 1002 number cards, 1004 phones, 1005
// accessories, 1011 broadband), the same on every run, and the product list
// reply ("qm0010") built from them: one page of a module's products, narrowed
// by category and search text, in the order the list asks for.
//
// Phones of 1001 and 1004 fall into the phone brands, which the list sends as
// "phoneBrand"; the other modules have categories of their own, sent as
// "speciseId". Every category id is unique across the catalogue.
class ProductCatalogue {
 public:
  struct Category {
    QString id;
    QString name;
  };
  struct Module {
    QString id;
    QString name;
    QList<Category> categories;
  };
  struct Product {
    QString productId;
    QString name;
    std::optional<QString> desc;  // some products have none
    QString picture;              // a file name under the server's /img/
    QString moduleId;
    QString categoryId;  // the brand for phones
    int sellCount = 0;
    // Lists and detail pages show one price or the other by module: only
    // contract phones (1001) and accessories (1005) are shown at the
    // discount price with the sale price struck through; the others' detail
    // pages show the sale price alone while a list's grid shows the discount
    // price, so their products carry the one price in all three fields.
    double sailPrice = 0;
    double discountPrice = 0;  // the price the list sorts by
    double contractPrice = 0;
    QDate listed;  // the order of "newest" and "oldest"
  };

  // Product list orders, as the list sends them in "sortType".
  enum class Order { SalesAscending = 1, SalesDescending, PriceAscending, PriceDescending, Oldest, Newest };

  static constexpr int kDefaultPageCount = 20;
  static constexpr int kMaxPageCount = 100;

  ProductCatalogue();

  const QList<Product> &products() const { return products_; }
  const QList<Module> &modules() const { return modules_; }
  // The categories of a list over every module: the phone brands.
  const QList<Category> &brands() const { return brands_; }
  // Goods the mall sells on its web pages only: the application opens their
  // links in its browser, so they are in no list and have no detail reply.
  const QList<Product> &webOnlyProducts() const { return webOnly_; }

  // The body of the product list reply for a request body
  // ({"moduleId", "phoneBrand", "speciseId", "searchKey", "sortType",
  // "pageIndex", "pageCount", ...}). Missing, null or ill-typed fields count
  // as not given. Addresses start with "{{server}}/".
  QJsonObject answer(const QVariantMap &request) const;

  // The product's fields as the list reply carries them.
  static QJsonObject productObject(const Product &product);
  // The product's page, which the application opens as its detail screen.
  static QString clickUrlOf(const Product &product);

 private:
  QList<Module> modules_;
  QList<Category> brands_;
  QList<Product> products_;
  QList<Product> webOnly_;
};

}  // namespace devserver
