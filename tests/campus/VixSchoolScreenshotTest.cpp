/*
 * Opens the campus order screen on a 320 by 568 and a 375 by 667 window and checks the frames of
 * its title bar, SMS view, reader number row, code buttons, remark and bottom bar. It then fills
 * the screen in and compares the window with reference pictures in four states: mode "2" by SMS
 * code, mode "2" by reader, the street list, and mode "1". Each shot first runs one turn, so
 * pending drawing is done before the comparison.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/TextView.h"
#include "tests/campus/VixSchoolTest.h"
#include "tests/support/Screenshots.h"
#include "tools/QVRPopListView.h"

namespace {

using Screen = VixSchoolViewController;

// The campus order as the agent sees it: mode "2" in both ways, mode "1",
// and the street list, on the small and the usual phone.
TEST_F(VixSchoolTest, Screenshots) {
  Clock::setAutoAdvance(true);
  const auto shoot = [](const QString &name, int width) {
    runNextTurn();
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("VixSchool-%1-%2").arg(name).arg(width)));
  };
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    // Only 320 gets the 568 height, and the bottom bar check further down expects the same two
    // heights.
    ApplicationWindow::setScreenSize({width, width == 320 ? 568 : 667});
    makeStack();

    Screen *screen = openScreen("2");
    ASSERT_NE(screen, nullptr);
    // Rows of 50 with 100 by 40 buttons at their right end, the reader's
    // number row in the SMS view's place at half its height, a remark of 100.
    EXPECT_EQ(screen->titleBar()->frame(), QRectF(0, 20, width, 44));
    EXPECT_EQ(screen->smsView()->frame(), QRectF(0, 0, width, 100));
    EXPECT_EQ(screen->readerNumberRow()->frame(), QRectF(0, 0, width, 50));
    // At width 320 the get-code button sits at x 210, so 10 points stay free at the right; the
    // confirm button is the same shape in the second 50-high row, at y 55.
    EXPECT_EQ(screen->button(Screen::kGetCodeButtonTag)->frame(), QRectF(width - 110, 5, 100, 40));
    EXPECT_EQ(screen->button(Screen::kConfirmCodeButtonTag)->frame(), QRectF(width - 110, 55, 100, 40));
    EXPECT_EQ(screen->remarkView()->frame().height(), 100);
    const QRectF bottomBar =
        qobject_cast<View *>(screen->button(Screen::kOrderButtonTag)->parentWidget())->frame();
    EXPECT_EQ(bottomBar.bottom(), width == 320 ? 568 : 667);
    typeNumber(screen, kFuzhouNumber);
    ASSERT_NO_FATAL_FAILURE(chooseStreet(screen));
    // Alerts raised while choosing would otherwise cover the form in the picture.
    dropAlerts();
    screen->field(Screen::kSmsCodeFieldTag)->setText(kSmsCode);
    shoot("sms", width);

    screen->segment()->setSelectedSegmentIndex(1);
    screen->chooseIdentifyMode(1);
    screen->field(Screen::kReaderNumberFieldTag)->setText(kFuzhouNumber);
    screen->sureOrderEven(Screen::kReaderButtonTag);
    ASSERT_NE(screen->readerList(), nullptr);
    screen->sureDoneWith(screen->readerList()->dateData().first().toMap());
    // Hides the reader's progress HUDs without animation, so none is half faded in the shot.
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    shoot("reader", width);

    screen->choiceField(Screen::kStreetRow)->setText(QString());
    typeInto(screen->choiceField(Screen::kStreetRow), "五四路");
    // Leaving the street field sends the search, so the request count is taken before it and
    // settle waits for one more answer.
    const int before = sent();
    screen->choiceField(Screen::kStreetRow)->resignFirstResponder();
    ASSERT_TRUE(settle(before));
    ASSERT_NE(openList(), nullptr);
    shoot("list", width);
    closePages();

    screen = openScreen("1");
    ASSERT_NE(screen, nullptr);
    typeNumber(screen, kXiamenNumber);
    screen->field(Screen::kNameFieldTag)->setText("张三");
    screen->field(Screen::kAddressFieldTag)->setText("3号楼201");
    shoot("numberonly", width);
    closePages();
  }
}

}  // namespace
