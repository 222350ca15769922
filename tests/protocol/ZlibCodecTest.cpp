/*
 * Tests ZlibCodec's gzip and inflate functions and Base64::decode against tables of inputs and
 * expected results. Helpers build zlib-wrapped streams with zlib's compress(), seeded mixed text,
 * seeded random bytes, and streams whose last four bytes are overwritten with a chosen length. The
 * tests cover agreement between chunked UTF-8 gzip and whole-string gzip, inflating both gzip and
 * zlib framing while rejecting truncated or wrongly sized input, base64 blank skipping, and the
 * output limit applied to inflation.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <QRandomGenerator>

#include "protocol/ZlibCodec.h"

namespace {

QByteArray zlibWrapped(const QByteArray &data) {
  // compressBound gives the worst-case output size, so compress() cannot run short of room. The
  // buffer is then cut to the length compress() reports.
  QByteArray out(static_cast<qsizetype>(compressBound(static_cast<uLong>(data.size()))), Qt::Uninitialized);
  auto length = static_cast<uLongf>(out.size());
  compress(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(data.constData()),
           static_cast<uLong>(data.size()));
  out.truncate(static_cast<qsizetype>(length));
  return out;
}

// Mixed text: ASCII, Chinese, pairs, lone surrogates and controls.
QString mixedText(qsizetype length, quint32 seed) {
  // A fixed seed makes the same text on every run. Pieces are appended whole, so the result can
  // run past length by up to one piece.
  QRandomGenerator random(seed);
  QString text;
  while (text.size() < length) {
    switch (random.bounded(5)) {
      case 0:
        text += QStringLiteral("中文商品");
        break;
      case 1:
        text += QStringLiteral("😀");
        break;
      case 2:
        // Picks any value in 0xD800–0xDFFF, so both high and low lone surrogates appear.
        text += QChar(char16_t(0xd800 + random.bounded(0x800)));
        break;
      case 3:
        text += QChar(char16_t(random.bounded(0x20)));
        break;
      default:
        text += QStringLiteral("plain ascii text ");
        break;
    }
  }
  return text;
}

}  // namespace

TEST(ZlibCodecTest, GzipOfTextIsGzipOfItsUtf8) {
  // Pieces are 16384 units long: put pairs and lone surrogates across the seams.
  QString pairOnSeam =
      QString(16383, QLatin1Char('a')) + QStringLiteral("😀") + QString(20000, QLatin1Char('b'));
  QString loneHighOnSeam =
      QString(16383, QLatin1Char('a')) + QChar(char16_t(0xd83d)) + QStringLiteral("tail");
  QString loneHighAtEnd = QString(16384, QLatin1Char('a')) + QChar(char16_t(0xd83d));
  const struct {
    const char *name;
    QString text;
  } cases[] = {
      {"empty", QString()},
      {"short", QStringLiteral(R"({"bizCode":"c0003","name":"华为"})")},
      {"pair on a seam", pairOnSeam},
      {"lone high surrogate on a seam", loneHighOnSeam},
      {"lone high surrogate at the end", loneHighAtEnd},
      {"mixed, many pieces", mixedText(100000, 7)},
  };
  for (const auto &[name, text] : cases) {
    SCOPED_TRACE(name);
    const QByteArray compressed = ZlibCodec::gzipUtf8(text);
    // Chunked conversion must give exactly the bytes of converting the whole string, including how
    // lone surrogates are encoded.
    EXPECT_EQ(compressed, ZlibCodec::gzip(text.toUtf8()));
    // "failed" stands in for nullopt, so a failed inflate shows up as a mismatch rather than a
    // crash.
    EXPECT_EQ(ZlibCodec::inflateAuto(compressed).value_or("failed"), text.toUtf8());
  }
}

TEST(ZlibCodecTest, InflatesWhateverTheTrailerClaims) {
  const QByteArray text = mixedText(300000, 11).toUtf8();
  const QByteArray gzip = ZlibCodec::gzip(text);
  QByteArray lyingTrailer = gzip;
  // Flips the low bit of the first trailer length byte, so the claimed length is off by one.
  lyingTrailer[lyingTrailer.size() - 4] = char(lyingTrailer.at(lyingTrailer.size() - 4) ^ 0x01);
  const struct {
    const char *name;
    QByteArray data;
    std::optional<QByteArray> expected;
  } cases[] = {
      {"gzip", gzip, text},
      {"zlib wrapper", zlibWrapped(text), text},
      {"highly compressible", ZlibCodec::gzip(QByteArray(4 << 20, 'x')), QByteArray(4 << 20, 'x')},
      {"bytes after the stream", gzip + QByteArray("\xff\xff\xff\x7f", 4), text},
      {"trailer with the wrong length", lyingTrailer, std::nullopt},
      {"truncated", gzip.left(gzip.size() / 2), std::nullopt},
      {"not compressed", text.left(100), std::nullopt},
      {"empty", QByteArray(), std::nullopt},
  };
  for (const auto &[name, data, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ZlibCodec::inflateAuto(data), expected);
  }
}

TEST(ZlibCodecTest, Base64PassesOverBlanksAndRejectsOtherCharacters) {
  const struct {
    const char *name;
    QByteArray text;
    std::optional<QByteArray> expected;
  } cases[] = {
      {"plain", "aGVsbG8gd29ybGQ=", QByteArray("hello world")},
      {"line breaks and blanks", "aGVs\r\nbG8g\n d29y\tbGQ=", QByteArray("hello world")},
      {"only blanks", " \r\n\t", QByteArray()},
      {"empty", "", QByteArray()},
      {"outside the alphabet", "aGVs*bG8=", std::nullopt},
      {"URL alphabet", "aGVs-bG8_", std::nullopt},
  };
  for (const auto &[name, text, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Base64::decode(text), expected);
  }
}

namespace {

QByteArray randomBytes(qsizetype size, quint32 seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator random(seed);
  for (char &byte : bytes) byte = static_cast<char>(random.bounded(256));
  return bytes;
}

// The last four bytes of a gzip stream claim the inflated length.
QByteArray withLastFourBytes(QByteArray data, quint32 value) {
  // Writes value little-endian: byte i gets bits 8i to 8i+7, so 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) data[data.size() - 4 + i] = static_cast<char>(value >> (8 * i));
  return data;
}

// Four bytes holding just the little-endian value, for appending after a stream.
QByteArray littleEndian(quint32 value) { return withLastFourBytes(QByteArray(4, '\0'), value); }

}  // namespace

TEST(ZlibCodecTest, NeverInflatesPastTheLimit) {
  // Incompressible, so that large length claims still look plausible for its size.
  const QByteArray data = randomBytes(200000, 3);
  const qsizetype exact = data.size();
  const QByteArray gzip = ZlibCodec::gzip(data);
  const struct {
    const char *name;
    QByteArray compressed;
    qsizetype limit;
    std::optional<QByteArray> expected;
  } cases[] = {
      {"gzip filling the limit", gzip, exact, data},
      {"gzip one byte past the limit", gzip, exact - 1, std::nullopt},
      {"zlib filling the limit", zlibWrapped(data), exact, data},
      {"zlib one byte past the limit", zlibWrapped(data), exact - 1, std::nullopt},
      {"nothing allowed", gzip, 0, std::nullopt},
      {"bomb: 64 MB of zeros", ZlibCodec::gzip(QByteArray(64 << 20, '\0')), 1 << 20, std::nullopt},
      {"forged trailer claiming 4 GB", withLastFourBytes(gzip, 0xffffffffu), 1 << 30, std::nullopt},
      {"forged trailer claiming more than the limit", withLastFourBytes(gzip, 64 << 20), 1 << 20,
       std::nullopt},
      // Bytes after the stream are read as the claim; the stream itself is fine.
      {"junk after the stream claiming 4 GB", gzip + littleEndian(0xffffffffu), exact, data},
      {"junk after the stream claiming more than the limit", gzip + littleEndian(64 << 20), exact, data},
  };
  for (const auto &[name, compressed, limit, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ZlibCodec::inflateAuto(compressed, limit), expected);
  }
}
