#pragma once

#include <QString>
#include <QVariantMap>

// Writes a request body dictionary as indented JSON text, character for
// character as QString::fromUtf8(QJsonDocument::toJson(QJsonDocument::Indented))
// gives for the same dictionary after QJsonObject::fromVariantMap. Going
// through QJsonObject and UTF-8 cost about ten times the writing itself,
// which made it the slowest step of every send.
namespace JsonBodyWriter {

// Appends the JSON of the object to the text. False, with the text as it was,
// when a value is not plain JSON: values that are text, finite numbers,
// booleans, null, lists or dictionaries of these.
bool append(QString &text, const QVariantMap &object);

}  // namespace JsonBodyWriter
