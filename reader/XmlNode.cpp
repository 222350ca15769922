#include "reader/XmlNode.h"

#include <libxml/tree.h>

#include "platform/XmlText.h"

namespace {

// A name a reader that knows prefixes reads back as written: a name with at
// most one colon, and one between two name parts.
bool isXmlName(const QString &name) {
  if (name.isEmpty()) return false;
  const QByteArray utf8 = name.toUtf8();
  return xmlValidateQName(reinterpret_cast<const xmlChar *>(utf8.constData()), 0) == 0;
}

}  // namespace

void XmlNode::addChildNode(std::shared_ptr<XmlNode> node) {
  if (!node) return;
  isLast = false;
  list.append(std::move(node));
}

void XmlNode::addChildByMap(const QVariantMap &map) {
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    auto child = std::make_shared<XmlNode>(it.key());
    if (it.value().typeId() == QMetaType::QVariantMap) {
      child->addChildByMap(it.value().toMap());
    } else {
      child->nodeValue = it.value().toString();
      child->isLast = true;
    }
    addChildNode(std::move(child));
  }
}

std::optional<QString> XmlNode::getXmlString() const {
  QString xmlString;
  if (!getNodeStr_string(*this, xmlString)) return std::nullopt;
  return xmlString;
}

bool XmlNode::getNodeStr_string(const XmlNode &node, QString &string) {
  if (!isXmlName(node.nodeName)) return false;
  string += u'<' + node.nodeName + u'>';
  if (node.isLast) {
    // What XML cannot hold is left out rather than spoiling the whole text; a
    // carriage return goes as a reference, since a reader takes one written
    // as it is for a line feed.
    string += XmlText::heldOnly(node.nodeValue)
                  .toHtmlEscaped()
                  .replace(u'\'', QStringLiteral("&apos;"))
                  .replace(u'\r', QStringLiteral("&#13;"));
  } else {
    for (const auto &child : node.list) {
      if (!getNodeStr_string(*child, string)) return false;
    }
  }
  string += QStringLiteral("</") + node.nodeName + u'>';
  return true;
}
