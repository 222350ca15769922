#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace devserver {

// The reply files of the business codes: <folder>/<code>.json, each a reply
// object {"header":{"respCode","respMsg"},"body":...}. Files are read on every
// request, so an edited fixture takes effect at once.
class FixtureStore {
 public:
  enum class Status { Found, Missing, Invalid };
  struct Fixture {
    Status status = Status::Missing;
    QJsonObject reply;
    QString error;  // what is wrong with an invalid file
  };

  explicit FixtureStore(QString folder);

  const QString &folder() const { return folder_; }
  // A code that could step outside the folder ("../x", "a/b") counts as missing.
  Fixture load(const QString &code) const;

  static bool isPlainCode(const QString &code);

  // Text in a fixture that stands for the serving server's base address.
  static QString serverPlaceholder() { return QStringLiteral("{{server}}/"); }
  // The value with the placeholder replaced by `baseUrl` ("http://host:port/")
  // in every text it holds; a value without the placeholder comes back as it is.
  static QJsonValue withServerAddress(const QJsonValue &value, const QString &baseUrl);

 private:
  QString folder_;
};

}  // namespace devserver
