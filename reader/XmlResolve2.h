#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// Reads flat XML records into dictionaries: every element inside a record
// element that holds text gives one entry, the element's name to its text.
// A document with a DTD is refused, so no entity of it is ever expanded.
class XmlResolve2 {
 public:
  // One dictionary per record element of that name, in document order;
  // nothing when the document holds no record or cannot be read.
  std::optional<QVariantList> getList_xmlData(const QString &name, const QByteArray &xmlData);
  // The first such record, or nothing.
  std::optional<QVariantMap> getObject_xmlData(const QString &name, const QByteArray &xmlData);

 private:
  struct Parse;
  std::optional<QVariantList> parse(const QString &name, const QByteArray &xmlData, bool firstOnly);
};
