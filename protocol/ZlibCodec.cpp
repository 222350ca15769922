#include "protocol/ZlibCodec.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "platform/Config.h"

namespace ZlibCodec {

QByteArray gzip(const QByteArray &data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return QByteArray();
  }
  QByteArray out;
  out.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))) + 32);
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef *>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  const auto written = static_cast<qsizetype>(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return QByteArray();
  out.truncate(written);
  return out;
}

QByteArray gzipUtf8(QStringView text) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return QByteArray();
  }
  // Three UTF-8 bytes at most per UTF-16 unit.
  QByteArray out;
  out.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(text.size() * 3))) + 32);
  stream.next_out = reinterpret_cast<Bytef *>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  constexpr qsizetype piece = 16 * 1024;
  int result = Z_OK;
  while (result == Z_OK) {
    qsizetype length = std::min(piece, text.size());
    // Never split a surrogate pair between two pieces.
    if (length < text.size() && text.at(length - 1).isHighSurrogate()) --length;
    const QByteArray bytes = text.first(length).toUtf8();
    text = text.sliced(length);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    result = deflate(&stream, text.isEmpty() ? Z_FINISH : Z_NO_FLUSH);
    // Out of room (the bound should rule it out): fail rather than drop input.
    if (result == Z_OK && (text.isEmpty() || stream.avail_in != 0)) result = Z_BUF_ERROR;
  }
  const auto written = static_cast<qsizetype>(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return QByteArray();
  out.truncate(written);
  return out;
}

namespace {

// Room for the whole output at once when the data is gzip and its trailer
// gives a plausible size (deflate expands at most about 1032 times); twice
// the compressed size otherwise, doubled as needed. The trailer is only the
// sender's word: inflateAuto never allocates past its limit on it.
qsizetype firstOutputSize(const QByteArray &data) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
  const qsizetype size = data.size();
  if (size >= 18 && bytes[0] == 0x1f && bytes[1] == 0x8b) {
    const quint32 declared = quint32(bytes[size - 4]) | quint32(bytes[size - 3]) << 8 |
                             quint32(bytes[size - 2]) << 16 | quint32(bytes[size - 1]) << 24;
    if (declared > 0 && qsizetype(declared) <= size * 1032) return qsizetype(declared) + 16;
  }
  return std::max<qsizetype>(1024, size * 2);
}

}  // namespace

std::optional<QByteArray> inflateAuto(const QByteArray &data, qsizetype maxSize) {
  if (data.isEmpty()) return std::nullopt;
  // One byte of room past the limit tells a stream that is too long from one
  // that fills the limit exactly.
  const qsizetype room = std::clamp<qsizetype>(maxSize, 0, std::numeric_limits<qsizetype>::max() - 1) + 1;
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
  stream.avail_in = static_cast<uInt>(data.size());

  QByteArray out(std::min(firstOutputSize(data), room), Qt::Uninitialized);
  qsizetype written = 0;
  int result = Z_OK;
  bool full = false;
  while (result == Z_OK) {
    if (full) {
      if (out.size() >= room) break;  // longer than the limit
      out.resize(std::min(out.size() * 2, room));
    }
    const qsizetype free = std::min<qsizetype>(out.size() - written, std::numeric_limits<uInt>::max());
    stream.next_out = reinterpret_cast<Bytef *>(out.data() + written);
    stream.avail_out = static_cast<uInt>(free);
    result = inflate(&stream, Z_NO_FLUSH);
    written += free - stream.avail_out;
    if (result == Z_BUF_ERROR) {
      if (stream.avail_in == 0) break;  // input ended early
      result = Z_OK;                    // needs more room
      full = true;
    } else {
      full = stream.avail_out == 0;
    }
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END || written > maxSize) return std::nullopt;
  out.truncate(written);
  return out;
}

std::optional<QByteArray> inflateAuto(const QByteArray &data) {
  return inflateAuto(data, static_cast<qsizetype>(Config::shared().maxReplyBytes()));
}

}  // namespace ZlibCodec

namespace Base64 {

QByteArray encode(const QByteArray &data) { return data.toBase64(); }

std::optional<QByteArray> decode(const QByteArray &text) {
  const auto isBlank = [](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; };
  // Replies come without line breaks; only copy the text when it has some.
  QByteArray compact;
  if (std::any_of(text.cbegin(), text.cend(), isBlank)) {
    compact.resize(text.size());
    const auto end = std::remove_copy_if(text.cbegin(), text.cend(), compact.data(), isBlank);
    compact.truncate(end - compact.constData());
  }
  auto result = QByteArray::fromBase64Encoding(compact.isNull() ? text : compact,
                                               QByteArray::AbortOnBase64DecodingErrors);
  if (!result) return std::nullopt;
  return std::move(*result);
}

}  // namespace Base64
