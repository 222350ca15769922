/*
 * Lays out one long mixed Chinese and Latin product name in a label 150 wide and asks how many
 * lines fit boxes of different heights. The line count is set to 0, so only the box height and the
 * line break mode decide. The test checks how many lines are shown, whether the last shown line
 * ends with an ellipsis (U+2026), and that every shown line fits the width.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

// A label of a product card: 14-point text in a box of a little under two
// lines, so a long name keeps one line and says that more follows.
TEST(LabelLinesTest, LinesBeyondTheHeightAreCutWithAnEllipsisOnTheLastShown) {
  const QString longName = QStringLiteral("华为 Mate 8 全网通 4G 手机 双卡双待 32G 香槟金");
  const QFont font = Font::systemFont(14);
  // One line's height in this font. Box heights are given as multiples of it.
  const double line = QFontMetricsF(font).height();
  const double width = 150;
  struct Case {
    const char *name;
    QString text;
    double height;
    Label::LineBreakMode mode;
    int lines;
    bool ellipsis;
  };
  // A lines value of -1 means every laid-out line is shown. Room for 1.7 lines shows one line, and
  // with TruncateTail it ends in an ellipsis. Room for exactly two lines shows two, still cut.
  // Clip shows the same one line without an ellipsis, and a short text fits one line uncut.
  const Case cases[] = {
      {"everything fits", longName, line * 4, Label::LineBreakMode::TruncateTail, -1, false},
      {"one line of room", longName, line * 1.7, Label::LineBreakMode::TruncateTail, 1, true},
      {"two lines of room", longName, line * 2, Label::LineBreakMode::TruncateTail, 2, true},
      {"clipped, not cut", longName, line * 1.7, Label::LineBreakMode::Clip, 1, false},
      {"short text", QStringLiteral("手机 2"), line * 1.7, Label::LineBreakMode::TruncateTail, 1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Label label(QRectF(0, 0, width, c.height));
    label.setFont(font);
    label.setNumberOfLines(0);
    label.setLineBreakMode(c.mode);
    label.setText(c.text);
    const QStringList all = label.layoutLines(width);
    const QStringList shown = label.linesShownIn(QRectF(0, 0, width, c.height));
    EXPECT_EQ(shown.size(), c.lines < 0 ? all.size() : c.lines);
    EXPECT_EQ(shown.last().endsWith(QChar(0x2026)), c.ellipsis) << shown.join('|').toStdString();
    // Advances are fractional, so a half-unit tolerance covers rounding in the measurement.
    for (const QString &text : shown) EXPECT_LE(QFontMetricsF(font).horizontalAdvance(text), width + 0.5);
  }
}

}  // namespace
