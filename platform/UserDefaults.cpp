#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include "platform/Paths.h"

UserDefaults &UserDefaults::standard() {
  static UserDefaults instance;
  return instance;
}

UserDefaults::UserDefaults() { load(); }

QString UserDefaults::filePath() const {
  QMutexLocker lock(&mutex_);
  return path_;
}

void UserDefaults::load() {
  path_ = Paths::libraryDir() + QStringLiteral("/Preferences/userdefaults.json");
  values_.clear();
  QFile file(path_);
  if (file.open(QIODevice::ReadOnly)) {
    values_ = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
  }
}

void UserDefaults::reload() {
  QMutexLocker lock(&mutex_);
  load();
}

QVariant UserDefaults::objectForKey(const QString &key) const {
  QMutexLocker lock(&mutex_);
  return values_.value(key);
}

QString UserDefaults::stringForKey(const QString &key) const {
  const QVariant value = objectForKey(key);
  if (!value.isValid() || value.isNull()) return QString();
  return value.toString();
}

bool UserDefaults::contains(const QString &key) const {
  QMutexLocker lock(&mutex_);
  return values_.contains(key);
}

void UserDefaults::setObject(const QVariant &value, const QString &key) {
  QMutexLocker lock(&mutex_);
  if (!value.isValid()) {
    values_.remove(key);
  } else {
    values_.insert(key, value);
  }
}

void UserDefaults::removeObjectForKey(const QString &key) {
  QMutexLocker lock(&mutex_);
  values_.remove(key);
}

bool UserDefaults::synchronize() {
  QMutexLocker lock(&mutex_);
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(QJsonObject::fromVariantMap(values_)).toJson(QJsonDocument::Indented));
  return file.commit();
}
