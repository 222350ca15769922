#include <gtest/gtest.h>

#include "reader/XmlNode.h"
#include "reader/XmlPackage.h"
#include "reader/XmlResolve2.h"

namespace {

std::optional<QVariantList> records(const QByteArray &xml) {
  return XmlResolve2().getList_xmlData(QStringLiteral("Result"), xml);
}

QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> pairs) { return QVariantMap(pairs); }

}  // namespace

TEST(XmlResolve2Test, ReadsEachRecordIntoItsOwnDictionary) {
  const QByteArray twoRecords =
      "<?xml version=\"1.0\"?>\n<List>\n  <Result>\n    <a>1</a>\n    <b>2</b>\n  </Result>\n"
      "  <Result><a>3</a><b>4</b></Result>\n</List>";
  EXPECT_EQ(records(twoRecords),
            QVariantList({map({{"a", "1"}, {"b", "2"}}), map({{"a", "3"}, {"b", "4"}})}));
  EXPECT_EQ(XmlResolve2().getObject_xmlData("Result", twoRecords), map({{"a", "1"}, {"b", "2"}}));
}

TEST(XmlResolve2Test, ReadsTextAsWrittenWhateverItsPieces) {
  struct Case {
    const char *name;
    QByteArray xml;
    std::optional<QVariantList> expected;
  };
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
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(records(c.xml), c.expected);
  }
}

TEST(XmlPackageTest, WritesADictionaryAsOneRecordWithoutLayout) {
  XmlPackage package;
  EXPECT_EQ(package.objctPackage_objectName(map({{"a", 1}}), "Result"), "<Result><a>1</a></Result>");
  EXPECT_EQ(package.objctPackage_objectName(map({{"a", "x"}, {"in", map({{"b", "y"}})}}), "Result"),
            "<Result><a>x</a><in><b>y</b></in></Result>");
  EXPECT_EQ(package.objctPackage_objectName({}, "Result"), "<Result></Result>");
  EXPECT_EQ(package.listPackage_objectName(QVariantList{map({{"nodeName", "item"}, {"a", "1"}})}, "List"),
            "<List><item><a>1</a><nodeName>item</nodeName></item></List>");
}

TEST(XmlPackageTest, EscapesValuesAndRefusesNamesThatAreNotXml) {
  XmlPackage package;
  const QString written = *package.objctPackage_objectName(map({{"a", "<b>&'\""}}), "Result");
  EXPECT_EQ(written, "<Result><a>&lt;b&gt;&amp;&apos;&quot;</a></Result>");
  // What is written reads back as it was.
  EXPECT_EQ(XmlResolve2().getObject_xmlData("Result", written.toUtf8()), map({{"a", "<b>&'\""}}));

  for (const char *name : {"", "a b", "1a", "a>b", "<x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(package.objctPackage_objectName(map({{name, "1"}}), "Result"), std::nullopt);
    EXPECT_EQ(package.objctPackage_objectName(map({{"a", "1"}}), name), std::nullopt);
  }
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
  node.addChildNode(std::make_shared<XmlNode>("b"));
  EXPECT_FALSE(node.isLast);
  EXPECT_EQ(node.getChilds().size(), 1);
  EXPECT_EQ(node.getXmlString(), "<a><b></b></a>");
}
