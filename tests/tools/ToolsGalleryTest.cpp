/*
 * Builds the tools gallery at three screen widths and checks its two area boxes and its two code
 * buttons, both by their state and against reference pictures. Animations are instant and the
 * clock is virtual, so the counting button ticks only when the test advances it. The real screen
 * size is saved so it can be put back at the end.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/support/Screenshots.h"
#include "tools/ComBoxView.h"
#include "tools/ToolsGallery.h"
#include "tools/UIButton+UIButtonTimer.h"

namespace {

// The area boxes and the code buttons in the gallery, photographed section by
// section at the widths the screens lay out for.
TEST(ToolsGalleryTest, ShowsTheAreaBoxesAndTheCodeButtons) {
  View::setAnimationsInstant(true);
  Clock::setVirtual(true);
  const QSize original = ApplicationWindow::screenSize();
  // Sections are added once, before the loop, and each gallery built below is searched for them.
  ToolsGallery::addSections();
  for (const int width : {320, 375, 414}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize(QSize(width, 667));
    auto *gallery = new ControlGallery();  // goes with its view
    View *view = gallery->view();
    Clock::advance(0);  // the counting button's first tick

    const QList<ComBoxView *> boxes = view->findChildren<ComBoxView *>();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_FALSE(boxes[0]->isOpen());
    EXPECT_EQ(boxes[0]->titleLabel()->text(), "点击选择地址");
    // The second box starts open, and its 160-high list must fit inside the section that holds
    // both boxes.
    EXPECT_TRUE(boxes[1]->isOpen());
    EXPECT_EQ(boxes[1]->listTable()->frame().height(), 160);
    auto *boxSection = qobject_cast<View *>(boxes[0]->parentWidget());
    ASSERT_NE(boxSection, nullptr);
    EXPECT_GE(boxSection->frame().height(), boxes[1]->listTable()->frame().bottom());
    EXPECT_TRUE(
        matchesReferencePicture(boxSection->renderImage(), QStringLiteral("gallery-combox-%1").arg(width)));

    QStringList titles;
    View *buttonSection = nullptr;
    for (Button *button : view->findChildren<Button *>()) {
      const QString title = button->titleForState(Button::Normal);
      // Only the plain code button and the counting one match, and the counting one reads 12s
      // after its first tick. The section kept is the last match's parent.
      if (title != "获取验证码" && !title.startsWith("重新获取")) continue;
      titles.append(title);
      buttonSection = qobject_cast<View *>(button->parentWidget());
    }
    EXPECT_EQ(titles, (QStringList{"获取验证码", "重新获取(12s)"}));
    ASSERT_NE(buttonSection, nullptr);
    EXPECT_TRUE(matchesReferencePicture(buttonSection->renderImage(),
                                        QStringLiteral("gallery-code-button-%1").arg(width)));
    delete view;
    Clock::advance(15000);  // the countdown of a gone button stops
  }
  ApplicationWindow::setScreenSize(original);
  Clock::setVirtual(false);
  View::setAnimationsInstant(false);
}

}  // namespace
