/*
 * Checks the XML reader XmlResolve2, the writer XmlPackage and XmlNode against one record layout:
 * each element with the record name becomes one dictionary from its child element names to their
 * text. Reader tests pass bytes through records() and compare an optional list, where std::nullopt
 * means the whole document was refused. Writer tests build dictionaries and compare the exact
 * string written. Where they can, they also read it back, so that writer and reader are shown to
 * agree on names, escapes and dropped characters.
 */
#include <gtest/gtest.h>

#include "reader/XmlNode.h"
#include "reader/XmlPackage.h"
#include "reader/XmlResolve2.h"

namespace {

// Reads every record named "Result" from the bytes, so a case can expect std::nullopt for a
// refused document and a list otherwise.
std::optional<QVariantList> records(const QByteArray &xml) {
  return XmlResolve2().getList_xmlData(QStringLiteral("Result"), xml);
}

// Builds a QVariantMap from a brace list of pairs; QVariantMap sorts its keys, so the order of
// pairs in a test does not affect comparisons.
QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> pairs) { return QVariantMap(pairs); }

// Ten entities, each ten references to the one before: a billion "lol" in a
// field if the reader expanded them.
QByteArray entityBomb() {
  QByteArray text = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
  for (int i = 1; i < 10; ++i) {
    // For i = 1 this appends <!ENTITY l1 "&l0;&l0;..."> with ten references to l0 inside the
    // quotes, and each later entity repeats the one before it in the same way.
    text += "<!ENTITY l" + QByteArray::number(i) + " \"" + ("&l" + QByteArray::number(i - 1) + ';').repeated(10) +
            "\">";
  }
  // The subset is closed and the only field refers to l9, so a reader that refuses DTDs gives
  // std::nullopt before any expansion.
  return text + "]><r><Result><a>&l9;</a></Result></r>";
}

}  // namespace

TEST(XmlResolve2Test, ReadsEachRecordIntoItsOwnDictionary) {
  const QByteArray twoRecords =
      "<?xml version=\"1.0\"?>\n<List>\n  <Result>\n    <a>1</a>\n    <b>2</b>\n  </Result>\n"
      "  <Result><a>3</a><b>4</b></Result>\n</List>";
  // The whitespace between elements adds no field, and each Result becomes its own dictionary in
  // document order.
  EXPECT_EQ(records(twoRecords),
            QVariantList({map({{"a", "1"}, {"b", "2"}}), map({{"a", "3"}, {"b", "4"}})}));
  // getObject_xmlData returns only the first record's dictionary, even though the document holds
  // two.
  EXPECT_EQ(XmlResolve2().getObject_xmlData("Result", twoRecords), map({{"a", "1"}, {"b", "2"}}));
}

TEST(XmlResolve2Test, ReadsTextAsWrittenWhateverItsPieces) {
  struct Case {
    const char *name;
    QByteArray xml;
    std::optional<QVariantList> expected;
  };
  // Text is trimmed of blanks and tabs ("\t1 2\t" gives "1 2"), and elements holding only blanks
  // give no field. A record without fields still gives an empty map. Any DOCTYPE, even one
  // declaring no entities, makes the whole read std::nullopt, as do an empty document and fields
  // outside any record.
  const Case cases[] = {
      {"an escaped ampersand", "<Result><a>Tom &amp; Jerry</a></Result>", QVariantList{map({{"a", "Tom & Jerry"}})}},
      {"character references", "<Result><a>&#x4E2D;&lt;&#25991;&gt;</a></Result>",
       QVariantList{map({{"a", "中<文>"}})}},
      {"CDATA beside text", "<Result><a>x <![CDATA[<y>]]> z</a></Result>", QVariantList{map({{"a", "x <y> z"}})}},
      {"blanks and tabs around the text", "<Result><a> \t1 2\t </a></Result>", QVariantList{map({{"a", "1 2"}})}},
      {"an element with only blanks", "<Result><a>  </a><b>\n</b><c/></Result>", QVariantList{QVariantMap()}},
      {"records with different fields", "<r><Result><a>1</a></Result><Result><b>2</b><c>3</c></Result></r>",
       QVariantList{map({{"a", "1"}}), map({{"b", "2"}, {"c", "3"}})}},
      {"a record without fields", "<r><Result></Result><Result><a>1</a></Result></r>",
       QVariantList{QVariantMap(), map({{"a", "1"}})}},
      {"fields outside any record", "<r><a>1</a></r>", std::nullopt},
      {"no document at all", "", std::nullopt},
      {"a DTD", "<!DOCTYPE r [<!ENTITY e \"x\">]><r><Result><a>&e;</a></Result></r>", std::nullopt},
      {"a DTD without entities", "<!DOCTYPE Result><Result><a>1</a></Result>", std::nullopt},
      {"nested entities", entityBomb(), std::nullopt},
      {"an entity from a file",
       "<!DOCTYPE r [<!ENTITY f SYSTEM \"file:///etc/hostname\">]><r><Result><a>&f;</a></Result></r>", std::nullopt},
      {"a DTD to fetch", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/r.dtd\"><r><Result><a>1</a></Result></r>",
       std::nullopt},
  };
  for (const Case &c : cases) {
    // Labels each failure with the case's name, since all cases run in one test body.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(records(c.xml), c.expected);
  }
}

TEST(XmlResolve2Test, ReadsElementNamesAsWrittenPrefixesIncluded) {
  struct Case {
    const char *name;
    QByteArray xml;
    std::optional<QVariantList> expected;
  };
  // Element names are kept with their prefix, declared or not. Records are matched on the full
  // name, so "p:Result" is not a "Result" record.
  const Case cases[] = {
      {"an undeclared prefix", "<Result><p:a>1</p:a><a>2</a></Result>",
       QVariantList{map({{"p:a", "1"}, {"a", "2"}})}},
      {"a declared prefix", "<Result xmlns:p=\"urn:p\"><p:a>1</p:a></Result>", QVariantList{map({{"p:a", "1"}})}},
      {"the reserved prefix", "<Result><xml:a>1</xml:a></Result>", QVariantList{map({{"xml:a", "1"}})}},
      {"a prefixed record is another record", "<p:Result xmlns:p=\"urn:p\"><a>1</a></p:Result>", std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(records(c.xml), c.expected);
  }
}

TEST(XmlPackageTest, WhatIsWrittenReadsBackWithItsNamesAndLineEnds) {
  const QVariantMap record = map({{"p:a", "1"}, {"xml:b", "2"}, {"c", "line\r\nend\rx"}});
  const std::optional<QString> xml = XmlPackage().objctPackage_objectName(record, "Result");
  ASSERT_TRUE(xml);
  // A bare carriage return is written as &#13;, so the reader's line-end handling cannot turn
  // "\r\n" into "\n". The read-back then equals the record exactly.
  EXPECT_TRUE(xml->contains("<c>line&#13;\nend&#13;x</c>"));
  EXPECT_EQ(XmlResolve2().getObject_xmlData("Result", xml->toUtf8()), record);

  // Names a reader cannot take apart at their colons are not written.
  for (const char *name : {"d:u:02X", "a:b:c", ":b", "c:"}) {
    // A name with more than one colon, or with a colon at either end, makes the whole record
    // std::nullopt rather than dropping only that field.
    SCOPED_TRACE(name);
    EXPECT_EQ(XmlPackage().objctPackage_objectName(map({{name, "1"}}), "Result"), std::nullopt);
  }
}

TEST(XmlPackageTest, WritesADictionaryAsOneRecordWithoutLayout) {
  XmlPackage package;
  // Output has no whitespace or line breaks. The number 1 is written as its text, and an empty
  // dictionary gives an empty open and close pair.
  EXPECT_EQ(package.objctPackage_objectName(map({{"a", 1}}), "Result"), "<Result><a>1</a></Result>");
  EXPECT_EQ(package.objctPackage_objectName(map({{"a", "x"}, {"in", map({{"b", "y"}})}}), "Result"),
            "<Result><a>x</a><in><b>y</b></in></Result>");
  EXPECT_EQ(package.objctPackage_objectName({}, "Result"), "<Result></Result>");
  // In a list, each dictionary's "nodeName" value names its element, and the key is still written
  // as a field. Map order puts it after "a".
  EXPECT_EQ(package.listPackage_objectName(QVariantList{map({{"nodeName", "item"}, {"a", "1"}})}, "List"),
            "<List><item><a>1</a><nodeName>item</nodeName></item></List>");
}

TEST(XmlPackageTest, EscapesValuesAndRefusesNamesThatAreNotXml) {
  XmlPackage package;
  const QString written = *package.objctPackage_objectName(map({{"a", "<b>&'\""}}), "Result");
  // All five characters with XML meaning are escaped in text, quotes included, and the reader
  // turns them back.
  EXPECT_EQ(written, "<Result><a>&lt;b&gt;&amp;&apos;&quot;</a></Result>");
  // What is written reads back as it was.
  EXPECT_EQ(XmlResolve2().getObject_xmlData("Result", written.toUtf8()), map({{"a", "<b>&'\""}}));

  // An empty name, a blank, a leading digit and angle brackets are refused both as a key and as
  // the record name.
  for (const char *name : {"", "a b", "1a", "a>b", "<x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(package.objctPackage_objectName(map({{name, "1"}}), "Result"), std::nullopt);
    EXPECT_EQ(package.objctPackage_objectName(map({{"a", "1"}}), name), std::nullopt);
  }
  // This list item has no "nodeName", so nothing can name its element and the list gives
  // std::nullopt.
  EXPECT_EQ(package.listPackage_objectName(QVariantList{map({{"a", "1"}})}, "List"), std::nullopt);
}

TEST(XmlPackageTest, LeavesOutWhatXmlCannotHold) {
  const struct {
    const char *name;
    QString value;
    QString written;
  } cases[] = {
      {"NUL padding", QStringLiteral("ab") + QString(3, QChar(0)), "ab"},
      {"C0 controls", QStringLiteral("\u0001a\u000Bb\u001F"), "ab"},
      {"non-characters", QStringLiteral("x\uFFFEy\uFFFF"), "xy"},
      {"tab and line feed stay", QStringLiteral("a\tb\nc"), "a\tb\nc"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<QString> xml = XmlPackage().objctPackage_objectName(map({{"a", c.value}}), "Result");
    ASSERT_TRUE(xml);
    EXPECT_EQ(*xml, "<Result><a>" + c.written + "</a></Result>");
    EXPECT_EQ(XmlResolve2().getObject_xmlData("Result", xml->toUtf8()), map({{"a", c.written}}));
  }
}

TEST(XmlNodeTest, ANodeWithAChildIsNoLongerALeaf) {
  XmlNode node("a", "1");
  node.isLast = true;
  // addChildNode clears isLast, and a node with children writes them instead of its own text "1".
  node.addChildNode(std::make_shared<XmlNode>("b"));
  EXPECT_FALSE(node.isLast);
  EXPECT_EQ(node.getChilds().size(), 1);
  EXPECT_EQ(node.getXmlString(), "<a><b></b></a>");
}
