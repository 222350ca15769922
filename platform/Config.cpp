/*
 * Loads an INI file once into an in-memory map on first use; value, contains and maxReplyBytes
 * read that map. set and remove change only the map, and reload rereads the file and discards
 * them. The file is chosen from an environment variable, then a file beside the program, then the
 * built-in resource.
 */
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
  // A set variable wins even when its file does not exist.
  if (!fromEnv.isEmpty()) return fromEnv;
  // A file beside the program, or where an installation puts it, wins over
  // the defaults built into the program.
  if (QCoreApplication::instance() != nullptr) {
    const QString programDir = QCoreApplication::applicationDirPath();
    for (const QString &besideProgram : {programDir + QStringLiteral("/salesapp.conf"),
                                         programDir + QStringLiteral("/../share/salesapp/salesapp.conf")}) {
      if (QFileInfo::exists(besideProgram)) return besideProgram;
    }
  }
  return QStringLiteral(":/salesapp.conf");
}

void Config::reload() {
  path_ = defaultFilePath();
  // Clearing first drops values made by set and keys no longer in the file.
  values_.clear();
  QSettings settings(path_, QSettings::IniFormat);
  for (const QString &key : settings.allKeys()) values_.insert(key, settings.value(key));
}

QString Config::value(const QString &key, const QString &fallback) const {
  const auto it = values_.constFind(key);
  // Keys have QSettings' form, section and name joined by a slash, as "network/max_reply_bytes".
  return it == values_.constEnd() ? fallback : it->toString();
}

bool Config::contains(const QString &key) const { return values_.contains(key); }

qint64 Config::maxReplyBytes() const {
  bool ok = false;
  // Example: "abc", "0" or "-5" all give kDefaultMaxReplyBytes; " 2048 " gives 2048 after
  // trimming.
  const qint64 limit = value(QStringLiteral("network/max_reply_bytes")).trimmed().toLongLong(&ok);
  // A typo must neither lift the limit nor refuse every reply.
  return ok && limit > 0 ? limit : kDefaultMaxReplyBytes;
}

void Config::set(const QString &key, const QString &value) { values_.insert(key, value); }

void Config::remove(const QString &key) { values_.remove(key); }
