/*
 * Builds the spare tools' gallery sections at three screen widths and checks what each holds: the
 * circles, the bubble, the timed notice, the typed text fields, the timer and the date button.
 * Each section is photographed against a reference picture. Instant animations and the virtual
 * clock let Clock::advance drive the timer. Each width gets a fresh gallery, deleted with its
 * view, and the globals are put back at the end.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/support/Screenshots.h"
#include "tools/BubbleView.h"
#include "tools/CircleView.h"
#include "tools/CustomTimedAlertView.h"
#include "tools/ToolsGallery.h"
#include "tools/UITextField+UITextFiledTypeMode.h"

namespace {

// The spare tools' sections, photographed at the screens' widths.
TEST(SpareToolsGalleryTest, ShowsThePickerHintsTimerCirclesAndTypedFields) {
  View::setAnimationsInstant(true);
  Clock::setVirtual(true);
  const QSize original = ApplicationWindow::screenSize();
  ToolsGallery::addSections();
  for (const int width : {320, 375, 414}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize(QSize(width, 667));
    auto *gallery = new ControlGallery();  // goes with its view
    View *view = gallery->view();
    // Takes the section's holder as a View and compares it with the reference named for the
    // section and width. The assert leaves only the lambda.
    const auto save = [width](QWidget *section, const char *name) {
      auto *box = qobject_cast<View *>(section);
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(matchesReferencePicture(
          box->renderImage(), QStringLiteral("gallery-%1-%2").arg(QLatin1String(name)).arg(width)));
    };

    const QList<CircleView *> circles = view->findChildren<CircleView *>();
    ASSERT_EQ(circles.size(), 3);
    // The first circle is empty and the last is full.
    EXPECT_EQ(circles[0]->progress(), 0.0f);
    EXPECT_EQ(circles[2]->progress(), 1.0f);
    save(circles[0]->parentWidget(), "circles");

    const QList<BubbleView *> bubbles = view->findChildren<BubbleView *>();
    ASSERT_EQ(bubbles.size(), 1);
    EXPECT_EQ(bubbles[0]->alpha(), 1.0);
    save(bubbles[0]->parentWidget(), "bubble");
    const QList<CustomTimedAlertView *> notices = view->findChildren<CustomTimedAlertView *>();
    ASSERT_EQ(notices.size(), 1);
    save(notices[0]->parentWidget(), "notice");

    QList<TextField *> fields;
    for (TextField *field : view->findChildren<TextField *>()) {
      // Fields with mode 0 are left out, and five typed fields remain, in child order.
      if (UITextFiledTypeMode::modeOf(*field) != 0) fields << field;
    }
    ASSERT_EQ(fields.size(), 5);
    // The first three fields get texts. The checks below then look for verdicts among the direct
    // child labels of the fields' holder that are drawn in this blue and have text, in child
    // order.
    fields[0]->setText(QStringLiteral("13812345678"));
    fields[1]->setText(QStringLiteral("44010619900101123X"));
    fields[2]->setText(QStringLiteral("62220212345678"));
    EXPECT_EQ(UITextFiledTypeMode::modeOf(*fields[4]), UITextFiledTypeMode::kAddress);
    QStringList verdicts;
    for (Label *label : fields[0]->parentWidget()->findChildren<Label *>(Qt::FindDirectChildrenOnly)) {
      if (label->textColor() == QColor(0x2E, 0x86, 0xDE) && !label->text().isEmpty())
        verdicts << label->text();
    }
    EXPECT_EQ(verdicts, (QStringList{"移动", "有效", "无效"}));
    save(fields[0]->parentWidget(), "typed-fields");

    // The timer counts a second at a time.
    Label *counter = nullptr;
    for (Label *label : view->findChildren<Label *>()) {
      // The last label starting with this prefix is taken as the counter.
      if (label->text().startsWith(QStringLiteral("已计时"))) counter = label;
    }
    ASSERT_NE(counter, nullptr);
    // Three virtual seconds give a count of 3.
    Clock::advance(3000);
    EXPECT_EQ(counter->text(), QStringLiteral("已计时 3 秒"));

    Button *dateButton = nullptr;
    for (Button *button : view->findChildren<Button *>()) {
      if (button->titleForState(Button::Normal) == QStringLiteral("选日期")) dateButton = button;
    }
    ASSERT_NE(dateButton, nullptr);
    save(dateButton->parentWidget(), "picker-buttons");
    // Frees the gallery with its view before the clock moves again.
    delete view;
    Clock::advance(15000);  // the gone timer and hints do nothing
  }
  // Restored in the reverse of the order they were set.
  ApplicationWindow::setScreenSize(original);
  Clock::setVirtual(false);
  View::setAnimationsInstant(false);
}

}  // namespace
