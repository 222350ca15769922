#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "account/SettingVC.h"
#include "platform/Paths.h"

namespace {

// The settings page measures with the caches' one walk: a link to a large
// file elsewhere counts as the link, not as the file.
TEST(SettingCacheSizeTest, ALinkToALargeFileCountsAsTheLink) {
  QTemporaryDir outside;
  QFile big(outside.filePath("large.bin"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(64 * 1048576));
  big.close();
  const QString folder = Paths::libraryDir() + "/links";
  QDir().mkpath(folder);
  const QString link = folder + "/large-link";
  ASSERT_TRUE(QFile::link(big.fileName(), link));
  const qint64 linkBytes = QFileInfo(link).symLinkTarget().toUtf8().size();

  EXPECT_EQ(SettingVC::fileSizeAtPath(link), linkBytes);
  EXPECT_LT(SettingVC::folderSizeAtPath(folder), 0.001F);
  EXPECT_EQ(QFileInfo(big.fileName()).size(), 64 * 1048576);
}

}  // namespace
