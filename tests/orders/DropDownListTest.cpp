/*
 * Tests the AddressComBox drop-down. A box sits near the top of a page shown in a window. A tap
 * opens a table view under it, on the box's superview, at kListHeight tall, and turns its arrow
 * half a turn; a second tap closes the list without a choice. Choosing a row sets the box's title,
 * closes the list and reports the box, the index and the row's map to `RecordingDelegate`. The
 * fixture saves the screen size and makes animations instant, and tear-down restores both. The tap
 * helpers work out positions from kBoxTop and kBoxHeight, so they rely on the list starting right
 * under the box and on each row being kBoxHeight tall.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <cmath>

#include "orders/AddressComBox.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tools/ComponentsFactory.h"

namespace {

// The title the box shows before any choice, and again after a choice-less close.
const QString kPrompt = QStringLiteral("请选择您所在的城市");
// The box's top and height on the page; `tapRow` works out row positions from them.
constexpr double kBoxTop = 60;
constexpr double kBoxHeight = 40;

// Each row holds the areaName the list shows and the areaCode, which is handed back with it.
QVariantMap row(const QString &name, const QString &code) {
  return {{QStringLiteral("areaName"), name}, {QStringLiteral("areaCode"), code}};
}

QVariantList cities() {
  return {row(QStringLiteral("广州"), QStringLiteral("020")),
          row(QStringLiteral("深圳"), QStringLiteral("0755")),
          row(QStringLiteral("珠海"), QStringLiteral("0756"))};
}

// Records every delegate call in order, so the number of entries shows how many choices were
// reported.
class RecordingDelegate : public AddressComBoxDelegate {
 public:
  struct Choice {
    AddressComBox *box;
    int index;
    QVariantMap data;
  };
  void addressComBox_didSelectAtIndex_withData(AddressComBox &box, int index,
                                               const QVariantMap &data) override {
    choices.append({&box, index, data});
  }
  QList<Choice> choices;
};

// A page of the screen's width with the box near its top, shown in a window.
class DropDownListTest : public ::testing::Test {
 protected:
  // `showPage` changes the screen size, so the earlier size is kept for tear-down. Instant
  // animations let frames be checked right after a tap.
  void SetUp() override {
    saved_ = ScreenMetrics::size();
    View::setAnimationsInstant(true);
  }
  void TearDown() override {
    // `page_` is a QPointer, so it is null when a test already deleted the page, and the delete
    // then does nothing. Deleting the page also deletes the box, which is its child.
    delete page_;
    View::setAnimationsInstant(false);
    ScreenMetrics::setSize(saved_);
  }

  // The box is inset 10 on each side, so a width of 320 gives a 300-wide box. The two-argument
  // constructor is used only in package mode, with `isPacke` passed through.
  void showPage(double width, bool isPacke = false, bool packageMode = false) {
    ScreenMetrics::setSize({width, 568});
    page_ = new View(QRectF(0, 0, width, 480));
    page_->setBackgroundColor(QColor(0xf2, 0xf2, 0xf2));
    const QRectF frame(10, kBoxTop, width - 20, kBoxHeight);
    box_ = packageMode ? new AddressComBox(frame, isPacke) : new AddressComBox(frame);
    box_->setBackgroundColor(Qt::white);
    page_->addSubview(box_);
    // The box keeps a pointer to the fixture's delegate, which lives as long as the fixture.
    box_->setDelegate(&delegate_);
    page_->show();
    // Taps land only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_));
  }

  void tapBox() {
    tapIn(box_, QPointF(box_->frame().width() / 2, kBoxHeight / 2));
    settle();
  }
  // Row `index` of the open list, tapped where it shows on the page.
  void tapRow(int index) {
    // Row centres sit below the box at kBoxHeight steps: row 1 is at y = 60 + 40 + 40 + 20 = 160,
    // with x fixed at 100.
    tapIn(page_, QPointF(100, kBoxTop + kBoxHeight + kBoxHeight * index + kBoxHeight / 2));
    settle();
  }
  // Lets completions and late deletions run.
  static void settle() {
    // Three turns of the event loop, so that work posted by a tap, and work posted by that work,
    // has run.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  }
  bool listOnPage() const {
    TableView *table = box_->tableView();
    // Open means the list hangs on the page, the box's superview, and is visible. A closed list is
    // detached and not visible.
    return table != nullptr && table->parentWidget() == page_ && table->isVisible();
  }
  QString rowText(int index) const {
    TableViewCell *cell =
        box_->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(index, 0));
    // The marker shows up in a failure message when a row has no cell.
    return cell != nullptr ? cell->textLabel()->text() : QStringLiteral("<no cell>");
  }

  QSizeF saved_;
  QPointer<View> page_;
  AddressComBox *box_ = nullptr;
  RecordingDelegate delegate_;
};

TEST_F(DropDownListTest, StartsClosedWithThePromptAndTheListReadyUnderTheBox) {
  showPage(320);
  EXPECT_FALSE(box_->isShow());
  EXPECT_FALSE(box_->isPacke());
  EXPECT_EQ(box_->titleLabel()->text(), kPrompt);
  EXPECT_EQ(box_->titleLabel()->frame(), QRectF(0, 0, 285, kBoxHeight));
  EXPECT_EQ(box_->titleLabel()->textColor(), ComponentsFactory::createColorByHex("#666666"));
  EXPECT_EQ(box_->titleLabel()->textAlignment(), Qt::AlignHCenter);
  EXPECT_EQ(box_->imageView()->frame(), QRectF(275, 12.5, 15, 15));
  EXPECT_FALSE(box_->imageView()->image().isNull());
  EXPECT_TRUE(box_->imageView()->transform().isIdentity());

  TableView *table = box_->tableView();
  ASSERT_NE(table, nullptr);
  // Closed, the list already has the box's x and width and sits right under the box, but it is
  // zero high and has no parent.
  EXPECT_EQ(table->frame(), QRectF(10, kBoxTop + kBoxHeight, 300, 0));
  EXPECT_EQ(table->parentWidget(), nullptr);
  EXPECT_EQ(table->shadowOffset(), QPointF(0, 5));
  EXPECT_DOUBLE_EQ(table->shadowOpacity(), 0.3);
  EXPECT_DOUBLE_EQ(table->shadowRadius(), 10);

  // Left alignment is applied on request; the box starts centred.
  box_->setLabelToLeft();
  EXPECT_EQ(box_->titleLabel()->textAlignment(), Qt::AlignLeft);
}

TEST_F(DropDownListTest, TapOpensTheListOnTheSuperviewAndASecondTapClosesItWithoutAChoice) {
  showPage(320);
  box_->setDataSources(cities());
  tapBox();
  EXPECT_TRUE(box_->isShow());
  ASSERT_TRUE(listOnPage());
  EXPECT_EQ(box_->tableView()->frame(), QRectF(10, kBoxTop + kBoxHeight, 300, AddressComBox::kListHeight));
  // The open list turns the arrow by pi, and closing it restores the identity transform.
  EXPECT_EQ(box_->imageView()->transform(), Transform::makeRotation(M_PI));
  for (int index = 0; index < 3; ++index)
    EXPECT_EQ(rowText(index), cities()[index].toMap().value("areaName").toString()) << index;
  EXPECT_EQ(box_->tableView()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)).height(),
            kBoxHeight);

  tapBox();
  EXPECT_FALSE(box_->isShow());
  EXPECT_FALSE(listOnPage());
  ASSERT_NE(box_->tableView(), nullptr);  // kept for the next opening
  EXPECT_EQ(box_->tableView()->frame().height(), 0);
  EXPECT_TRUE(box_->imageView()->transform().isIdentity());
  EXPECT_EQ(box_->titleLabel()->text(), kPrompt);
  EXPECT_TRUE(delegate_.choices.isEmpty());

  // And it opens again.
  tapBox();
  EXPECT_TRUE(listOnPage());
}

TEST_F(DropDownListTest, ChoosingARowSetsTheTitleClosesTheListAndTellsTheDelegate) {
  const QVariantMap plain = row(QStringLiteral("深圳"), QStringLiteral("0755"));
  QVariantMap package = plain;
  package.insert(QStringLiteral("packDesc"), QStringLiteral("全月套餐"));
  const QVariantMap nameless{{QStringLiteral("areaCode"), QStringLiteral("0000")}};
  // packDesc becomes the title only when the box was made in package mode and `isPacke` is true.
  // With `isPacke` false, the area name is used even for a package row.
  struct Case {
    const char *name;
    bool packageMode;
    bool isPacke;
    QVariantMap chosen;
    QString rowShows;
    QString title;
  };
  const QList<Case> cases = {
      {"area name", false, false, plain, QStringLiteral("深圳"), QStringLiteral("深圳")},
      {"package mode takes packDesc", true, true, package, QStringLiteral("深圳"),
       QStringLiteral("全月套餐")},
      {"other maker without package mode", true, false, package, QStringLiteral("深圳"),
       QStringLiteral("深圳")},
      {"row without a name", false, false, nameless, QString(), QString()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    delegate_.choices.clear();
    showPage(320, c.isPacke, c.packageMode);
    // The case's row is placed at index 1, between two real cities.
    box_->setDataSources({cities()[0], c.chosen, cities()[2]});
    tapBox();
    ASSERT_TRUE(listOnPage());
    EXPECT_EQ(rowText(1), c.rowShows);
    tapRow(1);

    EXPECT_EQ(box_->titleLabel()->text(), c.title);
    EXPECT_FALSE(box_->isShow());
    EXPECT_FALSE(listOnPage());
    // The tapped row does not stay selected once the list closes.
    EXPECT_FALSE(box_->tableView()->indexPathForSelectedRow().has_value());
    ASSERT_EQ(delegate_.choices.size(), 1);
    EXPECT_EQ(delegate_.choices[0].box, box_);
    EXPECT_EQ(delegate_.choices[0].index, 1);
    EXPECT_EQ(delegate_.choices[0].data, c.chosen);
    // Each case builds a fresh page. Deleting it here leaves `page_` null, so tear-down deletes
    // nothing twice.
    delete page_;
  }
}

TEST_F(DropDownListTest, WithNoRowsTheListStillOpensFullHeightAndEmpty) {
  showPage(375);
  tapBox();
  ASSERT_TRUE(listOnPage());
  // Even without rows, the list opens at full height with no scroll offset.
  EXPECT_EQ(box_->tableView()->frame().height(), AddressComBox::kListHeight);
  EXPECT_EQ(box_->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_EQ(box_->tableView()->contentOffset(), QPointF(0, 0));
  // A tap on the empty list chooses nothing.
  tapRow(0);
  EXPECT_TRUE(delegate_.choices.isEmpty());
  EXPECT_EQ(box_->titleLabel()->text(), kPrompt);
}

TEST_F(DropDownListTest, NewRowsKeepTheTitleAndShowAtTheTopOnTheNextOpening) {
  showPage(320);
  QVariantList many;
  // Twenty rows are more than the open list shows, so it can be scrolled.
  for (int index = 0; index < 20; ++index)
    many.append(row(QStringLiteral("City%1").arg(index), QString::number(index)));
  box_->setDataSources(many);
  tapBox();
  tapRow(2);
  EXPECT_EQ(box_->titleLabel()->text(), QStringLiteral("City2"));

  // Scrolled down, closed, the rows replaced: the title stays, and the list
  // opens at its first new row.
  tapBox();
  // The list is scrolled while open, then closed, before its rows are replaced.
  box_->tableView()->setContentOffset(QPointF(0, 200));
  tapBox();
  box_->setDataSources(cities());
  EXPECT_EQ(box_->titleLabel()->text(), QStringLiteral("City2"));
  tapBox();
  // Reopening shows the new rows from the top, not at the old offset.
  EXPECT_EQ(box_->tableView()->contentOffset(), QPointF(0, 0));
  EXPECT_EQ(rowText(0), QStringLiteral("广州"));
  EXPECT_EQ(box_->tableView()->numberOfRowsInSection(0), 3);
}

TEST_F(DropDownListTest, PackageBoxCastsNoShadowAndGoneBoxTakesItsListAlong) {
  showPage(320, true, true);
  EXPECT_TRUE(box_->isPacke());
  // A package box's list has shadow opacity 0, where a plain box's has 0.3.
  EXPECT_DOUBLE_EQ(box_->tableView()->shadowOpacity(), 0);
  box_->setDataSources(cities());
  tapBox();
  // The list hangs on the page, not on the box, so a QPointer shows whether deleting the box also
  // deletes it. `settle` gives a late deletion time to run.
  QPointer<TableView> list = box_->tableView();
  ASSERT_TRUE(listOnPage());
  delete box_;
  settle();
  EXPECT_TRUE(list.isNull());
}

TEST_F(DropDownListTest, ScreenshotsOfTheOpenList) {
  for (double width : {320.0, 375.0}) {
    // Row 1 is chosen, then the list reopened, so the picture shows both a chosen title and the
    // open list.
    showPage(width);
    box_->setLabelToLeft();
    box_->setDataSources(cities());
    tapBox();
    tapRow(1);
    tapBox();
    ASSERT_TRUE(listOnPage());
    const QImage picture = page_->renderImage();
    EXPECT_TRUE(matchesReferencePicture(picture, QStringLiteral("drop-down-list-%1").arg(int(width))));
    // Each width gets a new page; deleting it here keeps tear-down from deleting it twice.
    delete page_;
  }
}

}  // namespace
