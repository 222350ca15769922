#include "platform/Config.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

Config &Config::shared() {
  static Config instance;
  return instance;
}

Config::Config() { reload(); }

QString Config::defaultFilePath() {
  const QString fromEnv = qEnvironmentVariable("SALESAPP_CONFIG");
  if (!fromEnv.isEmpty()) return fromEnv;
  if (QCoreApplication::instance() != nullptr) {
    const QString besideBinary =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/salesapp/salesapp.conf");
    if (QFileInfo::exists(besideBinary)) return besideBinary;
  }
  return QStringLiteral(SALESAPP_SOURCE_DIR "/resources/salesapp.conf");
}

void Config::reload() {
  path_ = defaultFilePath();
  values_.clear();
  QSettings settings(path_, QSettings::IniFormat);
  for (const QString &key : settings.allKeys()) values_.insert(key, settings.value(key));
}

QString Config::value(const QString &key, const QString &fallback) const {
  const auto it = values_.constFind(key);
  return it == values_.constEnd() ? fallback : it->toString();
}

bool Config::contains(const QString &key) const { return values_.contains(key); }

void Config::set(const QString &key, const QString &value) { values_.insert(key, value); }

void Config::remove(const QString &key) { values_.remove(key); }
