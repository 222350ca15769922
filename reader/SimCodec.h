#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariantMap>
#include <optional>

// The SIM card's encodings (EF_IMSI, the SMS service-centre address) and
// the reader's replies to the SIM commands. Each reply function takes d, the
// reply frame from offset 6 to its end (data and check byte), and copes with
// any length of d.
namespace SimCodec {

// Exactly 15 ASCII digits.
bool isImsi(QByteArrayView imsi);

// The 9-byte EF_IMSI record: "809" and the digits, in swapped-nibble pairs.
std::optional<QByteArray> efImsiRecord(QByteArrayView imsi);

// 0x08 0x91 and "86" + the number ('+' dropped), padded with F to 20 digits,
// in swapped-nibble pairs: 12 bytes. Only for a number of exactly 11
// characters, each a digit or '+'.
std::optional<QByteArray> serviceCentreAddress(const QString &number);

// Each byte as two hex characters, low nibble first.
QString writtenOut(QByteArrayView bytes);

// {"errCode", "errDesc", "kaikaData"}: "0" with the ICCID, or "-1" with
// the reason (an empty ICCID is a failure too).
QVariantMap iccidResult(QByteArrayView d);
// {"errCode"} with the reader's status, or {"errCode" 1, "isBlank", "IMSI2G"
// and, for type 1, "IMSI3G"}; -1 for a reply too short to hold them (a
// lone check byte included).
QVariantMap blankCheckResult(QByteArrayView d, int type);
// The reader's status byte, the first data byte; 0 (the write failed) for a
// reply without one, which holds at most its check byte.
int writeStatus(QByteArrayView d);

}  // namespace SimCodec
