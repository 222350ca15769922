/*
 * Tests IdCardRecord's decoding of reader output: cutting fixed-width card text into Fields,
 * splitting card data into text and photo by declared lengths, building and parsing the base-info
 * XML, sex and nation names, and two other result layouts. Local helpers build the inputs byte by
 * byte. cardText pads the fields to 110 characters, utf16Le encodes them, and cardData puts a
 * 14-byte header with two big-endian lengths in front. The PrintTo overloads make failure messages
 * show field values and the photo's size.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdio>
#include <ostream>

#include "reader/IdCardRecord.h"
#include "tests/support/ReaderRecordSamples.h"

using IdCardRecord::CardData;
using IdCardRecord::Fields;

namespace {

// leftJustified only pads; a value longer than the width is kept whole, and that shifts every
// field behind it.
QString padded(const QString &value, qsizetype width) { return value.leftJustified(width, QLatin1Char(' ')); }

// The card's text as the reader stores it: every field blank-padded to its width.
QString cardText(const QString &name, const QString &address, const QString &authority) {
  // Widths are name 15, sex 1, nation 2, birth date 8, address 35, ID 18, authority 15 and two
  // dates of 8, giving 110 characters in all.
  return padded(name, 15) + QStringLiteral("1") + QStringLiteral("01") + QStringLiteral("19800102") +
         padded(address, 35) + QStringLiteral("11010119800102123X") + padded(authority, 15) +
         QStringLiteral("20150301") + QStringLiteral("20350301");
}

const QString kCardText = cardText(QStringLiteral("张三"), QStringLiteral("北京市东城区 景山前街4号"),
                                   QStringLiteral("北京市公安局 东城分局"));

// The expected result: padding and the blanks inside address and authority are gone, and the birth
// date is split into year, month and day.
const Fields kCardFields{
    QStringLiteral("张三"),
    QStringLiteral("1"),
    QStringLiteral("01"),
    QStringLiteral("1980"),
    QStringLiteral("01"),
    QStringLiteral("02"),
    QStringLiteral("北京市东城区景山前街4号"),
    QStringLiteral("11010119800102123X"),
    QStringLiteral("北京市公安局东城分局"),
    QStringLiteral("20150301"),
    QStringLiteral("20350301"),
};

QByteArray utf16Le(const QString &text) {
  QByteArray out;
  for (QChar c : text) {
    // Low byte first. QString iterates UTF-16 code units, so a character beyond the BMP is written
    // as two units.
    out.append(static_cast<char>(c.unicode() & 0xFF));
    out.append(static_cast<char>(c.unicode() >> 8));
  }
  return out;
}

QByteArray bigEndian16(qsizetype value) {
  QByteArray out;
  // High byte first, e.g. 220 gives 0x00 then 0xDC.
  out.append(static_cast<char>((value >> 8) & 0xFF));
  out.append(static_cast<char>(value & 0xFF));
  return out;
}

QByteArray photoBytes(qsizetype size) {
  QByteArray out(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) {
    // A varying pattern, so a photo taken from the wrong offset or cut short compares unequal.
    out[i] = static_cast<char>(i * 31 + 7);
  }
  return out;
}

// D: ten bytes the reader keeps, T and P as given, then the text and the photo.
QByteArray cardData(qsizetype declaredText, qsizetype declaredPhoto, const QByteArray &text,
                    const QByteArray &photo) {
  // The header is 14 bytes, ten filler bytes and then the two lengths. The declared lengths are
  // independent of the bytes appended, which the failure cases rely on.
  return QByteArray(10, '\x5A') + bigEndian16(declaredText) + bigEndian16(declaredPhoto) + text + photo;
}

}  // namespace

// Readable failures: the fields as text, the photo by its size.
namespace IdCardRecord {
// Defined in IdCardRecord's namespace so gtest finds them by argument-dependent lookup.
void PrintTo(const Fields &f, std::ostream *out) {
  *out << ReaderRecordSamples::fieldValues(f).join(QLatin1Char('|')).toStdString();
}
void PrintTo(const CardData &card, std::ostream *out) {
  PrintTo(card.fields, out);
  *out << " + " << card.photo.size() << " photo bytes";
}
}  // namespace IdCardRecord

TEST(IdCardRecordTest, FieldsAreCutByPositionAndLoseTheirBlanks) {
  Fields shortName = kCardFields;
  shortName.name = QStringLiteral("李");
  Fields fullName = kCardFields;
  // Exactly 15 characters leaves the name field with no padding at all.
  fullName.name = QStringLiteral("欧阳娜娜欧阳娜娜欧阳娜娜欧阳娜");
  Fields wideSpace = kCardFields;
  // U+3000 is not a blank to the parser, so it stays inside the name.
  wideSpace.name = QStringLiteral("王\u3000五");

  const struct {
    const char *name;
    QString text;
    std::optional<Fields> expected;
  } cases[] = {
      {"padding and inner blanks removed", kCardText, kCardFields},
      {"one-character name",
       cardText(QStringLiteral("李"), QStringLiteral("北京市东城区 景山前街4号"),
                QStringLiteral("北京市公安局 东城分局")),
       shortName},
      {"name filling all 15 characters",
       cardText(fullName.name, QStringLiteral("北京市东城区 景山前街4号"),
                QStringLiteral("北京市公安局 东城分局")),
       fullName},
      {"only U+0020 counts as a blank",
       cardText(wideSpace.name, QStringLiteral("北京市东城区 景山前街4号"),
                QStringLiteral("北京市公安局 东城分局")),
       wideSpace},
      {"characters after the 110th are ignored", kCardText + QStringLiteral("reserved    "), kCardFields},
      {"109 characters", kCardText.left(109), std::nullopt},
      {"empty", QString(), std::nullopt},
  };
  for (const auto &[name, text, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IdCardRecord::fieldsFromText(text), expected);
  }
}

TEST(IdCardRecordTest, CardDataTakesTextAndPhotoByTheirLengths) {
  const QByteArray text = utf16Le(kCardText);
  const QByteArray photo = photoBytes(1024);
  // 110 characters at two bytes each.
  ASSERT_EQ(text.size(), 220);
  // A leading byte-order mark is a character like any other: it must not
  // shift the fields behind it.
  const QByteArray withMark = utf16Le(QChar(0xFEFF) + kCardText.left(14) + kCardText.mid(15));
  Fields markFields = kCardFields;
  markFields.name = QChar(0xFEFF) + kCardFields.name;

  const struct {
    const char *name;
    QByteArray d;
    std::optional<CardData> expected;
  } cases[] = {
      {"whole", cardData(220, 1024, text, photo), CardData{kCardFields, photo}},
      {"bytes after the photo ignored", cardData(220, 1024, text, photo) + "\x12\x34",
       CardData{kCardFields, photo}},
      {"no photo", cardData(220, 0, text, {}), CardData{kCardFields, {}}},
      {"longer text than the fields need", cardData(228, 3, text + utf16Le("1234"), "abc"),
       CardData{kCardFields, "abc"}},
      {"byte-order mark kept in place", cardData(220, 0, withMark, {}), CardData{markFields, {}}},
      {"text length beyond the bytes", cardData(222, 1024, text, photo), std::nullopt},
      {"photo length beyond the bytes", cardData(220, 1025, text, photo), std::nullopt},
      {"lengths near the 16-bit limit", cardData(0xFFFE, 0xFFFF, text, photo), std::nullopt},
      {"odd text length", cardData(221, 0, text + 'x', {}), std::nullopt},
      {"text too short for the fields", cardData(218, 0, text.left(218), {}), std::nullopt},
      {"header only", cardData(0, 0, {}, {}), std::nullopt},
      {"header cut short", cardData(0, 0, {}, {}).left(13), std::nullopt},
      {"empty", QByteArray(), std::nullopt},
  };
  for (const auto &[name, d, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IdCardRecord::parseCardData(d), expected);
  }
}

TEST(IdCardRecordTest, BaseInfoXmlHasTheFixedElementOrder) {
  // The element order is fixed and differs from card order, e.g. idNum comes third and the birth
  // parts come after the address.
  EXPECT_EQ(IdCardRecord::baseInfoXml(kCardFields),
            QStringLiteral("<rootNode><name>张三</name><sexCode>1</sexCode><idNum>11010119800102123X</idNum>"
                           "<nationCode>01</nationCode><address>北京市东城区景山前街4号</address>"
                           "<birthYear>1980</birthYear><birthMonth>01</birthMonth><birthDay>02</birthDay>"
                           "<signOffice>北京市公安局东城分局</signOffice><effDate>20150301</effDate>"
                           "<expDate>20350301</expDate></rootNode>"));

  Fields marked;
  marked.name = QStringLiteral("A&B <C> \"D\" 'E'");
  // All five XML special characters become entities, and unset fields still appear as empty
  // elements.
  EXPECT_TRUE(IdCardRecord::baseInfoXml(marked).startsWith(QStringLiteral(
      "<rootNode><name>A&amp;B &lt;C&gt; &quot;D&quot; &apos;E&apos;</name><sexCode></sexCode>")));
}

TEST(IdCardRecordTest, BaseInfoRoundTrips) {
  Fields marked = kCardFields;
  marked.name = QStringLiteral("A&B<C>\"D\"'E'");
  // Values that look like markup, entities or a CDATA end must come back exactly as given.
  marked.address = QStringLiteral("]]> &amp; </rootNode>");
  marked.signOffice = QStringLiteral("&#x41; <!-- -->");
  Fields empty;
  Fields beyondBmp = kCardFields;
  // Characters beyond the BMP are surrogate pairs in a QString and must survive the round trip.
  beyondBmp.name = QStringLiteral("𠀀𪚥");
  // A value may begin with U+FEFF: it is a character there, not a byte-order mark.
  Fields leadingMark = kCardFields;
  leadingMark.effDate = QChar(0xFEFF) + kCardFields.effDate;

  for (const Fields &fields : {kCardFields, marked, empty, beyondBmp, leadingMark}) {
    SCOPED_TRACE(fields.name.toStdString());
    EXPECT_EQ(IdCardRecord::parseBaseInfo(IdCardRecord::baseInfoXml(fields)),
              ReaderRecordSamples::baseInfoMap(fields));
  }
}

// Card text may carry characters an XML text cannot hold (NUL padding, other
// C0 controls): they are left out, and the record still reads.
TEST(IdCardRecordTest, WhatXmlCannotHoldIsLeftOutOfTheBaseInfo) {
  const struct {
    const char *name;
    QString onCard;
    QString read;
  } cases[] = {
      {"NUL padding", QStringLiteral("张三") + QString(13, QChar(0)), QStringLiteral("张三")},
      {"start of heading", QStringLiteral("北京\u0001市"), QStringLiteral("北京市")},
      {"vertical tab, form feed and escape", QStringLiteral("a\u000Bb\u000Cc\u001Bd"),
       QStringLiteral("abcd")},
      {"unit separator", QStringLiteral("\u001Fx"), QStringLiteral("x")},
      {"non-characters", QStringLiteral("x\uFFFEy\uFFFF"), QStringLiteral("xy")},
      {"only control characters", QString(3, QChar(1)), QString()},
      {"tab and line feed stay", QStringLiteral("a\tb\nc"), QStringLiteral("a\tb\nc")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Fields onCard = kCardFields;
    onCard.name = onCard.address = onCard.signOffice = c.onCard;
    Fields read = kCardFields;
    read.name = read.address = read.signOffice = c.read;
    // Characters outside the XML 1.0 character set are dropped when the XML is built, while tab
    // and line feed pass through; parsing then reads what remains.
    EXPECT_EQ(IdCardRecord::parseBaseInfo(IdCardRecord::baseInfoXml(onCard)),
              ReaderRecordSamples::baseInfoMap(read));
  }

  // A whole card padded with NULs where others pad with blanks.
  QString nulPadded = kCardText;
  // Blanks inside the address and authority also become NUL; since the XML leaves NULs out, the
  // result matches kCardFields.
  nulPadded.replace(QLatin1Char(' '), QChar(0));
  const std::optional<CardData> card = IdCardRecord::parseCardData(cardData(220, 0, utf16Le(nulPadded), {}));
  ASSERT_TRUE(card);
  EXPECT_EQ(IdCardRecord::parseBaseInfo(IdCardRecord::baseInfoXml(card->fields)),
            ReaderRecordSamples::baseInfoMap(kCardFields));
}

TEST(IdCardRecordTest, BaseInfoParserAcceptsOrdinaryXml) {
  const struct {
    const char *name;
    QString xml;
    QVariantMap expected;
  } cases[] = {
      {"whitespace between the fields",
       "\n<rootNode>\n  <name>张三</name>\r\n\t<idNum>1</idNum>\n</rootNode>\n",
       {{"name", "张三"}, {"idNum", "1"}}},
      {"declaration, comments and processing instructions",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!-- a --><rootNode><?pi x?><name>张<!-- b "
       "-->三</name>"
       "</rootNode>",
       {{"name", "张三"}}},
      {"unknown fields kept", "<rootNode><photoHash>ab</photoHash></rootNode>", {{"photoHash", "ab"}}},
      {"the first of two equal fields wins",
       "<rootNode><name>a</name><name>b</name></rootNode>",
       {{"name", "a"}}},
      {"references and CDATA",
       "<rootNode><name>&#x5F20;&lt;<![CDATA[&x]]></name></rootNode>",
       {{"name", "张<&x"}}},
      {"attributes ignored", "<rootNode v=\"1\"><name lang=\"zh\">a</name></rootNode>", {{"name", "a"}}},
      {"no fields", "<rootNode/>", {}},
  };
  for (const auto &[name, xml, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IdCardRecord::parseBaseInfo(xml), expected);
  }
}

// Only a single rootNode whose children hold text is accepted. Nested elements, loose text,
// undeclared entities and any DOCTYPE with entities or an external DTD all give nullopt.
TEST(IdCardRecordTest, BaseInfoParserRejectsTheRest) {
  const struct {
    const char *name;
    QString xml;
  } cases[] = {
      {"empty", ""},
      {"garbage", "\x01\x02 not xml at all"},
      {"other root", "<root><name>a</name></root>"},
      {"nested element", "<rootNode><name><first>a</first></name></rootNode>"},
      {"text directly under the root", "<rootNode>loose<name>a</name></rootNode>"},
      {"CDATA directly under the root", "<rootNode><![CDATA[x]]><name>a</name></rootNode>"},
      {"unclosed", "<rootNode><name>a</name>"},
      {"second root", "<rootNode/><rootNode/>"},
      {"undeclared entity", "<rootNode><name>&nbsp;</name></rootNode>"},
      {"bare ampersand", "<rootNode><name>A&B</name></rootNode>"},
      {"billion laughs",
       "<?xml version=\"1.0\"?><!DOCTYPE rootNode [<!ENTITY a \"aaaaaaaaaa\">"
       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
       "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
       "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
       "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\"><!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">]>"
       "<rootNode><name>&i;</name></rootNode>"},
      {"external entity",
       "<!DOCTYPE rootNode [<!ENTITY x SYSTEM "
       "\"file:///etc/hostname\">]><rootNode><name>&x;</name></rootNode>"},
      {"internal entity", "<!DOCTYPE rootNode [<!ENTITY x \"y\">]><rootNode><name>&x;</name></rootNode>"},
      {"external DTD only", "<!DOCTYPE rootNode SYSTEM \"http://127.0.0.1:9/x.dtd\"><rootNode/>"},
  };
  for (const auto &[name, xml] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IdCardRecord::parseBaseInfo(xml), std::nullopt);
  }
}

TEST(IdCardRecordTest, BaseInfoParserWritesNothingToStderr) {
  QTemporaryFile captured;
  ASSERT_TRUE(captured.open());
  // Flushing before each swap makes buffered output land on the descriptor that was current when
  // it was written.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  // From here until the restore, anything the parser writes to stderr goes into the temporary
  // file.
  dup2(captured.handle(), STDERR_FILENO);
  for (const char *xml :
       {"<rootNode><name>a</nam></rootNode>", "<a", "<!DOCTYPE r [<!ENTITY x \"&x;\">]><r>&x;</r>",
        "<rootNode>&undeclared;</rootNode>"}) {
    EXPECT_EQ(IdCardRecord::parseBaseInfo(QString::fromUtf8(xml)), std::nullopt);
  }
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  QFile written(captured.fileName());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray());
}

TEST(IdCardRecordTest, SexAndNationNames) {
  const struct {
    const char *code;
    const char *sex;
  } sexes[] = {{"1", "男"}, {"2", "女"}, {"0", "未说明"}, {"9", "未说明"}, {"", "未说明"}, {"12", "未说明"}};
  for (const auto &[code, sex] : sexes) {
    SCOPED_TRACE(code);
    EXPECT_EQ(IdCardRecord::sexName(QString::fromUtf8(code)), QString::fromUtf8(sex));
  }

  const struct {
    const char *code;
    const char *nation;
  } nations[] = {{"01", "汉"},       {"1", "汉"},        {"02", "蒙古"}, {"20", "傈傈"},
                 {"29", "柯尔克孜"}, {"43", "乌孜别克"}, {"56", "基诺"}, {"97", "其他"},
                 {"98", "外血统"},   {"00", "未知"},     {"57", "未知"}, {"96", "未知"},
                 {"99", "未知"},     {"-1", "未知"},     {"xx", "未知"}, {"", "未知"}};
  for (const auto &[code, nation] : nations) {
    SCOPED_TRACE(code);
    EXPECT_EQ(IdCardRecord::nationName(QString::fromUtf8(code)), QString::fromUtf8(nation));
  }
}

TEST(IdCardRecordTest, ShortFrameResult) {
  // 128 characters of text: the fields, then padding the reader leaves blank.
  const QByteArray text = utf16Le(padded(kCardText, 128));
  const QByteArray photo = photoBytes(1024);
  const QVariantMap read{
      {"Result", "90"},
      {"Name", "张三"},
      {"SexL", "男"},
      {"NationL", "汉"},
      {"BornL", "1980年01月02日"},
      {"Address", "北京市东城区景山前街4号"},
      {"CardNo", "11010119800102123X"},
      {"Police", "北京市公安局东城分局"},
      {"Activity", "2015030120350301"},
      {"bitmap", photo},
  };
  const QVariantMap failed{{"Result", "2"}};

  const struct {
    const char *name;
    QByteArray data;
    QVariantMap expected;
  } cases[] = {
      {"whole", text + photo, read},
      {"bytes after the photo ignored", text + photo + "tail", read},
      {"one photo byte missing", text + photo.left(1023), failed},
      {"text only", text, failed},
      {"empty", QByteArray(), failed},
  };
  for (const auto &[name, data, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IdCardRecord::shortFrameResult(data), expected);
  }
}

TEST(IdCardRecordTest, EncryptedResult) {
  const QByteArray info = QStringLiteral("<rootNode><name>张三</name></rootNode>").toUtf8();
  const QByteArray photo = photoBytes(1024);
  // Layout: 14 bytes of header, a big-endian 16-bit length, that many bytes of UTF-8 info, then a
  // 1024-byte photo. Any shortfall gives an empty map.
  const QByteArray head(14, '\x33');

  const struct {
    const char *name;
    QByteArray data;
    QVariantMap expected;
  } cases[] = {
      {"whole",
       head + bigEndian16(info.size()) + info + photo,
       {{"baseInfo", QString::fromUtf8(info)}, {"picBitmap", photo}}},
      {"bytes after the photo ignored",
       head + bigEndian16(info.size()) + info + photo + "tail",
       {{"baseInfo", QString::fromUtf8(info)}, {"picBitmap", photo}}},
      {"no text", head + bigEndian16(0) + photo, {{"baseInfo", QString()}, {"picBitmap", photo}}},
      {"text length beyond the bytes", head + bigEndian16(info.size() + 1) + info + photo, {}},
      {"one photo byte missing", head + bigEndian16(info.size()) + info + photo.left(1023), {}},
      {"length cut short", head + '\x00', {}},
      {"empty", QByteArray(), {}},
  };
  for (const auto &[name, data, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IdCardRecord::encryptedResult(data), expected);
  }
}
