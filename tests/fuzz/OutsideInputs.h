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
// never show: the byte 0x1E and the two after it become "<start><key>=<marker>"
//   first byte   the key: one of kPlantedKeys, all of them hidden ones
//   second byte  bits 0-1  how often its "&", "#", "?" and "=" are escaped
//                          (0 to 3: "&", "%26", "%2526", "%252526"), as in an
//                          address carried as a value, once or more
//                bits 2-3  what starts it: "&", "#", "?", or "#&"
//                bit 4     the key's first letter escaped once more
//                bit 5     the marker's letters escaped once more
// The marker is kPlantedMarkerStem and a letter.
//
// A push input is a JSON object as a payload arrives (--push, the hand-over
// channel); any other bytes are read as a map built from them (see
// PushMapReader), so that values of every type and depth reach the handlers.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include "platform/Config.h"
#include "platform/OutsideMessage.h"

namespace OutsideInputs {

struct LinkInput {
  QString text;
  bool shareInProgress = false;
  bool withoutTabFrame = false;
  // Pairs were planted, and the rest of the link does not spell the marker
  // itself: no line may show the marker.
  bool plantedMarkers = false;
};

// Secret and personal keys that links carry or may be made to carry.
inline const char *const kPlantedKeys[] = {
    "session_id", "UUID",  "authKey",  "sessionId", "passWord", "code",     "phone",   "phoneNum", "userid",
    "fuserId",    "useId", "userCode", "alias",     "name",     "custName", "certNum", "idNum",    "address",
};
// Letters alone: masking long numbers leaves it as it is, and escaping
// changes its spelling but never what it decodes to.
inline constexpr char kPlantedMarkerStem[] = "QZJXWK";
inline constexpr char kPlantByte = 0x1E;

// The character as an address carried `depth` levels down writes it.
inline QByteArray escapedAt(char c, int depth) {
  if (depth == 0) return QByteArray(1, c);
  return '%' + QByteArray("25").repeated(depth - 1) + QByteArray(1, c).toHex().toUpper();
}

inline QByteArray plantedPair(quint8 keyChoice, quint8 shape, int index) {
  const int depth = shape & 0x03;
  static const char *const kStarts[] = {"&", "#", "?", "#&"};
  QByteArray pair;
  for (const char *c = kStarts[(shape >> 2) & 0x03]; *c != 0; ++c) pair += escapedAt(*c, depth);
  const QByteArray key(kPlantedKeys[keyChoice % std::size(kPlantedKeys)]);
  pair += (shape & 0x10) != 0 ? escapedAt(key.front(), depth + 1) + key.sliced(1) : key;
  pair += escapedAt('=', depth);
  const QByteArray marker = QByteArray(kPlantedMarkerStem) + char('A' + index % 26);
  for (const char c : marker) pair += (shape & 0x20) != 0 ? escapedAt(c, depth + 1) : QByteArray(1, c);
  return pair;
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

// Whether the line shows a planted marker, as written or decoded.
inline bool showsPlantedMarker(const QString &line) {
  const QLatin1String stem(kPlantedMarkerStem);
  return line.contains(stem, Qt::CaseInsensitive) || fullyDecoded(line).contains(stem, Qt::CaseInsensitive);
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
  int plants = 0;
  for (qsizetype i = selected ? 1 : 0; i < bytes.size(); ++i) {
    if (bytes[i] != kPlantByte) {
      text += bytes[i];
      unplanted += bytes[i];
      continue;
    }
    const auto parameter = [&bytes](qsizetype at) {
      return at < bytes.size() ? static_cast<quint8>(bytes[at]) : quint8(0);
    };
    text += plantedPair(parameter(i + 1), parameter(i + 2), plants++);
    i += 2;
  }
  input.text = QString::fromUtf8(text);
  if (selected) {
    const auto selector = static_cast<quint8>(bytes.front());
    input.text.prepend(linkStart(selector & 0x07));
    input.shareInProgress = (selector & 0x08) != 0;
    input.withoutTabFrame = (selector & 0x10) != 0;
  }
  input.plantedMarkers = plants > 0 && !fullyDecoded(QString::fromUtf8(unplanted))
                                            .contains(QLatin1String(kPlantedMarkerStem), Qt::CaseInsensitive);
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

inline QVariantMap pushPayload(QByteArrayView bytes) {
  if (std::optional<OutsideMessage> message = OutsideMessage::fromPushJson(bytes.toByteArray())) {
    return message->payload();
  }
  return PushMapReader(bytes).map();
}

}  // namespace OutsideInputs
