#pragma once

#include <QByteArray>
#include <QVariantMap>

// Realistic payloads: a product list with Chinese names, grown until its JSON
// reaches the wanted size.
namespace BenchData {

// The body dictionary of a catalogue request of about targetBytes of JSON.
QVariantMap productListBody(qsizetype targetBytes);

// A whole reply envelope ("0000", no identity) carrying that body, as the
// server writes it: compact JSON in UTF-8.
QByteArray replyEnvelope(const QVariantMap &body);

// Raw gzip deflate with the protocol's parameters, for the fixtures and the baseline.
QByteArray rawGzip(const QByteArray &data);
// Raw inflate (zlib or gzip header) without any checks beyond zlib's own.
QByteArray rawInflate(const QByteArray &data);

}  // namespace BenchData
