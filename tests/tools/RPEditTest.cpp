/*
 * Tests RPEdit, a 15-point label that refits its frame to each new text while keeping its origin
 * and wrapping at kWrapWidth. Setting the same text again leaves a frame set by hand untouched.
 */
#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "tools/RPEdit.h"

namespace {

// The text is long enough to wrap to more than two lines at the wrap width.
const QString kLongText = QStringLiteral(
    "北京市东城区示例胡同8号院3号楼2单元501室，北京市东城区示例胡同8号院3号楼2单元501室，再往东一百米");

TEST(RPEditTest, TheFrameFollowsTheTextWrappedAtThreeHundredPoints) {
  RPEdit label(QRectF(10, 20, 300, 20));
  EXPECT_EQ(label.font(), Font::systemFont(15));

  label.setText(kLongText);
  const QSizeF wrapped = Label::textSize(kLongText, label.font(), QSizeF(RPEdit::kWrapWidth, 1e6));
  EXPECT_EQ(label.numberOfLines(), 0);
  EXPECT_EQ(label.frame().topLeft(), QPointF(10, 20));
  // Taller than two lines of one character, so the text really wrapped.
  EXPECT_GT(wrapped.height(), 2 * Label::textSize("北", label.font(), QSizeF(300, 1e6)).height());
  EXPECT_EQ(label.frame().height(), wrapped.height());
  EXPECT_LE(label.frame().width(), 300);

  // Short text shrinks the frame to one line, well under half the width.
  label.setText(QStringLiteral("姓       名:"));
  EXPECT_EQ(label.frame().topLeft(), QPointF(10, 20));
  EXPECT_EQ(label.frame().size(), label.sizeThatFits(QSizeF(300, 0)));
  EXPECT_LT(label.frame().width(), 150);
  EXPECT_EQ(label.frame().height(), Label::textSize("北", label.font(), QSizeF(300, 1e6)).height());
}

TEST(RPEditTest, TheSameTextAgainLeavesTheFrameAlone) {
  RPEdit label(QRectF(0, 0, 300, 20));
  label.setText(QStringLiteral("入网号码:"));
  const QRectF moved(5, 5, 200, 40);
  label.setFrame(moved);
  // The same text again does not refit, so the frame set by hand stays.
  label.setText(QStringLiteral("入网号码:"));
  EXPECT_EQ(label.frame(), moved);
}

}  // namespace
