/*
 * Checks XmlText's two views of the XML 1.0 character set: canHold tests one code point, and
 * heldOnly filters a UTF-16 string. The rows sit on each edge of the allowed ranges (tab, line
 * feed, carriage return, 0x20 to 0xD7FF, 0xE000 to 0xFFFD, 0x10000 to 0x10FFFF), so an off-by-one
 * at any bound fails a row. heldOnly drops disallowed characters but turns a lone surrogate into
 * U+FFFD and keeps a valid surrogate pair whole.
 */
#include <gtest/gtest.h>

#include "platform/XmlText.h"

TEST(XmlTextTest, HoldsWhatXmlOneHoldsAndNothingElse) {
  const struct {
    char32_t c;
    bool held;
  } cases[] = {
      {0x0, false},    {0x8, false},    {0x9, true},      {0xA, true},       {0xB, false},
      {0xD, true},     {0x1F, false},   {0x20, true},     {0x7F, true},      {0xD7FF, true},
      {0xD800, false}, {0xDFFF, false}, {0xE000, true},   {0xFFFD, true},    {0xFFFE, false},
      {0xFFFF, false}, {0x10000, true}, {0x10FFFF, true}, {0x110000, false},
  };
  for (const auto &c : cases) {
    // The code point is traced as a number, so a failing row shows which bound it hit.
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(XmlText::canHold(c.c), c.held);
  }
}

TEST(XmlTextTest, KeepsOnlyWhatXmlCanHold) {
  const struct {
    const char *name;
    QString text;
    QString held;
  } cases[] = {
      {"ordinary text", QStringLiteral("张三 <a&b>"), QStringLiteral("张三 <a&b>")},
      {"NULs and other C0 controls", QStringLiteral("a") + QChar(0) + QStringLiteral("\u0001b\u001F"),
       QStringLiteral("ab")},
      {"tab, line feed and carriage return stay", QStringLiteral("a\tb\nc\rd"), QStringLiteral("a\tb\nc\rd")},
      {"non-characters", QStringLiteral("x\uFFFEy\uFFFF"), QStringLiteral("xy")},
      {"a pair beyond the basic plane", QStringLiteral("𠀀"), QStringLiteral("𠀀")},
      {"a lone surrogate", QString(QChar(0xD800)) + QStringLiteral("z"), QStringLiteral("\uFFFDz")},
      {"a leading U+FEFF stays a character", QStringLiteral("\uFEFFq"), QStringLiteral("\uFEFFq")},
      {"empty", QString(), QString()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(XmlText::heldOnly(c.text), c.held);
  }
}
