#include "protocol/ZlibCodec.h"

#include <zlib.h>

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

std::optional<QByteArray> inflateAuto(const QByteArray &data) {
  if (data.isEmpty()) return std::nullopt;
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
  stream.avail_in = static_cast<uInt>(data.size());

  QByteArray out;
  constexpr qsizetype chunk = 64 * 1024;
  int result = Z_OK;
  while (result == Z_OK) {
    const qsizetype used = out.size();
    out.resize(used + std::max(chunk, data.size() * 2));
    stream.next_out = reinterpret_cast<Bytef *>(out.data() + used);
    stream.avail_out = static_cast<uInt>(out.size() - used);
    result = inflate(&stream, Z_NO_FLUSH);
    out.truncate(out.size() - stream.avail_out);
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;  // input ended early
    if (result == Z_BUF_ERROR) result = Z_OK;                   // needs more room
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace ZlibCodec

namespace Base64 {

QByteArray encode(const QByteArray &data) { return data.toBase64(); }

std::optional<QByteArray> decode(const QByteArray &text) {
  QByteArray compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\n' && c != ' ' && c != '\t') compact.append(c);
  }
  auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
  if (!result) return std::nullopt;
  return *result;
}

}  // namespace Base64
