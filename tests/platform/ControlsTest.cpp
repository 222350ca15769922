/*
 * Drives the platform controls through a shown, active window using synthesized mouse, key and
 * input-method events, the way a user's touches and typing would arrive. Test values for the
 * switch, segmented control and page control are logged by a helper that records each
 * value-changed event. The search bar's delegate calls are logged as strings, so whole call orders
 * can be compared. Other checks read frames and single pixels of rendered images. A last test lays
 * out the controls at three phone widths and compares each rendering with its reference picture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "tests/support/Screenshots.h"

namespace {

// A shown, active window; touches and keys go through it as a user's would.
class ControlsTest : public ::testing::Test {
 protected:
  // The window must be active before input is sent; otherwise focus, and so typed keys, would not
  // reach the controls.
  ControlsTest() {
    root.setBackgroundColor(Qt::white);
    root.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&root));
  }

  // Turns a point in a control into window coordinates. Events go to the window handle, so Qt does
  // the hit testing and the mouse grab the way it would for a real touch.
  QPoint inWindow(QWidget *widget, QPointF local) const { return widget->mapTo(&root, local.toPoint()); }
  void press(QWidget *widget, QPointF local) {
    QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, inWindow(widget, local));
  }
  void release(QWidget *widget, QPointF local) {
    QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, inWindow(widget, local));
  }
  void tap(QWidget *widget, QPointF local) {
    press(widget, local);
    release(widget, local);
  }
  // Taps at the centre of the control's own rect.
  void tap(QWidget *widget) { tap(widget, QRectF(widget->rect()).center()); }
  // Keys go where the application's focus is, as from a real keyboard.
  static void type(const QString &keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
  static void pressKey(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  // Chinese comes from the input method, committed whole.
  static void commit(const QString &text) {
    // An event with only a commit string and no pre-edit inserts the whole text at once, as a
    // finished input-method entry would.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
  }

  // The window root is 320x480. Controls created on it are owned by it and go away with the
  // fixture.
  View root{QRectF(0, 0, 320, 480)};
};

// Counts value-changed events and keeps the value each one carried.
template <typename Control, typename Value>
struct ValueChanges {
  // Reads the control through the member function when each ValueChanged fires, so it records the
  // value after the change. The lambda captures this, so the recorder must stay in place while the
  // control can still send events.
  ValueChanges(Control *control, Value (Control::*read)() const) {
    control->addTarget(Button::Event::ValueChanged,
                       [this, control, read] { values.push_back((control->*read)()); });
  }
  std::vector<Value> values;
};

TEST_F(ControlsTest, ATapTogglesTheSwitchAndSendsValueChangedOnce) {
  // Created with a zero size, the switch takes its own fixed size; the next test checks this as
  // 51x31.
  auto *control = new Switch(QRectF(20, 20, 0, 0), &root);
  ValueChanges<Switch, bool> changes(control, &Switch::isOn);

  struct Case {
    const char *gesture;
    QPointF pressAt;
    QPointF releaseAt;
    bool on;
    std::vector<bool> values;
  };
  // The cases run one after another on the same switch, so each expected list builds on the last.
  // A release inside the 51x31 frame toggles the switch, wherever the press was. A release at
  // (200, 200) is outside, so the state and the list stay as they were.
  const std::vector<Case> cases = {
      {"tap", {25, 15}, {25, 15}, true, {true}},
      {"tap again", {10, 10}, {40, 20}, false, {true, false}},
      {"released outside", {25, 15}, {200, 200}, false, {true, false}},
      {"released at the far edge", {2, 2}, {50, 30}, true, {true, false, true}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.gesture);
    press(control, c.pressAt);
    release(control, c.releaseAt);
    EXPECT_EQ(control->isOn(), c.on);
    EXPECT_EQ(changes.values, c.values);
  }

  // From code nothing is sent, animated or not.
  control->setOn(false);
  control->setOn_animated(true, true);
  EXPECT_TRUE(control->isOn());
  EXPECT_EQ(changes.values.size(), 3u);
}

TEST_F(ControlsTest, TheSwitchKeepsThePhoneSizeAndShowsItsStateInTheTint) {
  auto *control = new Switch(QRectF(20, 20, 100, 80), &root);
  // Whatever size it is given, the switch keeps 51x31 and only its origin follows the frame.
  EXPECT_EQ(control->frame(), QRectF(20, 20, 51, 31));
  control->setFrame(QRectF(5, 6, 10, 10));
  EXPECT_EQ(control->frame(), QRectF(5, 6, 51, 31));
  EXPECT_EQ(control->onTintColor(), QColor(0x4c, 0xd9, 0x64));

  // Left of the middle lies the knob when off and the tinted track when on.
  const QPoint leftOfMiddle(8, 15);
  EXPECT_EQ(control->renderImage().pixelColor(leftOfMiddle), QColor(Qt::white));
  control->setOnTintColor(Qt::red);
  tap(control);
  // The tap may animate the change, so the test polls until the tint reaches the sample point.
  ASSERT_TRUE(QTest::qWaitFor([&] { return control->renderImage().pixelColor(leftOfMiddle) == Qt::red; }));
  // A non-animated change redraws at once, so no wait is needed.
  control->setOn_animated(false, false);
  EXPECT_EQ(control->renderImage().pixelColor(leftOfMiddle), QColor(Qt::white));
}

TEST_F(ControlsTest, ATapOnAnotherSegmentSelectsItAndSendsValueChanged) {
  auto *control = new SegmentedControl(
      {QStringLiteral("全部"), QStringLiteral("进行中"), QStringLiteral("已完成")}, &root);
  control->setFrame(QRectF(10, 10, 240, 29));
  ValueChanges<SegmentedControl, int> changes(control, &SegmentedControl::selectedSegmentIndex);
  EXPECT_EQ(control->numberOfSegments(), 3);
  // No segment is selected to begin with.
  EXPECT_EQ(control->selectedSegmentIndex(), -1);

  struct Case {
    const char *gesture;
    double pressX;
    double releaseX;
    double releaseY;
    int selected;
    std::vector<int> values;
  };
  // With a width of 240 and equal segments, each segment is 80 wide. So x = 120 and x = 100 are
  // segment 1, x = 5 is segment 0, and x = 230 is segment 2. Tapping the selected segment adds
  // nothing. A release at y = 100 falls below the 29-point height and changes nothing. The segment
  // under the release decides, not the one under the press.
  const std::vector<Case> cases = {
      {"tap on the middle segment", 120, 120, 15, 1, {1}},
      {"tap on the selected segment", 100, 100, 15, 1, {1}},
      {"tap on the first", 5, 5, 15, 0, {1, 0}},
      {"released outside", 200, 200, 100, 0, {1, 0}},
      {"slid to the last before lifting", 40, 230, 15, 2, {1, 0, 2}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.gesture);
    press(control, QPointF(c.pressX, 15));
    release(control, QPointF(c.releaseX, c.releaseY));
    EXPECT_EQ(control->selectedSegmentIndex(), c.selected);
    EXPECT_EQ(changes.values, c.values);
  }

  // An out-of-range index clears the selection to -1; it is not ignored.
  control->setSelectedSegmentIndex(7);
  EXPECT_EQ(control->selectedSegmentIndex(), -1);
  control->setSelectedSegmentIndex(0);
  EXPECT_EQ(changes.values.size(), 3u);  // selecting from code sends nothing

  // The selected segment is filled with the tint; the others keep the background.
  control->setTintColor(QColor(0xff, 0x66, 0x00));
  const QImage picture = control->renderImage();
  // Segment 0 is selected and filled with the tint. A point in segment 2 is transparent. The top
  // row at x = 120 is the border, drawn in the tint.
  EXPECT_EQ(picture.pixelColor(10, 5), QColor(0xff, 0x66, 0x00));
  EXPECT_EQ(picture.pixelColor(170, 5).alpha(), 0);
  EXPECT_EQ(picture.pixelColor(120, 0), QColor(0xff, 0x66, 0x00));  // the border
}

TEST_F(ControlsTest, SegmentedControlSizesItselfToItsTitles) {
  SegmentedControl control({QStringLiteral("日"), QStringLiteral("一二三四五六")});
  EXPECT_EQ(control.frame().height(), SegmentedControl::kDefaultHeight);
  // Equal segments, each wide enough for the longest title.
  EXPECT_GT(control.frame().width(), 2 * 6 * 13);
  control.setTitle_forSegmentAtIndex(QStringLiteral("月"), 0);
  // A title for a segment that does not exist is dropped, and reading that index gives an empty
  // string.
  control.setTitle_forSegmentAtIndex(QStringLiteral("不存在"), 5);
  EXPECT_EQ(control.titleForSegmentAtIndex(0), QStringLiteral("月"));
  EXPECT_EQ(control.titleForSegmentAtIndex(5), QString());
}

TEST_F(ControlsTest, ATapBesideTheCurrentDotMovesOnePage) {
  auto *control = new PageControl(QRectF(0, 100, 320, 37), &root);
  control->setNumberOfPages(5);
  ValueChanges<PageControl, int> changes(control, &PageControl::currentPage);
  // Five dots, 71 points wide and centred: page p's dot is at x = 128 + 16 p.
  struct Case {
    int from;
    double x;
    int to;
    bool sent;
  };
  // Only which side of the current dot the tap falls on matters, and a tap moves one page at most.
  // From 2 (dot at 160), x = 150 goes to 1 and x = 300 goes to 3. From 0 (dot at 128), x = 140
  // goes to 1 even though it is left of the middle. From 4 (dot at 192), x = 310 can go no further
  // and sends nothing.
  const std::vector<Case> cases = {
      {2, 150, 1, true},  // just left of the current dot
      {2, 300, 3, true},  // far to its right
      {0, 5, 0, false},   // nothing before the first page
      {0, 140, 1, true},  // right of the first dot, left of the middle
      {4, 310, 4, false}, {4, 180, 3, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " tapped at " << c.x);
    control->setCurrentPage(c.from);
    // Setting the page from code sends nothing, but the list is cleared so each case checks only
    // its own tap.
    changes.values.clear();
    tap(control, QPointF(c.x, 18));
    EXPECT_EQ(control->currentPage(), c.to);
    EXPECT_EQ(changes.values, c.sent ? std::vector<int>{c.to} : std::vector<int>{});
  }

  control->setCurrentPage(4);
  // Shrinking to two pages pulls the current page down to the last one, 1. A negative page becomes
  // 0.
  control->setNumberOfPages(2);
  EXPECT_EQ(control->currentPage(), 1);
  control->setCurrentPage(-3);
  EXPECT_EQ(control->currentPage(), 0);
}

TEST_F(ControlsTest, PageDotsTakeTheirColoursAndHideForASinglePage) {
  auto *control = new PageControl(QRectF(0, 100, 320, 37), &root);
  control->setNumberOfPages(3);
  control->setCurrentPage(1);
  control->setPageIndicatorTintColor(Qt::gray);
  control->setCurrentPageIndicatorTintColor(Qt::red);
  // Three dots centred: 39 points from x = 140.5, one every 16 points.
  QImage picture = control->renderImage();
  // The first 7-point dot spans x = 140.5 to 147.5, so it is centred at 144. The current page's
  // dot is at 160.
  EXPECT_EQ(picture.pixelColor(144, 18), QColor(Qt::gray));
  EXPECT_EQ(picture.pixelColor(160, 18), QColor(Qt::red));
  EXPECT_EQ(picture.pixelColor(176, 18), QColor(Qt::gray));

  control->setNumberOfPages(1);
  control->setHidesForSinglePage(true);
  picture = control->renderImage();
  // With one page and hidesForSinglePage set, nothing is drawn and taps send nothing.
  EXPECT_EQ(picture.pixelColor(160, 18).alpha(), 0);
  ValueChanges<PageControl, int> changes(control, &PageControl::currentPage);
  tap(control, QPointF(300, 18));
  EXPECT_TRUE(changes.values.empty());
  control->setNumberOfPages(2);
  // The current page was pulled to 0 by the single-page step. Two dots are 23 wide and centred at
  // 160, so they start at 148.5. Dot 0's centre, 152, is red.
  EXPECT_EQ(control->renderImage().pixelColor(152, 18), QColor(Qt::red));
}

TEST_F(ControlsTest, PageControlSizeForNumberOfPages) {
  struct Case {
    int pages;
    QSizeF size;
  };
  // The width is 7 per dot plus 9 between dots, so 3 pages give 39 and 10 give 151. A count of
  // zero or less gives no width. The height is always 37.
  const std::vector<Case> cases = {{-1, {0, 37}}, {0, {0, 37}}, {1, {7, 37}}, {3, {39, 37}}, {10, {151, 37}}};
  for (const Case &c : cases) EXPECT_EQ(PageControl::sizeForNumberOfPages(c.pages), c.size) << c.pages;
}

// Every delegate call, in order, as "operation" or "operation:text".
class RecordingSearchDelegate : public SearchBarDelegate {
 public:
  bool searchBarShouldBeginEditing(SearchBar &) override {
    log << QStringLiteral("shouldBegin");
    // The logged answer decides whether editing may begin; tests flip it to refuse.
    return allowBegin;
  }
  void searchBarTextDidBeginEditing(SearchBar &) override { log << QStringLiteral("didBegin"); }
  void searchBarTextDidEndEditing(SearchBar &) override { log << QStringLiteral("didEnd"); }
  void searchBar_textDidChange(SearchBar &bar, const QString &text) override {
    log << QStringLiteral("textDidChange:") + text;
    // By the time the delegate is told, the bar's text already holds the new value.
    EXPECT_EQ(bar.text(), text);
  }
  void searchBarSearchButtonClicked(SearchBar &bar) override {
    log << QStringLiteral("search:") + bar.text();
    // Resigning inside the search callback ends editing, which the log should then show as didEnd.
    if (resignOnSearch) bar.resignFirstResponder();
  }
  void searchBarCancelButtonClicked(SearchBar &) override { log << QStringLiteral("cancel"); }

  bool allowBegin = true;
  bool resignOnSearch = false;
  QStringList log;
};

class SearchBarTest : public ControlsTest {
 protected:
  SearchBarTest() {
    // The bar is 320x44 at y = 20, and the placeholder is shown while its text is empty.
    bar = new SearchBar(QRectF(0, 20, 320, 44), &root);
    bar->setPlaceholder(QStringLiteral("搜索商品"));
    bar->setDelegate(&delegate);
  }
  RecordingSearchDelegate delegate;
  SearchBar *bar;
};

TEST_F(SearchBarTest, TypingSearchingAndCancellingReachTheDelegateInOrder) {
  EXPECT_EQ(bar->textField()->returnKeyType(), TextField::ReturnKeyType::Search);
  tap(bar->textField());
  ASSERT_TRUE(bar->isFirstResponder());
  // Focus lands on the inner line edit, so typed keys and committed text reach the field.
  EXPECT_EQ(QApplication::focusWidget(), bar->textField()->lineEdit());
  EXPECT_TRUE(Keyboard::isVisible());

  // The text goes 鞋, 鞋a, 鞋, and each step is one textDidChange. Return then reports a search for
  // 鞋.
  commit(QStringLiteral("鞋"));
  type(QStringLiteral("a"));
  pressKey(Qt::Key_Backspace);
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(bar->isFirstResponder());  // searching alone keeps the keyboard

  bar->setShowsCancelButton(true);
  tap(bar->cancelButton());
  EXPECT_TRUE(bar->isFirstResponder());  // the screen decides what cancel does

  // The clear button is a change of text like any other.
  tap(bar->textField()->clearButton());
  EXPECT_EQ(bar->text(), QString());
  // endEditing returns true here and produces the final didEnd, and with it the keyboard goes
  // away.
  EXPECT_TRUE(root.endEditing(false));
  EXPECT_FALSE(bar->isFirstResponder());
  EXPECT_FALSE(Keyboard::isVisible());

  EXPECT_EQ(delegate.log,
            (QStringList{"shouldBegin", "didBegin", "textDidChange:鞋", "textDidChange:鞋a",
                         "textDidChange:鞋", "search:鞋", "cancel", "textDidChange:", "didEnd"}));
}

TEST_F(SearchBarTest, TheSearchKeyMayEndEditingAndTextFromCodeIsNotTold) {
  delegate.resignOnSearch = true;
  // Text set from code is not reported to the delegate.
  bar->setText(QStringLiteral("手机"));
  EXPECT_EQ(bar->text(), QStringLiteral("手机"));
  EXPECT_TRUE(delegate.log.isEmpty());

  ASSERT_TRUE(bar->becomeFirstResponder());
  // Enter searches as Return does. Because the delegate resigns on search, didEnd follows right
  // away.
  pressKey(Qt::Key_Enter);
  EXPECT_FALSE(bar->isFirstResponder());
  EXPECT_EQ(delegate.log, (QStringList{"shouldBegin", "didBegin", "search:手机", "didEnd"}));
}

TEST_F(SearchBarTest, ARefusedBeginKeepsTheBarIdle) {
  delegate.allowBegin = false;
  tap(bar->textField());
  EXPECT_FALSE(bar->isFirstResponder());
  // A tap and a direct call each ask the delegate once, so a refusal is logged twice.
  EXPECT_FALSE(bar->becomeFirstResponder());
  EXPECT_EQ(delegate.log, (QStringList{"shouldBegin", "shouldBegin"}));

  // Allowed, a tap on the magnifier begins editing as one on the text does.
  delegate.allowBegin = true;
  delegate.log.clear();
  // The point (10, 14) is near the field's left edge, where the magnifier sits.
  tap(bar->textField(), QPointF(10, 14));
  EXPECT_TRUE(bar->isFirstResponder());
  EXPECT_EQ(delegate.log, (QStringList{"shouldBegin", "didBegin"}));

  // Another input taking the keyboard ends the bar's editing.
  auto *other = new TextField(QRectF(10, 200, 200, 30), &root);
  // When another field takes focus, the bar's editing ends and the delegate gets didEnd.
  tap(other);
  EXPECT_TRUE(other->isFirstResponder());
  EXPECT_EQ(delegate.log, (QStringList{"shouldBegin", "didBegin", "didEnd"}));
}

TEST_F(SearchBarTest, TheCancelButtonTakesItsRoomFromTheField) {
  const QRectF wide = bar->textField()->frame();
  // The field is inset 8 on every side: 320 - 16 = 304 wide and 44 - 16 = 28 tall.
  EXPECT_EQ(wide, QRectF(8, 8, 304, 28));
  EXPECT_FALSE(bar->cancelButton()->isVisible());
  EXPECT_EQ(bar->cancelButton()->currentTitle(), QStringLiteral("取消"));

  bar->setShowsCancelButton_animated(true, true);
  EXPECT_TRUE(bar->showsCancelButton());
  // The animated show slides the button in, so the test waits until it lies inside the bar's
  // width.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->cancelButton()->frame().right() <= 320; }));
  const QRectF button = bar->cancelButton()->frame();
  const QRectF narrow = bar->textField()->frame();
  EXPECT_TRUE(bar->cancelButton()->isVisible());
  EXPECT_EQ(button.right(), 320);
  // The field ends exactly where the button begins; the button takes its room from the field.
  EXPECT_EQ(narrow.right(), button.left());
  EXPECT_LT(narrow.width(), wide.width() - 30);

  // The screen recolours the button; a tap still reaches the delegate.
  bar->cancelButton()->setTitleColor(Qt::white);
  tap(bar->cancelButton());
  EXPECT_EQ(delegate.log, QStringList{"cancel"});

  bar->setShowsCancelButton_animated(false, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->cancelButton()->isVisible(); }));
  EXPECT_EQ(bar->textField()->frame(), wide);
  // Shown without animation, the button leaves the field at the same narrow frame the animation
  // ended with.
  bar->setShowsCancelButton(true);
  EXPECT_EQ(bar->textField()->frame(), narrow);
}

TEST_F(SearchBarTest, TheBackgroundViewCanBeRecolouredHiddenOrRemoved) {
  const QPoint corner(2, 2);  // outside the field
  ASSERT_NE(bar->backgroundView(), nullptr);
  EXPECT_EQ(bar->backgroundView()->frame(), bar->bounds());
  // The sample point lies outside the field, so it shows the background view's default colour.
  EXPECT_EQ(bar->renderImage().pixelColor(corner), QColor(0xc9, 0xc9, 0xce));

  bar->setBarTintColor(QColor(0xee, 0x33, 0x33));
  EXPECT_EQ(bar->renderImage().pixelColor(corner), QColor(0xee, 0x33, 0x33));
  bar->setBackgroundColor(Qt::blue);
  bar->backgroundView()->setHidden(true);
  // With the background view hidden, the bar's own background colour shows through.
  EXPECT_EQ(bar->renderImage().pixelColor(corner), QColor(Qt::blue));
  bar->backgroundView()->setHidden(false);
  // A colour set on the background view itself wins over the bar tint.
  bar->backgroundView()->setBackgroundColor(Qt::green);
  EXPECT_EQ(bar->renderImage().pixelColor(corner), QColor(Qt::green));

  bar->backgroundView()->removeFromSuperview();
  // A relayout does not add the removed background view back.
  bar->setFrame(QRectF(0, 20, 300, 44));  // a relayout leaves the removed view alone
  EXPECT_EQ(bar->renderImage().pixelColor(corner), QColor(Qt::blue));
  delete bar->backgroundView();
  // Once the removed view is deleted, the bar's accessor gives nullptr rather than a dangling
  // pointer.
  EXPECT_EQ(bar->backgroundView(), nullptr);
  bar->setBarTintColor(Qt::red);  // nothing left to tint
  EXPECT_EQ(bar->renderImage().pixelColor(corner), QColor(Qt::blue));
}

// The controls in a couple of states each, at the phone widths, as their reference pictures show them.
TEST(ControlsScreenshotTest, ControlsAtEachPhoneWidth) {
  // Each width gets its own picture, named after the width.
  for (const int width : {320, 375, 414}) {
    View screen(QRectF(0, 0, width, 330));
    screen.setBackgroundColor(QColor(0xef, 0xef, 0xf4));

    auto *idle = new SearchBar(QRectF(0, 0, width, 44), &screen);
    idle->setPlaceholder(QStringLiteral("搜索商品名称"));
    auto *active = new SearchBar(QRectF(0, 54, width, 44), &screen);
    active->setText(QStringLiteral("运动鞋"));
    active->setShowsCancelButton(true);
    active->setBarTintColor(QColor(0xe8, 0x3c, 0x3c));
    active->cancelButton()->setTitleColor(Qt::white);

    // The switches are given zero sizes and take their fixed 51x31. Their x positions are 67
    // apart, which is one switch width plus 16.
    auto *off = new Switch(QRectF(16, 112, 0, 0), &screen);
    off->setOn(false);
    auto *on = new Switch(QRectF(83, 112, 0, 0), &screen);
    on->setOn(true);
    auto *tinted = new Switch(QRectF(150, 112, 0, 0), &screen);
    tinted->setOnTintColor(QColor(0xe8, 0x3c, 0x3c));
    tinted->setOn(true);

    const QStringList items{QStringLiteral("全部"), QStringLiteral("待付款"), QStringLiteral("已完成")};
    auto *none = new SegmentedControl(items, &screen);
    none->setFrame(QRectF(16, 158, width - 32, 29));
    auto *picked = new SegmentedControl(items, &screen);
    picked->setFrame(QRectF(16, 199, width - 32, 29));
    picked->setSelectedSegmentIndex(1);
    auto *red = new SegmentedControl(items, &screen);
    // This control keeps the size it got from its titles and only moves to its place.
    red->setFrame(QRectF(QPointF(16, 240), red->frame().size()));
    red->setTintColor(QColor(0xe8, 0x3c, 0x3c));
    red->setSelectedSegmentIndex(0);

    auto *strip = new View(QRectF(0, 281, width, 37), &screen);
    strip->setBackgroundColor(QColor(0x33, 0x33, 0x33));
    // The dark strip is split between two page controls. The left one keeps the default dot
    // colours; the right one is recoloured on white.
    auto *dark = new PageControl(QRectF(0, 0, width / 2.0, 37), strip);
    dark->setNumberOfPages(5);
    dark->setCurrentPage(2);
    auto *light = new PageControl(QRectF(width / 2.0, 0, width / 2.0, 37), strip);
    light->setBackgroundColor(Qt::white);
    light->setNumberOfPages(4);
    light->setPageIndicatorTintColor(QColor(0xcc, 0xcc, 0xcc));
    light->setCurrentPageIndicatorTintColor(QColor(0xe8, 0x3c, 0x3c));

    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // Editing shows the clear button beside the text.
    ASSERT_TRUE(active->becomeFirstResponder());
    EXPECT_TRUE(matchesReferencePicture(screen.renderImage(), QStringLiteral("controls-%1").arg(width)));
    // Editing ends before the screen goes out of scope at the end of the iteration.
    screen.endEditing(true);
  }
}

}  // namespace
