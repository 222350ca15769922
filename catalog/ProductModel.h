#pragma once

#include <QString>
#include <QVariantMap>

// One product of a product list page, as the list reply gives it. Every field
// is text; a key the reply leaves out leaves its field null.
struct ProductModel {
  QString ID;
  QString imgURL;
  QString name;
  QString desc;
  QString sellCount;
  QString sailPrice;
  QString contractPrice;
  QString discountPrice;
  QString clickURL;
  QString moduleId;

  // From one entry of the reply's "dataList". A JSON null "desc" becomes the
  // empty text, so the row shows no description rather than a null.
  static ProductModel fromReply(const QVariantMap &entry);
};
