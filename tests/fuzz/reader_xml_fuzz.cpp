// Arbitrary bytes through the card reader's XML record reader, and what it
// read through the record writer and back. Nothing may crash, hang, leak,
// read past a buffer, or expand an entity.
//
// Promises held to: the first record alone is the first of all records; a
// record read back from its own writing is the record; and a dictionary
// made from the input (its NUL-separated pieces as key, value, key, value,
// ...; an odd last piece names the element of a one-record list) reads back
// as written when its values are as the reader gives them (text XML can
// hold, no blanks or tabs at the ends, no carriage return, more than blanks,
// tabs and line breaks) and no key is the record's own name.

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/XmlText.h"
#include "reader/XmlPackage.h"
#include "reader/XmlResolve2.h"

namespace {

const QString kRecord = QStringLiteral("Result");
const QString kList = QStringLiteral("List");

[[noreturn]] void mismatch(const char *what, const QString &xml) {
  std::fprintf(stderr, "%s\nwritten: %s\n", what, qPrintable(xml));
  std::abort();
}

bool readsAsIs(const QString &value) {
  if (value.isEmpty() || XmlText::heldOnly(value) != value || value.contains(u'\r')) return false;
  const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
  if (blank(value.front()) || blank(value.back())) return false;
  for (QChar c : value) {
    if (c != u'\n' && !blank(c)) return true;
  }
  return false;
}

bool readsBackAsWritten(const QVariantMap &record, const QString &recordName) {
  for (auto it = record.cbegin(); it != record.cend(); ++it) {
    if (it.key() == recordName || !readsAsIs(it.value().toString())) return false;
  }
  return true;
}

void checkRecordRoundTrip(const QVariantMap &record) {
  const std::optional<QString> written = XmlPackage().objctPackage_objectName(record, kRecord);
  if (!written) mismatch("a record read could not be written", QString());
  if (XmlResolve2().getObject_xmlData(kRecord, written->toUtf8()) != record) {
    mismatch("a record read does not read back from its writing", *written);
  }
}

void checkWriter(const QList<QByteArrayView> &pieces) {
  QVariantMap record;
  for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
    record.insert(QString::fromUtf8(pieces[i]), QString::fromUtf8(pieces[i + 1]));
  }
  if (const std::optional<QString> written = XmlPackage().objctPackage_objectName(record, kRecord)) {
    if (readsBackAsWritten(record, kRecord) &&
        XmlResolve2().getObject_xmlData(kRecord, written->toUtf8()) != record) {
      mismatch("a dictionary does not read back as written", *written);
    }
  }
  if (pieces.size() % 2 == 0) return;

  const QString element = QString::fromUtf8(pieces.back());
  record.insert(QStringLiteral("nodeName"), element);
  const std::optional<QString> written = XmlPackage().listPackage_objectName(QVariantList{record}, kList);
  if (written && element != kList && readsBackAsWritten(record, element) &&
      XmlResolve2().getList_xmlData(element, written->toUtf8()) != QVariantList{record}) {
    mismatch("a list does not read back as written", *written);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  const std::optional<QVariantList> records = XmlResolve2().getList_xmlData(kRecord, bytes);
  const std::optional<QVariantMap> first = XmlResolve2().getObject_xmlData(kRecord, bytes);
  if (first != (records ? std::optional<QVariantMap>(records->first().toMap()) : std::nullopt)) {
    mismatch("the first record alone is not the first of all", QString::fromUtf8(bytes));
  }
  if (records) {
    for (const QVariant &record : *records) checkRecordRoundTrip(record.toMap());
  }

  QList<QByteArrayView> pieces;
  for (qsizetype from = 0;;) {
    const qsizetype to = bytes.indexOf('\0', from);
    pieces.append(QByteArrayView(bytes).sliced(from, (to < 0 ? bytes.size() : to) - from));
    if (to < 0) break;
    from = to + 1;
  }
  checkWriter(pieces);
  return 0;
}
