#pragma once

// How the link and push fuzz targets read their bytes; the test that replays
// their seeds on the real screens reads the seed files the same way.
//
// A link input is the link's text as UTF-8. When its first byte is a control
// character (below 0x20, which no link starts with), that byte is a selector
// instead and the rest is appended to a link start the application knows:
//   bits 0-2  the start (kLinkStarts below, the configured names filled in)
//   bit 3     a share is in progress when the link comes
//   bit 4     no tab frame is shown
// so that the fuzzer reaches every branch of the link handler from any bytes.
//
// Past its first byte, a link input may plant pairs whose value the log must
// never show: the byte 0x1E and the three after it become
// "<start><key>=<marker>"
//   first byte   the key: below 0x80 one of kPlantedKeys, all of them hidden
//                ones, with a new marker; from 0x80 one of kRepeatKeys (bits
//                0-3), which no list names, with the marker numbered by bits
//                4-6 again, as a session repeated under another name
//   second byte  bits 0-1  how often its "&", "#", "?" and "=" are escaped
//                          (0 to 3: "&", "%26", "%2526", "%252526"), as in an
//                          address carried as a value, once or more
//                bits 2-3  what starts it: "&", "#", "?", or "#&"
//                bit 4     the key's first letter escaped once more
//                bit 5     the marker's letters escaped once more
//   third byte   where the marker is cut (kMarkerCuts, modulo their number):
//                whole, or its halves around a space, a tab, a quote, "%20",
//                "%22", "%23", "%26" or "%3D", escaped as deep as the pair
// A marker is kMarkerHalves[0] and a letter, then kMarkerHalves[1] and the
// same letter; a line fails that shows either half, as written or decoded,
// with a planted marker's letter or with no letter after it. A plant counts
// wherever it lands, in the path or host as well as in the query. Excused
// are only a marker that the unplanted bytes spell themselves (by its
// letter), and a marker that lies wholly in a part of the text that a line
// shows by design, on that line (the targets say which).
//
// A push input is a JSON object as a payload arrives (--push, the hand-over
// channel); any other bytes are read as a map built from them (see
// PushMapReader), so that values of every type and depth reach the handlers.
// From its first byte 0x1E on, it plants markers as values of the payload,
// each plant that byte and the three after it (other bytes between plants
// are passed over), each with a new marker:
//   first byte   the key: below 0x80 one of kPlantedKeys, whose value no
//                line may show; from 0x80 one of kRepeatKeys (bits 0-3),
//                which no list names: the completion handler's line shows
//                its value by design, the hand-over line (no value at all)
//                may not
//   second byte  bits 0-1  where: a member of the payload, a member of its
//                          "aps", a field of the "aps"/"alert" text (put
//                          first), or a member of a map in the list "ext"
//                bit 2     the field written "key=marker", not "key: marker"
//   third byte   where the marker is cut, as in a link; in the alert text a
//                marker cut by a space, a tab or a quote is quoted, as free
//                text marks where such a value ends
// The markers the payload spells itself, as written or as the application
// receives it (its keys and texts after JSON decoding), are excused.

#include <QByteArray>
#include <QByteArrayView>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <bitset>
#include <cstring>
#include <iterator>
#include <optional>

#include "platform/Config.h"
#include "platform/OutsideMessage.h"

namespace OutsideInputs {

// The halves of the markers a text shows: bit half * kPieceLetters + letter
// (0 for "A" ... 25 for "Z", kNoLetter when no letter follows the half), so
// that a check tells the markers apart by their letter.
inline constexpr int kPieceLetters = 27;
inline constexpr int kNoLetter = 26;
using MarkerPieces = std::bitset<2 * kPieceLetters>;

struct LinkInput {
  QString text;
  bool shareInProgress = false;
  bool withoutTabFrame = false;
  // The halves no line may show: those of the planted markers, but for the
  // markers the rest of the link spells itself. Empty when nothing was
  // planted.
  MarkerPieces hidden;
};

// Secret and personal keys that links carry or may be made to carry.
inline const char *const kPlantedKeys[] = {
    "session_id", "UUID",    "authKey", "sessionId", "passWord", "code",  "phone",
    "phoneNum",   "userid",  "fuserId", "useId",     "userCode", "alias", "name",
    "custName",   "certNum", "idNum",   "address",   "custAddr",
};
// Keys that no list names and no screen reads, under which a marker may come
// again.
inline const char *const kRepeatKeys[] = {"sid", "x", "ref", "state", "tag", "from"};

// Whether a plant's key byte chooses a key of kRepeatKeys, and that key.
inline bool isRepeatKey(quint8 keyChoice) { return keyChoice >= 0x80; }
inline const char *plantedKey(quint8 keyChoice) {
  return isRepeatKey(keyChoice) ? kRepeatKeys[(keyChoice & 0x0F) % std::size(kRepeatKeys)]
                                : kPlantedKeys[keyChoice % std::size(kPlantedKeys)];
}
// Letters alone: masking numbers leaves them as they are, escaping changes
// their spelling but never what they decode to, and no word holds either.
inline constexpr const char *kMarkerHalves[] = {"QZJXWK", "VYPFQB"};
inline constexpr char kPlantByte = 0x1E;

// Where a marker is cut: the character between its halves and how many
// levels deeper than the pair it is escaped (none: whole).
struct MarkerCut {
  char between;
  int deeper;
};
inline constexpr MarkerCut kMarkerCuts[] = {{0, 0},   {' ', 0}, {'\t', 0}, {'"', 0}, {' ', 1},
                                            {'"', 1}, {'#', 1}, {'&', 1},  {'=', 1}};

// The character as an address carried `depth` levels down writes it.
inline QByteArray escapedAt(char c, int depth) {
  if (depth == 0) return QByteArray(1, c);
  return '%' + QByteArray("25").repeated(depth - 1) + QByteArray(1, c).toHex().toUpper();
}

// The marker numbered `index`, cut by the third plant byte, its letters
// written `depth` levels down.
inline QByteArray plantedMarker(int index, quint8 cut, int depth, bool lettersDeeper) {
  const char letter = char('A' + index % 26);
  const auto letters = [&](const QByteArray &text) {
    QByteArray out;
    for (const char c : text) out += lettersDeeper ? escapedAt(c, depth + 1) : QByteArray(1, c);
    return out;
  };
  const MarkerCut &how = kMarkerCuts[cut % std::size(kMarkerCuts)];
  QByteArray marker = letters(QByteArray(kMarkerHalves[0]) + letter);
  if (how.between != 0) marker += escapedAt(how.between, depth + how.deeper);
  return marker + letters(QByteArray(kMarkerHalves[1]) + letter);
}

inline QByteArray plantedPair(const QByteArray &key, quint8 shape, quint8 cut, int markerIndex) {
  const int depth = shape & 0x03;
  static const char *const kStarts[] = {"&", "#", "?", "#&"};
  QByteArray pair;
  for (const char *c = kStarts[(shape >> 2) & 0x03]; *c != 0; ++c) pair += escapedAt(*c, depth);
  pair += (shape & 0x10) != 0 ? escapedAt(key.front(), depth + 1) + key.sliced(1) : key;
  pair += escapedAt('=', depth);
  return pair + plantedMarker(markerIndex, cut, depth, (shape & 0x20) != 0);
}

// Percent-decoded as often as it changes (up to a depth past the deepest plant).
inline QString fullyDecoded(const QString &text) {
  QString decoded = text;
  for (int i = 0; i < 6; ++i) {
    const QString next = QUrl::fromPercentEncoding(decoded.toUtf8());
    if (next == decoded) break;
    decoded = next;
  }
  return decoded;
}

// Both halves of the marker with the letter (or kNoLetter).
inline MarkerPieces markerOf(int letter) {
  MarkerPieces pieces;
  pieces.set(letter);
  pieces.set(kPieceLetters + letter);
  return pieces;
}

// The halves the marker of a plant's index may show: with its letter (as
// plantedMarker() spells it), or with none after them, cut short.
inline MarkerPieces plantedPieces(int index) { return markerOf(index % 26) | markerOf(kNoLetter); }

// The halves of markers the text holds, as written or decoded, each with the
// ASCII letter after it, in either case.
inline MarkerPieces markerPieces(const QString &text) {
  MarkerPieces pieces;
  const auto collect = [&pieces](const QString &candidate) {
    for (int half = 0; half < 2; ++half) {
      const QLatin1String name(kMarkerHalves[half]);
      for (qsizetype at = candidate.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
           at = candidate.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype next = at + name.size();
        const char16_t after = next < candidate.size() ? candidate[next].unicode() : 0;
        int letter = kNoLetter;
        if (after >= u'A' && after <= u'Z') letter = after - u'A';
        if (after >= u'a' && after <= u'z') letter = after - u'a';
        pieces.set(half * kPieceLetters + letter);
      }
    }
  };
  collect(text);
  const QString decoded = fullyDecoded(text);
  if (decoded != text) collect(decoded);
  return pieces;
}

// The markers that halves belong to, whole. A half with no letter after it
// may be any marker cut short, so any half also stands for those.
inline MarkerPieces wholeMarkers(const MarkerPieces &pieces) {
  MarkerPieces whole;
  for (int letter = 0; letter < kPieceLetters; ++letter) {
    if (pieces[letter] || pieces[kPieceLetters + letter]) whole |= markerOf(letter);
  }
  if (pieces.any()) whole |= markerOf(kNoLetter);
  return whole;
}

// The markers both of whose halves, each with its letter, lie in a part a
// line shows by design: only a marker wholly inside such a part is excused,
// never a half whose other half lies beyond it.
inline MarkerPieces markersWhollyIn(const MarkerPieces &pieces) {
  MarkerPieces whole;
  for (int letter = 0; letter < kNoLetter; ++letter) {
    if (pieces[letter] && pieces[kPieceLetters + letter]) whole |= markerOf(letter);
  }
  return whole;
}

// What a line that shows an address by its shape shows of it as it stands,
// as the log's rule has it: the host up to its first character that is not
// an ASCII letter or digit, "-", ".", "_" or "~" (past a user and password,
// which never show), and the path up to its first character that is not one
// of those or "/". The scheme is left out: no plant can land in it, as each
// starts with a character no scheme holds.
inline QStringList addressPartsShown(const QString &address) {
  const auto plainLength = [](QStringView text, bool slashes) {
    qsizetype n = 0;
    for (; n < text.size(); ++n) {
      const char16_t c = text[n].unicode();
      const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                         c == u'-' || c == u'.' || c == u'_' || c == u'~' || (slashes && c == u'/');
      if (!plain) break;
    }
    return n;
  };
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
  QStringView rest = QStringView(address).mid(scheme.match(address).capturedLength());
  QStringList parts;
  if (rest.startsWith(u"//")) {
    rest = rest.mid(2);
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u'/' && rest[end] != u'?' && rest[end] != u'#') ++end;
    const QStringView authority = rest.left(end);
    const QStringView host = authority.mid(authority.lastIndexOf(u'@') + 1);
    parts << host.left(plainLength(host, false)).toString();
    rest = rest.mid(end);
  }
  parts << rest.left(plainLength(rest, true)).toString();
  return parts;
}

// The markers that lie wholly inside what a line showing the address's shape
// shows of it by design.
inline MarkerPieces addressPiecesShown(const QString &address) {
  MarkerPieces pieces;
  for (const QString &part : addressPartsShown(address)) pieces |= markersWhollyIn(markerPieces(part));
  return pieces;
}

// The starts a selector picks, with %scheme, %marker, %pay, %weibo and %qq
// replaced by the configured partner scheme, key-mode marker, chat-app
// identifier, Sina Weibo key and QQ identifier.
inline const char *const kLinkStarts[] = {
    "%scheme://open?",
    "%scheme://open?qlmmallshareproduct&",
    "%scheme://open?%marker&",
    "%scheme://open?qlmmallshareapp&",
    "%scheme://open?qlmmallopenapp&",
    "%pay://pay/?",
    "wb%weibo://response?",
    "QQ%qq://response_from_qq?",
};

inline QString linkStart(int index) {
  const Config &config = Config::shared();
  QString start = QString::fromLatin1(kLinkStarts[index]);
  start.replace(QLatin1String("%scheme"), config.value(QStringLiteral("links/scheme")));
  start.replace(QLatin1String("%marker"), config.value(QStringLiteral("keymode/marker")));
  start.replace(QLatin1String("%pay"), config.value(QStringLiteral("chatapp/app_id")));
  start.replace(QLatin1String("%weibo"), config.value(QStringLiteral("share/sina_weibo_app_key")));
  const qulonglong qq = config.value(QStringLiteral("share/qq_app_id")).toULongLong();
  start.replace(QLatin1String("%qq"), QStringLiteral("%1").arg(qq, 8, 16, QLatin1Char('0')));
  return start;
}

inline LinkInput linkInput(QByteArrayView bytes) {
  LinkInput input;
  const bool selected = !bytes.isEmpty() && static_cast<quint8>(bytes.front()) < 0x20;
  QByteArray text;       // with the pairs planted
  QByteArray unplanted;  // without them
  MarkerPieces planted;
  int markers = 0;
  for (qsizetype i = selected ? 1 : 0; i < bytes.size(); ++i) {
    if (bytes[i] != kPlantByte) {
      text += bytes[i];
      unplanted += bytes[i];
      continue;
    }
    const auto parameter = [&bytes](qsizetype at) {
      return at < bytes.size() ? static_cast<quint8>(bytes[at]) : quint8(0);
    };
    const quint8 keyChoice = parameter(i + 1);
    const int index = isRepeatKey(keyChoice) ? (keyChoice >> 4) & 0x07 : markers++;
    text += plantedPair(plantedKey(keyChoice), parameter(i + 2), parameter(i + 3), index);
    planted |= plantedPieces(index);
    i += 3;
  }
  input.text = QString::fromUtf8(text);
  if (selected) {
    const auto selector = static_cast<quint8>(bytes.front());
    input.text.prepend(linkStart(selector & 0x07));
    input.shareInProgress = (selector & 0x08) != 0;
    input.withoutTabFrame = (selector & 0x10) != 0;
  }
  input.hidden = planted & ~wholeMarkers(markerPieces(QString::fromUtf8(unplanted)));
  return input;
}

// A map from bytes that are not a JSON object. Each entry is a key byte (one
// of kPushKeys when below their number, else a text of the bytes after it)
// and a value; a value's tag byte chooses its type. Nesting stops at
// kMaxDepth, where every value is a text.
class PushMapReader {
 public:
  explicit PushMapReader(QByteArrayView bytes) : bytes_(bytes) {}

  QVariantMap map(int depth = 0) {
    QVariantMap result;
    const int entries = depth == 0 ? -1 : nextByte() % 8;
    for (int i = 0; (entries < 0 || i < entries) && !atEnd(); ++i) {
      const QString key = this->key();
      result.insert(key, value(depth + 1));
    }
    return result;
  }

 private:
  static constexpr int kMaxDepth = 6;
  static constexpr const char *kPushKeys[] = {"opentype", "aps", "alert", "loadurl", "session_id", "badge"};

  bool atEnd() const { return at_ >= bytes_.size(); }
  quint8 nextByte() { return atEnd() ? 0 : static_cast<quint8>(bytes_[at_++]); }

  QByteArrayView take(qsizetype length) {
    const qsizetype n = std::min(length, bytes_.size() - at_);
    const QByteArrayView part = bytes_.sliced(at_, n);
    at_ += n;
    return part;
  }

  QString text() { return QString::fromUtf8(take(nextByte() % 64)); }

  QString key() {
    const quint8 choice = nextByte();
    if (choice < std::size(kPushKeys)) return QString::fromLatin1(kPushKeys[choice]);
    return text();
  }

  template <class T>
  T number() {
    T result{};
    const QByteArrayView raw = take(sizeof(T));
    std::memcpy(&result, raw.data(), static_cast<size_t>(raw.size()));
    return result;
  }

  QVariant value(int depth) {
    if (depth >= kMaxDepth) return text();
    switch (nextByte() % 10) {
      case 0:
        return text();
      case 1:
        return number<qint32>();
      case 2:
        return number<qint64>();
      case 3:
        return number<double>();
      case 4:
        return (nextByte() & 1) != 0;
      case 5:
        return QVariant::fromValue(nullptr);
      case 6: {
        QVariantList list;
        for (int n = nextByte() % 8; n > 0 && !atEnd(); --n) list.append(value(depth + 1));
        return list;
      }
      case 7:
        return map(depth);
      case 8:
        // "opentype" is read as the text "1" or the number 1.
        return nextByte() % 2 == 0 ? QVariant(QStringLiteral("1")) : QVariant(1);
      default:
        return QByteArray(take(nextByte() % 64).toByteArray());
    }
  }

  QByteArrayView bytes_;
  qsizetype at_ = 0;
};

struct PushInput {
  QVariantMap payload;
  // The halves of the markers planted under secret keys, which no line may
  // show, and of those under keys no list names, which the hand-over line may
  // not; but for the markers the payload spells itself.
  MarkerPieces hidden;
  MarkerPieces hiddenOnHandOver;
};

// A marker as a field of free text: a value cut by a space, a tab or a quote
// is quoted, as nothing else marks where it ends.
inline QString markerField(const QString &key, const QString &marker, quint8 cut, bool withEquals) {
  const MarkerCut &how = kMarkerCuts[cut % std::size(kMarkerCuts)];
  QString value = marker;
  if (how.between != 0 && how.deeper == 0) {
    value = QLatin1Char('"') + value.replace(QLatin1Char('"'), QLatin1String("\\\"")) + QLatin1Char('"');
  }
  return key + (withEquals ? QLatin1String("=") : QLatin1String(": ")) + value;
}

inline void plantInPayload(QVariantMap &payload, quint8 keyChoice, quint8 where, quint8 cut, int index) {
  const QString key = QString::fromLatin1(plantedKey(keyChoice));
  const QString marker = QString::fromUtf8(plantedMarker(index, cut, 0, false));
  const QString apsKey = QStringLiteral("aps");
  switch (where & 0x03) {
    case 0:
      payload.insert(key, marker);
      return;
    case 1: {
      QVariantMap aps = payload.value(apsKey).toMap();
      aps.insert(key, marker);
      payload.insert(apsKey, aps);
      return;
    }
    case 2: {
      QVariantMap aps = payload.value(apsKey).toMap();
      const QString alertKey = QStringLiteral("alert");
      const QVariant alert = aps.value(alertKey);
      // First: text before it could open a quote that swallows its start.
      QString text = markerField(key, marker, cut, (where & 0x04) != 0);
      if (alert.typeId() == QMetaType::QString) text += QLatin1Char(' ') + alert.toString();
      aps.insert(alertKey, text);
      payload.insert(apsKey, aps);
      return;
    }
    default: {
      const QString listKey = QStringLiteral("ext");
      QVariantList list = payload.value(listKey).toList();
      list.append(QVariantMap{{key, marker}});
      payload.insert(listKey, list);
      return;
    }
  }
}

// The halves of markers the keys and texts of a payload hold, at any depth.
inline MarkerPieces payloadPieces(const QVariant &value) {
  switch (value.typeId()) {
    case QMetaType::QVariantMap: {
      MarkerPieces pieces;
      const QVariantMap map = value.toMap();
      for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        pieces |= markerPieces(it.key()) | payloadPieces(it.value());
      return pieces;
    }
    case QMetaType::QVariantList: {
      MarkerPieces pieces;
      for (const QVariant &item : value.toList()) pieces |= payloadPieces(item);
      return pieces;
    }
    case QMetaType::QString:
      return markerPieces(value.toString());
    case QMetaType::QByteArray:
      return markerPieces(QString::fromUtf8(value.toByteArray()));
    default:
      return {};
  }
}

inline PushInput pushInput(QByteArrayView bytes) {
  PushInput input;
  const qsizetype plantsAt = bytes.indexOf(kPlantByte);
  const QByteArrayView payloadBytes = plantsAt < 0 ? bytes : bytes.first(plantsAt);
  if (std::optional<OutsideMessage> message = OutsideMessage::fromPushJson(payloadBytes.toByteArray())) {
    input.payload = message->payload();
  } else {
    input.payload = PushMapReader(payloadBytes).map();
  }
  if (plantsAt < 0) return input;
  // What the payload spells itself, before the plants join it: as written, or
  // as the application receives it ("\u0051" in JSON is a "Q").
  const MarkerPieces spelled =
      wholeMarkers(markerPieces(QString::fromUtf8(payloadBytes)) | payloadPieces(input.payload));
  int markers = 0;
  const auto parameter = [&bytes](qsizetype at) {
    return at < bytes.size() ? static_cast<quint8>(bytes[at]) : quint8(0);
  };
  // Bytes between plants are passed over.
  for (qsizetype i = plantsAt; i >= 0; i = bytes.indexOf(kPlantByte, i + 4)) {
    const int index = markers++;
    plantInPayload(input.payload, parameter(i + 1), parameter(i + 2), parameter(i + 3), index);
    MarkerPieces &hidden = isRepeatKey(parameter(i + 1)) ? input.hiddenOnHandOver : input.hidden;
    hidden |= plantedPieces(index);
  }
  input.hidden &= ~spelled;
  input.hiddenOnHandOver &= ~spelled;
  return input;
}

inline QVariantMap pushPayload(QByteArrayView bytes) { return pushInput(bytes).payload; }

}  // namespace OutsideInputs
