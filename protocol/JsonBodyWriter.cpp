#include "protocol/JsonBodyWriter.h"

#include <QLocale>
#include <QStringList>
#include <QVariantHash>
#include <QVariantList>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JsonBodyWriter {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789abcdef";

// Characters written through a raw cursor into the caller's text:
// QString::append per piece costs more than the piece itself.
class Output {
 public:
  explicit Output(QString &text) : text_(text), used_(text.size()) {}

  // Room for at least n more characters; returns where they go.
  char16_t *reserve(qsizetype n) {
    if (used_ + n > text_.size()) text_.resize(std::max(text_.size() * 2, used_ + n));
    return reinterpret_cast<char16_t *>(text_.data()) + used_;
  }
  void advance(qsizetype n) { used_ += n; }

  void put(char16_t c) {
    *reserve(1) = c;
    ++used_;
  }
  void put(const char *ascii, qsizetype n) {
    char16_t *out = reserve(n);
    for (qsizetype i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(ascii[i]);
    used_ += n;
  }
  template <qsizetype N>
  void put(const char (&ascii)[N]) {
    put(ascii, N - 1);
  }
  void indent(int depth) {
    const qsizetype n = qsizetype(4) * depth;
    std::fill_n(reserve(n), n, u' ');
    used_ += n;
  }

  // Cuts the text to what was written, or back to where it started.
  void finish() { text_.resize(used_); }
  void abandon(qsizetype at) { text_.resize(at); }

 private:
  QString &text_;
  qsizetype used_;
};

char16_t *putUnicodeEscape(char16_t *out, char16_t unit) {
  *out++ = u'\\';
  *out++ = u'u';
  *out++ = kHexDigits[(unit >> 12) & 0xf];
  *out++ = kHexDigits[(unit >> 8) & 0xf];
  *out++ = kHexDigits[(unit >> 4) & 0xf];
  *out++ = kHexDigits[unit & 0xf];
  return out;
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xd800 && unit < 0xdc00; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xdc00 && unit < 0xe000; }

// Whether a unit goes out as it is: no control character, quote, backslash
// or surrogate (surrogates need a look at their neighbour).
bool isPlain(char16_t unit) {
  return unit >= 0x20 && unit != u'"' && unit != u'\\' && (unit & 0xf800) != 0xd800;
}

// The first unit at or after the cursor that is not plain (or the end).
// Bodies are mostly plain text, so eight units are looked at at once.
const char16_t *skipPlain(const char16_t *cursor, const char16_t *end) {
#if defined(__SSE2__)
  const __m128i lastControl = _mm_set1_epi16(0x1f);
  const __m128i quote = _mm_set1_epi16(u'"');
  const __m128i backslash = _mm_set1_epi16(u'\\');
  const __m128i surrogateMask = _mm_set1_epi16(static_cast<short>(0xf800));
  const __m128i surrogateBits = _mm_set1_epi16(static_cast<short>(0xd800));
  const __m128i zero = _mm_setzero_si128();
  while (end - cursor >= 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cursor));
    __m128i special = _mm_cmpeq_epi16(_mm_subs_epu16(units, lastControl), zero);  // unit <= 0x1f
    special = _mm_or_si128(special, _mm_cmpeq_epi16(units, quote));
    special = _mm_or_si128(special, _mm_cmpeq_epi16(units, backslash));
    special = _mm_or_si128(special, _mm_cmpeq_epi16(_mm_and_si128(units, surrogateMask), surrogateBits));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special));
    if (mask != 0) return cursor + std::countr_zero(mask) / 2;
    cursor += 8;
  }
#endif
  while (cursor != end && isPlain(*cursor)) ++cursor;
  return cursor;
}

// Quotes and backslashes escaped, control characters as their short or \u00XX
// escape, a lone surrogate (which UTF-8 cannot carry) as its \uXXXX escape,
// everything else as it is.
void putString(Output &output, const QString &text) {
  // At most six characters per unit (an escape), plus the quotes.
  char16_t *const begin = output.reserve(text.size() * 6 + 2);
  char16_t *out = begin;
  *out++ = u'"';
  const char16_t *cursor = reinterpret_cast<const char16_t *>(text.constData());
  const char16_t *const end = cursor + text.size();
  while (cursor != end) {
    // Runs of plain units are copied in one go.
    const char16_t *run = cursor;
    cursor = skipPlain(cursor, end);
    std::memcpy(out, run, static_cast<size_t>(cursor - run) * sizeof(char16_t));
    out += cursor - run;
    if (cursor == end) break;

    const char16_t unit = *cursor++;
    if (unit >= 0xd800) {
      if (isHighSurrogate(unit) && cursor != end && isLowSurrogate(*cursor)) {
        *out++ = unit;
        *out++ = *cursor++;
      } else {
        out = putUnicodeEscape(out, unit);
      }
      continue;
    }
    *out++ = u'\\';
    switch (unit) {
      case u'"':
        *out++ = u'"';
        break;
      case u'\\':
        *out++ = u'\\';
        break;
      case u'\b':
        *out++ = u'b';
        break;
      case u'\f':
        *out++ = u'f';
        break;
      case u'\n':
        *out++ = u'n';
        break;
      case u'\r':
        *out++ = u'r';
        break;
      case u'\t':
        *out++ = u't';
        break;
      default:
        out = putUnicodeEscape(out - 1, unit);
        break;
    }
  }
  *out++ = u'"';
  output.advance(out - begin);
}

void putInteger(Output &output, qint64 number) {
  char digits[24];
  char *const digitsEnd = digits + sizeof digits;
  char *first = digitsEnd;
  // The magnitude as unsigned, so that the lowest value has one too.
  quint64 magnitude = number < 0 ? 0 - static_cast<quint64>(number) : static_cast<quint64>(number);
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) *--first = '-';
  output.put(first, digitsEnd - first);
}

void putDouble(Output &output, double number) {
  // QJsonValue keeps a whole number up to 2^53 either way as an integer, so
  // 1e15 is written out in full and -0.0 as 0.
  constexpr double exactLimit = 9007199254740992.0;  // 2^53
  if (std::trunc(number) == number && number >= -exactLimit && number <= exactLimit) {
    putInteger(output, static_cast<qint64>(number));
    return;
  }
  const QByteArray text = QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
  output.put(text.constData(), text.size());
}

bool putValue(Output &output, const QVariant &value, int depth);

bool putObject(Output &output, const QVariantMap &object, int depth) {
  output.put("{\n");
  bool first = true;
  for (auto it = object.cbegin(); it != object.cend(); ++it) {
    if (!first) output.put(",\n");
    first = false;
    output.indent(depth + 1);
    putString(output, it.key());
    output.put(": ");
    if (!putValue(output, it.value(), depth + 1)) return false;
  }
  if (!first) output.put(u'\n');
  output.indent(depth);
  output.put(u'}');
  return true;
}

template <typename List, typename PutItem>
bool putArray(Output &output, const List &list, int depth, PutItem putItem) {
  output.put("[\n");
  bool first = true;
  for (const auto &item : list) {
    if (!first) output.put(",\n");
    first = false;
    output.indent(depth + 1);
    if (!putItem(item)) return false;
  }
  if (!first) output.put(u'\n');
  output.indent(depth);
  output.put(u']');
  return true;
}

// A hash's members in the order Qt writes them: that of the same members in
// a map. Hashes are rare in bodies, so the copy costs little.
QVariantMap sortedMembers(const QVariantHash &hash) {
  QVariantMap map;
  for (auto it = hash.cbegin(); it != hash.cend(); ++it) map.insert(it.key(), it.value());
  return map;
}

bool putValue(Output &output, const QVariant &value, int depth) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:  // a missing value
    case QMetaType::Nullptr:
      output.put("null");
      return true;
    case QMetaType::Bool:
      if (value.toBool()) {
        output.put("true");
      } else {
        output.put("false");
      }
      return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
      putInteger(output, value.toLongLong());
      return true;
    case QMetaType::ULongLong: {
      // Beyond the signed range the JSON value is a double.
      const qulonglong number = value.toULongLong();
      if (number <= static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
        putInteger(output, static_cast<qint64>(number));
      } else {
        putDouble(output, static_cast<double>(number));
      }
      return true;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
      const double number = value.toDouble();
      if (!std::isfinite(number)) return false;
      putDouble(output, number);
      return true;
    }
    case QMetaType::QString:
      putString(output, *static_cast<const QString *>(value.constData()));
      return true;
    case QMetaType::QStringList:
      return putArray(output, *static_cast<const QStringList *>(value.constData()), depth,
                      [&output](const QString &item) {
                        putString(output, item);
                        return true;
                      });
    case QMetaType::QVariantList:
      return putArray(output, *static_cast<const QVariantList *>(value.constData()), depth,
                      [&output, depth](const QVariant &item) { return putValue(output, item, depth + 1); });
    case QMetaType::QVariantMap:
      return putObject(output, *static_cast<const QVariantMap *>(value.constData()), depth);
    case QMetaType::QVariantHash:
      return putObject(output, sortedMembers(*static_cast<const QVariantHash *>(value.constData())), depth);
    default:
      return false;
  }
}

}  // namespace

bool append(QString &text, const QVariantMap &object) {
  const qsizetype start = text.size();
  Output output(text);
  if (!putObject(output, object, 0)) {
    output.abandon(start);
    return false;
  }
  output.put(u'\n');
  output.finish();
  return true;
}

bool append(QString &text, const QVariant &object) {
  switch (object.typeId()) {
    case QMetaType::QVariantMap:
      return append(text, *static_cast<const QVariantMap *>(object.constData()));
    case QMetaType::QVariantHash:
      return append(text, sortedMembers(*static_cast<const QVariantHash *>(object.constData())));
    default:
      return false;
  }
}

}  // namespace JsonBodyWriter
