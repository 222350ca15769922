#include "tools/CacheManager.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ui/Button.h"
#include "protocol/ImageCache.h"
#include "protocol/PictureFetcher.h"

namespace {

constexpr QDir::Filters kCacheManagerEntries =
    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

}  // namespace

qint64 CacheManager::fileSizeAtPath(const QString &path) {
  if (path.isEmpty()) return 0;
  // lstat: the link itself, never what it points at (QFileInfo::size would
  // answer the target's size).
  struct stat item {};
  if (::lstat(QFile::encodeName(path).constData(), &item) != 0) return 0;
  if (!S_ISREG(item.st_mode) && !S_ISLNK(item.st_mode)) return 0;
  return static_cast<qint64>(item.st_size);
}

float CacheManager::folderSizeAtPath(const QString &path) {
  const QFileInfo folder(path);
  if (path.isEmpty() || !folder.isDir() || folder.isSymLink()) return 0;
  qint64 total = 0;
  // Without FollowSymlinks the walk does not descend through a linked folder.
  QDirIterator items(path, kCacheManagerEntries, QDirIterator::Subdirectories);
  while (items.hasNext()) total += fileSizeAtPath(items.next());
  return static_cast<float>(static_cast<double>(total) / 1048576.0);
}

void CacheManager::action(Button *button) {
  if (button != nullptr) button->setTitle(QStringLiteral("清理完毕"), Button::Normal);
  const float size = folderSizeAtPath(Paths::cachesDir());
  Log::info(QStringLiteral("缓存已清除%1M").arg(static_cast<double>(size), 0, 'f', 1));
  clearCachesFolder();
}

void CacheManager::clearCachesFolder() {
  const QString caches = Paths::cachesDir();
  const QFileInfo folder(caches);
  // A caches folder that is itself a link would empty its target.
  if (folder.isDir() && !folder.isSymLink()) {
    for (const QFileInfo &item : QDir(caches).entryInfoList(kCacheManagerEntries)) {
      // A link to a folder goes as a link; removeRecursively does not follow
      // the links it meets inside either. Failures are left as they are.
      if (item.isDir() && !item.isSymLink()) {
        QDir(item.filePath()).removeRecursively();
      } else {
        QFile::remove(item.filePath());
      }
    }
  }
  QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName()));
  PictureFetcher::forgetDecodedPictures();
}
