#include "reader/XmlResolve2.h"

#include <libxml/parser.h>

namespace {

QString fromXml(const xmlChar *text) { return QString::fromUtf8(reinterpret_cast<const char *>(text)); }

// An element's name as written: the parser hands a prefix over apart from the
// local name, and "p:a" is a name of its own, not "a".
QString qualifiedName(const xmlChar *localname, const xmlChar *prefix) {
  return prefix ? fromXml(prefix) + u':' + fromXml(localname) : fromXml(localname);
}

bool isBlankOrTab(QChar c) { return c == u' ' || c == u'\t'; }

// The element's text without the blanks and tabs around it; empty when only
// line breaks are left, which is layout rather than a value.
QString valueOf(const QString &text) {
  qsizetype from = 0, to = text.size();
  while (from < to && isBlankOrTab(text[from])) ++from;
  while (to > from && isBlankOrTab(text[to - 1])) --to;
  const QString value = text.mid(from, to - from);
  for (QChar c : value) {
    if (c != u'\n' && c != u'\r' && !isBlankOrTab(c)) return value;
  }
  return {};
}

}  // namespace

// The state of one streaming parse.
struct XmlResolve2::Parse {
  QString objName;
  bool returnObj = false;
  bool recordResuits = false;
  bool refused = false;
  xmlParserCtxtPtr context = nullptr;
  // The character data of the innermost open element, joined over every
  // piece the parser hands over (text, entities and CDATA come separately).
  QString tempString;
  QVariantMap record;
  QVariantList records;

  static Parse &of(void *context) {
    return *static_cast<Parse *>(static_cast<xmlParserCtxtPtr>(context)->_private);
  }

  static void startElement(void *ctx, const xmlChar *localname, const xmlChar *prefix, const xmlChar *, int,
                           const xmlChar **, int, int, const xmlChar **) {
    Parse &p = of(ctx);
    if (qualifiedName(localname, prefix) == p.objName) {
      p.recordResuits = true;
      p.record.clear();
    }
    p.tempString.clear();
  }

  static void endElement(void *ctx, const xmlChar *localname, const xmlChar *prefix, const xmlChar *) {
    Parse &p = of(ctx);
    const QString name = qualifiedName(localname, prefix);
    if (name == p.objName && p.recordResuits) {
      p.recordResuits = false;
      p.records.append(p.record);
      if (p.returnObj) xmlStopParser(p.context);
    } else if (p.recordResuits) {
      const QString value = valueOf(p.tempString);
      if (!value.isEmpty()) p.record.insert(name, value);
    }
    p.tempString.clear();
  }

  static void characters(void *ctx, const xmlChar *text, int length) {
    Parse &p = of(ctx);
    if (p.recordResuits) p.tempString += QString::fromUtf8(reinterpret_cast<const char *>(text), length);
  }

  // A DTD could declare entities that expand without end; such a document is
  // not a record of ours.
  static void internalSubset(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *) {
    Parse &p = of(ctx);
    p.refused = true;
    xmlStopParser(p.context);
  }
};

std::optional<QVariantList> XmlResolve2::parse(const QString &name, const QByteArray &xmlData, bool firstOnly) {
  Parse state;
  state.objName = name;
  state.returnObj = firstOnly;

  xmlSAXHandler handler{};
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = &Parse::startElement;
  handler.endElementNs = &Parse::endElement;
  handler.characters = &Parse::characters;
  handler.cdataBlock = &Parse::characters;
  handler.internalSubset = &Parse::internalSubset;

  xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
  if (!context) return std::nullopt;
  context->_private = &state;
  state.context = context;
  xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlParseChunk(context, xmlData.constData(), static_cast<int>(xmlData.size()), 1);
  xmlFreeParserCtxt(context);

  if (state.refused || state.records.isEmpty()) return std::nullopt;
  return state.records;
}

std::optional<QVariantList> XmlResolve2::getList_xmlData(const QString &name, const QByteArray &xmlData) {
  return parse(name, xmlData, false);
}

std::optional<QVariantMap> XmlResolve2::getObject_xmlData(const QString &name, const QByteArray &xmlData) {
  const std::optional<QVariantList> records = parse(name, xmlData, true);
  if (!records) return std::nullopt;
  return records->first().toMap();
}
