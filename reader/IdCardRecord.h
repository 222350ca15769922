#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariantMap>
#include <optional>

// The ID card as the reader delivers it: the holder's text cut into fields,
// the "baseInfo" XML built from them and read back, and the results of the
// short-frame and encrypted reads. Pure functions over whole replies; every
// length taken from the reply is checked against the bytes that arrived.
namespace IdCardRecord {

struct Fields {
  QString name, sexCode, nationCode, birthYear, birthMonth, birthDay, address, idNum, signOffice, effDate,
      expDate;
  friend bool operator==(const Fields &, const Fields &) = default;
};

// The card's text, one UTF-16 unit per character, cut at fixed positions;
// blanks removed from name, address, authority and both validity dates.
// Nothing for a text shorter than the 110 characters the fields need.
std::optional<Fields> fieldsFromText(QStringView text);

struct CardData {
  Fields fields;
  QByteArray photo;
  friend bool operator==(const CardData &, const CardData &) = default;
};

// The read reply from its offset 15 up to the CRC: 10 bytes the reader keeps
// to itself, big-endian text length T and photo length P, T bytes of
// UTF-16LE text, then P photo bytes. Nothing when the lengths do not fit the
// bytes, T is odd or the text is too short for the fields.
std::optional<CardData> parseCardData(QByteArrayView d);

// The "baseInfo" text: <rootNode> with one element per field, values escaped.
QString baseInfoXml(const Fields &fields);
// Element name -> text of each child of <rootNode>; nothing for a text that
// is not well-formed, has a DTD, another root, nested elements in a field or
// text of its own between the fields.
std::optional<QVariantMap> parseBaseInfo(const QString &xml);

QString sexName(const QString &code);
QString nationName(const QString &code);

// The `]` reply's data: 256 bytes of text, then 1024 photo bytes.
QVariantMap shortFrameResult(QByteArrayView data);
// The `Y` reply's data: length T at bytes 14-15, T bytes of UTF-8 from 16,
// then 1024 photo bytes. Empty when the data does not hold all of it.
QVariantMap encryptedResult(QByteArrayView data);

}  // namespace IdCardRecord
