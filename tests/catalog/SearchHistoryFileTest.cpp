#include <gtest/gtest.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <optional>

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

// Ten entities, each ten references to the one before: a billion "lol" in a key
// if the reader expanded them.
static QByteArray historyEntityBomb() {
  QByteArray text = "<!DOCTYPE plist [<!ENTITY l0 \"lol\">";
  for (int i = 1; i < 10; ++i) {
    text += "<!ENTITY l" + QByteArray::number(i) + " \"" + ("&l" + QByteArray::number(i - 1) + ';').repeated(10) +
            "\">";
  }
  return text + "]><plist><array><string>&l9;</string></array></plist>";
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
      {"nested entities", historyEntityBomb()},
      {"an entity from a file",
       "<!DOCTYPE plist [<!ENTITY f SYSTEM \"file:///etc/hostname\">]><plist><array><string>&f;</string></array>"
       "</plist>"},
      {"a DTD to fetch", "<!DOCTYPE plist SYSTEM \"http://127.0.0.1:9/plist.dtd\"><plist><array><string>&f;</string>"
                         "</array></plist>"},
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

namespace {

QByteArray historyFileContent(const QString &name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putHistoryFile(const QByteArray &content) {
  QFile file(SearchHistoryFile::path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(content), content.size());
}

// A key as typed, and as it comes back from the file.
struct TypedKey {
  const char *what;
  QString typed;
  QString read;
};

QList<TypedKey> keysXmlCannotHoldAsTyped() {
  const QString control =
      QStringLiteral("a") + QChar(0) + "b" + QChar(1) + "c" + QChar(0x1b) + "d" + QChar(0x1f);
  return {
      {"control characters", control, "abcd"},
      {"only a control character", QString(QChar(8)), ""},
      {"non-characters", QStringLiteral("x\uFFFEy\uFFFF"), "xy"},
      {"a lone surrogate", QStringLiteral("a") + QChar(0xD800) + "b", QStringLiteral("a\uFFFDb")},
      {"a lone carriage return", "line\rend", "line\rend"},
      {"carriage return and line feed", "line\r\nend\r", "line\r\nend\r"},
      {"line feed and tab", "a\nb\tc", "a\nb\tc"},
      {"markup", "a & b <c> ]]> &amp; \"d\" 'e'", "a & b <c> ]]> &amp; \"d\" 'e'"},
      {"emoji", QStringLiteral("😀 手机 👍🏽"), QStringLiteral("😀 手机 👍🏽")},
      {"a leading U+FEFF", QStringLiteral("\uFEFFkey"), QStringLiteral("\uFEFFkey")},
      {"delete and C1 controls", QStringLiteral("a\u007Fb\u0085c"), QStringLiteral("a\u007Fb\u0085c")},
  };
}

TEST(SearchHistoryFileTest, EveryKeyIsKeptWithItsLineEndsAndWithoutWhatXmlCannotHold) {
  QStringList typed;
  QStringList read;
  for (const TypedKey &key : keysXmlCannotHoldAsTyped()) {
    SCOPED_TRACE(key.what);
    EXPECT_EQ(SearchHistoryFile::decode(SearchHistoryFile::encode({key.typed})), QStringList{key.read});
    // The next search still finds the earlier keys.
    ASSERT_TRUE(SearchHistoryFile::write({key.typed, "earlier"}));
    ASSERT_TRUE(SearchHistoryFile::write(SearchHistoryFile::read().value_or(QStringList()) << "oldest"));
    EXPECT_EQ(SearchHistoryFile::read(), QStringList({key.read, "earlier", "oldest"}));
    typed << key.typed;
    read << key.read;
  }
  ASSERT_TRUE(SearchHistoryFile::write(typed));
  EXPECT_EQ(SearchHistoryFile::read(), read);
  // Nothing was unreadable, so nothing was set aside.
  EXPECT_FALSE(QFile::exists(SearchHistoryFile::path() + ".unreadable"));
}

TEST(SearchHistoryFileTest, AnUnreadableFileIsSetAsideBeforeANewListIsWritten) {
  const QString aside = SearchHistoryFile::path() + ".unreadable";
  // A control character written as it is, and a cut-off file.
  const QByteArray broken[] = {"<plist><array><string>a\x01</string><string>b</string></array></plist>",
                               "<plist><array><string>half"};
  putHistoryFile(broken[0]);
  EXPECT_EQ(SearchHistoryFile::read(), std::nullopt);
  ASSERT_TRUE(SearchHistoryFile::write({"new"}));
  EXPECT_EQ(SearchHistoryFile::read(), QStringList{"new"});
  EXPECT_EQ(historyFileContent(aside), broken[0]);

  // A later unreadable file never takes the place of an earlier one.
  putHistoryFile(broken[1]);
  ASSERT_TRUE(SearchHistoryFile::write({"newer"}));
  EXPECT_EQ(SearchHistoryFile::read(), QStringList{"newer"});
  EXPECT_EQ(historyFileContent(aside), broken[0]);
  EXPECT_EQ(historyFileContent(aside + "-2"), broken[1]);

  // A readable or an empty file is simply replaced.
  ASSERT_TRUE(SearchHistoryFile::write({"newest"}));
  putHistoryFile("");
  ASSERT_TRUE(SearchHistoryFile::write({"last"}));
  EXPECT_EQ(SearchHistoryFile::read(), QStringList{"last"});
  const QFileInfo file(SearchHistoryFile::path());
  EXPECT_EQ(
      file.dir().entryList({file.fileName() + "*"}, QDir::Files, QDir::Name),
      QStringList({"SearchHistory.xml", "SearchHistory.xml.unreadable", "SearchHistory.xml.unreadable-2"}));
}

struct LibxmlHandlerCalls {
  int generic = 0;
  int structured = 0;
};

void countGenericLibxmlCall(void *calls, const char *, ...) {
  ++static_cast<LibxmlHandlerCalls *>(calls)->generic;
}
#if LIBXML_VERSION >= 21200
void countStructuredLibxmlCall(void *calls, const xmlError *) {
#else
void countStructuredLibxmlCall(void *calls, xmlErrorPtr) {
#endif
  ++static_cast<LibxmlHandlerCalls *>(calls)->structured;
}

// The application's libxml2 error handlers, put back to libxml2's own at the end.
class ApplicationLibxmlHandlers {
 public:
  ApplicationLibxmlHandlers() {
    xmlSetGenericErrorFunc(&calls, countGenericLibxmlCall);
    xmlSetStructuredErrorFunc(&calls, countStructuredLibxmlCall);
  }
  ~ApplicationLibxmlHandlers() {
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
  }
  bool inPlace() const {
    return xmlGenericError == countGenericLibxmlCall && xmlGenericErrorContext == &calls &&
           xmlStructuredError == countStructuredLibxmlCall && xmlStructuredErrorContext == &calls;
  }

  LibxmlHandlerCalls calls;
};

TEST(SearchHistoryFileTest, ReadingLeavesTheApplicationsLibxmlErrorHandlersAlone) {
  const ApplicationLibxmlHandlers handlers;
  const QByteArray texts[] = {
      "<plist><array><string>a\x01</string></array></plist>",
      "<plist><array><string>half",
      "<plist><array><string>&undeclared;</string></array></plist>",
      "\x89PNG\r\n",
      SearchHistoryFile::encode({"fine"}),
  };
  for (const QByteArray &text : texts) {
    SCOPED_TRACE(text.toStdString());
    SearchHistoryFile::decode(text);
    EXPECT_TRUE(handlers.inPlace());
  }
  putHistoryFile(texts[0]);
  EXPECT_EQ(SearchHistoryFile::read(), std::nullopt);
  ASSERT_TRUE(SearchHistoryFile::write({"fine"}));
  EXPECT_TRUE(handlers.inPlace());
  // The file's errors are ours to drop, not the application's to report.
  EXPECT_EQ(handlers.calls.generic, 0);
  EXPECT_EQ(handlers.calls.structured, 0);
}

// Other property-list readers: Python's plistlib, run at test time.
class SearchHistoryPlistlibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    python_ = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python_.isEmpty()) {
      GTEST_SKIP() << "python3 is not installed (scripts/setup installs it): the history file is not "
                      "checked against Python's plistlib";
    }
  }

  // Runs the Python program with the file's path as its argument and `input`
  // on its standard input; its standard output, nothing when it failed.
  std::optional<QByteArray> runPython(const char *program, const QByteArray &input = {}) const {
    QProcess python;
    python.start(python_, {QStringLiteral("-c"), QString::fromLatin1(program), SearchHistoryFile::path()});
    python.write(input);
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
      ADD_FAILURE() << "python3: " << python.readAllStandardError().toStdString();
      return std::nullopt;
    }
    return python.readAllStandardOutput();
  }

  void writeWithPlistlib(const QStringList &keys) const {
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(keys)).toJson();
    ASSERT_TRUE(
        runPython("import json, plistlib, sys\n"
                  "with open(sys.argv[1], 'wb') as f:\n"
                  "    plistlib.dump(json.loads(sys.stdin.buffer.read()), f)\n",
                  json));
  }

  std::optional<QStringList> readWithPlistlib() const {
    const std::optional<QByteArray> json = runPython(
        "import json, plistlib, sys\n"
        "with open(sys.argv[1], 'rb') as f:\n"
        "    sys.stdout.write(json.dumps(plistlib.load(f)))\n");
    if (!json) return std::nullopt;
    const QJsonDocument list = QJsonDocument::fromJson(*json);
    if (!list.isArray()) return std::nullopt;
    return list.toVariant().toStringList();
  }

  QString python_;
};

TEST_F(SearchHistoryPlistlibTest, AListWrittenByPlistlibReads) {
  // plistlib refuses control characters and writes "\r" as "\n".
  const QStringList keys = {"a & b", "<tag> & </tag>", QStringLiteral("😀 手机 👍🏽"),
                            "",      "  spaced  ",     "line\nfeed\ttab"};
  writeWithPlistlib(keys);
  EXPECT_EQ(SearchHistoryFile::read(), keys);
}

TEST_F(SearchHistoryPlistlibTest, PlistlibReadsTheWrittenListAsWeDo) {
  QStringList typed;
  QStringList read;
  for (const TypedKey &key : keysXmlCannotHoldAsTyped()) {
    typed << key.typed;
    read << key.read;
  }
  ASSERT_TRUE(SearchHistoryFile::write(typed));
  EXPECT_EQ(readWithPlistlib(), read);
  EXPECT_EQ(SearchHistoryFile::read(), read);
}

}  // namespace
