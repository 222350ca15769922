/*
 * Checks the markup parser that turns text with font and img tags into styled runs, the way its
 * style carries over from one call to the next, the label that draws such text, and the three-part
 * keyword view. Styled reduces each run to its text, colour, outline colour and outline width, so
 * whole run lists can be compared in one expectation. PrintTo lets gtest print those values when a
 * comparison fails. The drawing test counts dark pixels in the top and bottom halves of a render
 * to show the text is drawn from the top.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "tools/CustomLabel.h"
#include "tools/MarkupParser.h"
#include "tools/UIKeywordView.h"

namespace {

// One run as the test reads it: its text, colour, outline and width.
struct Styled {
  QString text;
  QColor color;
  QColor stroke;
  double strokeWidth;

  // The defaulted comparison checks all four fields, so an outline width difference alone makes
  // two runs unequal.
  bool operator==(const Styled &) const = default;
};

// gtest finds this by argument-dependent lookup in the same namespace and uses it instead of
// dumping raw bytes.
void PrintTo(const Styled &s, std::ostream *os) {
  *os << '"' << s.text.toStdString() << "\" " << s.color.name(QColor::HexArgb).toStdString() << " stroke "
      << s.stroke.name(QColor::HexArgb).toStdString() << " width " << s.strokeWidth;
}

QList<Styled> runsOf(const AttributedString &text) {
  QList<Styled> runs;
  for (const AttributedString::Run &run : text.runs()) {
    const TextAttributes &a = run.attributes;
    // A missing colour becomes an invalid QColor, which equals none of the colours expected below.
    runs.append({text.string().mid(run.start, run.length), a.foregroundColor.value_or(QColor()),
                 a.strokeColor.value_or(QColor()), a.strokeWidth});
  }
  return runs;
}

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
// Built from floats (1, 0.5, 0) so it matches the way "orange" resolves.
const QColor kOrange = QColor::fromRgbF(1, 0.5, 0);

// By default text is black, the outline is white and the width is 0. Setting an outline colour
// makes the width -3. "none" sets the width back to 0 but keeps the last outline colour, as the
// blue "B" shows.
TEST(MarkupParserTest, TagsSetTheStyleOfTheTextThatFollows) {
  const struct {
    const char *name;
    QString markup;
    QList<Styled> runs;
  } cases[] = {
      {"a colour",
       "Hello <font color=\"red\">world",
       {{"Hello ", kBlack, kWhite, 0}, {"world", kRed, kWhite, 0}}},
      {"an outline and its end",
       "<font strokeColor=\"blue\">A<font strokeColor=\"none\">B",
       {{"A", kBlack, kBlue, -3}, {"B", kBlack, kBlue, 0}}},
      {"the last of repeated attributes", "<font color=\"red\" color=\"blue\">x", {{"x", kBlue, kWhite, 0}}},
      {"a closing tag changes nothing", "<font color=\"red\">a</font>b", {{"ab", kRed, kWhite, 0}}},
      {"an unknown colour changes nothing",
       "<font color=\"fuchsia\" strokeColor=\"teal\">x",
       {{"x", kBlack, kWhite, 0}}},
      {"the named colour's operation is no way in",
       "<font color=\"colorWithRed\" strokeColor=\"new\">x",
       {{"x", kBlack, kWhite, 0}}},
      {"a name in other letters sets nothing",
       "<font COLOR=\"red\">x<FONT color=\"red\">y",
       {{"xy", kBlack, kWhite, 0}}},
      {"a stray < swallows up to the next >, the tag it closes included",
       "a < b <font color=\"red\">c",
       {{"a c", kBlack, kWhite, 0}}},
      {"a stray < without > swallows the rest", "ab<c d", {{"ab", kBlack, kWhite, 0}}},
      {"other tags are dropped", "<b>bold</b> <i>x</i>", {{"bold x", kBlack, kWhite, 0}}},
      {"lines stay",
       "a\n<font color=\"orange\">b\nc",
       {{"a\n", kBlack, kWhite, 0}, {"b\nc", kOrange, kWhite, 0}}},
      {"empty", "", {}},
      {"tags only", "<font color=\"red\"></font><b>", {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MarkupParser parser;
    const AttributedString text = parser.attrStringFromMarkup(c.markup);
    EXPECT_EQ(runsOf(text), c.runs);
    for (const AttributedString::Run &run : text.runs()) {
      // No case changes the face, so every run keeps the parser's default ArialMT at size 24.
      EXPECT_EQ(run.attributes.font, Font::fontWithName("ArialMT", 24));
    }
  }
}

// One parser serves two calls, and its colour, outline and face are still in force in the second
// call. A closing font tag does not reset them.
TEST(MarkupParserTest, TheStyleAndPicturesCarryOverToTheNextCall) {
  MarkupParser parser;
  EXPECT_EQ(parser.font(), "ArialMT");
  EXPECT_EQ(parser.color(), kBlack);
  EXPECT_EQ(parser.strokeColor(), kWhite);
  EXPECT_EQ(parser.strokeWidth(), 0);
  EXPECT_TRUE(parser.images().isEmpty());

  const AttributedString first = parser.attrStringFromMarkup(
      "a<img src=\"a.png\" width=\"20\" height=\"30\">b<font face=\"Georgia\" color=\"green\" "
      "strokeColor=\"red\">");
  ASSERT_EQ(first.length(), 3);
  // Each img tag becomes a single attachment character at its place in the text, here index 1 of
  // "a?b".
  EXPECT_EQ(first.string()[1], AttributedString::kAttachmentCharacter);
  const std::optional<TextAttachment> box = first.attributesAt(1).attachment;
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->box(), QRectF(0, 0, 20, 30));
  // The attachment has only its box; no picture is loaded for it.
  EXPECT_TRUE(box->image.isNull());
  EXPECT_EQ(parser.font(), "Georgia");

  const AttributedString second = parser.attrStringFromMarkup(
      "xy<img width=\"12px\" height=\"tall\"></font>z<img src=\"c.png\" height=\"-4\">");
  EXPECT_EQ(second.string(), QString("xy") + AttributedString::kAttachmentCharacter + "z" +
                                 AttributedString::kAttachmentCharacter);
  const TextAttributes carried = second.attributesAt(0);
  EXPECT_EQ(carried.foregroundColor, QColor(0, 255, 0));
  EXPECT_EQ(carried.strokeColor, kRed);
  EXPECT_EQ(carried.strokeWidth, -3);
  EXPECT_EQ(carried.font, Font::fontWithName("Georgia", 24));
  // A negative height gives an empty box, although the images list below keeps -4 as it was read.
  EXPECT_EQ(second.attributesAt(4).attachment->box(), QRectF(0, 0, 0, 0));

  // Values that cannot be read as numbers ("12px", "tall") become 0 (width 12 is kept from
  // "12px"). Each location is the index within its own call's string, and the list keeps growing
  // across calls.
  const QVariantList expected = {
      QVariantMap{{"width", 20}, {"height", 30}, {"fileName", "a.png"}, {"location", 1}},
      QVariantMap{{"width", 12}, {"height", 0}, {"fileName", ""}, {"location", 2}},
      QVariantMap{{"width", 0}, {"height", -4}, {"fileName", "c.png"}, {"location", 4}},
  };
  EXPECT_EQ(parser.images(), expected);
}

// Dark pixels in the top and the bottom half of a picture.
std::pair<int, int> darkPixels(const QImage &shot) {
  int top = 0;
  int bottom = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if (qGray(shot.pixel(x, y)) < 128) (y < shot.height() / 2 ? top : bottom)++;
    }
  }
  return {top, bottom};
}

TEST(CustomLabelTest, DrawsTheStyledTextFromTheTopOverThePlainLabel) {
  CustomLabel label(QRectF(0, 0, 300, 80));
  label.setBackgroundColor(Qt::white);
  // A blank white label has no dark pixels in either half.
  EXPECT_EQ(darkPixels(label.renderImage()), std::make_pair(0, 0));
  MarkupParser parser;
  label.setAttString(parser.attrStringFromMarkup("Hello <font color=\"red\">world"));
  EXPECT_EQ(label.attString().string(), "Hello world");
  const QImage shot = label.renderImage();
  const auto [top, bottom] = darkPixels(shot);
  // All the black ink falls in the top half, so the text is drawn from the top and right way up.
  EXPECT_GT(top, 50);  // black "Hello" in the first line, upright from the top
  EXPECT_EQ(bottom, 0);
  bool red = false;
  // Finding a strongly red pixel in the top 40 rows shows that "world" kept its colour.
  for (int x = 0; x < shot.width() && !red; ++x) {
    for (int y = 0; y < 40 && !red; ++y) {
      const QColor pixel = shot.pixelColor(x, y);
      red = pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
    }
  }
  EXPECT_TRUE(red);
}

TEST(UIKeywordViewTest, LaysTheThreeTextsEndToEndWithTheKeywordInOrange) {
  const struct {
    QString before, keyword, behind;
  } cases[] = {{"搜索 ", "宽带", " 的结果"}, {"", "Key", "word"}, {"a", "", ""}};
  const QFont font = Font::systemFont(18.3);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.before.toStdString() + "|" + c.keyword.toStdString());
    UIKeywordView view(QRectF(7, 9, 50, 50));
    EXPECT_EQ(view.beforeLabel()->textColor(), QColor(0x64, 0x64, 0x64));
    view.setBeforeStr(c.before);
    view.setKeywordStr(c.keyword);
    view.setBehindStr(c.behind);
    view.reloadData();
    // Each part is measured with the same font inside 300x800, then laid end to end: the keyword
    // starts at the leading width and the trailing text at the sum of the first two widths.
    const QSizeF b = Label::textSize(c.before, font, QSizeF(300, 800));
    const QSizeF k = Label::textSize(c.keyword, font, QSizeF(300, 800));
    const QSizeF h = Label::textSize(c.behind, font, QSizeF(300, 800));
    EXPECT_EQ(view.beforeLabel()->frame(), QRectF(QPointF(0, 0), b));
    EXPECT_EQ(view.keywordLabel()->frame(), QRectF(QPointF(b.width(), 0), k));
    EXPECT_EQ(view.behindLabel()->frame(), QRectF(QPointF(b.width() + k.width(), 0), h));
    // The view keeps its origin at (7, 9), takes the summed width, and takes its height from the
    // leading text's measured size.
    EXPECT_EQ(view.frame(), QRectF(7, 9, b.width() + k.width() + h.width(), b.height()));
    EXPECT_EQ(view.keywordLabel()->text(), c.keyword);
    EXPECT_EQ(view.keywordLabel()->textColor(), kOrange);
    EXPECT_EQ(view.behindLabel()->textColor(), QColor(0x64, 0x64, 0x64));
    for (Label *label : {view.beforeLabel(), view.keywordLabel(), view.behindLabel()}) {
      EXPECT_EQ(label->font(), font);
      EXPECT_EQ(label->numberOfLines(), 1);
    }
  }
}

}  // namespace
