#pragma once

#include <QString>
#include <QUrl>

// Where screens keep downloaded images: one file per image address in the
// folder "com.diva" under Caches.
namespace ImageCache {

QString folderName();
// The path of a folder of that name inside the Caches directory.
QString cacheDirectoryPath(const QString &folderName);
// "<Caches>/com.diva/cachedImage-<hash>" for the address. The hash is taken
// of the address's fully-encoded form (QUrl::toEncoded), so the text and the
// URL of one address, escaped or not, name the same file.
QString cachedImagePath(const QString &address);
QString cachedImagePath(const QUrl &address);
bool hasCachedImage(const QString &address);
bool hasCachedImage(const QUrl &address);

// The 32-bit FNV-1a hash of the address's UTF-8 bytes: the same on every run
// and every machine, so cached files are found again after a restart.
quint32 addressHash(const QString &address);

}  // namespace ImageCache
