#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Writes a request body dictionary as indented JSON text, character for
// character as QString::fromUtf8(QJsonDocument::toJson(QJsonDocument::Indented))
// gives for the same dictionary after QJsonObject::fromVariantMap. Going
// through QJsonObject and UTF-8 cost about ten times the writing itself,
// which made it the slowest step of every send.
//
// Where Qt would still write something, but not what was meant, we refuse
// instead: a non-finite number (Qt writes null) and any other type (Qt writes
// its text form, e.g. a date or raw bytes).
namespace JsonBodyWriter {

// Appends the JSON of the object to the text. False, with the text as it was,
// when a value is not plain JSON: values that are text, finite numbers,
// booleans, null, lists or dictionaries (maps or hashes) of these. A missing
// value (an invalid QVariant) is written as null, at any depth.
bool append(QString &text, const QVariantMap &object);
// The same for a dictionary held in a QVariant, a map or a hash; false for
// anything else.
bool append(QString &text, const QVariant &object);

}  // namespace JsonBodyWriter
