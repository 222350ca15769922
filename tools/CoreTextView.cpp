/*
 * Builds the notice as an attributed string of alternating grey and blue runs in 14-point
 * Helvetica, then paints it over the view's background, filling the frame from its top-left
 * corner. notice() rebuilds the string on every call, so each paint and each noticeText() call
 * makes a fresh copy.
 */
#include "tools/CoreTextView.h"

#include <QPainter>

#include "platform/ui/Font.h"

namespace {

const QColor kNoticeGray(128, 128, 128);
const QColor kNoticeBlue(0, 0, 255);

}  // namespace

QString CoreTextView::noticeText() { return notice().string(); }

AttributedString CoreTextView::notice() {
  TextAttributes gray;
  gray.font = Font::fontWithName(QStringLiteral("Helvetica"), 14);
  gray.foregroundColor = kNoticeGray;
  // The blue style copies the grey one, so both runs share the same font.
  TextAttributes blue = gray;
  blue.foregroundColor = kNoticeBlue;

  AttributedString text(QStringLiteral("扫码关注\""), gray);
  text.append(QStringLiteral("Kelvarn"), blue);
  text.append(QStringLiteral("\"官网微信,回复\""), gray);
  text.append(QStringLiteral("绑定"), blue);
  text.append(QStringLiteral("\"，按提示完成电子协议认证，即可获取Kelvarn赠送的奖励噢！\n"
                             "注：根据您办理套餐的不同，奖励的内容也不同。奖品为300M区内流量或10元话费。"),
              gray);
  return text;
}

void CoreTextView::paintEvent(QPaintEvent * /*event*/) {
  QPainter painter(this);
  paintBackground(painter);
  notice().drawInRect(painter, QRectF(QPointF(0, 0), frame().size()));
}
