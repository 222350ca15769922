// Reply bytes from the card reader through every function that takes the ID
// card's record and the SIM replies apart, and arbitrary text through the
// "baseInfo" XML parser. Nothing may crash, hang, leak or read past a buffer.
//
// A record taken from card data must come back unchanged through its XML
// whenever its characters can stand in an XML text at all.

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "reader/IdCardRecord.h"
#include "reader/SimCodec.h"
#include "tests/support/ReaderRecordSamples.h"

namespace {

// Characters XML 1.0 allows, less CR (a parser reads it as LF) and the
// surrogates (lone halves do not survive UTF-8).
bool survivesXml(const QString &value) {
  for (QChar c : value) {
    const char16_t u = c.unicode();
    const bool allowed = u == 0x09 || u == 0x0A || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
    if (!allowed) {
      return false;
    }
  }
  return true;
}

void checkRoundTrip(const IdCardRecord::Fields &f) {
  for (const QString &value : ReaderRecordSamples::fieldValues(f)) {
    if (!survivesXml(value)) {
      return;
    }
  }
  const auto parsed = IdCardRecord::parseBaseInfo(IdCardRecord::baseInfoXml(f));
  if (parsed != ReaderRecordSamples::baseInfoMap(f)) {
    std::fprintf(stderr, "baseInfo does not read back what it was built from\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  if (const auto card = IdCardRecord::parseCardData(bytes)) {
    checkRoundTrip(card->fields);
  }
  IdCardRecord::parseBaseInfo(QString::fromUtf8(bytes));
  IdCardRecord::shortFrameResult(bytes);
  IdCardRecord::encryptedResult(bytes);
  SimCodec::iccidResult(bytes);
  const int type = bytes.isEmpty() ? 0 : static_cast<uint8_t>(bytes[0]) % 3;
  SimCodec::blankCheckResult(bytes, type);
  SimCodec::writeStatus(bytes);
  return 0;
}
