/*
 * Checks the two-label cell built by CellStyle. The caption and value frames are derived from the
 * current screen width, and the value turns blue only for a few captions ending in an ASCII colon.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ScreenMetrics.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "tools/CellStyle.h"

namespace {

TEST(CellStyleTest, CaptionAndValueShareTheScreenWidth) {
  // The screen size is global, so it is saved here and put back after the loop for the tests that
  // follow.
  const QSizeF saved = ScreenMetrics::size();
  for (const double width : {320.0, 375.0}) {
    SCOPED_TRACE(width);
    ScreenMetrics::setSize(QSizeF(width, 667));
    CellStyle cell(TableViewCellStyle::Default, "CellStyle");
    // At 320 wide, width / 2 - 30 is 130: the caption sits at x 30 and is 130 wide, and the value
    // starts at x 130 and is 170 wide, ending 20 short of the edge.
    EXPECT_EQ(cell.label1()->frame(), QRectF(30, 0, width / 2 - 30, cell.height()));
    EXPECT_EQ(cell.label2()->frame(), QRectF(width / 2 - 30, 5, width / 2 + 10, 33));
    EXPECT_EQ(cell.label1()->text(), "");
    EXPECT_EQ(cell.label2()->text(), "2222222");
    EXPECT_EQ(cell.label2()->tag(), CellStyle::kValueTag);
    EXPECT_EQ(cell.label2()->numberOfLines(), 0);
    EXPECT_EQ(cell.label2()->font(), Font::systemFont(13));
    EXPECT_EQ(cell.selectionStyle(), TableViewCellSelectionStyle::None);
  }
  ScreenMetrics::setSize(saved);
}

TEST(CellStyleTest, TheValueIsBlueUnderACaptionThatNamesAPage) {
  struct Case {
    QString caption;
    QColor colour;
  };
  const std::vector<Case> cases = {
      {"查看证件:", Qt::blue}, {"物流查询:", Qt::blue}, {"查看协议:", Qt::blue},
      {"物流查询", Qt::black}, {"查看协议：", Qt::black},  // no colon, a full-width colon
      {"订单状态:", Qt::black}, {"", Qt::black},
  };
  // One cell serves every case, so a black case after a blue one shows the colour is reset on each
  // call rather than left over from the previous caption.
  CellStyle cell(TableViewCellStyle::Default, "CellStyle");
  const QRectF valueFrame = cell.label2()->frame();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    cell.setLabel1Text_label2Text(c.caption, "value");
    EXPECT_EQ(cell.label1()->text(), c.caption);
    EXPECT_EQ(cell.label2()->text(), "value");
    EXPECT_EQ(cell.label2()->textColor(), c.colour);
    EXPECT_EQ(CellStyle::isLinkCaption(c.caption), c.colour == QColor(Qt::blue));
    EXPECT_EQ(cell.label2()->frame(), valueFrame);
  }
}

}  // namespace
