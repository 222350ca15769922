/*
 * Exercises ComBoxView, a drop-down that shows the chosen area name in its title label, turns an
 * arrow, and opens a table of rows inside the superview it is given. The fixture puts a
 * full-screen white form on a 320 × 568 root screen, with instant animations and a virtual clock,
 * and addBox builds each box the way the forms do. Tests tap the box or a row through the window,
 * then wait for isOpen and the list's parent to settle. A recording delegate keeps each choice,
 * and Clock::advance drives the delayed removal of the row highlight.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Transform.h"
#include "platform/ui/ViewController.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tools/ComBoxView.h"

namespace {

// Each row is a map with the areaName text that the list and title show, plus an areaCode.
QVariantMap comBoxCity(const QString &name, const QString &code) {
  return {{"areaName", name}, {"areaCode", code}};
}

// Four rows, so indexes 0 to 3 are valid; choice tests compare the reported data with the entry at
// the chosen index.
QVariantList comBoxCities() {
  return {comBoxCity("杭州", "571"), comBoxCity("宁波", "574"), comBoxCity("温州", "577"),
          comBoxCity("嘉兴", "573")};
}

class RecordingComBoxDelegate : public ComBoxViewDelegate {
 public:
  struct Report {
    ComBoxView *box;
    qint64 index;
    QVariantMap data;
    bool rowHighlighted;
  };
  void comBoxView_didSelectAtIndex_withData(ComBoxView &box, qint64 index, const QVariantMap &data) override {
    // The selection is read while the report is being made, so a highlight cleared later does not
    // change what was recorded.
    reports.append({&box, index, data, box.listTable()->indexPathForSelectedRow().has_value()});
  }
  QList<Report> reports;
};

// The arrow's turn, in half turns, whatever whole turns it made on the way.
bool arrowTurnedBack(const ComBoxView &box) {
  const Transform t = box.arrow()->transform();
  // The first two matrix entries are compared with 1 and 0 within 1e-9 rather than exactly, so
  // floating-point rounding in the stored transform does not fail the check.
  return std::abs(t.a() - 1) < 1e-9 && std::abs(t.b()) < 1e-9;
}
bool arrowTurnedHalf(const ComBoxView &box) {
  const Transform t = box.arrow()->transform();
  return std::abs(t.a() + 1) < 1e-9 && std::abs(t.b()) < 1e-9;
}

// A form on a plain root screen of a 320 × 568 phone; animations instant and
// the clock virtual, so the highlight's removal is watched to the millisecond.
class ComBoxViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Instant animations let frames reach their end state without waiting; the virtual clock makes
    // timers fire only when the test advances it.
    View::setAnimationsInstant(true);
    Clock::setVirtual(true);
    ApplicationWindow::setScreenSize({320, 568});
    ApplicationWindow::shared().show();
    screen_ = new ViewController();
    ViewController::setRootViewController(screen_);
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen_->view()->isVisible(); }));
    // The form starts at the screen origin and fills the screen, so list frames in form
    // coordinates are also screen positions, which the screen-bottom limit depends on.
    form_ = new View(QRectF(0, 0, 320, 568));
    form_->setBackgroundColor(Qt::white);
    screen_->view()->addSubview(form_);
  }
  void TearDown() override {
    // Undoes every global set in SetUp, so later suites see real animations, the real clock and
    // the default screen.
    ViewController::setRootViewController(nullptr);
    Clock::setVirtual(false);
    View::setAnimationsInstant(false);
    ApplicationWindow::setScreenSize({375, 667});
  }

  // Made as the forms make it: properties first, then defaultSettings, then added.
  ComBoxView *addBox(const QRectF &frame, ComBoxViewDelegate *delegate = nullptr, float tableHeight = 0) {
    auto *box = new ComBoxView(frame);
    box->setArrowImgName("down_dark0");
    box->setTitlesList(comBoxCities());
    box->setDelegate(delegate);
    box->setSupView(form_);
    box->setTableHeight(tableHeight);
    // defaultSettings runs after the superview and the other properties are set; the built-box
    // test finds the list already inside the form once it returns.
    box->defaultSettings();
    form_->addSubview(box);
    return box;
  }
  static void tapBox(ComBoxView *box, bool expectOpen) {
    tapIn(box, box->rect().center());
    // Each tap toggles the box; the wait allows up to two seconds for isOpen to reach the expected
    // value.
    EXPECT_TRUE(QTest::qWaitFor([box, expectOpen] { return box->isOpen() == expectOpen; }, 2000));
  }
  static void tapRow(ComBoxView *box, int row) {
    TableView *list = box->listTable();
    tapIn(list, list->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0)).center());
  }
  static bool listShut(ComBoxView *box) {
    // Shut needs both the flag cleared and the list gone from its parent, since the flag can be
    // false while the list still shows.
    return QTest::qWaitFor([box] { return !box->isOpen() && box->listTable()->parentWidget() == nullptr; },
                           2000);
  }

  ViewController *screen_ = nullptr;
  // A QPointer, so after a test deletes the form it reads as null rather than dangling.
  QPointer<View> form_;
};

TEST_F(ComBoxViewTest, ABuiltBoxIsClosedAndAsksForAChoice) {
  ComBoxView *box = addBox(QRectF(20, 60, 200, 40));
  EXPECT_EQ(box->titleLabel()->text(), "点击选择地址");
  // In a 200-wide box, the 183-wide title leaves room for the 10-wide arrow at x 188, which ends
  // at 198; y 15 centres the arrow in the 40 height.
  EXPECT_EQ(box->titleLabel()->frame(), QRectF(0, 0, 183, 40));
  EXPECT_EQ(box->titleLabel()->textColor(), QColor(0x66, 0x66, 0x66));
  EXPECT_EQ(box->arrow()->frame(), QRectF(188, 15, 10, 10));
  EXPECT_FALSE(box->isOpen());
  TableView *list = box->listTable();
  ASSERT_NE(list, nullptr);
  // Under the box, in the form's coordinates, shut.
  EXPECT_EQ(list->parentWidget(), form_.data());
  // The list sits right under the box: x 20, y 60 + 40 = 100, the same width, and zero height
  // while shut.
  EXPECT_EQ(list->frame(), QRectF(20, 100, 200, 0));
  EXPECT_EQ(list->separatorStyle(), TableViewSeparatorStyle::None);
  EXPECT_EQ(list->borderWidth(), 0.5);
  EXPECT_EQ(list->borderColor(), QColor(219, 217, 216));
}

TEST_F(ComBoxViewTest, TheListOpensToItsHeightButNeverPastTheScreen) {
  struct Case {
    const char *name;
    double boxY;
    float tableHeight;
    double openHeight;
  };
  // Zero or negative heights open to 200, and a positive height is used as given. Either is cut at
  // the screen bottom, so a box at y 460 has its list top at 500 and gets 568 - 500 = 68.
  const std::vector<Case> cases = {
      {"no height given", 60, 0, 200},
      {"a negative height", 60, -5, 200},
      {"its own height", 60, 120, 120},
      {"top at 500 on a 568 screen", 460, 0, 68},
      {"own height cut at the screen", 460, 300, 68},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ComBoxView *box = addBox(QRectF(20, c.boxY, 200, 40), nullptr, c.tableHeight);
    tapBox(box, true);
    TableView *list = box->listTable();
    EXPECT_EQ(list->parentWidget(), form_.data());
    EXPECT_EQ(list->frame(), QRectF(20, c.boxY + 40, 200, c.openHeight));
    EXPECT_TRUE(arrowTurnedHalf(*box));

    tapBox(box, false);
    EXPECT_TRUE(listShut(box));
    EXPECT_EQ(list->frame().height(), 0);
    EXPECT_TRUE(arrowTurnedBack(*box));
    // Each case deletes its box, so the next case starts with only its own box in the form.
    delete box;
  }
}

TEST_F(ComBoxViewTest, OpeningASecondBoxClosesTheFirst) {
  ComBoxView *first = addBox(QRectF(20, 60, 200, 40));
  ComBoxView *second = addBox(QRectF(20, 300, 200, 40));
  tapBox(first, true);
  ASSERT_TRUE(arrowTurnedHalf(*first));

  tapBox(second, true);
  EXPECT_TRUE(listShut(first));
  EXPECT_EQ(first->listTable()->frame().height(), 0);
  EXPECT_TRUE(arrowTurnedBack(*first));
  EXPECT_EQ(second->listTable()->parentWidget(), form_.data());
  EXPECT_TRUE(arrowTurnedHalf(*second));
  // The one list open lies over everything in the form.
  EXPECT_EQ(form_->children().last(), second->listTable());
}

TEST_F(ComBoxViewTest, ListRowsShowTheirAreaNameAtTheBoxHeight) {
  QVariantList rows = comBoxCities();
  rows.append(QVariantMap{{"areaCode", "000"}});  // no text: an empty row
  ComBoxView *box = addBox(QRectF(20, 60, 200, 40));
  box->setTitlesList(rows);  // read again when the list opens
  tapBox(box, true);
  TableView *list = box->listTable();
  ASSERT_EQ(list->numberOfRowsInSection(0), 5);
  struct Case {
    int row;
    QString text;
  };
  for (const Case &c : std::vector<Case>{{0, "杭州"}, {3, "嘉兴"}, {4, ""}}) {
    SCOPED_TRACE(c.row);
    const IndexPath path = IndexPath::indexPathForRow_inSection(c.row, 0);
    EXPECT_EQ(list->rectForRowAtIndexPath(path).height(), 40);
    TableViewCell *cell = list->cellForRowAtIndexPath(path);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "cellIndentifier");
    auto *label = qobject_cast<Label *>(cell->viewWithTag(1000));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), c.text);
    // An inset of 2 on each side of the 200-wide box gives 196, at the 40-point row height.
    EXPECT_EQ(label->frame(), QRectF(2, 0, 196, 40));
  }
  // Compares the whole window with a stored reference picture of the open list.
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("combox_open_320")));
}

TEST_F(ComBoxViewTest, ChoosingARowShowsItClosesTheListAndReports) {
  struct Case {
    const char *name;
    bool withDelegate;
    int row;
    QString title;
  };
  const std::vector<Case> cases = {
      {"first row", true, 0, "杭州"},
      {"later row", true, 2, "温州"},
      {"no delegate", false, 1, "宁波"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RecordingComBoxDelegate delegate;
    // The no-delegate case checks that a choice still updates the title and closes the list with
    // nobody to report to.
    ComBoxView *box = addBox(QRectF(20, 60, 200, 40), c.withDelegate ? &delegate : nullptr);
    tapBox(box, true);
    tapRow(box, c.row);
    EXPECT_EQ(box->titleLabel()->text(), c.title);
    EXPECT_TRUE(listShut(box));
    EXPECT_TRUE(arrowTurnedBack(*box));
    if (c.withDelegate) {
      ASSERT_EQ(delegate.reports.size(), 1);
      EXPECT_EQ(delegate.reports[0].box, box);
      EXPECT_EQ(delegate.reports[0].index, c.row);
      EXPECT_EQ(delegate.reports[0].data, comBoxCities()[c.row].toMap());
      // The row is still highlighted when the delegate hears of the choice; the highlight is
      // cleared only later.
      EXPECT_TRUE(delegate.reports[0].rowHighlighted);
    }
    delete box;
  }
}

// While the list closes after a choice its rows still take taps; they change
// nothing until the box opens again. Both taps come as the list hands them on,
// so the closing cannot end between them.
TEST_F(ComBoxViewTest, OneChoicePerOpeningEvenWhenARowIsTappedWhileTheListCloses) {
  RecordingComBoxDelegate delegate;
  ComBoxView *box = addBox(QRectF(20, 60, 200, 40), &delegate);
  TableView *list = box->listTable();
  tapBox(box, true);
  // Selects the row and calls the table delegate method directly, as the list would after a touch,
  // without going through the window.
  const auto tapRowDirectly = [box, list](int row) {
    const IndexPath path = IndexPath::indexPathForRow_inSection(row, 0);
    list->selectRowAtIndexPath_animated_scrollPosition(path, false, TableViewScrollPosition::None);
    box->tableView_didSelectRowAtIndexPath(*list, path);
  };
  tapRowDirectly(1);
  // Still closing: the list has not left the form yet.
  ASSERT_EQ(list->parentWidget(), form_.data());
  ASSERT_TRUE(box->isOpen());
  tapRowDirectly(2);
  // The late row's highlight goes at once.
  EXPECT_FALSE(list->indexPathForSelectedRow().has_value());
  EXPECT_TRUE(listShut(box));
  EXPECT_TRUE(arrowTurnedBack(*box));
  EXPECT_EQ(box->titleLabel()->text(), "宁波");
  ASSERT_EQ(delegate.reports.size(), 1);
  EXPECT_EQ(delegate.reports[0].index, 1);
  // A full second is well past the 200 ms highlight delay, so any delayed second report would have
  // arrived by now.
  Clock::advance(1000);
  EXPECT_EQ(delegate.reports.size(), 1);

  // Opened again, it answers again.
  tapBox(box, true);
  tapRow(box, 3);
  EXPECT_TRUE(listShut(box));
  EXPECT_TRUE(arrowTurnedBack(*box));
  EXPECT_EQ(box->titleLabel()->text(), "嘉兴");
  ASSERT_EQ(delegate.reports.size(), 2);
  EXPECT_EQ(delegate.reports[1].index, 3);
}

TEST_F(ComBoxViewTest, TheHighlightGoesAFifthOfASecondAfterTheReport) {
  RecordingComBoxDelegate delegate;
  ComBoxView *box = addBox(QRectF(20, 60, 200, 40), &delegate);
  tapBox(box, true);
  tapRow(box, 1);
  ASSERT_EQ(delegate.reports.size(), 1);
  TableView *list = box->listTable();
  Clock::advance(199);
  // At 199 ms after the report the row is still selected; one more millisecond, 200 in all, clears
  // it.
  EXPECT_EQ(list->indexPathForSelectedRow(), IndexPath::indexPathForRow_inSection(1, 0));
  Clock::advance(1);
  EXPECT_FALSE(list->indexPathForSelectedRow().has_value());
}

TEST_F(ComBoxViewTest, AChoiceClosesTheListEvenWhenTheBoxThinksItShut) {
  ComBoxView *box = addBox(QRectF(20, 60, 200, 40));
  tapBox(box, true);
  // The flag is forced false while the list is still showing; the choice must close the list all
  // the same.
  box->setIsOpen(false);
  tapRow(box, 3);
  EXPECT_EQ(box->titleLabel()->text(), "嘉兴");
  EXPECT_TRUE(listShut(box));
}

TEST_F(ComBoxViewTest, ABoxGoneBeforeTheHighlightIsRemovedIsLeftAlone) {
  RecordingComBoxDelegate delegate;
  QPointer<ComBoxView> box = addBox(QRectF(20, 60, 200, 40), &delegate);
  QPointer<TableView> list = box->listTable();
  tapBox(box, true);
  tapRow(box, 0);
  ASSERT_EQ(delegate.reports.size(), 1);
  // The form closes with its screen before the highlight is due.
  delete form_.data();
  EXPECT_TRUE(box.isNull());
  EXPECT_TRUE(list.isNull());  // the list goes with its box
  // The pending highlight removal comes due after its box and list are destroyed; the test passes
  // if that causes no crash.
  Clock::advance(1000);
}

TEST_F(ComBoxViewTest, ReloadDataShowsTheDefaultRow) {
  struct Case {
    int defaultIndex;
    QString title;
  };
  // Index 9 lies past the four rows and leaves the title empty.
  for (const Case &c : std::vector<Case>{{2, "温州"}, {0, "杭州"}, {9, ""}}) {
    SCOPED_TRACE(c.defaultIndex);
    ComBoxView *box = addBox(QRectF(20, 60, 200, 40));
    box->setDefaultIndex(c.defaultIndex);
    box->reloadData();
    EXPECT_EQ(box->titleLabel()->text(), c.title);
    delete box;
  }
}

}  // namespace
