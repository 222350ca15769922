#include "protocol/ImageCache.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Paths.h"

namespace ImageCache {

QString folderName() { return QStringLiteral("com.diva"); }

QString cacheDirectoryPath(const QString &name) { return QDir(Paths::cachesDir()).filePath(name); }

namespace {

quint32 fnv1a(const QByteArray &bytes) {
  quint32 hash = 2166136261u;
  for (const char byte : bytes) {
    hash ^= static_cast<quint8>(byte);
    hash *= 16777619u;
  }
  return hash;
}

// A plain ASCII address is normally its own encoded form, so its file keeps
// the name it always had. Text that is no valid URL is hashed as it is.
QByteArray canonicalForm(const QUrl &address) { return address.toEncoded(); }

QByteArray canonicalForm(const QString &address) {
  const QUrl url(address);
  return url.isValid() ? canonicalForm(url) : address.toUtf8();
}

QString pathForHash(quint32 hash) {
  const QString fileName = QStringLiteral("cachedImage-%1").arg(hash);
  return QDir(Paths::cachesDir()).filePath(folderName() + QLatin1Char('/') + fileName);
}

}  // namespace

quint32 addressHash(const QString &address) { return fnv1a(address.toUtf8()); }

QString cachedImagePath(const QString &address) { return pathForHash(fnv1a(canonicalForm(address))); }

QString cachedImagePath(const QUrl &address) { return pathForHash(fnv1a(canonicalForm(address))); }

bool hasCachedImage(const QString &address) { return QFileInfo::exists(cachedImagePath(address)); }

bool hasCachedImage(const QUrl &address) { return QFileInfo::exists(cachedImagePath(address)); }

}  // namespace ImageCache
