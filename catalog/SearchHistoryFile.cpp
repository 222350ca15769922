#include "catalog/SearchHistoryFile.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <QFile>
#include <QSaveFile>
#include <memory>

#include "platform/Paths.h"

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

void silence(void *, const char *, ...) {}
void silenceStructured(void *, xmlErrorPtr) {}

// libxml2 reports errors through process-wide functions: quiet for one parse.
class QuietHistoryErrors {
 public:
  QuietHistoryErrors() {
    xmlSetGenericErrorFunc(nullptr, silence);
    xmlSetStructuredErrorFunc(nullptr, silenceStructured);
  }
  ~QuietHistoryErrors() {
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
  }
};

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
  QString value;
  for (const xmlNode *child = string->children; child; child = child->next) {
    if (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE) return std::nullopt;
    value += QString::fromUtf8(reinterpret_cast<const char *>(child->content));
  }
  return value;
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
  for (const QString &key : keys) {
    QString escaped = key.toHtmlEscaped();
    text += "\t<string>" + escaped.toUtf8() + "</string>\n";
  }
  return text + kTail;
}

std::optional<QStringList> decode(const QByteArray &xml) {
  if (xml.isEmpty()) return std::nullopt;
  QuietHistoryErrors quiet;
  // No network, no external DTD, no entity substitution.
  const std::unique_ptr<xmlDoc, HistoryDocFree> doc(
      xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, "UTF-8",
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
