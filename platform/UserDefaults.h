#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Small persistent key-value store, one JSON file in the data folder.
// An absent key reads as an invalid QVariant; an empty text is a value.
class UserDefaults {
 public:
  static UserDefaults &standard();

  QVariant objectForKey(const QString &key) const;
  QString stringForKey(const QString &key) const;  // null QString when absent
  bool contains(const QString &key) const;
  void setObject(const QVariant &value, const QString &key);
  void removeObjectForKey(const QString &key);
  // Writes the store to its file now.
  bool synchronize();

  // Drops what is in memory and reads the file of the current data folder
  // again (the data folder can change between tests).
  void reload();

  QString filePath() const;

 private:
  UserDefaults();
  void load();

  mutable QMutex mutex_;
  QVariantMap values_;
  QString path_;
};
