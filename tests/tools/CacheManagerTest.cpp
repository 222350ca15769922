/*
 * Tests the cache manager's size measuring and clearing on real files under the caches folder.
 * Files are made with a size but no content, and symbolic links are made to check that they are
 * measured and removed as links and never followed. Files outside the caches folder check that
 * clearing stays inside it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/Paths.h"
#include "platform/ui/Button.h"
#include "protocol/ImageCache.h"
#include "tests/support/LogCapture.h"
#include "tools/CacheManager.h"

namespace {

// Resizing makes a file of the given size without writing it. A failed ASSERT returns only from
// this helper.
void writeFile(const QString &path, qint64 bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.resize(bytes));
}

// The link's target path as text. A link's own size is the byte length of this text.
QString linkTargetText(const QString &link) { return QFileInfo(link).symLinkTarget(); }

// Sizes in bytes for a single path, and totals in megabytes of 1048576 bytes for a folder.
TEST(CacheManagerTest, MeasuresFilesAndLinksAsThemselvesInMegabytes) {
  QTemporaryDir outside;
  const QString big = outside.filePath("big.bin");
  writeFile(big, 8 * 1048576);
  const QString folder = Paths::cachesDir() + "/measured";
  writeFile(folder + "/a.bin", 1048576);
  writeFile(folder + "/deep/er/b.bin", 1048576);
  ASSERT_TRUE(QFile::link(big, folder + "/big-link"));
  ASSERT_TRUE(QFile::link(outside.path(), folder + "/folder-link"));
  const qint64 linkBytes = linkTargetText(folder + "/big-link").toUtf8().size();
  const qint64 folderLinkBytes = linkTargetText(folder + "/folder-link").toUtf8().size();

  EXPECT_EQ(CacheManager::fileSizeAtPath(folder + "/a.bin"), 1048576);
  EXPECT_EQ(CacheManager::fileSizeAtPath(folder + "/big-link"), linkBytes);
  // A folder asked for as one path counts 0, as do a missing path and an empty one.
  EXPECT_EQ(CacheManager::fileSizeAtPath(folder + "/deep"), 0);
  EXPECT_EQ(CacheManager::fileSizeAtPath(folder + "/missing"), 0);
  EXPECT_EQ(CacheManager::fileSizeAtPath(QString()), 0);
  // Two 1 MiB files plus the two links' own sizes. Neither link is followed, so big.bin's 8 MiB
  // counts nowhere.
  const double expected = (2.0 * 1048576 + static_cast<double>(linkBytes + folderLinkBytes)) / 1048576.0;
  EXPECT_FLOAT_EQ(CacheManager::folderSizeAtPath(folder), static_cast<float>(expected));

  const QString two = Paths::cachesDir() + "/two";
  writeFile(two + "/1.bin", 1048576);
  writeFile(two + "/2.bin", 1048576);
  EXPECT_EQ(CacheManager::folderSizeAtPath(two), 2.0F);
  QDir().mkpath(Paths::cachesDir() + "/empty");
  for (const QString &nothing : {Paths::cachesDir() + "/empty", Paths::cachesDir() + "/missing", QString()}) {
    EXPECT_EQ(CacheManager::folderSizeAtPath(nothing), 0.0F) << nothing.toStdString();
  }
}

// Fills the caches folder with files, a hidden file, an image cache entry and links of three
// kinds, then clears it through the button action.
TEST(CacheManagerTest, ClearingEmptiesOnlyTheCachesFolderAndMakesTheImageFolderAgain) {
  QTemporaryDir outside;
  const QString keptFile = outside.filePath("kept.txt");
  writeFile(keptFile, 4096);
  writeFile(outside.filePath("inner/kept.bin"), 100);
  const QString caches = Paths::cachesDir();
  writeFile(caches + "/top.bin", 1048576);
  writeFile(caches + "/nested/deeper/file.bin", 1048576 / 2);
  writeFile(caches + "/.hidden", 10);
  writeFile(ImageCache::cachedImagePath(QStringLiteral("http://example.test/a.png")), 20);
  ASSERT_TRUE(QFile::link(outside.path(), caches + "/to-folder"));
  ASSERT_TRUE(QFile::link(keptFile, caches + "/nested/to-file"));
  ASSERT_TRUE(QFile::link(outside.filePath("nowhere"), caches + "/dangling"));
  const QString besideCaches = Paths::libraryDir() + "/beside.bin";
  writeFile(besideCaches, 30);

  Button button(QRectF(0, 0, 100, 40));
  button.setTitle(QStringLiteral("清理缓存"));
  LogCapture log;
  // Only one log line is expected, so it is captured around the call alone.
  CacheManager::action(&button);

  EXPECT_EQ(button.titleForState(Button::Normal), QStringLiteral("清理完毕"));
  ASSERT_EQ(log.lines.size(), 1);
  // The removed bytes are 1 MiB + 0.5 MiB plus some tens of bytes of small files and link texts;
  // the logged figure is expected to read 1.5.
  EXPECT_TRUE(log.lines[0].contains(QStringLiteral("缓存已清除1.5M"))) << log.lines[0].toStdString();
  // Inside: only the image folder, made again and empty.
  EXPECT_TRUE(QFileInfo(caches).isDir());
  const QStringList left =
      QDir(caches).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  EXPECT_EQ(left, QStringList{ImageCache::folderName()});
  EXPECT_TRUE(QDir(ImageCache::cacheDirectoryPath(ImageCache::folderName())).isEmpty());
  // Outside and beside: as they were.
  EXPECT_EQ(QFileInfo(keptFile).size(), 4096);
  EXPECT_TRUE(QFile::exists(outside.filePath("inner/kept.bin")));
  EXPECT_TRUE(QFile::exists(besideCaches));

  // A missing caches folder: nothing to clear, the image folder made.
  QDir(caches).removeRecursively();
  // A null button is accepted, and the image folder is made even when the caches folder is gone.
  CacheManager::action(nullptr);
  EXPECT_TRUE(QFileInfo(ImageCache::cacheDirectoryPath(ImageCache::folderName())).isDir());
}

}  // namespace
