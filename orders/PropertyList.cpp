/*
 * Parses an XML property list into QVariant values by recursive descent. read opens the file,
 * steps past the plist root into its top element, and propertyListValue dispatches on each element
 * name, with dict and array recursing until their end elements. Any parse error turns the whole
 * result into an invalid QVariant.
 */
#include "orders/PropertyList.h"

#include <QFile>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

namespace {

QVariant propertyListValue(QXmlStreamReader &xml);

// The reader stands on a start element; it leaves on its end element.
QVariant propertyListDict(QXmlStreamReader &xml) {
  QVariantMap dict;
  QString key;
  // A key element names the next value element, and a repeated key keeps the last value inserted.
  while (xml.readNextStartElement()) {
    if (xml.name() == QLatin1String("key")) {
      key = xml.readElementText();
    } else {
      dict.insert(key, propertyListValue(xml));
      key.clear();
    }
  }
  return dict;
}

QVariant propertyListValue(QXmlStreamReader &xml) {
  const QStringView name = xml.name();
  if (name == QLatin1String("dict")) return propertyListDict(xml);
  if (name == QLatin1String("array")) {
    QVariantList list;
    while (xml.readNextStartElement()) list.append(propertyListValue(xml));
    return list;
  }
  if (name == QLatin1String("string")) return xml.readElementText();
  if (name == QLatin1String("integer")) return xml.readElementText().toLongLong();
  if (name == QLatin1String("real")) return xml.readElementText().toDouble();
  if (name == QLatin1String("true") || name == QLatin1String("false")) {
    const bool value = name == QLatin1String("true");
    xml.skipCurrentElement();
    return value;
  }
  // Raising the error stops the reader, so read sees hasError and returns an invalid QVariant.
  xml.raiseError(QStringLiteral("unknown element"));
  return {};
}

}  // namespace

QVariant PropertyList::read(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&file);
  if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist") || !xml.readNextStartElement())
    return {};
  const QVariant value = propertyListValue(xml);
  if (xml.hasError()) return {};
  return value;
}
