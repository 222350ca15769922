#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

// One element of an XML text being written: a leaf with a value, or an inner
// node around its children. Values are escaped as they are written.
class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(QString name, QString value = QString()) : nodeName(std::move(name)), nodeValue(std::move(value)) {}

  void addChildNode(std::shared_ptr<XmlNode> node);
  const QList<std::shared_ptr<XmlNode>> &getChilds() const { return list; }
  // A child per key: a dictionary value gives an inner node filled the same
  // way, any other value a leaf.
  void addChildByMap(const QVariantMap &map);
  // The node and everything under it; nothing when a name is not an XML name
  // (at most one colon, between two name parts).
  std::optional<QString> getXmlString() const;
  // Appends the node's rendering; false (and the text unfinished) for a name
  // that is not an XML name.
  static bool getNodeStr_string(const XmlNode &node, QString &string);

  bool isLast = false;
  QString nodeName;
  QString nodeValue;

 private:
  QList<std::shared_ptr<XmlNode>> list;
};
