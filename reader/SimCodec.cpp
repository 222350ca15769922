#include "reader/SimCodec.h"

namespace SimCodec {

namespace {

quint8 replyByte(QByteArrayView d, qsizetype offset) { return static_cast<quint8>(d[offset]); }

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Digits and the padding F, two to a byte, the first in the low nibble.
// The text is even in length and holds nothing else (callers build it).
QByteArray swappedNibblePairs(QByteArrayView digits) {
  const auto nibble = [](char c) { return c == 'F' ? 0xF : c - '0'; };
  QByteArray out(digits.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char>(nibble(digits[2 * i]) | nibble(digits[2 * i + 1]) << 4);
  }
  return out;
}

QVariantMap iccidFailure(const QString &description) {
  return {{QStringLiteral("errCode"), QStringLiteral("-1")},
          {QStringLiteral("errDesc"), description},
          {QStringLiteral("kaikaData"), QByteArray()}};
}

}  // namespace

bool isImsi(QByteArrayView imsi) {
  if (imsi.size() != 15) {
    return false;
  }
  for (char c : imsi) {
    if (!isAsciiDigit(c)) {
      return false;
    }
  }
  return true;
}

std::optional<QByteArray> efImsiRecord(QByteArrayView imsi) {
  if (!isImsi(imsi)) {
    return std::nullopt;
  }
  return swappedNibblePairs(QByteArray("809").append(imsi));
}

std::optional<QByteArray> serviceCentreAddress(const QString &number) {
  constexpr qsizetype kDigits = 20;
  if (number.size() != 11) {
    return std::nullopt;
  }
  QByteArray digits("86");
  for (QChar c : number) {
    if (c == QLatin1Char('+')) {
      continue;
    }
    if (c.unicode() > 0x7F || !isAsciiDigit(static_cast<char>(c.unicode()))) {
      return std::nullopt;
    }
    digits += static_cast<char>(c.unicode());
  }
  if (digits.size() > kDigits) {
    return std::nullopt;
  }
  digits.append(kDigits - digits.size(), 'F');
  return QByteArray("\x08\x91", 2) + swappedNibblePairs(digits);
}

QString writtenOut(QByteArrayView bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  QString out;
  out.reserve(bytes.size() * 2);
  for (char byte : bytes) {
    const auto value = static_cast<quint8>(byte);
    out += QLatin1Char(kHex[value & 0xF]);
    out += QLatin1Char(kHex[value >> 4]);
  }
  return out;
}

QVariantMap iccidResult(QByteArrayView d) {
  if (!d.isEmpty() && replyByte(d, 0) == 1) {
    QString description;
    switch (d.size() > 1 ? replyByte(d, 1) : 0) {
      case 1:
        description = QStringLiteral("sim卡未插入");
        break;
      case 2:
        description = QStringLiteral("sim卡插入但是不识别");
        break;
      case 4:
        description = QStringLiteral("sim卡插入但还未成功读取");
        break;
      default:
        break;
    }
    return iccidFailure(description);
  }
  if (d.isEmpty() || d.size() != replyByte(d, 0) + 2) {
    return iccidFailure(QStringLiteral("数据长度不匹配"));
  }
  // No card can be committed under an empty ICCID.
  if (replyByte(d, 0) == 0) {
    return iccidFailure(QStringLiteral("ICCID为空"));
  }
  return {{QStringLiteral("errCode"), QStringLiteral("0")},
          {QStringLiteral("errDesc"), QString()},
          {QStringLiteral("kaikaData"), d.sliced(1, replyByte(d, 0)).toByteArray()}};
}

QVariantMap blankCheckResult(QByteArrayView d, int type) {
  const QVariantMap failed{{QStringLiteral("errCode"), -1}};
  // A lone byte is the check byte: read as a status it could name any of the
  // reader's blank-check failures.
  if (d.size() < 2) {
    return failed;
  }
  if (replyByte(d, 0) != 1) {
    return {{QStringLiteral("errCode"), int(replyByte(d, 0))}};
  }
  const bool both = type == 1;
  if (d.size() < (both ? 20 : 11)) {
    return failed;
  }
  QVariantMap result{
      {QStringLiteral("errCode"), 1},
      {QStringLiteral("isBlank"), int(replyByte(d, 1))},
      {QStringLiteral("IMSI2G"), writtenOut(d.sliced(2, 9)).toLatin1()},
  };
  if (both) {
    result.insert(QStringLiteral("IMSI3G"), writtenOut(d.sliced(11, 9)).toLatin1());
  }
  return result;
}

int writeStatus(QByteArrayView d) {
  // A lone byte is the check byte: read as a status it could say "written".
  return d.size() < 2 ? 0 : replyByte(d, 0);
}

}  // namespace SimCodec
