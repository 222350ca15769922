/*
 * Tests the pack and time choice lists and the area list view. The pack and time lists are each
 * described by a ChoiceList record (registry name, expected rows, and functions that write and
 * read their holder), so every test loops over both through the same helpers on the stack that
 * ScreenStackTest builds. The holders are process-wide singletons, and each list reads its tick or
 * orange row from them when it is built, so they are emptied in SetUp, in TearDown and before each
 * case. The area list is built directly on the home screen's view, and its rows are read by
 * sorting its scroll view's direct children by their y.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "catalog/PackManager.h"
#include "orders/AreaManager.h"
#include "orders/ChoiceListVC.h"
#include "orders/ChooseAreaSubView.h"
#include "orders/ChooseCell.h"
#include "orders/OrderScreens.h"
#include "orders/PackVC.h"
#include "orders/TimeManager.h"
#include "orders/TimeVC.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/ChooseCellSubView.h"
#include "tools/TitleBar.h"

namespace {

// Empties all three holders (the pack to an empty string, the time to null, the areas and the
// choice to nullopt), so a value stored by one case cannot tick a row in the next.
void clearChoiceHolders() {
  PackManager::shareInstance().setPack(QString());
  TimeManager::shareInstance().setTime(nullptr);
  AreaManager &areas = AreaManager::shareInstance();
  areas.setAreaList({});
  areas.setAreaIdList({});
  areas.setAreaName(std::nullopt);
  areas.setAreaId(std::nullopt);
}

QString storedPack() { return PackManager::shareInstance().pack(); }
QString storedTime() {
  // A null time model is read as an empty string, so callers cannot tell no time from an empty
  // time.
  const std::shared_ptr<TimeModel> &time = TimeManager::shareInstance().time();
  return time ? time->time() : QString();
}
void storePack(const QString &pack) { PackManager::shareInstance().setPack(pack); }
// A time is stored as a new TimeModel holding the text, while a pack is stored as a plain string.
void storeTime(const QString &time) {
  TimeManager::shareInstance().setTime(std::make_shared<TimeModel>(time));
}

// One of the two lists: its name in the registry, its rows, and its holder.
struct ChoiceList {
  // The registry name, also compared against the opened screen's class name.
  const char *screen;
  QStringList rows;
  std::function<void(const QString &)> store;
  std::function<QString()> stored;
};

// A function-local static, built on first use; the case tables hold pointers to it, which stay
// valid for the whole run.
const ChoiceList &packList() {
  static const ChoiceList list{"PackVC", {"A套餐", "B套餐", "C套餐"}, storePack, storedPack};
  return list;
}
const ChoiceList &timeList() {
  static const ChoiceList list{"TimeVC", {"12个月", "24个月", "36个月"}, storeTime, storedTime};
  return list;
}

class PackTimeListsTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    ScreenStackTest::SetUp();
    // The order screens are registered after the base SetUp, before any test opens one by name.
    registerOrderScreens();
    clearChoiceHolders();
  }
  void TearDown() override {
    clearChoiceHolders();
    ScreenStackTest::TearDown();
  }

  ChoiceListVC *openList(const ChoiceList &list) { return open<ChoiceListVC>(list.screen); }

  // Row in section 0; the cast gives null when the table returns no ChooseCell for the row.
  static ChooseCell *cellAt(ChoiceListVC *screen, int row) {
    return qobject_cast<ChooseCell *>(
        screen->mytable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0)));
  }
  static QStringList rowTexts(ChoiceListVC *screen) {
    QStringList texts;
    // The row count comes from the table itself, so a missing or extra row shows up in the
    // comparison; a row without a cell reads "<no cell>" instead of failing on null.
    for (int row = 0; row < screen->mytable()->numberOfRowsInSection(0); ++row) {
      ChooseCell *cell = cellAt(screen, row);
      texts << (cell ? cell->style()->text() : QStringLiteral("<no cell>"));
    }
    return texts;
  }
  static QList<bool> ticks(ChoiceListVC *screen) {
    QList<bool> shown;
    for (int row = 0; row < screen->mytable()->numberOfRowsInSection(0); ++row) {
      ChooseCell *cell = cellAt(screen, row);
      // A tick means the selected image is shown; a row without a cell counts as unticked.
      shown << (cell != nullptr && !cell->SelectedimgView()->isHidden());
    }
    return shown;
  }
  void waitUntilGone(QPointer<ChoiceListVC> &screen) {
    // Passed by reference so the lambda sees the QPointer turn null once the screen is destroyed.
    EXPECT_TRUE(QTest::qWaitFor([&screen] { return screen.isNull(); }));
  }
};

TEST_F(PackTimeListsTest, BothListsShowTheirRowsUnderABarWithoutTitle) {
  for (const ChoiceList *list : {&packList(), &timeList()}) {
    SCOPED_TRACE(list->screen);
    ChoiceListVC *screen = openList(*list);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(QString(screen->metaObject()->className()), QString(list->screen));
    const double width = ScreenMetrics::width();

    TitleBar *bar = screen->titleBar();
    // The bar is 44 high at the top, while the table starts at 64 and is the full screen height
    // tall.
    EXPECT_EQ(bar->frame(), QRectF(0, 0, width, 44));
    auto *title = qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag));
    EXPECT_TRUE(title->text().isEmpty());
    EXPECT_EQ(title->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_FALSE(bar->viewWithTag(TitleBar::kHomeTag)->isHidden());
    EXPECT_TRUE(bar->viewWithTag(TitleBar::kSearchTag)->isHidden());

    TableView *table = screen->mytable();
    EXPECT_EQ(table->frame(), QRectF(0, 64, width, ScreenMetrics::height()));
    EXPECT_EQ(table->style(), TableViewStyle::Plain);
    ASSERT_NE(table->tableFooterView(), nullptr);
    EXPECT_EQ(table->tableFooterView()->frame().height(), 0);
    EXPECT_EQ(rowTexts(screen), list->rows);
    // Rows are 44 high from y 0, so row 1 starts at 44.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)),
              QRectF(0, 44, width, 44));

    ChooseCell *cell = cellAt(screen, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::None);
    EXPECT_EQ(cell->style()->frame(), QRectF(30, 5, 200, 40));
    EXPECT_EQ(cell->style()->font(), Font::systemFont(15));
    EXPECT_EQ(cell->style()->textColor(), QColor::fromRgbF(1, 0.5f, 0));
    EXPECT_EQ(cell->SelectedimgView()->frame(), QRectF(280, 20, 18, 15));
    EXPECT_FALSE(cell->SelectedimgView()->image().isNull());
    EXPECT_EQ(cell->SelectedimgView()->parentWidget(), cell->contentView());
    EXPECT_EQ(cell->style()->parentWidget(), cell->contentView());
    // Closed between the two lists so the second one opens on a fresh stack.
    closePages();
  }
}

TEST_F(PackTimeListsTest, TheTickMarksOnlyTheStoredChoice) {
  struct Case {
    const ChoiceList *list;
    std::function<void()> setUp;
    QList<bool> ticks;
  };
  // Only a stored value equal to a row ticks it; nothing stored, a value outside the rows (D套餐) or
  // an empty time ticks nothing.
  const std::vector<Case> cases = {
      {&packList(), [] { storePack("B套餐"); }, {false, true, false}},
      {&packList(), [] {}, {false, false, false}},
      {&packList(), [] { storePack("D套餐"); }, {false, false, false}},
      {&timeList(), [] { storeTime("36个月"); }, {false, false, true}},
      {&timeList(), [] {}, {false, false, false}},
      {&timeList(), [] { storeTime(""); }, {false, false, false}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.list->screen);
    // Cleared before each case's own setUp, so only that case's value is in the holder.
    clearChoiceHolders();
    c.setUp();
    ChoiceListVC *screen = openList(*c.list);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ticks(screen), c.ticks);
    closePages();
  }
}

TEST_F(PackTimeListsTest, ATapStoresTheRowAndClosesTheList) {
  struct Case {
    const ChoiceList *list;
    QString before;
    int row;
  };
  // Cases with and without an earlier choice: with A套餐 stored, tapping row 1 replaces it with B套餐.
  const std::vector<Case> cases = {
      {&packList(), "", 2},
      {&packList(), "A套餐", 1},
      {&timeList(), "", 0},
      {&timeList(), "36个月", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 row %2").arg(QString(c.list->screen)).arg(c.row).toStdString());
    clearChoiceHolders();
    // An empty value here means the holder stays clear.
    if (!c.before.isEmpty()) c.list->store(c.before);
    // A QPointer, because the screen is destroyed after the tap and is then read only through it.
    QPointer<ChoiceListVC> screen = openList(*c.list);
    ASSERT_NE(screen, nullptr);
    ChooseCell *cell = cellAt(screen, c.row);
    ASSERT_NE(cell, nullptr);
    tap(cell);
    // The holder already holds the row's text right after the tap, before the screen is gone.
    EXPECT_EQ(c.list->stored(), c.list->rows.at(c.row));
    waitUntilGone(screen);
    // The list was pushed on the home screen, so closing it leaves home on top.
    EXPECT_EQ(nav->topViewController(), home);
  }
}

TEST_F(PackTimeListsTest, ReturnPopsOneScreenAndHomeGoesToTheRoot) {
  struct Case {
    const ChoiceList *list;
    int button;
    bool backToRoot;
  };
  const std::vector<Case> cases = {
      {&packList(), TitleBar::kReturnTag, false},
      {&packList(), TitleBar::kHomeTag, true},
      {&timeList(), TitleBar::kReturnTag, false},
      {&timeList(), TitleBar::kHomeTag, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 button %2").arg(QString(c.list->screen)).arg(c.button).toStdString());
    // A screen pushed between home and the list makes return and home lead to different screens:
    // return pops to it, home goes to the root.
    auto *between = new ViewController();
    nav->pushViewController(between, false);
    QPointer<ChoiceListVC> screen = openList(*c.list);
    ASSERT_NE(screen, nullptr);
    tap(screen->titleBar()->viewWithTag(c.button));
    waitUntilGone(screen);
    EXPECT_EQ(nav->topViewController(), c.backToRoot ? home : between);
    // Leaving through the bar stores nothing.
    EXPECT_TRUE(c.list->stored().isEmpty());
    // Also removes the screen pushed in between before the next case.
    closePages();
  }
}

TEST_F(PackTimeListsTest, Screenshots) {
  // Stored once, before the loop; makeStack does not clear the holders, so the list at each width
  // shows row 1 ticked.
  storePack("B套餐");
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    // The stack is rebuilt after each width change, so the list is laid out at the new width.
    ApplicationWindow::setScreenSize({width, 667});
    makeStack();
    ChoiceListVC *screen = openList(packList());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ticks(screen), (QList<bool>{false, true, false}));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("pack-list-%1").arg(width)));
    closePages();
  }
}

// ---- the area list ----

class ChooseAreaSubViewTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    ScreenStackTest::SetUp();
    clearChoiceHolders();
  }
  void TearDown() override {
    clearChoiceHolders();
    ScreenStackTest::TearDown();
  }

  // Names and ids are offered separately and may differ in length.
  static void offer(const QStringList &names, const QStringList &ids) {
    AreaManager::shareInstance().setAreaList(names);
    AreaManager::shareInstance().setAreaIdList(ids);
  }
  // nullopt leaves a value unset, while an empty string sets it; the test of empty names and ids
  // relies on this difference.
  static void choose(const std::optional<QString> &name, const std::optional<QString> &areaId) {
    AreaManager::shareInstance().setAreaName(name);
    AreaManager::shareInstance().setAreaId(areaId);
  }

  // Made as a screen would make it, on the home screen under the title bar's place.
  ChooseAreaSubView *showList() {
    // Placed at y 64, below where the title bar goes, at the size the class reports: the screen
    // width by 270.
    auto *list = new ChooseAreaSubView(QRectF(QPointF(0, 64), ChooseAreaSubView::sizeOfView()));
    home->view()->addSubview(list);
    // EXPECT rather than ASSERT, so the list is still returned if it never becomes visible.
    EXPECT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
    return list;
  }

  // The rows from top to bottom.
  static QList<ChooseCellSubView *> rowsOf(ChooseAreaSubView *list) {
    // Direct children only, so views inside a row are not counted; sorting by y puts the rows in
    // screen order whatever their child order.
    QList<ChooseCellSubView *> rows =
        list->myScrollView()->contentView()->findChildren<ChooseCellSubView *>(Qt::FindDirectChildrenOnly);
    std::sort(rows.begin(), rows.end(),
              [](ChooseCellSubView *a, ChooseCellSubView *b) { return a->frame().y() < b->frame().y(); });
    return rows;
  }
  static QStringList rowNames(ChooseAreaSubView *list) {
    QStringList names;
    for (ChooseCellSubView *row : rowsOf(list)) names << row->lblTttle()->text();
    return names;
  }

  // The holder's choice, std::nullopt when nothing is chosen.
  static std::optional<QString> chosenName() {
    const AreaManager &holder = AreaManager::shareInstance();
    // hasAreaName tells an empty chosen name from no choice at all.
    return holder.hasAreaName() ? std::optional<QString>(holder.areaName()) : std::nullopt;
  }
  static std::optional<QString> chosenId() {
    const AreaManager &holder = AreaManager::shareInstance();
    return holder.hasAreaId() ? std::optional<QString>(holder.areaId()) : std::nullopt;
  }

  static const QStringList &names() {
    static const QStringList list{"思明区", "湖里区", "集美区"};
    return list;
  }
  static const QStringList &ids() {
    // Paired with names() by index.
    static const QStringList list{"350203", "350206", "350211"};
    return list;
  }
};

TEST_F(ChooseAreaSubViewTest, EachAreaIsARowAndTheChosenOneIsOrange) {
  offer(names(), ids());
  choose("湖里区", "350206");
  ChooseAreaSubView *list = showList();
  EXPECT_EQ(ChooseAreaSubView::sizeOfView(), QSizeF(ScreenMetrics::width(), 270));
  EXPECT_EQ(list->areaList(), names());
  EXPECT_EQ(list->areaIdList(), ids());

  ScrollView *scroll = list->myScrollView();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->frame(), QRectF(QPointF(0, 0), list->size()));
  EXPECT_FALSE(scroll->showsVerticalScrollIndicator());
  const QSizeF rowSize = ChooseCellSubView::sizeOfView();
  // The content is exactly three rows high.
  EXPECT_EQ(scroll->contentSize(), QSizeF(list->width(), 3 * rowSize.height()));

  const QList<ChooseCellSubView *> rows = rowsOf(list);
  ASSERT_EQ(rows.size(), 3);
  const QColor orange = QColor::fromRgbF(1, 0.4f, 0);
  for (int i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]->frame(), QRectF(QPointF(0, i * rowSize.height()), rowSize));
    EXPECT_EQ(rows[i]->lblTttle()->text(), names()[i]);
    // The button's tag is the row index; btnSelectClicked uses it to pick the name and the id, and
    // tags out of range choose nothing.
    EXPECT_EQ(rows[i]->btnSelect()->tag(), i);
    // Only row 1, the chosen 湖里区, is orange.
    EXPECT_EQ(rows[i]->lblTttle()->textColor() == orange, i == 1);
  }
}

TEST_F(ChooseAreaSubViewTest, ATappedAreaIsChosenOrClearedAndTheListHides) {
  struct Case {
    const char *name;
    std::optional<QString> chosenName;
    std::optional<QString> chosenId;
    int row;
    std::optional<QString> nameAfter;
    std::optional<QString> idAfter;
  };
  // Tapping with nothing chosen, tapping a different area, and tapping the chosen area again,
  // which clears both name and id.
  const std::vector<Case> cases = {
      {"nothing chosen, an area tapped", std::nullopt, std::nullopt, 2, "集美区", "350211"},
      {"another area tapped", "湖里区", "350206", 0, "思明区", "350203"},
      {"the chosen area tapped again", "湖里区", "350206", 1, std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    offer(names(), ids());
    choose(c.chosenName, c.chosenId);
    ChooseAreaSubView *list = showList();
    const QList<ChooseCellSubView *> rows = rowsOf(list);
    ASSERT_EQ(rows.size(), 3);
    tap(rows[c.row]->btnSelect());
    EXPECT_EQ(chosenName(), c.nameAfter);
    EXPECT_EQ(chosenId(), c.idAfter);
    EXPECT_TRUE(list->isHidden());
    // Deleted each case so the next showList adds the only list on the home view.
    delete list;
  }
}

TEST_F(ChooseAreaSubViewTest, AnAreaWithAnEmptyNameOrIdIsOnlyChosenWhenTapped) {
  // The second area has no id, the third no name.
  const QStringList someNames{"思明区", "未知区", ""};
  const QStringList someIds{"350203", "", "350299"};
  struct Case {
    const char *name;
    std::optional<QString> chosenName;
    std::optional<QString> chosenId;
    int orangeRow;  // -1: none
    int tappedRow;
    std::optional<QString> nameAfter;
    std::optional<QString> idAfter;
  };
  // An empty name or id still counts as chosen once set, yet with nothing chosen no row is orange,
  // not even the one with an empty name.
  const std::vector<Case> cases = {
      {"nothing chosen, the area without an id tapped", std::nullopt, std::nullopt, -1, 1, "未知区", ""},
      {"nothing chosen, the area without a name tapped", std::nullopt, std::nullopt, -1, 2, "", "350299"},
      {"the area without an id chosen, another tapped", "未知区", "", 1, 0, "思明区", "350203"},
      {"the area without a name chosen and tapped again", "", "350299", 2, 2, std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    offer(someNames, someIds);
    choose(c.chosenName, c.chosenId);
    ChooseAreaSubView *list = showList();
    const QList<ChooseCellSubView *> rows = rowsOf(list);
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i]->lblTttle()->textColor() == QColor::fromRgbF(1, 0.4f, 0), i == c.orangeRow) << i;
    tap(rows[c.tappedRow]->btnSelect());
    EXPECT_EQ(chosenName(), c.nameAfter);
    EXPECT_EQ(chosenId(), c.idAfter);
    delete list;
  }
}

TEST_F(ChooseAreaSubViewTest, RowsStopAtTheShorterList) {
  struct Case {
    const char *name;
    QStringList names;
    QStringList ids;
    QStringList rows;
  };
  // The number of rows is the smaller count: 3 names and 2 ids give 2 rows, and names without ids
  // give none.
  const std::vector<Case> cases = {
      {"no areas", {}, {}, {}},
      {"names without ids", names(), {}, {}},
      {"fewer ids than names", names(), {"350203", "350206"}, {"思明区", "湖里区"}},
      {"fewer names than ids", {"思明区"}, ids(), {"思明区"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    offer(c.names, c.ids);
    ChooseAreaSubView *list = showList();
    EXPECT_EQ(rowNames(list), c.rows);
    // The content height follows the number of rows, so no rows gives height 0.
    EXPECT_EQ(list->myScrollView()->contentSize(),
              QSizeF(list->width(), c.rows.size() * ChooseCellSubView::sizeOfView().height()));
    delete list;
  }
}

TEST_F(ChooseAreaSubViewTest, AButtonPastTheListsChoosesNothing) {
  // Three names and two ids give two rows; the tags -1, 2 (a name with no id) and 3 all fall
  // outside them.
  offer(names(), {"350203", "350206"});
  ChooseAreaSubView *list = showList();
  for (const int tag : {-1, 2, 3}) {
    SCOPED_TRACE(tag);
    // A button that is not in the list, handed straight to the click handler.
    Button stray(QRectF(0, 0, 10, 10));
    stray.setTag(tag);
    list->btnSelectClicked(&stray);
    EXPECT_EQ(chosenName(), std::nullopt);
    EXPECT_EQ(chosenId(), std::nullopt);
    EXPECT_FALSE(list->isHidden());
  }
}

// The list keeps the names and ids taken when it was created, but reads the choice again: after
// showAreaList the rows are still the three first names, and row 2 turns orange because 集美区 is now
// chosen.
TEST_F(ChooseAreaSubViewTest, ShowingAgainReplacesTheScrollViewWithTheListsTakenAtCreation) {
  offer(names(), ids());
  ChooseAreaSubView *list = showList();
  QPointer<ScrollView> first = list->myScrollView();
  offer({"同安区"}, {"350212"});
  choose("集美区", "350211");
  list->showAreaList();
  ASSERT_NE(list->myScrollView(), nullptr);
  EXPECT_NE(list->myScrollView(), first.data());
  // The old scroll view is either already deleted or detached; the wait at the end requires that
  // it is deleted eventually.
  EXPECT_TRUE(first.isNull() || first->parentWidget() == nullptr);
  EXPECT_EQ(rowNames(list), names());
  const QList<ChooseCellSubView *> rows = rowsOf(list);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[2]->lblTttle()->textColor(), QColor::fromRgbF(1, 0.4f, 0));
  EXPECT_TRUE(QTest::qWaitFor([&first] { return first.isNull(); }));
}

TEST_F(ChooseAreaSubViewTest, Screenshot) {
  offer(names(), ids());
  choose("湖里区", "350206");
  showList();
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("area-list-375")));
}

}  // namespace
