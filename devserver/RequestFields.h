#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// Small pieces the stand-in's generated replies share: reading request
// fields whatever kind the client sent them as, a fixed hash for made-up
// figures that are the same on every run, and money texts.
namespace devserver {

// A request field as text: a text (trimmed), or a number as a client might
// send one; nothing for null, missing or any other kind.
std::optional<QString> textField(const QVariantMap &request, const QString &name);
// A positive whole number field, or `fallback`.
qint64 countField(const QVariantMap &request, const QString &name, qint64 fallback);

// A fixed integer hash: scattered-looking, but the same on every run and machine.
quint32 mix(quint32 x);
// "1234.50": two decimals, as the server writes prices.
QString money(double value);

}  // namespace devserver
