#pragma once

#include <QString>
#include <QVariantMap>

// The application's configuration file: server endpoints, web hosts and the
// keys of outside services. resources/salesapp.conf holds the defaults (they
// point at the local stand-in server); $SALESAPP_CONFIG names another file.
// INI form: "[section]" then "name=value"; keys are read as "section/name".
class Config {
 public:
  static Config &shared();

  QString value(const QString &key, const QString &fallback = QString()) const;
  bool contains(const QString &key) const;

  // The most bytes a server reply may take, as read off the wire and once
  // inflated ("network/max_reply_bytes"). Replies beyond it count as
  // unreadable. 32 MB when the setting is absent or not a positive number.
  qint64 maxReplyBytes() const;
  static constexpr qint64 kDefaultMaxReplyBytes = 32 * 1024 * 1024;

  // Reads the file again (tests point $SALESAPP_CONFIG elsewhere).
  void reload();
  // Replaces one value in memory only (tests, the settings page's switch).
  void set(const QString &key, const QString &value);
  void remove(const QString &key);

  QString filePath() const { return path_; }
  static QString defaultFilePath();

 private:
  Config();
  QString path_;
  QVariantMap values_;
};
