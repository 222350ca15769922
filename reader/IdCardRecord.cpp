/*
 * Cuts the reader's reply into ID-card fields and a photo, builds the baseInfo XML from those
 * fields and reads such XML back, and maps short-frame and encrypted replies to result maps.
 * parseCardData checks the header lengths against the bytes, decodes the text one UTF-16LE unit at
 * a time and hands it to fieldsFromText. baseInfoXml escapes each field into <rootNode>, and
 * parseBaseInfo parses that text with libxml2. During the parse QuietLibxml silences libxml2's
 * per-thread error handlers, and a DOCTYPE stops the parser. The only shared state is libxml2's
 * one-time initialisation and those handlers, which are swapped for the parse and restored after
 * it.
 */
#include "reader/IdCardRecord.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <QStringDecoder>
#include <array>
#include <climits>
#include <memory>

#include "platform/XmlText.h"

namespace IdCardRecord {

namespace {

// The byte is read as unsigned so that shifts and ORs do not sign-extend. Callers must keep offset
// inside bytes; parseCardData and encryptedResult check the size before any header read.
quint8 recordByte(QByteArrayView bytes, qsizetype offset) { return static_cast<quint8>(bytes[offset]); }

quint16 bigEndian16(QByteArrayView bytes, qsizetype offset) {
  // Big-endian: bytes 0x01, 0x2C at offset give 300.
  return static_cast<quint16>(recordByte(bytes, offset) << 8 | recordByte(bytes, offset + 1));
}

// One character per 16-bit unit, exactly as the card stores them: a decoder
// would drop a leading byte-order mark and shift every field after it.
QString textFromUtf16Le(QByteArrayView bytes) {
  // An odd trailing byte would be dropped by the division; parseCardData refuses an odd text
  // length before this is reached.
  QString text(bytes.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Low byte first: bytes 0x2D, 0x4E give the unit U+4E2D.
    text[i] = QChar(static_cast<char16_t>(recordByte(bytes, 2 * i) | recordByte(bytes, 2 * i + 1) << 8));
  }
  return text;
}

QString withoutBlanks(QStringView text) {
  QString out = text.toString();
  // Only U+0020 is removed; other padding, such as NULs or full-width spaces, stays in the value.
  out.remove(QLatin1Char(' '));
  return out;
}

// What XML cannot hold is left out: a card padded with NULs still reads.
QString escapedForXml(const QString &value) {
  // Filtering runs before escaping, so the entities added below are never filtered out.
  const QString held = XmlText::heldOnly(value);
  QString out;
  out.reserve(held.size());
  for (QChar c : held) {
    switch (c.unicode()) {
      case '&':
        out += QLatin1String("&amp;");
        break;
      case '<':
        out += QLatin1String("&lt;");
        break;
      case '>':
        out += QLatin1String("&gt;");
        break;
      case '"':
        out += QLatin1String("&quot;");
        break;
      case '\'':
        out += QLatin1String("&apos;");
        break;
      default:
        out += c;
    }
  }
  return out;
}

// kTextCharacters is where the last field ends (expDate, 102 + 8); the other two are the short
// frame's text and photo sizes in bytes.
constexpr qsizetype kTextCharacters = 110;
constexpr qsizetype kShortTextBytes = 256;
constexpr qsizetype kPhotoBytes = 1024;

// libxml2 reports through per-thread handlers; while we parse they go nowhere,
// and the caller's handlers are back afterwards.
void swallowGenericError(void *, const char *, ...) {}
#if LIBXML_VERSION >= 21200
void swallowStructuredError(void *, const xmlError *) {}
#else
void swallowStructuredError(void *, xmlErrorPtr) {}
#endif

class QuietLibxml {
 public:
  // Saves the thread's current handlers and contexts before replacing them, so the destructor
  // restores exactly what the caller had, even when the parse returns early.
  QuietLibxml()
      : generic_(xmlGenericError),
        genericContext_(xmlGenericErrorContext),
        structured_(xmlStructuredError),
        structuredContext_(xmlStructuredErrorContext) {
    xmlSetGenericErrorFunc(nullptr, swallowGenericError);
    xmlSetStructuredErrorFunc(nullptr, swallowStructuredError);
  }
  ~QuietLibxml() {
    xmlSetGenericErrorFunc(genericContext_, generic_);
    xmlSetStructuredErrorFunc(structuredContext_, structured_);
  }
  QuietLibxml(const QuietLibxml &) = delete;
  QuietLibxml &operator=(const QuietLibxml &) = delete;

 private:
  xmlGenericErrorFunc generic_;
  void *genericContext_;
  xmlStructuredErrorFunc structured_;
  void *structuredContext_;
};

// A DOCTYPE ends the parse where it stands, before any entity of it is
// declared, expanded or fetched.
void refuseDoctype(void *context, const xmlChar *, const xmlChar *, const xmlChar *) {
  // The parser context is the userData given to SAX callbacks, which is why this cast holds.
  xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

struct ParserContextFree {
  void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};
struct DocFree {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

// libxml2's text is UTF-8. QString::fromUtf8 would drop a U+FEFF at the
// start of a value as if it were a byte-order mark.
QString fromLibxml(const xmlChar *text) {
  // ConvertInitialBom keeps a leading U+FEFF as a character, so U+FEFF followed by 'A' comes back
  // as two characters, not one.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return utf8(QByteArrayView(reinterpret_cast<const char *>(text)));
}

QString nodeName(const xmlNode *node) { return fromLibxml(node->name); }

// A field may hold only text. An element child, or an entity reference left unexpanded, makes the
// whole document invalid.
std::optional<QString> fieldValue(xmlNodePtr field) {
  for (const xmlNode *child = field->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE || child->type == XML_ENTITY_REF_NODE) {
      return std::nullopt;
    }
  }
  xmlChar *content = xmlNodeGetContent(field);
  const QString value = fromLibxml(content);
  xmlFree(content);
  return value;
}

}  // namespace

std::optional<Fields> fieldsFromText(QStringView text) {
  // 109 characters are refused; 110 characters reach the end of expDate at index 109.
  if (text.size() < kTextCharacters) {
    return std::nullopt;
  }
  Fields fields;
  // Offsets are in characters: name 0-14, sex 15, nation 16-17, birth date 18-25, address 26-60,
  // number 61-78, authority 79-93, dates 94-101 and 102-109.
  fields.name = withoutBlanks(text.mid(0, 15));
  fields.sexCode = text.mid(15, 1).toString();
  fields.nationCode = text.mid(16, 2).toString();
  fields.birthYear = text.mid(18, 4).toString();
  fields.birthMonth = text.mid(22, 2).toString();
  fields.birthDay = text.mid(24, 2).toString();
  fields.address = withoutBlanks(text.mid(26, 35));
  fields.idNum = text.mid(61, 18).toString();
  fields.signOffice = withoutBlanks(text.mid(79, 15));
  fields.effDate = withoutBlanks(text.mid(94, 8));
  fields.expDate = withoutBlanks(text.mid(102, 8));
  return fields;
}

std::optional<CardData> parseCardData(QByteArrayView d) {
  constexpr qsizetype kHeader = 14;
  if (d.size() < kHeader) {
    return std::nullopt;
  }
  // Header bytes 10-11 and 12-13 of 0x01 0x00 and 0x04 0x00 give T = 256 and P = 1024, which need
  // at least 14 + 256 + 1024 = 1294 bytes.
  const qsizetype textLength = bigEndian16(d, 10);
  const qsizetype photoLength = bigEndian16(d, 12);
  // The sum cannot overflow, since each length is at most 65535.
  if (textLength % 2 != 0 || kHeader + textLength + photoLength > d.size()) {
    return std::nullopt;
  }
  // A T below 220 bytes passes the length checks but fails here, because the fields need 110
  // characters.
  auto fields = fieldsFromText(textFromUtf16Le(d.sliced(kHeader, textLength)));
  if (!fields) {
    return std::nullopt;
  }
  // Any bytes after the photo are ignored.
  return CardData{*std::move(fields), d.sliced(kHeader + textLength, photoLength).toByteArray()};
}

QString baseInfoXml(const Fields &f) {
  const std::pair<const char *, const QString *> elements[] = {
      {"name", &f.name},
      {"sexCode", &f.sexCode},
      {"idNum", &f.idNum},
      {"nationCode", &f.nationCode},
      {"address", &f.address},
      {"birthYear", &f.birthYear},
      {"birthMonth", &f.birthMonth},
      {"birthDay", &f.birthDay},
      {"signOffice", &f.signOffice},
      {"effDate", &f.effDate},
      {"expDate", &f.expDate},
  };
  QString xml = QStringLiteral("<rootNode>");
  for (const auto &[tag, value] : elements) {
    const QLatin1String name(tag);
    // Only the values are escaped; the tag names are fixed ASCII.
    xml += QLatin1Char('<') + name + QLatin1Char('>') + escapedForXml(*value) + QLatin1String("</") + name +
           QLatin1Char('>');
  }
  xml += QStringLiteral("</rootNode>");
  return xml;
}

std::optional<QVariantMap> parseBaseInfo(const QString &xml) {
  // The static initialiser runs xmlInitParser once per process, on the first call, even when
  // several threads call at once.
  static const bool initialised = [] {
    xmlInitParser();
    return true;
  }();
  (void)initialised;

  const QByteArray utf8 = xml.toUtf8();
  // xmlCtxtReadMemory takes an int length, so a longer text cannot be passed to it.
  if (utf8.size() > INT_MAX) {
    return std::nullopt;
  }
  // Declared before the context and the document, so it is destroyed after both and the handlers
  // come back only once libxml2 is done with them.
  const QuietLibxml quiet;
  const std::unique_ptr<xmlParserCtxt, ParserContextFree> context(xmlNewParserCtxt());
  if (!context || !context->sax) {
    return std::nullopt;
  }
  // Set before the read, so the hook is in place when the prolog is reached.
  context->sax->internalSubset = refuseDoctype;
  const std::unique_ptr<xmlDoc, DocFree> doc(
      xmlCtxtReadMemory(context.get(), utf8.constData(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  // A document that still carries an internal or external subset is refused as well as a stopped
  // parse.
  if (!doc || doc->intSubset != nullptr || doc->extSubset != nullptr) {
    return std::nullopt;
  }
  xmlNodePtr root = xmlDocGetRootElement(doc.get());
  if (root == nullptr || nodeName(root) != QLatin1String("rootNode")) {
    return std::nullopt;
  }
  QVariantMap values;
  for (xmlNodePtr child = root->children; child != nullptr; child = child->next) {
    switch (child->type) {
      case XML_ELEMENT_NODE: {
        const auto value = fieldValue(child);
        if (!value) {
          return std::nullopt;
        }
        const QString name = nodeName(child);
        // With duplicate names the first value wins: <name>A</name><name>B</name> gives name = A.
        if (!values.contains(name)) {
          values.insert(name, *value);
        }
        break;
      }
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        // Whitespace between the fields is allowed; any other text, even in CDATA, refuses the
        // whole document.
        if (!xmlIsBlankNode(child)) {
          return std::nullopt;
        }
        break;
      case XML_COMMENT_NODE:
      case XML_PI_NODE:
        break;
      // Any other node kind at this level, such as an entity reference, refuses the text.
      default:
        return std::nullopt;
    }
  }
  return values;
}

QString sexName(const QString &code) {
  if (code == QLatin1String("1")) {
    return QStringLiteral("男");
  }
  if (code == QLatin1String("2")) {
    return QStringLiteral("女");
  }
  // Any code but "1" or "2", the empty one included, gives this third value.
  return QStringLiteral("未说明");
}

QString nationName(const QString &code) {
  static const std::array<const char *, 56> kNations = {
      "汉",     "蒙古",   "回",       "藏",     "维吾尔", "苗",   "彝",     "壮",   "布依",     "朝鲜",
      "满",     "侗",     "瑶",       "白",     "土家",   "哈尼", "哈萨克", "傣",   "黎",       "傈傈",
      "佤",     "畲",     "高山",     "拉祜",   "水",     "东乡", "纳西",   "景颇", "柯尔克孜", "土",
      "达斡尔", "仫佬",   "羌",       "布朗",   "撒拉",   "毛难", "仡佬",   "锡伯", "阿昌",     "普米",
      "塔吉克", "怒",     "乌孜别克", "俄罗斯", "鄂温克", "崩龙", "保安",   "裕固", "京",       "塔塔尔",
      "独龙",   "鄂伦春", "赫哲",     "门巴",   "珞巴",   "基诺",
  };
  bool ok = false;
  const int number = code.toInt(&ok);
  // Codes 1 to 56 index the table from 1, and toInt accepts a leading zero, so "01" gives the
  // first entry.
  if (ok && number >= 1 && number <= static_cast<int>(kNations.size())) {
    return QString::fromUtf8(kNations[static_cast<size_t>(number - 1)]);
  }
  if (ok && number == 97) {
    return QStringLiteral("其他");
  }
  if (ok && number == 98) {
    return QStringLiteral("外血统");
  }
  // Non-numeric codes, 0, 57 to 96, and anything above 98 all end here.
  return QStringLiteral("未知");
}

QVariantMap shortFrameResult(QByteArrayView data) {
  if (data.size() < kShortTextBytes + kPhotoBytes) {
    // Short data gives only Result "2"; full data gives Result "90" with every field.
    return {{QStringLiteral("Result"), QStringLiteral("2")}};
  }
  // 128 characters always cover the fields.
  const Fields f = fieldsFromText(textFromUtf16Le(data.first(kShortTextBytes))).value();
  return {
      {QStringLiteral("Result"), QStringLiteral("90")},
      {QStringLiteral("Name"), f.name},
      {QStringLiteral("SexL"), sexName(f.sexCode)},
      {QStringLiteral("NationL"), nationName(f.nationCode)},
      {QStringLiteral("BornL"), QStringLiteral("%1年%2月%3日").arg(f.birthYear, f.birthMonth, f.birthDay)},
      {QStringLiteral("Address"), f.address},
      {QStringLiteral("CardNo"), f.idNum},
      {QStringLiteral("Police"), f.signOffice},
      {QStringLiteral("Activity"), f.effDate + f.expDate},
      {QStringLiteral("bitmap"), data.sliced(kShortTextBytes, kPhotoBytes).toByteArray()},
  };
}

QVariantMap encryptedResult(QByteArrayView data) {
  constexpr qsizetype kTextStart = 16;
  if (data.size() < kTextStart) {
    return {};
  }
  // Bytes 14-15 of 0x00 0x64 give T = 100, so the data must hold 16 + 100 + 1024 = 1140 bytes.
  const qsizetype textLength = bigEndian16(data, 14);
  if (kTextStart + textLength + kPhotoBytes > data.size()) {
    return {};
  }
  return {
      {QStringLiteral("baseInfo"), QString::fromUtf8(data.sliced(kTextStart, textLength))},
      {QStringLiteral("picBitmap"), data.sliced(kTextStart + textLength, kPhotoBytes).toByteArray()},
  };
}

}  // namespace IdCardRecord
