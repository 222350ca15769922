#include "platform/Log.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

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
// typed into the broadband search: a key cannot tell the two apart.
const QSet<QString> &secretKeys() {
  static const QSet<QString> keys = [] {
    const QStringList names = {
        "passWord",     "passWd",       "authKey",     "sessionId",   "code",       "yzCode",
        "phoneCode",    "identifyCode", "serverCode",  "accNo",       "custName",   "custNo",
        "custCertNum",  "certNum",      "custAddr",    "idNum",       "name",       "address",
        "cDCardId",     "cardNo",       "UUID",        "session_id",  "certName",   "customerNm",
        "certifId",     "iccid",        "imsi",        "phoneNum",    "receiveTel", "receiverPhoneNum",
        "custPhoneNum", "mainNumber",   "phoneNumber", "phoneNo",     "phone",      "svcNum",
        "addrInfo",     "areaName",     "userName",    "invoiceInfo", "remark",     "phoneImeiNum",
        "deviceCode",   "payNo165",     "cardNum",     "svcNumProperty",
    };
    QSet<QString> lowered;
    for (const QString &name : names) lowered.insert(name.toLower());
    return lowered;
  }();
  return keys;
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

QVariant redactedValue(const QVariant &value, const QStringList &alsoHidden);

// A {"name": caption, "value": ...} pair (an order's details) says what its
// value is only through the caption: the value goes with the hidden name.
bool isNamedValue(const QVariantMap &map, const QString &key) {
  return key == QLatin1String("value") && map.contains(QStringLiteral("name"));
}

QVariantMap redactedMap(const QVariantMap &map, const QStringList &alsoHidden) {
  QVariantMap out;
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    const bool hidden = Log::isSecretKey(it.key()) || alsoHidden.contains(it.key(), Qt::CaseInsensitive) ||
                        isNamedValue(map, it.key());
    if (hidden && it.value().isValid() && !isNull(it.value())) {
      out.insert(it.key(), Log::mask());
    } else {
      out.insert(it.key(), redactedValue(it.value(), alsoHidden));
    }
  }
  return out;
}

QVariant redactedValue(const QVariant &value, const QStringList &alsoHidden) {
  switch (value.typeId()) {
    case QMetaType::QVariantMap:
      return redactedMap(value.toMap(), alsoHidden);
    case QMetaType::QVariantHash: {
      const QVariantHash hash = value.toHash();
      QVariantMap map;
      for (auto it = hash.constBegin(); it != hash.constEnd(); ++it) map.insert(it.key(), it.value());
      return redactedMap(map, alsoHidden);
    }
    case QMetaType::QVariantList: {
      QVariantList out;
      for (const QVariant &item : value.toList()) out.append(redactedValue(item, alsoHidden));
      return out;
    }
    default:
      return value;
  }
}

}  // namespace

void Log::info(const QString &line) {
  Sink sink;
  {
    QMutexLocker locker(&sinkLock());
    sink = currentSink();
  }
  if (sink) {
    sink(line);
  } else {
    qInfo().noquote() << line;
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
  const qsizetype queryStart = text.indexOf(QLatin1Char('?'));
  const QString head = queryStart < 0 ? QString() : text.left(queryStart + 1);
  // A text without "?" is either a form body or an address without a query;
  // an address has no "=" before its first "&", so it comes back unchanged.
  QString query = queryStart < 0 ? text : text.mid(queryStart + 1);
  const qsizetype fragmentStart = query.indexOf(QLatin1Char('#'));
  const QString fragment = fragmentStart < 0 ? QString() : query.mid(fragmentStart);
  if (fragmentStart >= 0) query.truncate(fragmentStart);
  QStringList pieces = query.split(QLatin1Char('&'));
  for (QString &piece : pieces) {
    const qsizetype equals = piece.indexOf(QLatin1Char('='));
    if (equals > 0 && equals + 1 < piece.size() && isSecretKey(piece.left(equals))) {
      piece = piece.left(equals + 1) + mask();
    }
  }
  return head + pieces.join(QLatin1Char('&')) + fragment;
}

QString Log::redactedFields(const QString &text) {
  // key = value, key: value, "key": "value", key=value&...
  static const QRegularExpression field(
      QStringLiteral(R"((["']?)([A-Za-z_][A-Za-z0-9_]*)\1(\s*[:=]\s*)("(?:[^"\\\n]|\\.)*"|[^\s,;&}\]"]+))"));
  QString out;
  qsizetype copied = 0;
  for (auto it = field.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    if (!isSecretKey(match.captured(2))) continue;
    const QString value = match.captured(4);
    const bool quoted = value.startsWith(QLatin1Char('"'));
    out += text.mid(copied, match.capturedStart(4) - copied);
    out += quoted ? QStringLiteral("\"%1\"").arg(mask()) : mask();
    copied = match.capturedEnd(4);
  }
  out += text.mid(copied);
  return out;
}

QString Log::redactedText(const QString &text) {
  static const QRegularExpression longNumber(QStringLiteral(R"(\d{7,}[Xx]?)"));
  return redactedFields(text).replace(longNumber, mask());
}
