#pragma once

#include <QByteArray>
#include <QStringView>
#include <optional>

// The compression of the sales-server protocol.
namespace ZlibCodec {

// Deflate in the gzip format: window bits 15 with the gzip wrapper, default
// level, memory level 8, default strategy.
QByteArray gzip(const QByteArray &data);
// The same for the UTF-8 bytes of a text (as QString::toUtf8 makes them),
// converted piece by piece instead of all at once.
QByteArray gzipUtf8(QStringView text);

// Inflate data with either a zlib or a gzip header (detected). Nothing when
// the data is not one complete compressed stream, or when it inflates to more
// than maxSize bytes.
std::optional<QByteArray> inflateAuto(const QByteArray &data, qsizetype maxSize);
// The same, bounded by the configured reply size (Config::maxReplyBytes).
std::optional<QByteArray> inflateAuto(const QByteArray &data);

}  // namespace ZlibCodec

// Base64 of the standard alphabet, padded, without line breaks.
namespace Base64 {
QByteArray encode(const QByteArray &data);
// Nothing when the text holds anything but the alphabet and padding;
// line breaks and blanks are passed over.
std::optional<QByteArray> decode(const QByteArray &text);
}  // namespace Base64
