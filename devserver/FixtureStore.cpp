/*
 * Loads a business code's reply fixture from a folder as a JSON object, and rewrites the server
 * placeholder throughout a reply to the running server's base address. load() checks the code with
 * isPlainCode() before building a file name from it. A missing file gives back the fixture as
 * default-constructed, while bad JSON or a non-object reports Invalid with a message.
 */
#include "devserver/FixtureStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <utility>

namespace devserver {

FixtureStore::FixtureStore(QString folder) : folder_(std::move(folder)) {}

// Only ASCII letters, digits and underscores are allowed, so a slash or dot fails and a code such
// as "../x" can never name a path outside the folder.
bool FixtureStore::isPlainCode(const QString &code) {
  if (code.isEmpty() || code.size() > 64) return false;
  for (const QChar c : code) {
    const bool plain =
        (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    if (!plain) return false;
  }
  return true;
}

FixtureStore::Fixture FixtureStore::load(const QString &code) const {
  Fixture fixture;
  if (!isPlainCode(code)) return fixture;
  QFile file(QDir(folder_).filePath(code + QStringLiteral(".json")));
  // An unreadable or missing file is not flagged Invalid.
  if (!file.open(QIODevice::ReadOnly)) return fixture;
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    fixture.status = Status::Invalid;
    fixture.error = parseError.errorString();
  } else if (!document.isObject()) {
    fixture.status = Status::Invalid;
    fixture.error = QStringLiteral("not a JSON object");
  } else {
    fixture.status = Status::Found;
    fixture.reply = document.object();
  }
  return fixture;
}

// Recurses through arrays and objects; numbers, booleans and null come back unchanged.
QJsonValue FixtureStore::withServerAddress(const QJsonValue &value, const QString &baseUrl) {
  if (value.isString()) {
    QString text = value.toString();
    if (!text.contains(serverPlaceholder())) return value;
    return text.replace(serverPlaceholder(), baseUrl);
  }
  if (value.isArray()) {
    QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) array[i] = withServerAddress(array.at(i), baseUrl);
    return array;
  }
  if (value.isObject()) {
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
      it.value() = withServerAddress(it.value(), baseUrl);
    return object;
  }
  return value;
}

}  // namespace devserver
