#include "catalog/SearchHistoryFile.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <climits>
#include <memory>

#include "platform/Paths.h"
#include "platform/XmlText.h"

namespace {

const QByteArray kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<array>\n";
const QByteArray kTail = "</array>\n</plist>\n";

struct HistoryDocFree {
  void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
struct HistoryParserFree {
  void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};

// Errors of our own parser go here, never to the handlers the process set.
#if LIBXML_VERSION >= 21200
void dropHistoryParseError(void *, const xmlError *) {}
#else
void dropHistoryParseError(void *, xmlErrorPtr) {}
#endif

// A key as element text: what XML cannot hold is left out (a lone surrogate
// counts as U+FFFD), and "\r" goes as a reference, since a reader turns a
// line end written as it is into "\n".
QByteArray historyText(const QString &key) {
  QString text;
  for (const uint c : key.toUcs4()) {
    if (!XmlText::canHold(c)) continue;
    switch (c) {
      case '&':
        text += QLatin1String("&amp;");
        break;
      case '<':
        text += QLatin1String("&lt;");
        break;
      case '>':
        text += QLatin1String("&gt;");
        break;
      case '\r':
        text += QLatin1String("&#13;");
        break;
      default:
        // Not through QString::fromUcs4, which takes a U+FEFF for a byte-order mark.
        if (QChar::requiresSurrogates(c)) {
          text += QChar(QChar::highSurrogate(c));
          text += QChar(QChar::lowSurrogate(c));
        } else {
          text += QChar(static_cast<char16_t>(c));
        }
    }
  }
  return text.toUtf8();
}

bool named(const xmlNode *node, const char *name) {
  return node->type == XML_ELEMENT_NODE &&
         xmlStrcmp(node->name, reinterpret_cast<const xmlChar *>(name)) == 0;
}

bool isBlankText(const xmlNode *node) { return node->type == XML_TEXT_NODE && xmlIsBlankNode(node); }

// The only element child of a node, skipping blanks and comments; nothing
// when there is none, more than one, or other content.
const xmlNode *onlyElement(const xmlNode *parent) {
  const xmlNode *found = nullptr;
  for (const xmlNode *child = parent->children; child; child = child->next) {
    if (isBlankText(child) || child->type == XML_COMMENT_NODE) continue;
    if (child->type != XML_ELEMENT_NODE || found) return nullptr;
    found = child;
  }
  return found;
}

std::optional<QString> stringValue(const xmlNode *string) {
  // QString::fromUtf8 would take a U+FEFF opening a key for a byte-order mark.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  QString value;
  for (const xmlNode *child = string->children; child; child = child->next) {
    if (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE) return std::nullopt;
    value += utf8(QByteArrayView(reinterpret_cast<const char *>(child->content)));
  }
  return value;
}

// A file that is there but holds no list keeps its content under a name of
// its own before a new list takes its place. False when it stays in the way.
bool setAsideUnreadable(const QString &path) {
  if (!QFile::exists(path)) return true;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = file.readAll();
  file.close();
  if (text.isEmpty() || SearchHistoryFile::decode(text)) return true;
  const QString aside = path + QStringLiteral(".unreadable");
  for (int n = 1;; ++n) {
    const QString name = n == 1 ? aside : aside + QLatin1Char('-') + QString::number(n);
    if (!QFile::exists(name)) return QFile::rename(path, name);
  }
}

}  // namespace

namespace SearchHistoryFile {

QString path() { return Paths::inDocuments(QStringLiteral("SearchHistory.xml")); }

std::optional<QStringList> read() {
  QFile file(path());
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return decode(file.readAll());
}

bool write(const QStringList &keys) {
  if (!setAsideUnreadable(path())) return false;
  QSaveFile file(path());
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray text = encode(keys);
  if (file.write(text) != text.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

QByteArray encode(const QStringList &keys) {
  QByteArray text = kHead;
  for (const QString &key : keys) text += "\t<string>" + historyText(key) + "</string>\n";
  return text + kTail;
}

std::optional<QStringList> decode(const QByteArray &xml) {
  if (xml.isEmpty() || xml.size() > INT_MAX) return std::nullopt;
  static const bool initialised = [] {
    xmlInitParser();
    return true;
  }();
  (void)initialised;
  const std::unique_ptr<xmlParserCtxt, HistoryParserFree> context(xmlNewParserCtxt());
  if (!context || !context->sax) return std::nullopt;
  context->sax->serror = dropHistoryParseError;
  // No network, no external DTD, no entity substitution.
  const std::unique_ptr<xmlDoc, HistoryDocFree> doc(
      xmlCtxtReadMemory(context.get(), xml.constData(), static_cast<int>(xml.size()), nullptr, "UTF-8",
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) return std::nullopt;
  // Declarations of its own (entities) have no place in a list of strings.
  if (doc->intSubset && doc->intSubset->children) return std::nullopt;
  const xmlNode *root = xmlDocGetRootElement(doc.get());
  if (!root || !named(root, "plist")) return std::nullopt;
  const xmlNode *array = onlyElement(root);
  if (!array || !named(array, "array")) return std::nullopt;
  QStringList keys;
  for (const xmlNode *child = array->children; child; child = child->next) {
    if (isBlankText(child) || child->type == XML_COMMENT_NODE) continue;
    if (!named(child, "string")) return std::nullopt;
    const std::optional<QString> value = stringValue(child);
    if (!value) return std::nullopt;
    keys << *value;
  }
  return keys;
}

}  // namespace SearchHistoryFile
