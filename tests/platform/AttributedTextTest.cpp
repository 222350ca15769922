/*
 * Tests AttributedString, a text split into runs of TextAttributes with attachments, and Label,
 * which measures and paints it. Small helpers build attributes with one field set, solid pictures,
 * loose pixel-colour tests and a column counter, and LabelOnPage puts a label on a white View so a
 * rendered image can be checked pixel by pixel. The tests cover how runs merge, split and shift;
 * how line count, spacing, fonts and attachments set the measured size; where each run's colour
 * and decoration land when drawn; wrapping and truncation; the link between plain and attributed
 * text; and a comparison with stored reference pictures.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <functional>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "tests/support/Screenshots.h"

namespace {

// Each of these three helpers sets one attribute and leaves the rest unset, so runs built with
// them differ only in that attribute.
TextAttributes colored(const QColor &color) {
  TextAttributes attributes;
  attributes.foregroundColor = color;
  return attributes;
}

TextAttributes inFont(const QFont &font) {
  TextAttributes attributes;
  attributes.font = font;
  return attributes;
}

TextAttributes withSpacing(double spacing) {
  TextAttributes attributes;
  // The first field is the room added between lines, as the spacing checks in the size test
  // expect.
  attributes.paragraphStyle = ParagraphStyle{spacing, Qt::AlignLeft};
  return attributes;
}

// A picture of one colour, at one pixel per point.
Image solidImage(const QColor &color, QSize size) {
  QImage bitmap(size, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(color);
  return Image(bitmap, 1);
}

// The thresholds let near-solid pixels pass while glyph edges blended with white fail, since those
// keep high values in the other channels.
bool isReddish(const QColor &c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; }
bool isBluish(const QColor &c) { return c.blue() > 150 && c.red() < 110 && c.green() < 110; }
bool isDark(const QColor &c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

// How many pixels of the image's columns [from, to) pass the test.
int countPixels(const QImage &image, int from, int to, const std::function<bool(const QColor &)> &test) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    // Columns are clamped to the image, so callers may pass a negative start or a stop past the
    // width; a range with from not below to counts nothing.
    for (int x = std::max(0, from); x < std::min(to, image.width()); ++x)
      count += test(image.pixelColor(x, y));
  }
  return count;
}

// A label on a white view, as a screen shows one.
struct LabelOnPage {
  // The page reaches 10 points past the frame's right and bottom edges: a frame (10, 10, 200, 60)
  // gives a 220x80 page.
  explicit LabelOnPage(const QRectF &frame) : page(QRectF(0, 0, frame.right() + 10, frame.bottom() + 10)) {
    page.setBackgroundColor(Qt::white);
    // Created with page as its parent, the label is drawn whenever page renders.
    label = new Label(frame, &page);
  }
  View page;
  Label *label;
};

TEST(AttributedTextTest, RunsKeepTheirAttributes) {
  struct ExpectedRun {
    qsizetype start;
    qsizetype length;
    std::optional<QColor> color;
    bool attachment = false;
  };
  struct Case {
    const char *name;
    std::function<AttributedString()> build;
    QString string;
    std::vector<ExpectedRun> runs;
  };
  const TextAttachment icon{solidImage(Qt::green, {10, 10}), QRectF(0, 0, 10, 10)};
  const std::vector<Case> cases = {
      {"runs of other colours stay apart",
       [] {
         // "¥99" is three UTF-16 characters, so the grey run starts at 3; text appended without
         // attributes gets a run whose colour is unset.
         AttributedString s(QStringLiteral("¥99"), colored(Qt::red));
         s.append(QStringLiteral(" was "), colored(Qt::gray));
         s.append(QStringLiteral("¥129"));
         return s;
       },
       QStringLiteral("¥99 was ¥129"),
       {{0, 3, QColor(Qt::red)}, {3, 5, QColor(Qt::gray)}, {8, 4, std::nullopt}}},
      {"equal neighbours become one run",
       [] {
         AttributedString s(QStringLiteral("ab"), colored(Qt::red));
         s.append(QStringLiteral("cd"), colored(Qt::red));
         // Appending nothing adds no run, even with attributes unlike the last run's.
         s.append(QString(), colored(Qt::blue));  // nothing to add
         return s;
       },
       QStringLiteral("abcd"),
       {{0, 4, QColor(Qt::red)}}},
      {"every attachment is a character of its own",
       [&] {
         // The two attachments carry equal attributes yet stay two runs, each one placeholder
         // character long.
         AttributedString s = AttributedString::withAttachment(icon);
         s.appendAttachment(icon);
         s.append(QStringLiteral("x"));
         return s;
       },
       QString(2, AttributedString::kAttachmentCharacter) + QStringLiteral("x"),
       {{0, 1, std::nullopt, true}, {1, 1, std::nullopt, true}, {2, 1, std::nullopt}}},
      {"an appended string keeps its runs, moved behind the text",
       [] {
         AttributedString tail(QStringLiteral("12"), colored(Qt::blue));
         tail.append(QStringLiteral("34"), colored(Qt::red));
         AttributedString s(QStringLiteral("ab"), colored(Qt::blue));
         // The tail's runs move right by the receiver's length, 2, and its first blue run merges
         // with "ab" into one run of 4.
         s.append(tail);
         return s;
       },
       QStringLiteral("ab1234"),
       {{0, 4, QColor(Qt::blue)}, {4, 2, QColor(Qt::red)}}},
      {"a substring cuts the runs it crosses",
       [] {
         AttributedString s(QStringLiteral("abc"), colored(Qt::blue));
         s.append(QStringLiteral("def"), colored(Qt::red));
         // Start 1 and length 3 give "bcd": the blue run is cut to 2 characters and the red one to
         // 1.
         return s.substring(1, 3);
       },
       QStringLiteral("bcd"),
       {{0, 2, QColor(Qt::blue)}, {2, 1, QColor(Qt::red)}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const AttributedString s = c.build();
    EXPECT_EQ(s.string(), c.string);
    ASSERT_EQ(s.runs().size(), c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
      const AttributedString::Run &run = s.runs()[i];
      EXPECT_EQ(run.start, c.runs[i].start) << i;
      EXPECT_EQ(run.length, c.runs[i].length) << i;
      EXPECT_EQ(run.attributes.foregroundColor, c.runs[i].color) << i;
      EXPECT_EQ(run.attributes.attachment.has_value(), c.runs[i].attachment) << i;
      // Every character of the run answers the run's attributes.
      EXPECT_EQ(s.attributesAt(run.start + run.length - 1), run.attributes) << i;
    }
  }
  // A position past the end answers default attributes instead of failing.
  EXPECT_EQ(AttributedString(QStringLiteral("a")).attributesAt(5), TextAttributes());
}

TEST(AttributedTextTest, SizesGrowWithLinesAndLineSpacing) {
  const QFont font = Font::systemFont(15);
  const QFontMetricsF metrics(font);
  const QString word = QStringLiteral("促销价 ");
  const AttributedString oneLine(word, inFont(font));
  // A zero in either dimension of the size is taken as no limit, as this height of 0 and the 0x0
  // in the attachment test expect.
  const QRectF single = oneLine.boundingRectWithSize(QSizeF(300, 0));
  EXPECT_NEAR(single.height(), metrics.height(), 0.5);
  EXPECT_NEAR(single.width(), metrics.horizontalAdvance(word), 1);  // its space too, as the last line

  // Twelve words wrapped four to a line: three lines.
  const double width = std::ceil(metrics.horizontalAdvance(word.repeated(4)));
  AttributedString paragraph(word.repeated(12), inFont(font));
  EXPECT_NEAR(paragraph.boundingRectWithSize(QSizeF(width, 0)).height(), 3 * metrics.height(), 0.5);
  EXPECT_LE(paragraph.boundingRectWithSize(QSizeF(width, 0)).width(), width);
  // A bounded height keeps whole lines only.
  EXPECT_NEAR(paragraph.boundingRectWithSize(QSizeF(width, 2.5 * metrics.height())).height(),
              2 * metrics.height(), 0.5);

  // Spacing goes between lines, none after the last.
  TextAttributes spaced = withSpacing(7);
  spaced.font = font;
  const AttributedString spacedParagraph(word.repeated(12), spaced);
  // Three lines have two gaps: 3 line heights plus 2 × 7.
  EXPECT_NEAR(spacedParagraph.boundingRectWithSize(QSizeF(width, 0)).height(), 3 * metrics.height() + 2 * 7,
              0.5);
  EXPECT_NEAR(AttributedString(word, spaced).boundingRectWithSize(QSizeF(width, 0)).height(),
              metrics.height(), 0.5);

  // A paragraph break starts a line; a bigger font makes a taller line.
  AttributedString twoParagraphs(QStringLiteral("一\n"), inFont(font));
  twoParagraphs.append(QStringLiteral("二"), inFont(Font::systemFont(30)));
  // Each line takes the height of its own font: one line at 15 points plus one at 30.
  EXPECT_NEAR(twoParagraphs.boundingRectWithSize(QSizeF(300, 0)).height(),
              metrics.height() + QFontMetricsF(Font::systemFont(30)).height(), 0.5);

  // An empty string measures as a zero rectangle at the origin.
  EXPECT_EQ(AttributedString().boundingRectWithSize(QSizeF(100, 0)), QRectF(0, 0, 0, 0));
}

TEST(AttributedTextTest, AnAttachmentTakesItsBoundsInTheLine) {
  const QFont font = Font::systemFont(14);
  const QFontMetricsF metrics(font);
  struct Case {
    const char *name;
    TextAttachment attachment;
    QSizeF box;      // the room it takes
    double ascent;   // above the baseline
    double descent;  // below it
  };
  const Image picture = solidImage(Qt::red, {12, 18});
  // The bounds' y moves the box against the baseline: y 0 puts all 40 above it, y -10 puts 30
  // above and 10 below, null bounds fall back to the picture's 12x18, and an empty picture still
  // keeps its 25x4 box.
  const std::vector<Case> cases = {
      {"bounds on the baseline", {picture, QRectF(0, 0, 30, 40)}, {30, 40}, 40, 0},
      {"bounds lowered below the baseline", {picture, QRectF(0, -10, 30, 40)}, {30, 40}, 30, 10},
      {"no bounds: the picture's size", {picture, QRectF()}, {12, 18}, 18, 0},
      {"an empty box keeps its place", {Image(), QRectF(0, 0, 25, 4)}, {25, 4}, 4, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    AttributedString s(QStringLiteral("ab"), inFont(font));
    s.appendAttachment(c.attachment);
    s.append(QStringLiteral("cd"), inFont(font));
    // With no limit in either direction, everything stays on one line, so the width is the text
    // plus the box.
    const QRectF bounds = s.boundingRectWithSize(QSizeF(0, 0));
    EXPECT_NEAR(bounds.width(), metrics.horizontalAdvance(QStringLiteral("abcd")) + c.box.width(), 1);
    // The line is as tall as its highest ascent plus its deepest descent; for the lowered box that
    // is max(ascent, 30) + max(descent, 10).
    EXPECT_NEAR(bounds.height(),
                std::max(metrics.ascent(), c.ascent) + std::max(metrics.descent(), c.descent), 0.5);
  }

  // Drawn in its box: 40 high on a line of 14-point text, 10 below the baseline.
  LabelOnPage shown(QRectF(10, 10, 200, 60));
  AttributedString s(QStringLiteral("ab"), inFont(font));
  s.appendAttachment({picture, QRectF(0, -10, 30, 40)});
  shown.label->setAttributedText(s);
  shown.label->sizeToFit();
  // The fitted height is the 30 above the baseline, or the font's ascent if larger, plus the 10
  // below, rounded up.
  EXPECT_EQ(shown.label->frame().height(), std::ceil(std::max(metrics.ascent(), 30.0) + 10));
  const QImage image = shown.page.renderImage();
  // The label sits at (10, 10), so the picture starts after the advance of "ab" and the baseline
  // lies the line's ascent below 10.
  const double left = 10 + metrics.horizontalAdvance(QStringLiteral("ab"));
  const double baseline = 10 + std::max(metrics.ascent(), 30.0);
  // Red at left + 15, past the picture's own 12-point width, shows it stretched over the 30x40
  // box; baseline + 12 is below the box's bottom edge at + 10.
  EXPECT_TRUE(isReddish(image.pixelColor(QPointF(left + 15, baseline + 5).toPoint())));  // below the baseline
  EXPECT_TRUE(isReddish(image.pixelColor(QPointF(left + 15, baseline - 28).toPoint())));  // near its top
  EXPECT_FALSE(isReddish(image.pixelColor(QPointF(left + 15, baseline + 12).toPoint())));
  EXPECT_FALSE(isReddish(image.pixelColor(QPointF(left - 3, baseline).toPoint())));
}

TEST(AttributedTextTest, ALabelPaintsEachRunInItsColourWhereItLies) {
  const QFont font = Font::boldSystemFont(20);
  AttributedString s(QStringLiteral("HHHH"), colored(Qt::black));
  s.append(QStringLiteral("HHHH"), colored(Qt::red));
  // split is where the red run starts relative to the text; whole is the whole text's width, used
  // to place it in the 260-wide label for each alignment.
  const double split = QFontMetricsF(font).horizontalAdvance(QStringLiteral("HHHH"));
  const double whole = 2 * split;

  struct Case {
    Qt::Alignment alignment;
    double textLeft;  // in the label
  };
  for (const Case &c : {Case{Qt::AlignLeft, 0}, Case{Qt::AlignHCenter, (260 - whole) / 2},
                        Case{Qt::AlignRight, 260 - whole}}) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    LabelOnPage shown(QRectF(0, 0, 260, 40));
    shown.label->setFont(font);  // the runs leave the font to the label
    shown.label->setTextAlignment(c.alignment);
    shown.label->setAttributedText(s);
    const QImage image = shown.page.renderImage();
    const int left = static_cast<int>(c.textLeft);
    const int middle = static_cast<int>(c.textLeft + split);
    const int right = static_cast<int>(std::ceil(c.textLeft + whole));
    // One column is left out on either side of the split and at the text's right edge, so blended
    // edge pixels cannot make the checks flaky.
    EXPECT_GT(countPixels(image, left, middle - 1, isDark), 50);
    EXPECT_EQ(countPixels(image, 0, middle - 1, isReddish), 0);
    EXPECT_GT(countPixels(image, middle + 1, right, isReddish), 50);
    EXPECT_EQ(countPixels(image, middle + 1, image.width(), isDark), 0);
    EXPECT_EQ(countPixels(image, right + 1, image.width(), isReddish), 0);
  }
}

TEST(AttributedTextTest, DecorationsAreDrawnInTheRunColour) {
  const QFont font = Font::systemFont(20);
  const QFontMetricsF metrics(font);
  const QString digits = QStringLiteral("1 1 1 1");
  const double width = metrics.horizontalAdvance(digits);
  // Rows where blue runs the whole width of the text, through the gaps
  // between the digits too.
  const auto fullRows = [&](const TextAttributes &attributes) {
    LabelOnPage shown(QRectF(0, 0, 200, 40));
    shown.label->setAttributedText(AttributedString(digits, attributes));
    const QImage image = shown.page.renderImage();
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
      bool full = true;
      // Only a line drawn across the text can be blue in the gaps between the digits; columns 2
      // points from each end are skipped to avoid the line's rounded ends.
      for (int x = 2; x < static_cast<int>(width) - 2 && full; ++x) full = isBluish(image.pixelColor(x, y));
      if (full) rows.push_back(y);
    }
    return rows;
  };
  // The 40-high label centres its single line, so its top is half the spare height down.
  const double top = (40 - metrics.height()) / 2;
  const double baseline = top + metrics.ascent();

  TextAttributes plain = inFont(font);
  plain.foregroundColor = Qt::blue;
  EXPECT_TRUE(fullRows(plain).empty());

  TextAttributes struck = plain;
  struck.strikethrough = true;
  const std::vector<int> strikeRows = fullRows(struck);
  ASSERT_FALSE(strikeRows.empty());
  // The strike line must lie above the baseline, though no higher than 0.7 of the ascent.
  EXPECT_LT(strikeRows.front(), baseline - 2);                       // through the digits
  EXPECT_GT(strikeRows.front(), baseline - metrics.ascent() * 0.7);  // not above them

  TextAttributes underlined = plain;
  underlined.underline = true;
  const std::vector<int> underRows = fullRows(underlined);
  ASSERT_FALSE(underRows.empty());
  EXPECT_GE(underRows.front(), baseline - 1);
  EXPECT_LT(underRows.back(), baseline + metrics.descent());

  // An outline in its own colour; positive widths leave the glyphs hollow.
  LabelOnPage outlined(QRectF(0, 0, 200, 60));
  TextAttributes stroked = inFont(Font::boldSystemFont(48));
  stroked.foregroundColor = Qt::black;
  stroked.strokeColor = Qt::red;
  // A positive width draws only the outline, so no black fill appears; the negative width at the
  // next step fills the glyph in black as well.
  stroked.strokeWidth = 3;
  outlined.label->setAttributedText(AttributedString(QStringLiteral("I"), stroked));
  QImage image = outlined.page.renderImage();
  EXPECT_GT(countPixels(image, 0, 200, isReddish), 20);
  EXPECT_EQ(countPixels(image, 0, 200, isDark), 0);
  stroked.strokeWidth = -3;
  outlined.label->setAttributedText(AttributedString(QStringLiteral("I"), stroked));
  image = outlined.page.renderImage();
  EXPECT_GT(countPixels(image, 0, 200, isDark), 20);
}

TEST(AttributedTextTest, LabelWrapsLimitsAndTruncatesLines) {
  const QFont font = Font::systemFont(14);
  const QString text = QStringLiteral("Fibre broadband with two phone lines and a year of free calls");
  struct Case {
    int numberOfLines;
    LineBreakMode mode;
    int lines;
    std::function<bool(const QStringList &)> check;
    const char *what;
  };
  // U+2026 is the single-character ellipsis that truncation inserts.
  const QChar ellipsis(0x2026);
  const std::vector<Case> cases = {
      {0, LineBreakMode::WordWrap, 4, [&](const QStringList &l) { return l.join(QLatin1Char(' ')) == text; },
       "every word shown"},
      {2, LineBreakMode::TruncateTail, 2, [&](const QStringList &l) { return l.last().endsWith(ellipsis); },
       "the last line cut at its end"},
      {2, LineBreakMode::WordWrap, 2,
       [&](const QStringList &l) { return !l.join(QLatin1Char(' ')).contains(ellipsis); },
       "the rest left out"},
      {1, LineBreakMode::TruncateTail, 1,
       [&](const QStringList &l) {
         return l[0].startsWith(QStringLiteral("Fibre")) && l[0].endsWith(ellipsis);
       },
       "one line cut at the tail"},
      {1, LineBreakMode::TruncateHead, 1,
       [&](const QStringList &l) {
         return l[0].startsWith(ellipsis) && l[0].endsWith(QStringLiteral("calls"));
       },
       "one line cut at the head"},
      {1, LineBreakMode::TruncateMiddle, 1,
       [&](const QStringList &l) {
         return l[0].startsWith(QStringLiteral("Fibre")) && l[0].endsWith(QStringLiteral("calls")) &&
                l[0].contains(ellipsis);
       },
       "one line cut in the middle"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Label label(QRectF(0, 0, 120, 200));
    label.setFont(font);
    label.setNumberOfLines(c.numberOfLines);
    label.setLineBreakMode(c.mode);
    label.setAttributedText(AttributedString(text));
    const QStringList lines = label.layoutLines(120);
    EXPECT_EQ(lines.size(), c.lines) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(c.check(lines)) << lines.join(QLatin1Char('|')).toStdString();
    if (c.lines > 1) {
      // The fitted height is the line count times the line height, rounded up.
      EXPECT_NEAR(label.sizeThatFits(QSizeF(120, 0)).height(),
                  std::ceil(c.lines * QFontMetricsF(font).height()), 1);
    }
    // The width used never passes the box.
    EXPECT_LE(label.sizeThatFits(QSizeF(120, 0)).width(), 120);
  }

  // A frame too short for every line shows those that fit, the last cut.
  LabelOnPage shown(QRectF(0, 0, 120, 2 * QFontMetricsF(font).height() + 2));
  shown.label->setFont(font);
  shown.label->setNumberOfLines(0);
  shown.label->setAttributedText(AttributedString(text, colored(Qt::blue)));
  const QImage image = shown.page.renderImage();
  // Only that blue text is drawn is checked, not which line is cut.
  EXPECT_GT(countPixels(image, 0, 120, isBluish), 50);
}

TEST(AttributedTextTest, PlainAndAttributedTextReplaceEachOther) {
  const QFont font = Font::systemFont(16);
  LabelOnPage shown(QRectF(0, 0, 200, 30));
  Label &label = *shown.label;
  label.setFont(font);
  label.setTextColor(Qt::blue);
  label.setText(QStringLiteral("Plain text"));
  const QSizeF plainSize = label.sizeThatFits(QSizeF(200, 0));

  // The same characters attributed measure as the plain text.
  AttributedString red(QStringLiteral("Plain text"), colored(Qt::red));
  label.setAttributedText(red);
  EXPECT_EQ(label.text(), QStringLiteral("Plain text"));
  EXPECT_EQ(label.attributedText(), red);
  // Runs that set no font use the label's, so the attributed text measures exactly as the plain
  // one did.
  EXPECT_EQ(label.sizeThatFits(QSizeF(200, 0)), plainSize);
  QImage image = shown.page.renderImage();
  EXPECT_GT(countPixels(image, 0, 200, isReddish), 20);
  EXPECT_EQ(countPixels(image, 0, 200, isBluish), 0);

  // Plain text drops the attributed text: it is in the label's font and colour again.
  label.setText(QStringLiteral("Plain again"));
  EXPECT_EQ(label.text(), QStringLiteral("Plain again"));
  // setText turns the label's own font and colour into one explicit run.
  ASSERT_EQ(label.attributedText().runs().size(), 1u);
  EXPECT_EQ(label.attributedText().runs()[0].attributes.foregroundColor, QColor(Qt::blue));
  EXPECT_EQ(label.attributedText().runs()[0].attributes.font, font);
  image = shown.page.renderImage();
  EXPECT_EQ(countPixels(image, 0, 200, isReddish), 0);
  EXPECT_GT(countPixels(image, 0, 200, isBluish), 20);

  // Changing the label's colour later reaches runs that leave it unset.
  label.setAttributedText(AttributedString(QStringLiteral("Unset")));
  // The run's colour stays unset, so it is resolved from the label when painted, after this call.
  label.setTextColor(Qt::red);
  EXPECT_GT(countPixels(shown.page.renderImage(), 0, 200, isReddish), 20);
}

// The shapes the screens show: a price beside its struck-through old price, a
// coloured line with an icon, and a paragraph with room between its lines.
TEST(AttributedTextTest, ScreenshotOfAttributedLabels) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    View page(QRectF(0, 0, width, 260));
    page.setBackgroundColor(Qt::white);
    // Leaves a 10-point margin on each side of the page.
    const double inner = width - 20;

    auto *price = new Label(QRectF(10, 10, inner, 30), &page);
    TextAttributes now = inFont(Font::boldSystemFont(20));
    now.foregroundColor = QColor(0xff, 0x44, 0x00);
    AttributedString priceText(QStringLiteral("¥99.00"), now);
    TextAttributes was = inFont(Font::systemFont(13));
    was.foregroundColor = QColor(0x99, 0x99, 0x99);
    // The two spaces use the old-price style before strikethrough is set, so the line starts at
    // the "¥".
    priceText.append(QStringLiteral("  "), was);
    was.strikethrough = true;
    priceText.append(QStringLiteral("¥129.00"), was);
    price->setAttributedText(priceText);

    auto *line = new Label(QRectF(10, 50, inner, 30), &page);
    line->setFont(Font::systemFont(15));
    line->setTextColor(QColor(0x64, 0x64, 0x64));
    AttributedString lineText = AttributedString::withAttachment(
        {Image::named(QStringLiteral("icon_navbar_home")), QRectF(0, -3, 18, 18)});
    lineText.append(QStringLiteral(" 商城 "), colored(QColor(0xf9, 0x6c, 0x00)));
    // Runs with no colour or font take the label's 15-point font and grey.
    lineText.append(QStringLiteral("本月已售 "));
    TextAttributes count = colored(QColor(0x00, 0x7a, 0xff));
    count.underline = true;
    lineText.append(QStringLiteral("1024"), count);
    lineText.append(QStringLiteral(" 件"));
    line->setAttributedText(lineText);

    // Made with a height of 0; sizeToFit below gives it the height its text needs.
    auto *paragraph = new Label(QRectF(10, 90, inner, 0), &page);
    paragraph->setFont(Font::systemFont(14));
    paragraph->setTextColor(Qt::darkGray);
    paragraph->setNumberOfLines(0);
    paragraph->setLineBreakMode(LineBreakMode::WordWrap);
    TextAttributes body = withSpacing(6);
    AttributedString paragraphText(QStringLiteral("注：根据您办理套餐的不同，奖励的内容也不同。奖品为"),
                                   body);
    body.foregroundColor = QColor(0x00, 0x7a, 0xff);
    paragraphText.append(QStringLiteral("300M区内流量"), body);
    // reset makes the colour unset again, so these parts use the label's dark grey.
    body.foregroundColor.reset();
    paragraphText.append(QStringLiteral("或"), body);
    body.foregroundColor = QColor(0x00, 0x7a, 0xff);
    paragraphText.append(QStringLiteral("10元话费"), body);
    body.foregroundColor.reset();
    paragraphText.append(QStringLiteral("，以短信通知为准。Rewards arrive within thirty days."), body);
    paragraph->setAttributedText(paragraphText);
    paragraph->sizeToFit();
    EXPECT_GT(paragraph->frame().height(), 3 * 20);

    // Placed from the paragraph's fitted bottom, so it must follow sizeToFit.
    auto *centred = new Label(QRectF(10, paragraph->frame().bottom() + 10, inner, 24), &page);
    TextAttributes centredStyle = colored(QColor(0x00, 0x7a, 0xff));
    centredStyle.paragraphStyle = ParagraphStyle{0, Qt::AlignHCenter};
    centredStyle.font = Font::systemFont(13);
    centred->setAttributedText(AttributedString(QStringLiteral("查看协议 · 物流查询"), centredStyle));

    // Each width is compared with its own stored picture, named after the width.
    EXPECT_TRUE(matchesReferencePicture(page.renderImage(), QStringLiteral("attributed-%1").arg(width)));
  }
}

}  // namespace
