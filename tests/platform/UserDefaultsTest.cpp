#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

TEST(UserDefaultsTest, AbsentIsNotEmptyAndNullIsKept) {
  auto &defaults = UserDefaults::standard();
  EXPECT_FALSE(defaults.contains("isFirst"));
  EXPECT_FALSE(defaults.objectForKey("isFirst").isValid());
  EXPECT_TRUE(defaults.stringForKey("isFirst").isNull());

  defaults.setObject(QString(""), "isFirst");
  EXPECT_TRUE(defaults.contains("isFirst"));
  EXPECT_TRUE(defaults.stringForKey("isFirst").isEmpty());
  EXPECT_FALSE(defaults.stringForKey("isFirst").isNull());

  defaults.removeObjectForKey("isFirst");
  EXPECT_FALSE(defaults.contains("isFirst"));
}

TEST(UserDefaultsTest, SurvivesAReloadOnlyOnceSynchronized) {
  auto &defaults = UserDefaults::standard();
  defaults.setObject("s-1", "sessionId");
  defaults.setObject(QVariantMap{{"a", 1}}, "nested");
  defaults.reload();
  EXPECT_FALSE(defaults.contains("sessionId")) << "not written yet";

  defaults.setObject("s-1", "sessionId");
  defaults.setObject(QVariantMap{{"a", 1}}, "nested");
  defaults.setObject(QString(""), "empty");
  ASSERT_TRUE(defaults.synchronize());
  defaults.reload();
  EXPECT_EQ(defaults.stringForKey("sessionId"), "s-1");
  EXPECT_EQ(defaults.objectForKey("nested").toMap().value("a").toInt(), 1);
  EXPECT_TRUE(defaults.contains("empty"));
  EXPECT_TRUE(defaults.filePath().startsWith(Paths::appDataDir()));
}

TEST(UserDefaultsTest, EachTestStartsWithAnEmptyStore) {
  EXPECT_FALSE(UserDefaults::standard().contains("sessionId"));
}

TEST(PathsTest, FoldersLiveUnderTheDataFolder) {
  const QString home = Paths::appDataDir();
  for (const QString &dir : {Paths::documentsDir(), Paths::cachesDir(), Paths::libraryDir()}) {
    EXPECT_TRUE(dir.startsWith(home)) << dir.toStdString();
    EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
  }
  EXPECT_EQ(Paths::inDocuments("dr.log"), Paths::documentsDir() + "/dr.log");
}

TEST(ConfigTest, ReadsTheFileNamedByTheEnvironment) {
  QTemporaryDir dir;
  const QString path = dir.filePath("test.conf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[server]\nmain_production=http://example.test:1/\n");
  file.close();

  qputenv("SALESAPP_CONFIG", path.toUtf8());
  Config::shared().reload();
  EXPECT_EQ(Config::shared().value("server/main_production"), "http://example.test:1/");
  EXPECT_FALSE(Config::shared().contains("server/second_production"));
  EXPECT_EQ(Config::shared().value("server/none", "fallback"), "fallback");

  qunsetenv("SALESAPP_CONFIG");
  Config::shared().reload();
  EXPECT_TRUE(Config::shared().value("server/main_production").startsWith("http://127.0.0.1:"));
}
