#include "protocol/ImageCache.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Paths.h"

namespace ImageCache {

QString folderName() { return QStringLiteral("com.diva"); }

QString cacheDirectoryPath(const QString &name) { return QDir(Paths::cachesDir()).filePath(name); }

quint32 addressHash(const QString &address) {
  quint32 hash = 2166136261u;
  for (const char byte : address.toUtf8()) {
    hash ^= static_cast<quint8>(byte);
    hash *= 16777619u;
  }
  return hash;
}

QString cachedImagePath(const QString &address) {
  const QString fileName = QStringLiteral("cachedImage-%1").arg(addressHash(address));
  return QDir(Paths::cachesDir()).filePath(folderName() + QLatin1Char('/') + fileName);
}

QString cachedImagePath(const QUrl &address) { return cachedImagePath(address.toString()); }

bool hasCachedImage(const QString &address) { return QFileInfo::exists(cachedImagePath(address)); }

bool hasCachedImage(const QUrl &address) { return hasCachedImage(address.toString()); }

}  // namespace ImageCache
