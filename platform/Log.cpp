#include "platform/Log.h"

#include <QDebug>
#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QStringView>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "platform/KeyModeMarker.h"

namespace {

// Passwords, session and device keys, SMS codes, bank-card numbers, the
// SIM card's ICCID and IMSI, the customer's and the receiver's name, ID
// number, phone numbers and address, the invoice title and the order's
// remark, the IMEI of an insured phone, a campus line's broadband device
// and account numbers, the number an order is for and what the server says
// of a customer's number, as the request tables and the
// order's blocks name them;
// "UUID" and "session_id" are the device key and the partner's session of a
// key-mode sign-in. "areaName" is either a delivery area or the address being
// typed into the broadband search: a key cannot tell the two apart. The agent
// is named by the sign-in's account ("userCode", often a phone number, and
// the push "alias" the reply makes of it) and by the user ids the links and
// the share report carry ("userid", "fuserId", "useId"), and by the ids an
// on-site order search names ("developCode", "enterWorker",
// "telePhoneOrderId"). A registration names the number the SMS code went to
// and the referrer's account ("serverPhone", "recommendCode"); a broadband
// package request an address ("bandAddress"); a scan-to-pay the payer's
// chat-app id ("openId").
// The tables and patterns below live as long as the process (never freed):
// Qt's message handler runs them, and Qt may still print while the
// program's function statics are being destroyed.
const QSet<QString> &secretKeys() {
  static const QSet<QString> &keys = *new QSet<QString>([] {
    const QStringList names = {
        "passWord",     "passWd",       "authKey",     "sessionId",      "code",       "yzCode",
        "phoneCode",    "identifyCode", "serverCode",  "accNo",          "custName",   "custNo",
        "custCertNum",  "certNum",      "custAddr",    "idNum",          "name",       "address",
        "cDCardId",     "cardNo",       "UUID",        "session_id",     "certName",   "customerNm",
        "certifId",     "iccid",        "imsi",        "phoneNum",       "receiveTel", "receiverPhoneNum",
        "custPhoneNum", "mainNumber",   "phoneNumber", "phoneNo",        "phone",      "svcNum",
        "addrInfo",     "areaName",     "userName",    "invoiceInfo",    "remark",     "phoneImeiNum",
        "deviceCode",   "payNo165",     "cardNum",     "svcNumProperty", "userCode",   "alias",
        "userId",       "fuserId",      "useId",       "serverPhone",    "openId",     "telePhoneOrderId",
        "enterWorker",  "developCode",  "bandAddress", "recommendCode",
    };
    QSet<QString> lowered;
    for (const QString &name : names) lowered.insert(name.toLower());
    return lowered;
  }());
  return keys;
}

// Members that hold typed text (a product search, a comment): no key
// announces a number in them.
bool isFreeTextKey(const QString &key) {
  return key.compare(QLatin1String("searchKey"), Qt::CaseInsensitive) == 0 ||
         key.compare(QLatin1String("evaluateContent"), Qt::CaseInsensitive) == 0;
}

// Set while info() writes through qInfo, and while a Qt message is masked:
// the message handler passes such text on as it is.
thread_local bool tl_logPassesUnchanged = false;

std::atomic<QtMessageHandler> &nextQtMessageHandler() {
  static std::atomic<QtMessageHandler> next{nullptr};
  return next;
}

QMutex &sinkLock() {
  static QMutex lock;
  return lock;
}

Log::Sink &currentSink() {
  static Log::Sink sink;
  return sink;
}

bool isNull(const QVariant &value) { return value.typeId() == QMetaType::Nullptr; }

// A hash's members in key order, as a dictionary is written.
QVariantMap mapOfHash(const QVariantHash &hash) {
  QVariantMap map;
  for (auto it = hash.constBegin(); it != hash.constEnd(); ++it) map.insert(it.key(), it.value());
  return map;
}

QVariant redactedValue(const QVariant &value, const QStringList &alsoHidden);

// A {"name": caption, "value": ...} pair (an order's details) or an
// {"itemName": caption, "itemValue": ...} one (the agent's information) says
// what its value is only through the caption: the value is hidden.
bool isNamedValue(const QVariantMap &map, const QString &key) {
  return (key == QLatin1String("value") && map.contains(QStringLiteral("name"))) ||
         (key == QLatin1String("itemValue") && map.contains(QStringLiteral("itemName")));
}

QVariantMap redactedMap(const QVariantMap &map, const QStringList &alsoHidden) {
  QVariantMap out;
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    const bool hidden = Log::isSecretKey(it.key()) || alsoHidden.contains(it.key(), Qt::CaseInsensitive) ||
                        isNamedValue(map, it.key());
    QVariant shown;
    if (hidden && it.value().isValid() && !isNull(it.value())) {
      shown = Log::mask();
    } else if (isFreeTextKey(it.key()) && it.value().typeId() == QMetaType::QString) {
      shown = Log::redactedText(it.value().toString());
    } else {
      shown = redactedValue(it.value(), alsoHidden);
    }
    // In key order, each member goes at the end without a search.
    out.insert(out.cend(), it.key(), shown);
  }
  return out;
}

QVariant redactedValue(const QVariant &value, const QStringList &alsoHidden) {
  switch (value.typeId()) {
    case QMetaType::QVariantMap:
      return redactedMap(value.toMap(), alsoHidden);
    case QMetaType::QVariantHash:
      return redactedMap(mapOfHash(value.toHash()), alsoHidden);
    case QMetaType::QVariantList: {
      QVariantList out;
      for (const QVariant &item : value.toList()) out.append(redactedValue(item, alsoHidden));
      return out;
    }
    default:
      return value;
  }
}

// One of the characters that shape a query ("=", "&", "?", "#"), as itself
// (level 0) or percent-escaped once or more ("%3D" level 1, "%253D" level 2):
// an address carried as a value holds its own query one level deeper.
struct QueryMark {
  char what = 0;  // 0: no mark here
  int level = 0;
  qsizetype length = 0;
};

int queryHexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// A byte percent-escaped at some depth: "%41" is "A" at level 1, "%2541" at
// level 2 (each "%25" escapes the "%" of the level below).
struct EscapedByte {
  int byte = -1;  // -1: no escape here
  int level = 0;
  qsizetype length = 0;
};

EscapedByte escapedByteAt(QStringView text, qsizetype at) {
  if (text[at] != u'%') return {};
  qsizetype i = at + 1;
  int level = 1;
  while (i + 3 < text.size() && text[i] == u'2' && text[i + 1] == u'5' && queryHexDigit(text[i + 2]) >= 0 &&
         queryHexDigit(text[i + 3]) >= 0) {
    i += 2;
    ++level;
  }
  if (i + 1 >= text.size()) return {};
  const int high = queryHexDigit(text[i]);
  const int low = queryHexDigit(text[i + 1]);
  if (high < 0 || low < 0) return {};
  return {high * 16 + low, level, i + 2 - at};
}

QueryMark queryMarkAt(QStringView text, qsizetype at) {
  const char16_t c = text[at].unicode();
  if (c == u'=' || c == u'&' || c == u'?' || c == u'#') return {char(c), 0, 1};
  const EscapedByte escaped = escapedByteAt(text, at);
  if (escaped.byte != '=' && escaped.byte != '&' && escaped.byte != '?' && escaped.byte != '#') return {};
  return {char(escaped.byte), escaped.level, escaped.length};
}

bool isQueryKeyChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
         u == u'.' || u == u'-' || u == u'~' || u == u'%' || u == u'+';
}

// A value of a secret field in a query: where it starts, and the level of its "=".
struct QueryValue {
  qsizetype start = 0;
  int level = 0;
};

// Where each value ends (`values` in the order of their starts): a value whose
// "=" stands at level L ends at its first "&" or "#" of level L or below, or
// where the text leaves the address (a space, a quote). One sweep from the
// text's end answers them all, however many values and levels there are.
QList<qsizetype> queryValueEnds(QStringView text, const QList<QueryValue> &values) {
  struct Stop {
    qsizetype at = 0;
    int level = 0;  // ends the values of this level and above
  };
  QList<qsizetype> ends(values.size(), text.size());
  // The stops after the sweep's place that no nearer stop of a level as low
  // hides: the nearest on top, the levels rising toward it, so the nearest of
  // level L or below is found by a binary search.
  std::vector<Stop> nearest;
  qsizetype at = text.size();
  for (qsizetype value = values.size() - 1; value >= 0; --value) {
    while (at > values[value].start) {
      --at;
      const QChar c = text[at];
      int level = -1;
      if (c.isSpace() || c == u'"' || c == u'\'') {
        level = 0;
      } else if (const QueryMark mark = queryMarkAt(text, at); mark.what == '&' || mark.what == '#') {
        level = mark.level;
      }
      if (level < 0) continue;
      while (!nearest.empty() && nearest.back().level >= level) nearest.pop_back();
      nearest.push_back({at, level});
    }
    const auto above = std::upper_bound(nearest.begin(), nearest.end(), values[value].level,
                                        [](int level, const Stop &stop) { return level < stop.level; });
    if (above != nearest.begin()) ends[value] = std::prev(above)->at;
  }
  return ends;
}

// How many characters the digit at `at` spans (0: no digit there): an ASCII
// or full-width digit, or "%3X" escaped at any depth ("%253X").
qsizetype numberDigitLength(QStringView text, qsizetype at) {
  const char16_t c = text[at].unicode();
  if ((c >= u'0' && c <= u'9') || (c >= u'\uFF10' && c <= u'\uFF19')) return 1;
  const EscapedByte escaped = escapedByteAt(text, at);
  return escaped.byte >= '0' && escaped.byte <= '9' ? escaped.length : 0;
}

// A space or a dash of any kind, the minus sign, a tab or "+": what people
// and forms put between the groups of a phone or card number.
bool isNumberSeparator(char32_t c) {
  if (c == U'\t' || c == U'+' || c == U'\u2212') return true;
  const QChar::Category category = QChar::category(c);
  return category == QChar::Separator_Space || category == QChar::Punctuation_Dash;
}

// A separator percent-escaped at some depth, a character beyond ASCII as
// the escapes of its UTF-8 bytes, all at that depth ("%E2%80%93").
qsizetype escapedSeparatorLength(QStringView text, qsizetype at) {
  const EscapedByte lead = escapedByteAt(text, at);
  if (lead.byte < 0) return 0;
  if (lead.byte < 0x80) return isNumberSeparator(char32_t(lead.byte)) ? lead.length : 0;
  int following = 0;
  char32_t code = 0;
  if (lead.byte >= 0xC2 && lead.byte <= 0xDF) {
    following = 1;
    code = lead.byte & 0x1F;
  } else if (lead.byte >= 0xE0 && lead.byte <= 0xEF) {
    following = 2;
    code = lead.byte & 0x0F;
  } else if (lead.byte >= 0xF0 && lead.byte <= 0xF4) {
    following = 3;
    code = lead.byte & 0x07;
  } else {
    return 0;
  }
  qsizetype length = lead.length;
  for (int n = 0; n < following; ++n) {
    if (at + length >= text.size()) return 0;
    const EscapedByte next = escapedByteAt(text, at + length);
    if (next.byte < 0x80 || next.byte > 0xBF || next.level != lead.level) return 0;
    code = (code << 6) | char32_t(next.byte & 0x3F);
    length += next.length;
  }
  return isNumberSeparator(code) ? length : 0;
}

// How many characters the separator at `at` spans (0: none there).
qsizetype numberSeparatorLength(QStringView text, qsizetype at) {
  const QChar c = text[at];
  // A tab as JSON writes it: server texts and request lines reach the rule
  // as JSON.
  if (c == u'\\' && at + 1 < text.size() && text[at + 1] == u't') return 2;
  if (c == u'%') return escapedSeparatorLength(text, at);
  if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
    return isNumberSeparator(QChar::surrogateToUcs4(c, text[at + 1])) ? 2 : 0;
  }
  return isNumberSeparator(c.unicode()) ? 1 : 0;
}

// Up to three separators in a row join two groups of digits ("139 - 1234").
constexpr int kMostSeparatorsBetweenGroups = 3;

struct DigitGroup {
  qsizetype start = 0;
  qsizetype end = 0;  // past the last digit, or past the closing "X"
  int digits = 0;
};

// The groups of the run of digits that starts at `at`; the last one may end
// in an "X" (an ID number's check character).
QList<DigitGroup> digitRunAt(QStringView text, qsizetype at) {
  QList<DigitGroup> groups;
  qsizetype i = at;
  for (;;) {
    DigitGroup group{i, i, 0};
    while (i < text.size()) {
      const qsizetype length = numberDigitLength(text, i);
      if (length == 0) break;
      i += length;
      ++group.digits;
    }
    group.end = i;
    if (i < text.size() && (text[i] == u'X' || text[i] == u'x')) {
      group.end = i + 1;
      groups.append(group);
      return groups;
    }
    groups.append(group);
    qsizetype next = i;
    for (int separators = 0; separators < kMostSeparatorsBetweenGroups && next < text.size(); ++separators) {
      const qsizetype length = numberSeparatorLength(text, next);
      if (length == 0) break;
      next += length;
    }
    if (next == i || next >= text.size() || numberDigitLength(text, next) == 0) return groups;
    i = next;
  }
}

// A plain key name: letters, digits, "_", "-" and ".".
bool isPlainKeyName(QStringView key) {
  if (key.isEmpty()) return false;
  return std::all_of(key.begin(), key.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
           u == u'-' || u == u'.';
  });
}

// A key as a shape names it: a plain name (its long numbers masked), or "***".
QString shownKeyName(QStringView key) {
  return isPlainKeyName(key) ? Log::maskedNumbers(key.toString()) : Log::mask();
}

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// What a host or a path shows: nothing in it can start a value or hide one.
bool isPlainAddressChar(QChar c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'.' || c == u'_' || c == u'~';
}

bool isPlainPathChar(QChar c) { return isPlainAddressChar(c) || c == u'/'; }

// A character that may stand in an address's scheme (whose first one is a letter).
bool isSchemeChar(QChar c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == u'+' || c == u'.' || c == u'-';
}

// The plain start of a host or a path (numbers masked), the rest "***".
QString plainStartShape(QStringView part, bool (*isPlain)(QChar)) {
  const auto plainEnd = std::find_if_not(part.begin(), part.end(), isPlain);
  const qsizetype plain = plainEnd - part.begin();
  QString out = Log::maskedNumbers(part.left(plain).toString());
  if (plain < part.size()) out += Log::mask();
  return out;
}

// The length of the scheme with its ":" that starts the text (0: none).
qsizetype schemeLength(QStringView text) {
  if (text.isEmpty() || !isAsciiLetter(text.front())) return 0;
  for (qsizetype i = 1; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u':') return i + 1;
    if (!isSchemeChar(c)) return 0;
  }
  return 0;
}

// "host:port" of an address without its user or password: the host's plain
// start, a port when it is digits.
QString authorityShape(QStringView authority) {
  QString out;
  const qsizetype at = authority.lastIndexOf(u'@');
  if (at >= 0) {
    out += Log::mask() + QLatin1Char('@');
    authority = authority.mid(at + 1);
  }
  const qsizetype hostEnd =
      std::find_if_not(authority.begin(), authority.end(), isPlainAddressChar) - authority.begin();
  out += Log::maskedNumbers(authority.left(hostEnd).toString());
  const QStringView rest = authority.mid(hostEnd);
  if (rest.isEmpty()) return out;
  if (rest.front() != u':') return out + Log::mask();
  const QStringView port = rest.mid(1);
  const bool digits = std::all_of(port.begin(), port.end(), isAsciiDigit);
  return out + QLatin1Char(':') + (digits ? Log::maskedNumbers(port.toString()) : Log::mask());
}

// "scheme://host:port/path" of an address, cut before its query: the scheme,
// then what authorityShape() and pathShape() show.
QString addressHeadShape(QStringView head) {
  QString out;
  const qsizetype scheme = schemeLength(head);
  out += head.left(scheme);
  head = head.mid(scheme);
  if (head.startsWith(QLatin1String("//"))) {
    out += QLatin1String("//");
    head = head.mid(2);
    const qsizetype slash = head.indexOf(u'/');
    out += authorityShape(slash < 0 ? head : head.left(slash));
    head = slash < 0 ? QStringView() : head.mid(slash);
  }
  return out + Log::pathShape(head);
}

void appendJsonShape(QString &out, const QVariant &value, const QString &key);

void appendJsonObjectShape(QString &out, const QVariantMap &map) {
  out += QLatin1Char('{');
  bool first = true;
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    if (!first) out += QLatin1Char(',');
    first = false;
    out += QLatin1Char('"') + shownKeyName(it.key()) + QLatin1String("\":");
    appendJsonShape(out, it.value(), it.key());
  }
  out += QLatin1Char('}');
}

void appendJsonShape(QString &out, const QVariant &value, const QString &key) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
      out += QLatin1String("null");
      return;
    case QMetaType::QVariantMap:
      appendJsonObjectShape(out, value.toMap());
      return;
    case QMetaType::QVariantHash:
      appendJsonObjectShape(out, mapOfHash(value.toHash()));
      return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      out += QLatin1Char('[');
      bool first = true;
      for (const QVariant &item : value.toList()) {
        if (!first) out += QLatin1Char(',');
        first = false;
        appendJsonShape(out, item, key);
      }
      out += QLatin1Char(']');
      return;
    }
    default: {
      // Only a text can be one of an enumeration's known values.
      const bool text = value.typeId() == QMetaType::QString;
      out +=
          QLatin1Char('"') + (text ? Log::shownValue(key, value.toString()) : Log::mask()) + QLatin1Char('"');
      return;
    }
  }
}

// A byte as Qt's percent decoding reads a digit of an escape: a hex digit's
// value, any other byte as its char's value, so that "%2s" is "s".
int laxEscapeDigit(char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return byte;
}

bool isUtf8Continuation(char byte) { return (uchar(byte) & 0xC0) == 0x80; }

// The bytes of a query key decoded by Qt's percent decoding until nothing
// changes. That decoding takes the two bytes after any "%", hex digits or
// not, and each pass goes back to text, where bytes that make no character
// become U+FFFD. Passing over the whole key again for each level of escaping
// would take time quadratic in its length; but after the first pass only a
// "%" that the previous pass decoded can start an escape (every other one
// took its two bytes, or has fewer than two after it for good), so each pass
// visits only those, in a list of the key's bytes where an escape's bytes
// give way to the one they stand for. `Index` numbers the bytes.
template <typename Index>
QString percentDecodedToTheEnd(QByteArray bytes) {
  std::vector<Index> next(bytes.size());
  std::vector<Index> escapes;  // each "%" that may start an escape in this pass, in order
  for (qsizetype at = 0; at < bytes.size(); ++at) {
    next[at] = Index(at + 1 < bytes.size() ? at + 1 : -1);
    if (bytes[at] == '%') escapes.push_back(Index(at));
  }
  std::vector<Index> decoded;
  std::vector<Index> read;  // the bytes read back as text with the last decoded byte
  while (!escapes.empty()) {
    decoded.clear();
    Index taken[2] = {-1, -1};  // the two bytes the last escape took
    for (const Index at : escapes) {
      if (at == taken[0] || at == taken[1]) continue;
      const Index high = next[at];
      const Index low = high < 0 ? Index(-1) : next[high];
      if (low < 0) continue;
      // Unsigned: a byte above 0x7f may read as a negative digit.
      bytes[at] = char((unsigned(laxEscapeDigit(bytes[high])) << 4) | unsigned(laxEscapeDigit(bytes[low])));
      next[at] = next[low];
      taken[0] = high;
      taken[1] = low;
      decoded.push_back(at);
    }
    // Back to text, as between Qt's passes. The bytes were UTF-8 before this
    // pass, so only a decoded byte, or a continuation byte after it (left of
    // a character whose first bytes an escape took), may now make no
    // character. They are read as text up to the next byte that is no
    // continuation byte, for which an "x" stands: a character cut short then
    // reads as it does in the whole key. A decoded byte among those read with
    // the one before it is done.
    read.clear();
    qsizetype readUpTo = 0;
    for (const Index at : decoded) {
      while (readUpTo < qsizetype(read.size()) && read[readUpTo] != at) ++readUpTo;
      if (readUpTo < qsizetype(read.size())) continue;
      Index after = next[at];
      if (uchar(bytes[at]) < 0x80 && (after < 0 || !isUtf8Continuation(bytes[after]))) continue;
      read.assign(1, at);
      readUpTo = 0;
      QByteArray before(1, bytes[at]);
      for (; after >= 0 && isUtf8Continuation(bytes[after]); after = next[after]) {
        read.push_back(after);
        before += bytes[after];
      }
      QByteArray text = QString::fromUtf8(after >= 0 ? before + 'x' : before).toUtf8();
      if (after >= 0) text.chop(1);
      // A byte that makes no character becomes U+FFFD: the bytes only grow.
      for (qsizetype i = 0; i < text.size(); ++i) {
        if (i < qsizetype(read.size())) {
          bytes[read[i]] = text[i];
          continue;
        }
        bytes += text[i];
        next.push_back(next[read.back()]);
        next[read.back()] = Index(bytes.size() - 1);
        read.push_back(Index(bytes.size() - 1));
      }
    }
    escapes.clear();
    for (const Index at : decoded) {
      if (bytes[at] == '%') escapes.push_back(at);
    }
  }
  QByteArray out;
  out.reserve(bytes.size());
  for (Index at = 0; at >= 0; at = next[at]) out += bytes[at];
  return QString::fromUtf8(out);
}

// A query key as the link readers see it: decoded until nothing changes
// ("session%255Fid" is "session_id").
QString decodedQueryKey(QStringView key) {
  QByteArray bytes = key.toUtf8();
  if (!bytes.contains('%')) return QString::fromUtf8(bytes);
  // Indices of 32 bits halve the list. A byte that makes no character can
  // grow to three, at most a few times per escape: a key below 2^26 bytes
  // stays below 2^31.
  if (bytes.size() < (qsizetype(1) << 26)) return percentDecodedToTheEnd<qint32>(std::move(bytes));
  return percentDecodedToTheEnd<qsizetype>(std::move(bytes));
}

// Whitespace between a field's key, its ":" or "=" and its value: ASCII
// only (a space, a tab, a line break, a vertical tab or a form feed).
bool isFieldSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

bool isFieldKeyStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }

bool isFieldKeyChar(char16_t c) { return isFieldKeyStart(c) || (c >= u'0' && c <= u'9'); }

// A field written in free text: key = value, key: value, "key": "value",
// 'key'='value', key=value&...
struct TextField {
  qsizetype keyStart = 0;
  qsizetype keyEnd = 0;
  qsizetype valueStart = 0;
  qsizetype valueEnd = 0;
  bool quotedValue = false;
};

// The field that starts at `at` (its key, or the quote before its key), if
// one does. The key runs to the end of its letters, digits and "_" (and its
// closing quote is of the opening kind); the value is a quoted text, whose
// quote a backslash escapes and which holds no line break, or runs up to a
// space or one of , ; & } ] ".
std::optional<TextField> textFieldAt(QStringView text, qsizetype at) {
  const qsizetype size = text.size();
  qsizetype i = at;
  const char16_t quote = text[i].unicode();
  const bool quotedKey = quote == u'"' || quote == u'\'';
  if (quotedKey) ++i;
  if (i >= size || !isFieldKeyStart(text[i].unicode())) return std::nullopt;
  TextField field;
  field.keyStart = i;
  while (i < size && isFieldKeyChar(text[i].unicode())) ++i;
  field.keyEnd = i;
  if (quotedKey) {
    if (i >= size || text[i] != quote) return std::nullopt;
    ++i;
  }
  while (i < size && isFieldSpace(text[i].unicode())) ++i;
  if (i >= size || (text[i] != u':' && text[i] != u'=')) return std::nullopt;
  ++i;
  while (i < size && isFieldSpace(text[i].unicode())) ++i;
  field.valueStart = i;
  if (i < size && text[i] == u'"') {
    field.quotedValue = true;
    for (++i;; ++i) {
      if (i >= size || text[i] == u'\n') return std::nullopt;
      if (text[i] == u'"') break;
      if (text[i] == u'\\') {
        if (i + 1 >= size || text[i + 1] == u'\n') return std::nullopt;
        ++i;
      }
    }
    field.valueEnd = i + 1;
    return field;
  }
  const auto endsValue = [](char16_t c) {
    return isFieldSpace(c) || c == u',' || c == u';' || c == u'&' || c == u'}' || c == u']' || c == u'"';
  };
  while (i < size && !endsValue(text[i].unicode())) ++i;
  if (i == field.valueStart) return std::nullopt;
  field.valueEnd = i;
  return field;
}

// Where the first address at or after `from` starts, or -1: the first letter
// of a run of scheme characters that "://" follows.
qsizetype addressStartFrom(QStringView text, qsizetype from) {
  for (qsizetype at = from; at < text.size();) {
    if (!isSchemeChar(text[at])) {
      ++at;
      continue;
    }
    qsizetype letter = -1;
    qsizetype end = at;
    for (; end < text.size() && isSchemeChar(text[end]); ++end) {
      if (letter < 0 && isAsciiLetter(text[end])) letter = end;
    }
    if (letter >= 0 && text.mid(end).startsWith(u"://")) return letter;
    at = end;
  }
  return -1;
}

// A character that a terminal acts on or hides rather than shows: a control
// (C0, DEL, C1 such as the 8-bit CSI), a line or paragraph separator, or a
// format character (direction overrides and isolates, zero-width spaces,
// tags).
bool isInvisible(char32_t c) {
  const QChar::Category category = QChar::category(c);
  return category == QChar::Other_Control || category == QChar::Other_Format ||
         category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

enum class LineBreaks { Escaped, Kept };

void appendEscape(QString &out, char32_t c) {
  switch (c) {
    case U'\n':
      out += QLatin1String("\\n");
      return;
    case U'\r':
      out += QLatin1String("\\r");
      return;
    case U'\t':
      out += QLatin1String("\\t");
      return;
    default:
      break;
  }
  if (c <= 0xff) {
    out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
  } else if (c <= 0xffff) {
    out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
  } else {
    out += QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
  }
}

// The text with every invisible character written as an escape; a line the
// application lays out itself may keep its line breaks.
QString escapedInvisibles(const QString &text, LineBreaks lineBreaks) {
  const auto escapes = [lineBreaks](char32_t c) {
    return isInvisible(c) && !(lineBreaks == LineBreaks::Kept && c == U'\n');
  };
  const QStringView view(text);
  QString out;
  qsizetype copied = 0;
  for (qsizetype at = 0; at < view.size();) {
    char32_t c = view[at].unicode();
    qsizetype length = 1;
    if (view[at].isHighSurrogate() && at + 1 < view.size() && view[at + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(view[at], view[at + 1]);
      length = 2;
    }
    if (escapes(c)) {
      if (copied == 0) out.reserve(text.size() + 16);
      out += view.mid(copied, at - copied);
      appendEscape(out, c);
      copied = at + length;
    }
    at += length;
  }
  if (copied == 0) return text;
  out += view.mid(copied);
  return out;
}

// Qt's messages reach the handler that was in place, masked.
void redactingQtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  QString shown = message;
  if (!tl_logPassesUnchanged) {
    tl_logPassesUnchanged = true;
    shown = Log::qtMessageForLog(message);
    tl_logPassesUnchanged = false;
  }
  if (const QtMessageHandler next = nextQtMessageHandler().load()) {
    next(type, context, shown);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, shown)));
  }
}

}  // namespace

void Log::installQtMessageRedaction() {
  const QtMessageHandler previous = qInstallMessageHandler(redactingQtMessageHandler);
  if (previous != redactingQtMessageHandler) nextQtMessageHandler().store(previous);
}

void Log::info(const QString &text) {
  // Every line, whatever its writer took in: nothing in it may act on the
  // terminal or reorder what it shows. Line breaks are the writer's own.
  const QString line = escapedInvisibles(text, LineBreaks::Kept);
  Sink sink;
  {
    QMutexLocker locker(&sinkLock());
    sink = currentSink();
  }
  if (sink) {
    sink(line);
  } else {
    // Masked already: the message handler leaves it as it is.
    const bool wasPassing = tl_logPassesUnchanged;
    tl_logPassesUnchanged = true;
    qInfo().noquote() << line;
    tl_logPassesUnchanged = wasPassing;
  }
}

void Log::setSink(Sink sink) {
  QMutexLocker locker(&sinkLock());
  currentSink() = std::move(sink);
}

bool Log::isSecretKey(const QString &key) { return secretKeys().contains(key.toLower()); }

QVariant Log::redacted(const QVariant &value, const QStringList &alsoHidden) {
  return redactedValue(value, alsoHidden);
}

QString Log::redactedQuery(const QString &text) {
  // A key starts the text (a form body) or follows an "&", "?" or "#" of any
  // level (a fragment may hold pairs as well); the value of a secret one is
  // masked up to where it ends.
  const QStringView view(text);
  QList<qsizetype> keyStarts{0};
  for (qsizetype at = 0; at < view.size();) {
    const QueryMark mark = queryMarkAt(view, at);
    if (mark.what == '&' || mark.what == '?' || mark.what == '#') keyStarts.append(at + mark.length);
    at += mark.what != 0 ? mark.length : 1;
  }
  QList<QueryValue> values;
  for (const qsizetype keyStart : std::as_const(keyStarts)) {
    // The key up to its "=", if the piece has one.
    qsizetype scan = keyStart;
    QueryMark equals;
    while (scan < view.size()) {
      const QueryMark mark = queryMarkAt(view, scan);
      if (mark.what != 0) {
        if (mark.what == '=') equals = mark;
        break;
      }
      if (!isQueryKeyChar(view[scan])) break;
      ++scan;
    }
    if (equals.what != '=' || scan == keyStart) continue;
    if (!isSecretKey(decodedQueryKey(view.mid(keyStart, scan - keyStart)))) continue;
    values.append({scan + equals.length, equals.level});
  }
  if (values.isEmpty()) return text;
  const QList<qsizetype> ends = queryValueEnds(view, values);
  QString out;
  qsizetype copied = 0;
  for (qsizetype value = 0; value < values.size(); ++value) {
    const qsizetype start = values[value].start;
    const qsizetype end = ends[value];
    // Nothing to hide; a value inside a masked one is gone with it.
    if (end <= start || end <= copied) continue;
    if (start >= copied) {
      out += view.mid(copied, start - copied);
      out += mask();
    }
    copied = end;
  }
  out += view.mid(copied);
  return out;
}

QString Log::redactedFields(const QString &text) {
  // Each character is read a bounded number of times: a run of letters and
  // digits is tried as a key once bare and once quoted, and a quoted value
  // that never closes holds no quote that a later value could open with.
  const QStringView view(text);
  QString out;
  qsizetype copied = 0;
  for (qsizetype at = 0; at < view.size();) {
    const char16_t c = view[at].unicode();
    qsizetype start = at;
    if (isFieldKeyChar(c)) {
      // A key starts at the run's first letter or "_": one starting later in
      // the run would end where this one ends, and fare as it does.
      while (start < view.size() && view[start] >= u'0' && view[start] <= u'9') ++start;
      at = start;
      while (at < view.size() && isFieldKeyChar(view[at].unicode())) ++at;
      if (start == at) continue;
    } else if (c == u'"' || c == u'\'') {
      ++at;
    } else {
      ++at;
      continue;
    }
    const std::optional<TextField> field = textFieldAt(view, start);
    if (!field) continue;
    at = field->valueEnd;
    if (!isSecretKey(text.mid(field->keyStart, field->keyEnd - field->keyStart))) continue;
    out += view.mid(copied, field->valueStart - copied);
    out += field->quotedValue ? QStringLiteral("\"%1\"").arg(mask()) : mask();
    copied = field->valueEnd;
  }
  if (copied == 0) return text;
  out += view.mid(copied);
  return out;
}

QString Log::redactedText(const QString &text) { return maskedNumbers(redactedFields(text)); }

QString Log::maskedNumbers(const QString &text) {
  const QStringView view(text);
  QString out;
  qsizetype copied = 0;
  for (qsizetype at = 0; at < view.size();) {
    if (numberDigitLength(view, at) == 0) {
      ++at;
      continue;
    }
    const QList<DigitGroup> groups = digitRunAt(view, at);
    // The run splits where a group is too short to belong to a number; each
    // stretch of long enough groups counts on its own.
    for (qsizetype first = 0; first < groups.size();) {
      if (groups[first].digits < 3) {
        ++first;
        continue;
      }
      qsizetype last = first;
      int digits = groups[first].digits;
      while (last + 1 < groups.size() && groups[last + 1].digits >= 3) digits += groups[++last].digits;
      if (digits >= 7) {
        out += view.mid(copied, groups[first].start - copied);
        out += mask();
        copied = groups[last].end;
      }
      first = last + 1;
    }
    at = groups.constLast().end;
  }
  if (copied == 0) return text;
  out += view.mid(copied);
  return out;
}

QString Log::escapedControls(const QString &text) { return escapedInvisibles(text, LineBreaks::Escaped); }

QString Log::outsideText(const QString &text) { return escapedControls(redactedText(redactedQuery(text))); }

QString Log::serverText(const QVariant &value) {
  QVariant body = value;
  if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
    const QByteArray bytes =
        value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
    const QByteArray trimmed = bytes.trimmed();
    QJsonDocument document;
    if (trimmed.startsWith('{') || trimmed.startsWith('[')) document = QJsonDocument::fromJson(trimmed);
    if (document.isNull()) return outsideText(QString::fromUtf8(bytes));
    body = document.toVariant();
  }
  switch (body.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
      return outsideText(
          QString::fromUtf8(QJsonDocument::fromVariant(redacted(body)).toJson(QJsonDocument::Compact)));
    default:
      return outsideText(body.toString());
  }
}

const QHash<QString, QStringList> &Log::enumerationKeys() {
  // Which screen a push opens, and which share page a product link opens.
  static const QHash<QString, QStringList> &keys = *new QHash<QString, QStringList>{
      {QStringLiteral("opentype"), {QStringLiteral("1"), QStringLiteral("2")}},
      {QStringLiteral("showtype"), {QStringLiteral("1"), QStringLiteral("2")}},
  };
  return keys;
}

QString Log::shownValue(const QString &key, const QString &value) {
  const auto known = enumerationKeys().constFind(key.toLower());
  return known != enumerationKeys().constEnd() && known->contains(value) ? value : mask();
}

QString Log::pathShape(QStringView path) { return plainStartShape(path, isPlainPathChar); }

bool Log::isLinkWord(QStringView piece) {
  // What the handlers look for in a link: the share and open-app links, the
  // product page's share, the reservation page, and the partner's key mode.
  static const QStringList &words = *new QStringList{
      QStringLiteral("qlmmallshareproduct"), QStringLiteral("qlmmallshareapp"),
      QStringLiteral("qlmmallopenapp"),      QStringLiteral("qlmsproduct"),
      QStringLiteral("iphone6sISAppShow"),
  };
  if (words.contains(piece)) return true;
  const QString marker = keyModeMarker();
  return !marker.isEmpty() && piece == marker;
}

QString Log::webAddressShape(const QString &text) {
  if (text.isEmpty()) return text;
  const qsizetype scheme = schemeLength(text);
  return scheme > 0 && QStringView(text).mid(scheme).startsWith(QLatin1String("//")) ? addressShape(text)
                                                                                     : mask();
}

QString Log::queryShape(const QString &query) {
  QStringList pieces;
  for (const QStringView piece : QStringView(query).split(u'&', Qt::SkipEmptyParts)) {
    const qsizetype equals = piece.indexOf(u'=');
    if (equals < 0) {
      // A piece without a value may still be one: "&SESSab".
      pieces << (isLinkWord(piece) ? piece.toString() : mask());
      continue;
    }
    const QStringView key = piece.left(equals);
    const QString value =
        isPlainKeyName(key) ? shownValue(key.toString(), piece.mid(equals + 1).toString()) : mask();
    pieces << shownKeyName(key) + QLatin1Char('=') + value;
  }
  return pieces.join(QLatin1Char('&'));
}

QString Log::addressShape(const QString &address) {
  const QStringView view(address);
  const qsizetype hash = view.indexOf(u'#');
  const QStringView beforeFragment = hash < 0 ? view : view.left(hash);
  const qsizetype question = beforeFragment.indexOf(u'?');
  QString out = addressHeadShape(question < 0 ? beforeFragment : beforeFragment.left(question));
  if (question >= 0) out += QLatin1Char('?') + queryShape(beforeFragment.mid(question + 1).toString());
  if (hash >= 0) out += QLatin1Char('#') + queryShape(view.mid(hash + 1).toString());
  return out;
}

QString Log::nestedAddressShape(const QString &address) {
  const QStringView view(address);
  // Where the address itself ends: its first "?" or "#", raw or escaped.
  for (qsizetype end = 0; end < view.size();) {
    const QueryMark mark = queryMarkAt(view, end);
    if (mark.what == '?' || mark.what == '#') {
      return addressHeadShape(view.left(end)) + QLatin1Char(mark.what) + mask();
    }
    end += mark.what != 0 ? mark.length : 1;
  }
  return addressHeadShape(view);
}

QString Log::payloadShape(const QVariant &payload) {
  QString out;
  appendJsonShape(out, payload, QString());
  return out;
}

QString Log::qtMessageForLog(const QString &message) {
  // Qt quotes an address, or ends the message with it; it writes the address
  // decoded, so quotes and spaces of the address itself may stand inside:
  // the address runs to the last quote of the kind that opened it.
  QString out;
  qsizetype copied = 0;
  for (;;) {
    const qsizetype start = addressStartFrom(message, copied);
    if (start < 0) break;
    const QChar before = start > 0 ? message[start - 1] : QChar();
    qsizetype end = message.size();
    if (before == u'"' || before == u'\'') {
      const qsizetype closing = message.lastIndexOf(before);
      if (closing > start) end = closing;
    }
    out += outsideText(message.mid(copied, start - copied));
    // Qt is handed addresses the application has decoded already: a name in
    // their query may be a piece of a value.
    out += nestedAddressShape(message.mid(start, end - start));
    copied = end;
  }
  return out + outsideText(message.mid(copied));
}
