#include <gtest/gtest.h>

#include <QFile>

#include "catalog/SearchHistoryFile.h"

TEST(SearchHistoryFileTest, KeysComeBackAsWrittenNewestFirst) {
  const QList<QStringList> lists = {
      {},
      {"iPhone 6s"},
      {"宽带", "宽带", "", "a & b <c> \"d\" 'e'", "  blank  "},
  };
  for (const QStringList &keys : lists) {
    SCOPED_TRACE(keys.join('|').toStdString());
    EXPECT_EQ(SearchHistoryFile::decode(SearchHistoryFile::encode(keys)), keys);
    ASSERT_TRUE(SearchHistoryFile::write(keys));
    EXPECT_EQ(SearchHistoryFile::read(), keys);
  }
}

TEST(SearchHistoryFileTest, AListWrittenByThePhoneReads) {
  const QByteArray phone =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<array>\n\t<string>合约机</string>\n\t<string>R&amp;D</string>\n"
      "\t<string></string>\n\t<string/>\n</array>\n</plist>\n";
  EXPECT_EQ(SearchHistoryFile::decode(phone), QStringList({"合约机", "R&D", "", ""}));
}

TEST(SearchHistoryFileTest, WhatIsNotAListOfStringsReadsAsNothing) {
  const QByteArray whole = SearchHistoryFile::encode({"一", "二"});
  const struct {
    const char *name;
    QByteArray text;
  } cases[] = {
      {"empty", ""},
      {"truncated", whole.left(whole.size() - 20)},
      {"another root", "<array><string>a</string></array>"},
      {"a dictionary", "<plist><dict><key>a</key><string>b</string></dict></plist>"},
      {"a number in the list", "<plist><array><string>a</string><integer>1</integer></array></plist>"},
      {"markup in a string", "<plist><array><string>a<b/></string></array></plist>"},
      {"two lists", "<plist><array/><array/></plist>"},
      {"an entity of its own",
       "<!DOCTYPE plist [<!ENTITY big \"xxxxxxxx\">]><plist><array><string>&big;</string></array></plist>"},
      {"not XML", "\x89PNG\r\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SearchHistoryFile::decode(c.text), std::nullopt);
  }
}

TEST(SearchHistoryFileTest, AMissingOrBrokenFileReadsAsNothingAndIsRewrittenWhole) {
  QFile::remove(SearchHistoryFile::path());
  EXPECT_EQ(SearchHistoryFile::read(), std::nullopt);
  QFile broken(SearchHistoryFile::path());
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("<plist><array><string>half");
  broken.close();
  EXPECT_EQ(SearchHistoryFile::read(), std::nullopt);
  ASSERT_TRUE(SearchHistoryFile::write({"新"}));
  EXPECT_EQ(SearchHistoryFile::read(), QStringList({"新"}));
}
