/*
 * Tests NavTabStrip, PopoverListView, TopAlertBanner and ButtonLooks through real taps and drags
 * on shown windows and through pixels read from rendered images. StripLog and Rows write the
 * delegate calls down as strings, so each test compares one ordered event list. The fixtures make
 * scroll animations instant and, for the banner, switch the clock to virtual time so the banner's
 * stay passes with Clock::advance. Their TearDown methods put those switches back, dismiss any
 * open list and deliver deferred deletes. The last test puts every piece on the phone window at
 * three widths and compares a side-by-side grab with reference pictures.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLooks.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavTabStrip.h"
#include "platform/ui/PopoverListView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TopAlertBanner.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tests/support/DeferredDeletes.h"

namespace {

// Press, eight moves and release all go to the top-level window handle, so the strip sees a drag
// rather than a jump. from and to are in the widget's coordinates and are mapped to the window
// first. Each step lies step/8 of the way, rounded to whole pixels.
void dragIn(QWidget *widget, QPointF from, QPointF to) {
  QWidget *top = widget->window();
  const QPoint start = widget->mapTo(top, from.toPoint());
  const QPoint end = widget->mapTo(top, to.toPoint());
  QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, start);
  const int steps = 8;
  for (int step = 1; step <= steps; ++step)
    QTest::mouseMove(top->windowHandle(), start + (end - start) * step / steps);
  QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, end);
}

// Writes down what the strip tells, in order.
class StripLog : public NavTabStripDelegate {
 public:
  // Only selections the user makes reach here, logged as select N.
  void navTabStrip_itemDidSelectWithIndex(NavTabStrip &, int index) override {
    events.push_back(QStringLiteral("select %1").arg(index));
  }
  // The height is logged too, so tests can match the exact menuHeight reported on both open and
  // close.
  void navTabStrip_menuDidToggle(NavTabStrip &, bool open, double menuHeight) override {
    events.push_back(QStringLiteral("%1 %2").arg(open ? "open" : "close").arg(menuHeight));
  }
  std::vector<QString> events;
};

// A shown screen the strips and buttons live on; animations end at once.
class ShownScreenTest : public ::testing::Test {
 protected:
  // Instant scroll animations let moves settle within the tap or call. root has no parent, so it
  // is its own window, shown and exposed before the tests add widgets.
  void SetUp() override {
    ScrollView::setAnimationsInstant(true);
    root.setBackgroundColor(Qt::white);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  }
  void TearDown() override { ScrollView::setAnimationsInstant(false); }

  View root{QRectF(0, 0, 320, 400)};
  StripLog log;
};
using NavTabStripTest = ShownScreenTest;
using ButtonLooksTest = ShownScreenTest;

// With no arrow, three titles split the full 320 width, so item 2 ends at 320, and the line starts
// under item 0. A tap selects and reports. Tapping the current item reports it again, while
// setCurrentItemIndex stays silent and the out-of-range 7 is ignored, which leaves 1.
TEST_F(NavTabStripTest, TapOnAnItemReportsItsIndexAndMovesTheLine) {
  // As the package chooser sets it up: no arrow, white, the titles its tiers.
  auto *strip = new NavTabStrip(QRectF(0, 60, 320, 33), false, &root);
  strip->setBackgroundColor(Qt::white);
  strip->setItemTitles({QStringLiteral("99元"), QStringLiteral("129元"), QStringLiteral("169元")});
  strip->setDelegate(&log);
  EXPECT_EQ(strip->currentItemIndex(), 0);
  EXPECT_TRUE(strip->arrowButtonRect().isEmpty());
  // Few titles share the whole width.
  EXPECT_DOUBLE_EQ(strip->itemRect(2).right(), 320);
  EXPECT_DOUBLE_EQ(strip->lineRect().center().x(), strip->itemRect(0).center().x());

  tapIn(strip, strip->itemRect(2).center());
  EXPECT_EQ(log.events, std::vector<QString>{"select 2"});
  EXPECT_EQ(strip->currentItemIndex(), 2);
  EXPECT_DOUBLE_EQ(strip->lineRect().center().x(), strip->itemRect(2).center().x());
  // The line sits on the bar's bottom edge, at the strip's height of 33.
  EXPECT_DOUBLE_EQ(strip->lineRect().bottom(), 33);

  // The current item is reported again; marking from code is not reported.
  tapIn(strip, strip->itemRect(2).center());
  strip->setCurrentItemIndex(1);
  strip->setCurrentItemIndex(7);
  EXPECT_EQ(log.events, (std::vector<QString>{"select 2", "select 2"}));
  EXPECT_EQ(strip->currentItemIndex(), 1);

  // An invisible line is not drawn.
  strip->setLineColor(Qt::transparent);
  EXPECT_TRUE(strip->lineRect().isEmpty());
  const QImage picture = strip->renderImage();
  EXPECT_EQ(picture.pixelColor(strip->itemRect(1).center().toPoint().x(), 32), QColor(Qt::white));
}

// Ten titles overflow the bar, whose visible part ends where the arrow begins, at 320 minus
// kArrowButtonWidth. A 150-pixel leftward drag scrolls the items without any report, so item 1's
// left edge goes negative.
TEST_F(NavTabStripTest, ManyTitlesScrollAndADragSelectsNothing) {
  auto *strip = new NavTabStrip(QRectF(0, 0, 320, 42), true, &root);
  QStringList titles;
  for (int i = 0; i < 10; ++i) titles << QStringLiteral("栏目标题%1").arg(i);
  strip->setItemTitles(titles);
  strip->setDelegate(&log);
  const double barRight = 320 - NavTabStrip::kArrowButtonWidth;
  EXPECT_GT(strip->itemRect(9).right(), barRight);

  dragIn(strip, strip->itemRect(1).center(), strip->itemRect(1).center() - QPointF(150, 0));
  EXPECT_TRUE(log.events.empty());
  EXPECT_LT(strip->itemRect(1).left(), 0);  // the bar moved with the finger

  // Marking an item out of sight brings it into sight.
  strip->setCurrentItemIndex(9);
  EXPECT_LE(strip->itemRect(9).right(), barRight);
  EXPECT_GE(strip->itemRect(9).left(), 0);
  tapIn(strip, strip->itemRect(9).center());
  EXPECT_EQ(log.events, std::vector<QString>{"select 9"});
}

// Opening the menu grows the strip's frame by menuHeight while barHeight stays 42. Choosing cell 5
// reports close before select, shrinks the frame back, and leaves menu cells with empty rects
// while the menu is closed.
TEST_F(NavTabStripTest, ArrowOpensTheMenuAndAMenuTapSelectsAndClosesIt) {
  auto *strip = new NavTabStrip(QRectF(0, 0, 320, 42), true, &root);
  strip->setBackgroundColor(Qt::white);
  strip->setItemTitles({"a", "b", "c", "d", "e", "f"});
  strip->setDelegate(&log);
  // Made after the strip, so on top of it until the menu opens over it.
  auto *under = new Button(QRectF(0, 42, 320, 200), &root);
  int underTaps = 0;
  under->addTarget(Button::Event::TouchUpInside, [&underTaps] { ++underTaps; });
  // Read before opening. The same value must come back in the open and close events.
  const double menuHeight = strip->menuHeight();
  ASSERT_GT(menuHeight, 0);
  EXPECT_TRUE(strip->menuItemRect(5).isEmpty());

  tapIn(strip, strip->arrowButtonRect().center());
  EXPECT_TRUE(strip->isMenuOpen());
  EXPECT_EQ(log.events, std::vector<QString>{QStringLiteral("open %1").arg(menuHeight)});
  EXPECT_DOUBLE_EQ(strip->frame().height(), 42 + menuHeight);
  EXPECT_DOUBLE_EQ(strip->barHeight(), 42);
  const QRectF cell = strip->menuItemRect(5);
  EXPECT_GE(cell.top(), 42);
  EXPECT_LE(cell.bottom(), 42 + menuHeight);

  tapIn(strip, cell.center());
  // The tap went to the open menu, not to the button created later over that area.
  EXPECT_EQ(underTaps, 0);
  EXPECT_EQ(log.events, (std::vector<QString>{QStringLiteral("open %1").arg(menuHeight),
                                              QStringLiteral("close %1").arg(menuHeight), "select 5"}));
  EXPECT_FALSE(strip->isMenuOpen());
  EXPECT_EQ(strip->currentItemIndex(), 5);
  EXPECT_DOUBLE_EQ(strip->frame().height(), 42);
  EXPECT_TRUE(strip->menuItemRect(5).isEmpty());

  // The arrow closes it again without a choice; the owner's frame sets the bar.
  log.events.clear();
  tapIn(strip, strip->arrowButtonRect().center());
  tapIn(strip, strip->arrowButtonRect().center());
  EXPECT_EQ(log.events, (std::vector<QString>{QStringLiteral("open %1").arg(menuHeight),
                                              QStringLiteral("close %1").arg(menuHeight)}));
  // With the menu closed, a 50-high frame makes the bar and each item 50 high.
  strip->setFrame(QRectF(0, 0, 320, 50));
  EXPECT_DOUBLE_EQ(strip->barHeight(), 50);
  EXPECT_DOUBLE_EQ(strip->itemRect(0).height(), 50);
}

// Rows "row N"; writes down what the list tells; optionally closes the list
// when a row is chosen, as the list's owners do.
class Rows : public PopoverListDataSource, public PopoverListDelegate {
 public:
  // count is fixed at construction, and each row is labelled by its index.
  explicit Rows(int count) : count(count) {}
  int popoverListView_numberOfRows(PopoverListView &) override { return count; }
  void popoverListView_configureCell_forRow(PopoverListView &, PopoverListCell &cell, int row) override {
    cell.textLabel()->setText(QStringLiteral("row %1").arg(row));
  }
  // With closeOnChoice the owner dismisses from inside the select callback, which is why a second
  // tap on the same row later finds nothing to report.
  void popoverListView_didSelectRow(PopoverListView &list, int row) override {
    events.push_back(QStringLiteral("select %1").arg(row));
    if (closeOnChoice) list.dismiss();
  }
  void popoverListView_didDeselectRow(PopoverListView &, int row) override {
    events.push_back(QStringLiteral("deselect %1").arg(row));
  }
  void popoverListView_doneButtonPressed(PopoverListView &) override { events.push_back("done"); }

  int count;
  bool closeOnChoice = false;
  std::vector<QString> events;
};

// The phone window, where the list puts itself.
class PopoverListTest : public ::testing::Test {
 protected:
  // Uses the shared phone window at 375 by 667 with an empty content view, because the list places
  // itself on the window.
  void SetUp() override {
    ScrollView::setAnimationsInstant(true);
    ApplicationWindow::setScreenSize({375, 667});
    window.setContent(new View());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // list is a QPointer, so it is already null if the test dismissed the list and its deletion was
  // delivered. Otherwise it is dismissed here before the deferred deletes.
  void TearDown() override {
    if (list != nullptr) list->dismiss();
    deliverDeferredDeletes();
    window.setContent(nullptr);
    ScrollView::setAnimationsInstant(false);
  }
  PopoverListView *open(Rows &rows) {
    // 55 per row plus 50, so three rows give 215, the height the first test checks.
    list = new PopoverListView(QSizeF(200, 55 * rows.count + 50));
    list->titleLabel()->setText(QStringLiteral("选择蓝牙读卡器类型"));
    list->setDataSource(&rows);
    list->setDelegate(&rows);
    list->show();
    return list;
  }
  // Taps are sent to the window, so the cell centre is mapped into window coordinates.
  QPointF rowCenter(int row) const {
    PopoverListCell *cell = list->cellForRow(row);
    return cell->mapTo(&window, cell->rect().center());
  }

  ApplicationWindow &window = ApplicationWindow::shared();
  QPointer<PopoverListView> list;
};

// The box is centred: (375 - 200) / 2 = 87.5 across and (667 - 215) / 2 = 226 down. Tapping row 2
// and then row 0 twice reports select 2, then deselect 2 when row 0 is chosen, then select 0 for
// each of the two taps with no deselect between them. The list stays open throughout.
TEST_F(PopoverListTest, ShowsItsRowsCentredOnTheKeyWindowAndTapsReachTheDelegate) {
  Rows rows(3);
  open(rows);
  EXPECT_EQ(list->parentWidget(), &window);
  EXPECT_EQ(list->frame(), QRectF((375 - 200) / 2.0, (667 - 215) / 2.0, 200, 215));
  ASSERT_EQ(list->numberOfRows(), 3);
  EXPECT_EQ(list->cellForRow(2)->textLabel()->text(), "row 2");
  EXPECT_EQ(list->cellForRow(3), nullptr);
  // The window around the box is dimmed.
  const QColor around = window.grab().toImage().pixelColor(10, 600);
  EXPECT_LT(around.lightness(), 200);
  // The rows fill the box under the title strip.
  EXPECT_DOUBLE_EQ(list->cellForRow(2)->mapTo(list, QPoint(0, 0)).y() + PopoverListView::kRowHeight, 215);

  tapIn(&window, rowCenter(2));
  tapIn(&window, rowCenter(0));
  tapIn(&window, rowCenter(0));
  EXPECT_EQ(rows.events, (std::vector<QString>{"select 2", "deselect 2", "select 0", "select 0"}));
  EXPECT_TRUE(list->isVisible());  // open until its owner closes it
}

// A tap below the box dismisses it with no delegate call. The full-window button added afterwards
// then gets the centre tap, which shows nothing of the list is left over it.
TEST_F(PopoverListTest, ABackdropTapClosesTheBoxWithoutAReport) {
  Rows rows(2);
  open(rows);
  tapIn(&window, QPointF(10, 600));
  deliverDeferredDeletes();
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(rows.events.empty());
  // Nothing of it is left to take a tap.
  auto *button = new Button(QRectF(0, 0, 375, 667), window.content());
  int taps = 0;
  button->addTarget(Button::Event::TouchUpInside, [&taps] { ++taps; });
  tapIn(&window, QPointF(187, 333));
  EXPECT_EQ(taps, 1);
}

// The first tap selects and the owner dismisses at once. The second tap at the same point meets no
// list, so only one select is heard.
TEST_F(PopoverListTest, AnOwnerThatClosesOnTheChoiceHearsOnce) {
  Rows rows(2);
  rows.closeOnChoice = true;
  open(rows);
  const QPointF row = rowCenter(1);
  tapIn(&window, row);
  tapIn(&window, row);
  deliverDeferredDeletes();
  EXPECT_EQ(rows.events, std::vector<QString>{"select 1"});
  EXPECT_EQ(list, nullptr);
}

// Button titles take kButtonHeight at the bottom, so the box is built that much taller. The taps
// fall in the middle of that strip, 50 pixels from the box's left edge for cancel and 150 for
// done, on a box 200 wide. Done reports and keeps the box open. Cancel closes it without a report,
// so the count stays at 2.
TEST_F(PopoverListTest, DoneReportsAndKeepsTheBoxCancelClosesIt) {
  Rows rows(2);
  list = new PopoverListView(QSizeF(200, 55 * 2 + 50 + PopoverListView::kButtonHeight));
  list->setDataSource(&rows);
  list->setDelegate(&rows);
  list->setCancelButtonTitle(QStringLiteral("取消"));
  list->setDoneButtonTitle(QStringLiteral("确定"));
  list->show();
  const QPointF bottom = list->frame().bottomLeft() - QPointF(0, PopoverListView::kButtonHeight / 2);
  const QPointF cancel = bottom + QPointF(50, 0);
  const QPointF done = bottom + QPointF(150, 0);
  // The rows end where the buttons begin.
  EXPECT_DOUBLE_EQ(list->cellForRow(1)->mapTo(list, QPoint(0, 0)).y() + PopoverListView::kRowHeight,
                   list->frame().height() - PopoverListView::kButtonHeight);

  tapIn(&window, rowCenter(1));
  tapIn(&window, done);
  EXPECT_EQ(rows.events, (std::vector<QString>{"select 1", "done"}));
  EXPECT_TRUE(list->isVisible());
  tapIn(&window, cancel);
  deliverDeferredDeletes();
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(rows.events.size(), 2U);
}

// Virtual time, so the banner's stay passes at once.
class TopAlertBannerTest : public PopoverListTest {
 protected:
  // Virtual time is switched on after the base SetUp. TearDown first advances a full kShownMs so
  // any banner expires before virtual time is switched off.
  void SetUp() override {
    PopoverListTest::SetUp();
    Clock::setVirtual(true);
  }
  void TearDown() override {
    Clock::advance(TopAlertBanner::kShownMs);
    Clock::setVirtual(false);
    PopoverListTest::TearDown();
  }
};

// The banner spans the window width at kHeight from the top. Empty or all-space text returns null
// and leaves the current banner alone. The banner is still current after kShownMs - 1 and gone at
// exactly kShownMs, and the deferred delete then clears the QPointer.
TEST_F(TopAlertBannerTest, ShowsItsTextAcrossTheTopAndGoesAfterItsTime) {
  QPointer<TopAlertBanner> banner = TopAlertBanner::showInWindow(&window, QStringLiteral("请输入正确号码"));
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(TopAlertBanner::current(), banner);
  EXPECT_EQ(banner->text(), QStringLiteral("请输入正确号码"));
  EXPECT_EQ(banner->parentWidget(), &window);
  EXPECT_EQ(banner->frame(), QRectF(0, 0, 375, TopAlertBanner::kHeight));
  EXPECT_TRUE(banner->isVisible());

  // No text shows nothing and leaves the banner as it is.
  EXPECT_EQ(TopAlertBanner::showInWindow(&window, QString()), nullptr);
  EXPECT_EQ(TopAlertBanner::showInWindow(&window, QStringLiteral("  ")), nullptr);
  EXPECT_EQ(TopAlertBanner::current(), banner);

  Clock::advance(TopAlertBanner::kShownMs - 1);
  EXPECT_EQ(TopAlertBanner::current(), banner);
  Clock::advance(1);
  EXPECT_EQ(TopAlertBanner::current(), nullptr);
  deliverDeferredDeletes();
  EXPECT_EQ(banner, nullptr);
}

// With a null window the banner goes on the key window. The second banner replaces the first after
// 1500 ms and gets its own full time, so it is still current 1000 ms later and gone after another
// 1000.
TEST_F(TopAlertBannerTest, ANewTextReplacesTheBannerAndStaysItsFullTime) {
  QPointer<TopAlertBanner> first =
      TopAlertBanner::showInWindow(nullptr, QStringLiteral("手机号码应为11位！"));
  Clock::advance(1500);
  QPointer<TopAlertBanner> second = TopAlertBanner::showInWindow(nullptr, QStringLiteral("验证码为6位！"));
  EXPECT_EQ(second->parentWidget(), &ApplicationWindow::keyWindow());
  deliverDeferredDeletes();
  EXPECT_EQ(first, nullptr);
  Clock::advance(1000);  // past the first one's time
  EXPECT_EQ(TopAlertBanner::current(), second);
  Clock::advance(1000);
  EXPECT_EQ(TopAlertBanner::current(), nullptr);
}

// Each look gives normal and highlighted the same title colour, fills the body with the case's
// colour and leaves a mostly transparent rounded corner at (0, 0). The press at window point (32,
// 42) lands on (12, 22) inside the button at (20, 20), where the fill turns to the pressed colour
// until release.
TEST_F(ButtonLooksTest, EachLookSetsItsColours) {
  struct Case {
    ButtonLooks::Look look;
    QColor fill;
    QColor pressed;
    QColor title;
  };
  const Case cases[] = {
      {ButtonLooks::Look::Default, QColor(0xff, 0xff, 0xff), QColor(0xe6, 0xe6, 0xe6),
       QColor(0x33, 0x33, 0x33)},
      {ButtonLooks::Look::Success, QColor(0x5c, 0xb8, 0x5c), QColor(0x44, 0x9d, 0x44), Qt::white},
      {ButtonLooks::Look::Cancel, QColor(0x99, 0x99, 0x99), QColor(0x80, 0x80, 0x80), Qt::white},
      {ButtonLooks::Look::Danger, QColor(0xd9, 0x53, 0x4f), QColor(0xc9, 0x30, 0x2c), Qt::white},
  };
  root.setBackgroundColor(Qt::black);
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.look));
    auto *button = new Button(QRectF(20, 20, 280, 45), &root);
    button->setTitle(QStringLiteral("支付"));
    ButtonLooks::apply(*button, c.look);
    EXPECT_EQ(button->titleColorForState(Button::Normal), c.title);
    EXPECT_EQ(button->titleColorForState(Button::Highlighted), c.title);
    const QImage normal = button->renderImage();
    EXPECT_EQ(normal.pixelColor(12, 22), c.fill);
    EXPECT_EQ(normal.pixelColor(270, 10), c.fill);
    EXPECT_LT(normal.pixelColor(0, 0).alpha(), 128);  // a rounded corner

    QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, QPoint(32, 42));
    EXPECT_EQ(button->renderImage().pixelColor(12, 22), c.pressed);
    QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, QPoint(32, 42));
    EXPECT_EQ(button->renderImage().pixelColor(12, 22), c.fill);
    // Deleting each case's button leaves the next case's button, made at the same spot, as the one
    // that receives the press.
    delete button;
  }
}

// A round mark for the list's rows, filled when chosen.
Image radioMark(bool chosen) {
  // Every mark has the outer ring. A chosen mark adds a filled inner circle 20 across, centred at
  // 22 in the 44-pixel bitmap.
  QImage bitmap(44, 44, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  QPainter painter(&bitmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(244, 86, 9), 3));
  painter.drawEllipse(QRectF(3, 3, 38, 38));
  if (chosen) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(244, 86, 9));
    painter.drawEllipse(QRectF(12, 12, 20, 20));
  }
  painter.end();
  return Image(bitmap, 2);
}

// Reader names with a mark, the second chosen.
class Readers : public PopoverListDataSource {
 public:
  int popoverListView_numberOfRows(PopoverListView &) override { return 3; }
  // Only row 1 gets the chosen mark. Names use bold 17-point text with character wrapping and
  // numberOfLines 0.
  void popoverListView_configureCell_forRow(PopoverListView &, PopoverListCell &cell, int row) override {
    static const QStringList names = {QStringLiteral("森锐蓝牙读卡器"),
                                      QStringLiteral("信通蓝牙读卡器 SR-2000"),
                                      QStringLiteral("卡尔蓝牙读卡器")};
    cell.imageView()->setImage(radioMark(row == 1));
    cell.textLabel()->setFont(Font::boldSystemFont(17));
    cell.textLabel()->setNumberOfLines(0);
    cell.textLabel()->setLineBreakMode(Label::LineBreakMode::CharWrap);
    cell.textLabel()->setText(names[row]);
  }
};

// Every piece as it stands, at three phone widths, against its reference
// picture: on the left the strips (the second with its
// menu open), the banner and the four looks; on the right the popover list.
TEST(StripAndPopoverScreenshotTest, PiecesOnThePhoneWindow) {
  // This test has no fixture, so it switches on instant animations and virtual time itself and
  // switches them back after the loop.
  ScrollView::setAnimationsInstant(true);
  Clock::setVirtual(true);
  ApplicationWindow &window = ApplicationWindow::shared();
  for (const QSize screen : {QSize(320, 568), QSize(375, 667), QSize(414, 736)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    auto *page = new View();
    page->setBackgroundColor(QColor(0xef, 0xef, 0xf4));
    window.setContent(page);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The wait ensures the window has laid out the page at the new size before widths are taken
    // from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->size() == screen; }));
    const double width = screen.width();

    auto *tiers = new NavTabStrip(QRectF(0, 80, width, 33), false, page);
    tiers->setBackgroundColor(Qt::white);
    tiers->setItemTitles(
        {QStringLiteral("96元"), QStringLiteral("126元"), QStringLiteral("156元"), QStringLiteral("186元")});
    tiers->setCurrentItemIndex(1);
    auto *buttons = new View(QRectF(0, 0, width, 4 * 55), page);
    const std::pair<ButtonLooks::Look, QString> looks[] = {
        {ButtonLooks::Look::Default, QStringLiteral("默认")},
        {ButtonLooks::Look::Success, QStringLiteral("微信支付")},
        {ButtonLooks::Look::Cancel, QStringLiteral("取消")},
        {ButtonLooks::Look::Danger, QStringLiteral("删除订单")},
    };
    for (int i = 0; i < 4; ++i) {
      auto *button = new Button(QRectF(20, i * 55, width - 40, 45), buttons);
      button->setTitle(looks[i].second);
      button->setTitleFont(Font::systemFont(16));
      ButtonLooks::apply(*button, looks[i].first);
    }
    // The button block is built at the top and then moved so it ends 10 pixels above the screen's
    // bottom: height - 220 - 10.
    buttons->setFrame(QRectF(0, screen.height() - 4 * 55 - 10, width, 4 * 55));
    auto *channels = new NavTabStrip(QRectF(0, 130, width, 42), true, page);
    channels->setBackgroundColor(Qt::white);
    channels->setItemTitles({QStringLiteral("推荐"), QStringLiteral("手机"), QStringLiteral("号卡"),
                             QStringLiteral("宽带"), QStringLiteral("流量包"), QStringLiteral("合约机"),
                             QStringLiteral("配件"), QStringLiteral("校园专区")});
    channels->setCurrentItemIndex(2);
    // The menu is opened by a real tap on the arrow so the left picture shows it open.
    tapIn(channels, channels->arrowButtonRect().center());
    ASSERT_TRUE(channels->isMenuOpen());
    TopAlertBanner::showInWindow(&window, QStringLiteral("请输入正确号码"));
    QCoreApplication::processEvents();
    const QImage left = window.grab().toImage();

    // Advances past the banner's time so the banner is gone before the list picture is taken.
    Clock::advance(TopAlertBanner::kShownMs);
    Readers readers;
    QPointer<PopoverListView> list = new PopoverListView(QSizeF(200, 55 * 3 + 50));
    list->titleLabel()->setText(QStringLiteral("选择蓝牙读卡器类型"));
    list->setDataSource(&readers);
    list->show();
    QCoreApplication::processEvents();
    const QImage right = window.grab().toImage();
    list->dismiss();
    deliverDeferredDeletes();

    // Joins the two grabs with a 10-pixel dark gap, so one reference picture per width covers
    // both.
    QImage both(left.width() * 2 + 10, left.height(), QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawImage(QPoint(0, 0), left);
    painter.drawImage(QPoint(left.width() + 10, 0), right);
    painter.end();
    EXPECT_TRUE(matchesReferencePicture(both, QStringLiteral("strip-%1").arg(screen.width())));
    // Clearing the content drops this width's page, and everything placed on it, before the next
    // size.
    window.setContent(nullptr);
  }
  // Puts the default screen size, real time and normal animations back for later tests.
  ApplicationWindow::setScreenSize({375, 667});
  Clock::setVirtual(false);
  ScrollView::setAnimationsInstant(false);
}

}  // namespace
