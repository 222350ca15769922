/*
 * Tests the fading hint views under a virtual clock: a bubble shown at a point, a timed notice,
 * and the MyAlertView shortcuts that put up a shared alert. Each fade test moves time with
 * Clock::advance and reads alpha at chosen instants, usually through expectAlphas with a table of
 * times and values. The fixture turns the virtual clock on in SetUp and off in TearDown, and
 * deletes any alerts still visible. Hints are made as children of the fixture's parent view.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <vector>

#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/AlertSummaries.h"
#include "tools/BubbleView.h"
#include "tools/CustomTimedAlertView.h"
#include "tools/MyAlertView.h"

namespace {

// Virtual time for the fades; a parent view for the hints.
class FadingHintsTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::setVirtual(true); }
  void TearDown() override {
    Clock::setVirtual(false);
    // Leftover alerts are deleted so a later test's visibleAlertSummaries starts empty.
    qDeleteAll(AlertView::visibleAlerts());
  }

  // The alpha read after each step of time, from the start.
  template <typename Read>
  static void expectAlphas(const std::vector<std::pair<int, double>> &table, Read read) {
    // Table times count from this call, not from the test's start, and must ascend, since each
    // step advances only by the difference; for example {1999, 2000} advances 1999 ms and then 1
    // ms.
    int now = 0;
    for (const auto &[at, alpha] : table) {
      Clock::advance(at - now);
      now = at;
      // A failed check then names the time it was read at.
      SCOPED_TRACE(at);
      EXPECT_NEAR(read(), alpha, 1e-9);
    }
  }

  // Every hint in these tests is a child of this view.
  View parent{QRectF(0, 0, 375, 300)};
};

TEST_F(FadingHintsTest, ABubbleSitsAboveItsPointAndFadesTwoSecondsLater) {
  auto *bubble = new BubbleView(QRectF(), QStringLiteral("bubble"), &parent);
  EXPECT_EQ(bubble->alpha(), 0);
  const QString message = QStringLiteral("号码已预占，请在30分钟内完成下单，超时将自动释放");
  bubble->ShowBubble_msg(QPointF(30, 200), message);

  // Measuring with the label's own font and a width limit of 240 gives the size the bubble wrapped
  // its text to.
  const QSizeF measured = Label::textSize(message, bubble->bubbleText()->font(), QSizeF(240, 1000));
  EXPECT_LE(measured.width(), 240);
  // The label sits at (21, 14) and is 10 larger each way than its text; text measured as 200 by 40
  // gives (21, 14, 210, 50).
  const QRectF label(21, 14, measured.width() + 10, measured.height() + 10);
  EXPECT_EQ(bubble->bubbleText()->frame(), label);
  EXPECT_EQ(bubble->bubbleText()->text(), message);
  // The stretched background starts at x 0 and is 30 wider than the label, so it covers the
  // label's 21 on the left and 9 on the right.
  EXPECT_EQ(bubble->bubbleImageView()->frame(), QRectF(0, 14, label.width() + 30, label.height()));
  // Its bottom lies on the point.
  EXPECT_EQ(bubble->frame().topLeft(), QPointF(30, 200 - label.height() - 14));
  EXPECT_EQ(bubble->frame().bottom(), 200);
  EXPECT_EQ(bubble->frame().width(), label.width() + 30);
  EXPECT_TRUE(bubble->bubbleImageView()->image().isStretchable());
  EXPECT_EQ(bubble->bubbleImageView()->image().leftCapWidth(), 20);
  EXPECT_EQ(bubble->bubbleImageView()->image().topCapHeight(), 14);

  // Alpha holds at 1 until 2000 ms, then drops 0.2 every 100 ms, keeping each value between steps
  // (0.8 still at 2099). It reaches 0 at 2400 and stays there.
  expectAlphas({{1999, 1.0},
                {2000, 0.8},
                {2099, 0.8},
                {2100, 0.6},
                {2200, 0.4},
                {2300, 0.2},
                {2400, 0.0},
                {5000, 0.0}},
               [bubble] { return bubble->alpha(); });
  // It stays where it was, invisible.
  EXPECT_EQ(bubble->parentWidget(), &parent);
  // The fade ends at alpha 0 without hiding or removing the bubble.
  EXPECT_FALSE(bubble->hidden());
}

TEST_F(FadingHintsTest, ShowingABubbleAgainStartsItsTwoSecondsAfresh) {
  auto *bubble = new BubbleView(QRectF(), QStringLiteral("bubble"), &parent);
  bubble->ShowBubble_msg(QPointF(0, 100), QStringLiteral("一"));
  Clock::advance(2100);
  EXPECT_NEAR(bubble->alpha(), 0.6, 1e-9);
  bubble->ShowBubble_msg(QPointF(0, 100), QStringLiteral("二"));
  // expectAlphas counts from the second show, so the same 2000 ms hold and 0.2 steps appear again
  // rather than the fade going on from 0.6.
  expectAlphas({{1999, 1.0}, {2000, 0.8}, {2100, 0.6}, {2400, 0.0}}, [bubble] { return bubble->alpha(); });
}

TEST_F(FadingHintsTest, ANoticeFadesAMomentAfterItShows) {
  auto *notice = new CustomTimedAlertView(QRectF(80, 40, 200, 60), QStringLiteral("notice"),
                                          QStringLiteral("旧"), &parent);
  // Before any text is shown, the image is transparent and passing time changes nothing.
  EXPECT_EQ(notice->frame(), QRectF(80, 40, 200, 60));
  EXPECT_EQ(notice->iImageView()->frame(), QRectF(0, 0, 200, 60));
  EXPECT_EQ(notice->iImageView()->alpha(), 0);
  // The label is inset 10 on each side of the 200 wide frame: 200 - 20 = 180.
  EXPECT_EQ(notice->iLabel()->frame(), QRectF(10, 0, 180, 60));
  EXPECT_EQ(notice->iLabel()->numberOfLines(), 2);
  Clock::advance(5000);
  EXPECT_EQ(notice->iImageView()->alpha(), 0);  // nothing fades before it shows

  notice->changeAlphaImageName_labelText(QStringLiteral("notice"), QStringLiteral("订单已提交"));
  EXPECT_EQ(notice->iLabel()->text(), QStringLiteral("订单已提交"));
  // After 1500 ms alpha falls 0.3 every 100 ms: 1.0, 0.7, 0.4, 0.1, and then 0 instead of -0.2.
  expectAlphas({{1499, 1.0}, {1500, 0.7}, {1600, 0.4}, {1700, 0.1}, {1800, 0.0}, {4000, 0.0}},
               [notice] { return notice->iImageView()->alpha(); });
}

// The notice is deleted at 1000 ms, before its fade starts at 1500, and the bubble at 2100, one
// step into its fade. The later advances must not reach either deleted view. QPointer shows that
// both were really destroyed.
TEST_F(FadingHintsTest, AHintGoneWhileFadingTakesNoFurtherStep) {
  QPointer<BubbleView> bubble = new BubbleView(QRectF(), QStringLiteral("bubble"), &parent);
  QPointer<CustomTimedAlertView> notice =
      new CustomTimedAlertView(QRectF(0, 0, 200, 60), QStringLiteral("notice"), QString(), &parent);
  bubble->ShowBubble_msg(QPointF(0, 100), QStringLiteral("一"));
  notice->changeAlphaImageName_labelText(QStringLiteral("notice"), QStringLiteral("二"));
  Clock::advance(1000);
  delete notice.data();  // before its fade begins
  Clock::advance(1100);
  delete bubble.data();  // within its fade
  Clock::advance(3000);
  EXPECT_TRUE(bubble.isNull());
  EXPECT_TRUE(notice.isNull());
}

TEST_F(FadingHintsTest, TheAlertShortcutsShowTheSharedNotice) {
  struct Case {
    const char *name;
    std::function<void()> show;
    QString shown;
  };
  // Each summary reads tag|title|message|buttons. With no title or an empty one, the alert uses
  // the same default title. With no button given, it gets a single default button. The cancel
  // button comes before the other buttons.
  const std::vector<Case> cases = {
      {"message", [] { MyAlertView::showSimpleAlertView(QStringLiteral("请先登录")); },
       "0|提示信息|请先登录|确定"},
      {"with a title",
       [] {
         MyAlertView::showSimpleAlertView_withTitle(QStringLiteral("无网络"), QStringLiteral("温馨提示"));
       },
       "0|温馨提示|无网络|确定"},
      {"without a title",
       [] { MyAlertView::showSimpleAlertView_withTitle(QStringLiteral("无网络"), QString()); },
       "0|提示信息|无网络|确定"},
      {"delegate and tag",
       [] { MyAlertView::showSimpleAlertView_delegate_tag(QStringLiteral("已保存"), nullptr, 7); },
       "7|提示信息|已保存|确定"},
      {"title, delegate and tag",
       [] {
         MyAlertView::showSimpleAlertView_withTitle_delegate_tag(QStringLiteral("已保存"),
                                                                 QStringLiteral("完成"), nullptr, 8);
       },
       "8|完成|已保存|确定"},
      {"buttons in order",
       [] {
         MyAlertView::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
             QStringLiteral("提示"), QStringLiteral("继续？"), nullptr, 9, QStringLiteral("取消"),
             {QStringLiteral("继续"), QStringLiteral("稍后")});
       },
       "9|提示|继续？|取消,继续,稍后"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no alerts, so only the one it shows is summarized.
    qDeleteAll(AlertView::visibleAlerts());
    c.show();
    // Exactly one alert must be visible after each shortcut.
    EXPECT_EQ(visibleAlertSummaries(), QStringList{c.shown});
  }
}

}  // namespace
