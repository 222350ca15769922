/*
 * Checks the password strength rating and its counting helpers, the inset label, the strike line
 * of the crossed label, the long-press copy label, and two button effects. Label tests render to
 * an image and compare where the ink falls. The copy test holds the clock still, so the press
 * lasts exactly as long as Clock::advance says. The arrow test reads the state shared by all arrow
 * buttons before acting, so it passes whatever state earlier code left behind.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "platform/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Pasteboard.h"
#include "tests/support/ClockHeldStill.h"
#include "tools/CrossLineLable.h"
#include "tools/InsetsLabel.h"
#include "tools/RFPasswordStrength.h"
#include "tools/UIButton+VzkButton.h"
#include "tools/UILabel+CopyPLabel.h"

namespace {

// The first column that holds any dark pixel, or -1.
int firstInkColumn(const QImage &image) {
  // Columns are scanned left to right, so the first hit is the leftmost. Dark means gray below 128
  // and alpha above 128, which leaves transparent pixels out.
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) > 128) return x;
    }
  }
  // No ink anywhere gives -1, which the caller's ASSERT_GE rejects.
  return -1;
}

TEST(PasswordStrengthTest, StrengthByLengthAndKinds) {
  struct Case {
    QString password;
    int strength;
  };
  // Thirteen characters with an upper case letter, a digit and a symbol give Strong; twelve give
  // at most Medium. Without an upper case letter the result is Weak at any length. ">" and "?" do
  // not count as symbols, while "'" does.
  const std::vector<Case> cases = {
      {QStringLiteral("Ab1!xy"), RFPasswordStrength::Weak},  // six characters
      {QStringLiteral("abcdef1"), RFPasswordStrength::Weak},
      {QStringLiteral("Abcdef1"), RFPasswordStrength::Medium},
      {QStringLiteral("Abcdefghijk1!"), RFPasswordStrength::Strong},  // thirteen
      {QStringLiteral("Abcdefghijk1x"), RFPasswordStrength::Medium},
      {QStringLiteral("Abcdefghij1!"), RFPasswordStrength::Medium},       // twelve is never strong
      {QStringLiteral("abcdefgh12345!@#$%^"), RFPasswordStrength::Weak},  // no upper case
      {QStringLiteral("Abcdefghijk1>"), RFPasswordStrength::Medium},      // > is no symbol
      {QStringLiteral("Abcdefghijk1?"), RFPasswordStrength::Medium},
      {QStringLiteral("Abcdefghijk1'"), RFPasswordStrength::Strong},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.password.toStdString());
    EXPECT_EQ(RFPasswordStrength::checkPasswordStrengthWithPassword(c.password), c.strength);
  }
  // "Ä" counts as upper case, so "AbCÄ" gives 3.
  EXPECT_EQ(RFPasswordStrength::countUppercaseLetters(QStringLiteral("AbCÄ")), 3);
  EXPECT_EQ(RFPasswordStrength::countUppercaseLetters(QString()), 0);
  EXPECT_EQ(RFPasswordStrength::countNumbers(QStringLiteral("a1b2c3")), 1);  // presence, not a count
  // None of these punctuation marks counts, so the result is 0.
  EXPECT_EQ(RFPasswordStrength::countSymbols(QStringLiteral("a>b?c/d\\e|f,g.")), 0);
}

TEST(LabelsTest, InsetsMoveTheTextIn) {
  const QRectF frame(0, 0, 120, 30);
  InsetsLabel plain(frame, EdgeInsets{});
  InsetsLabel inset(frame, EdgeInsets{0, 5, 0, 5});
  for (InsetsLabel *label : {&plain, &inset}) {
    label->setText(QStringLiteral("标签"));
    label->setFont(Font::systemFont(16));
    label->setBackgroundColor(Qt::white);
  }
  const int plainInk = firstInkColumn(plain.renderImage());
  const int insetInk = firstInkColumn(inset.renderImage());
  ASSERT_GE(plainInk, 0);
  // The two labels differ only by a left inset of 5, so the first ink moves exactly 5 columns.
  EXPECT_EQ(insetInk - plainInk, 5);
  EXPECT_EQ(inset.frame(), frame);  // the label's own size is unchanged
}

TEST(LabelsTest, StrikeSpansTheTextFromItsAlignedSide) {
  CrossLineLable label(QRectF(0, 0, 200, 20));
  label.setText(QStringLiteral("¥1,299.00"));
  label.setFont(Font::systemFont(14));
  // In a 20-high label the strike runs at y = 10 across the measured text width, starting at 0
  // when the text is left-aligned.
  const double width = Label::textWidth(label.text(), label.font());
  EXPECT_EQ(label.strikeLine(label.bounds()), QLineF(0, 10, width, 10));
  label.setTextAlignment(Qt::AlignRight);
  // Right alignment moves the strike to end at the label's 200-wide edge.
  EXPECT_EQ(label.strikeLine(label.bounds()), QLineF(200 - width, 10, 200, 10));
  label.setText(QString());
  EXPECT_EQ(label.strikeLine(label.bounds()).length(), 0);
}

TEST(LabelsTest, LongPressOnACopyLabelCopiesItsText) {
  // The clock stands still, so the 500 advanced below is the whole length of the press.
  const ClockHeldStill clock;
  View root(QRectF(0, 0, 320, 100));
  auto *label = new Label(QRectF(10, 10, 200, 30), &root);
  label->setText(QStringLiteral("订单号 20151216001"));
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  CopyPLabel::setAsCopyLabel(*label);
  EXPECT_TRUE(label->userInteractionEnabled());
  EXPECT_TRUE(CopyPLabel::canPerformAction_withSender(*label, "copy:"));
  EXPECT_FALSE(CopyPLabel::canPerformAction_withSender(*label, "paste:"));

  // Clearing the pasteboard first means the equality below can only come from the copy.
  Pasteboard::setString(QString());
  QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, QPoint(50, 20));
  // Holding for 500 while the mouse is down is what opens the edit menu here.
  Clock::advance(500);
  EXPECT_TRUE(EditMenu::shared().isMenuVisible());
  QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, QPoint(50, 20));
  EXPECT_TRUE(label->hasFocus());
  EditMenu::shared().copyAction()->trigger();
  EXPECT_EQ(Pasteboard::string(), label->text());
  EXPECT_FALSE(EditMenu::shared().isMenuVisible());
}

TEST(ButtonEffectsTest, GlowStaysAfterAReleaseOutside) {
  View root(QRectF(0, 0, 320, 200));
  auto *button = new Button(QRectF(10, 10, 100, 40), &root);
  VzkButton::setMagiaShow(*button, true);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));

  QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
  // Pressing lights a red shadow at full opacity with no offset.
  EXPECT_EQ(button->shadowOpacity(), 1);
  EXPECT_EQ(button->shadowColor(), QColor(Qt::red));
  EXPECT_EQ(button->shadowOffset(), QPointF(0, 0));
  QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, QPoint(300, 180));
  // Releasing outside the button leaves the glow on; only a release inside turns it off.
  EXPECT_EQ(button->shadowOpacity(), 1);
  QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(button->shadowOpacity(), 0);
}

TEST(ButtonEffectsTest, ArrowButtonsShareOneState) {
  View root(QRectF(0, 0, 320, 200));
  auto *first = new Button(QRectF(0, 0, 150, 40), &root);
  auto *second = new Button(QRectF(0, 100, 150, 40), &root);
  VzkButton::setUpDownBtn(*first);
  VzkButton::setUpDownBtn(*second);
  auto *firstArrow = qobject_cast<ImageView *>(first->viewWithTag(VzkButton::kArrowTag));
  auto *secondArrow = qobject_cast<ImageView *>(second->viewWithTag(VzkButton::kArrowTag));
  ASSERT_NE(firstArrow, nullptr);
  // The 20x20 arrow sits against the right edge (150 - 20 = 130) and is centred in the 40-high
  // button (y = 10).
  EXPECT_EQ(firstArrow->frame(), QRectF(130, 10, 20, 20));
  const QImage down = Image::named(QStringLiteral("arrow.png")).bitmap();
  const QImage up = Image::named(QStringLiteral("arrowingg.png")).bitmap();
  ASSERT_NE(down, up);

  // The flag is shared by every arrow button, so its starting value is read rather than assumed.
  // From false: the first tap shows "up", the second tap shows "down", and the flag is false
  // again.
  const bool flippedBefore = VzkButton::arrowIsFlipped();
  emit first->touchUpInside();
  EXPECT_EQ(firstArrow->image().bitmap(), flippedBefore ? down : up);
  emit second->touchUpInside();
  EXPECT_EQ(secondArrow->image().bitmap(), flippedBefore ? up : down);
  EXPECT_EQ(VzkButton::arrowIsFlipped(), flippedBefore);
}

}  // namespace
