/*
 * Writes a dictionary or a list of dictionaries as XML under a named root, noting in isList and
 * objectName which form was last written.
 */
#include "reader/XmlPackage.h"

#include "reader/XmlNode.h"

std::optional<QString> XmlPackage::objctPackage_objectName(const QVariantMap &obj, const QString &name) {
  isList = false;
  objectName = name;
  XmlNode root(name);
  root.addChildByMap(obj);
  return root.getXmlString();
}

std::optional<QString> XmlPackage::listPackage_objectName(const QVariantList &list, const QString &name) {
  isList = true;
  objectName = name;
  XmlNode root(name);
  for (const QVariant &item : list) {
    const QVariantMap map = item.toMap();
    auto child = std::make_shared<XmlNode>(map.value(QStringLiteral("nodeName")).toString());
    // The whole dictionary fills the node, so its "nodeName" entry is also written as a child
    // element.
    child->addChildByMap(map);
    root.addChildNode(std::move(child));
  }
  return root.getXmlString();
}
