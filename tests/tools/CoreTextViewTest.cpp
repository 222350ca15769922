/*
 * Checks the fixed two-paragraph notice that CoreTextView builds: its exact text, which characters
 * are blue and which are grey, and that every run uses Helvetica at 14. It also renders the view
 * on white and checks that the ink starts near the top, stays inside the bounds and includes blue.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/ui/Font.h"
#include "tools/CoreTextView.h"

namespace {

// The characters of the notice that are drawn in this colour.
QString charactersIn(const AttributedString &text, const QColor &color) {
  // Joins, in run order and with no separator, the text of each run whose foreground colour
  // matches exactly, so two separate blue runs come back as one glued string.
  QString found;
  for (const AttributedString::Run &run : text.runs()) {
    if (run.attributes.foregroundColor == color) found += text.string().mid(run.start, run.length);
  }
  return found;
}

TEST(CoreTextViewTest, TheNoticeIsGreyHelveticaWithTheBranchAndTheReplyWordInBlue) {
  EXPECT_EQ(
      CoreTextView::noticeText(),
      QStringLiteral(
          "扫码关注\"Kelvarn\"官网微信,回复\"绑定\"，按提示完成电子协议认证，即可获取Kelvarn赠送的奖励噢！\n"
          "注：根据您办理套餐的不同，奖励的内容也不同。奖品为300M区内流量或10元话费。"));
  const AttributedString notice = CoreTextView::notice();
  // Only the first "Kelvarn", between the quotation marks, is blue.
  EXPECT_EQ(charactersIn(notice, QColor(0, 0, 255)), QStringLiteral("Kelvarn绑定"));
  // Searching from index 10 skips the first occurrence and lands on the second one, which must be
  // grey.
  EXPECT_EQ(notice.attributesAt(notice.string().indexOf("Kelvarn", 10)).foregroundColor,
            QColor(128, 128, 128));
  for (const AttributedString::Run &run : notice.runs()) {
    ASSERT_TRUE(run.attributes.font.has_value());
    EXPECT_EQ(*run.attributes.font, Font::fontWithName(QStringLiteral("Helvetica"), 14));
  }
}

TEST(CoreTextViewTest, DrawsFromTheTopWithinItsBounds) {
  CoreTextView view(QRectF(0, 0, 275, 150));
  view.setBackgroundColor(Qt::white);
  // RGB32 drops alpha, so comparing a pixel with opaque white is exact.
  const QImage image = view.renderImage().convertToFormat(QImage::Format_RGB32);
  int top = -1;
  int bottom = -1;
  bool blue = false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel == QColor(Qt::white)) continue;
      if (top < 0) top = y;
      bottom = y;
      blue = blue || (pixel.blue() > 200 && pixel.red() < 80);
    }
  }
  EXPECT_GE(top, 0);
  // Limits scale with the rendered height, so a larger pixel ratio keeps them proportional; at 300
  // pixels high the first ink must fall above row 20.
  EXPECT_LT(top, 10 * image.height() / 150);      // starts at the top
  EXPECT_LT(bottom, 120 * image.height() / 150);  // the two paragraphs take less than the height
  EXPECT_TRUE(blue);
}

}  // namespace
