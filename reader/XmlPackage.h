#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// Writes dictionaries as XML text under a root element of the given name.
class XmlPackage {
 public:
  // <objectName> around one element per key; nothing when a key or the root
  // name is not an XML name (at most one colon, between two name parts).
  std::optional<QString> objctPackage_objectName(const QVariantMap &obj, const QString &objectName);
  // <objectName> around one element per dictionary, named by its "nodeName"
  // value and filled from the whole dictionary.
  std::optional<QString> listPackage_objectName(const QVariantList &list, const QString &objectName);

  bool isList = false;
  QString objectName;
};
