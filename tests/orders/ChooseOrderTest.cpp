/*
 * Tests the order list screen, its cards and the generated order records it is built from. The
 * fixture registers the order screens before the base set-up and puts the bundled resource folder
 * back at tear-down. `useGroups` writes a `friends.plist` into a temporary folder and points
 * `ChooseOrderVC` at it, so a test can open the list on groups of its own. The static helpers read
 * the screen's state back: a section's header, which sections have rows (are open), and the values
 * on a section's card.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "orders/ChooseOrderVC.h"
#include "orders/OderData.h"
#include "orders/OrderCell.h"
#include "orders/OrderScreens.h"
#include "platform/ui/Label.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"

namespace {

// Start of every list `useGroups` writes: a top-level array whose items are dictionaries with a
// `group` string and a `friends` string array.
const QString kPlistHead = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n");

class ChooseOrderTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    // Runs before the base `SetUp`, so the `ChooseOrderVC` name is registered before `openList`
    // asks for it.
    registerOrderScreens();
    ScreenStackTest::SetUp();
  }
  void TearDown() override {
    // `useGroups` and the broken-list test change a static folder. Restoring the one captured at
    // construction keeps later tests from reading a file that `QTemporaryDir` removes when the
    // fixture ends.
    ChooseOrderVC::setResourceFolder(bundled);
    ScreenStackTest::TearDown();
  }

  ChooseOrderVC *openList() { return open<ChooseOrderVC>(QStringLiteral("ChooseOrderVC")); }

  // A list of our own in place of the bundled one: groups as {title, texts}.
  void useGroups(const QList<std::pair<QString, QStringList>> &groups) {
    // Titles and texts go into the XML unescaped, so they must not contain `<`, `>` or `&`.
    QString text = kPlistHead;
    for (const auto &[title, friends] : groups) {
      text += "<dict><key>group</key><string>" + title + "</string><key>friends</key><array>";
      for (const QString &value : friends) text += "<string>" + value + "</string>";
      text += "</array></dict>\n";
    }
    text += "</array>\n</plist>\n";
    QFile file(folder.filePath("friends.plist"));
    // A fatal assertion here only leaves this helper; the calling test goes on, on whatever list
    // the folder then holds.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    // Set after the file is written and closed, so the next `openList` reads the new groups.
    ChooseOrderVC::setResourceFolder(folder.path());
  }

  // A section with no header entry yields a null `QPointer`, so this returns `nullptr`; callers
  // assert before tapping it.
  static MyHeader *heading(ChooseOrderVC *list, int section) { return list->sectionDict().value(section).data(); }
  static QList<int> openSections(ChooseOrderVC *list) {
    QList<int> open;
    for (int section = 0; section < list->tableView()->numberOfSections(); ++section) {
      // A closed section reports zero rows, so the sections with rows are exactly the open ones.
      if (list->tableView()->numberOfRowsInSection(section) > 0) open << section;
    }
    return open;
  }
  // Reads row 0 of the section. When no cell comes back (for example a closed section), this gives
  // an empty list, not six blanks.
  static QStringList cardValues(ChooseOrderVC *list, int section) {
    auto *cell = qobject_cast<OrderCell *>(
        list->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, section)));
    QStringList values;
    if (cell == nullptr) return values;
    for (Label *label : cell->valueLabels()) values << label->text();
    return values;
  }

  // Initialised when the fixture is built, before any test body can change the folder.
  const QString bundled = ChooseOrderVC::resourceFolder();
  QTemporaryDir folder;
};

// Each of the 20 records has 23 keys, and each value is its key followed by the record's index;
// for record 19, key `orderId` holds "orderId19".
TEST(OderDataTest, TwentyRecordsEachValuedWithItsFieldsNameAndNumber) {
  const QVariantList records = OderData::shareoderDatas();
  ASSERT_EQ(records.size(), 20);
  for (int i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const QVariantMap record = records.at(i).toMap();
    EXPECT_EQ(record.size(), 23);
    for (auto it = record.constBegin(); it != record.constEnd(); ++it)
      EXPECT_EQ(it.value().toString(), it.key() + QString::number(i));
  }
  const QVariantMap last = records.last().toMap();
  EXPECT_EQ(last.value("orderId"), "orderId19");
  EXPECT_EQ(last.value("custCardAddr"), "custCardAddr19");
  EXPECT_EQ(last.value("orderStatuName"), "orderStatuName19");
}

// Rows are 33 high and start one row down. Row 2 has its caption at (28, 99, 100, 33) and its
// value at x 128, right after the 100-wide caption.
TEST_F(ChooseOrderTest, TheCardShowsSixCaptionsAndSamplesBeforeItsValues) {
  OrderCell cell(TableViewCellStyle::Default, OrderCell::kReuseIdentifier);
  EXPECT_EQ(cell.reuseIdentifier(), "MyCell");
  QStringList captions;
  QStringList samples;
  for (int row = 0; row < 6; ++row) {
    Label *caption = cell.captionLabels().at(row);
    Label *value = cell.valueLabels().at(row);
    captions << caption->text();
    samples << value->text();
    EXPECT_EQ(caption->frame(), QRectF(28, 33 * (row + 1), 100, 33));
    EXPECT_EQ(value->frame(), QRectF(128, 33 * (row + 1), 100, 33));
  }
  EXPECT_EQ(captions, (QStringList{"订单金额", "支付方式", "订单状态", "下单日期", "物流编号", "快递方式"}));
  EXPECT_EQ(samples, (QStringList{"Y0", "货到付款", "未支付", "2014-11-18 10:38", "889988778", "顺丰快递"}));
  // The value labels come in the same order as the named accessors, which `cardValues` depends on.
  EXPECT_EQ(cell.valueLabels(), (QList<Label *>{cell.orderPrice(), cell.orderPayType(), cell.orderStatus(),
                                                cell.orderTime(), cell.sendNum(), cell.sendType()}));
}

// The groups are an accordion. Every section starts closed; opening one closes any other, and
// tapping the open one closes them all.
TEST_F(ChooseOrderTest, TheBundledGroupsOpenOneAtATime) {
  ChooseOrderVC *list = openList();
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->dataList().size(), 3);
  TableView *table = list->tableView();
  EXPECT_EQ(table->numberOfSections(), list->dataList().size());
  for (int section = 0; section < list->dataList().size(); ++section) {
    const QVariantMap group = list->dataList().at(section).toMap();
    ASSERT_NE(heading(list, section), nullptr);
    EXPECT_EQ(heading(list, section)->textLabel()->text(), group.value("group").toString());
    EXPECT_GE(group.value("friends").toList().size(), 6);
  }
  EXPECT_EQ(openSections(list), QList<int>());

  tap(heading(list, 0)->button());
  EXPECT_EQ(openSections(list), QList<int>{0});
  // An open card is one 250-high row showing the group's first six friends.
  EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 0)).height(), 250);
  EXPECT_EQ(cardValues(list, 0), list->dataList().at(0).toMap().value("friends").toStringList().mid(0, 6));
  EXPECT_EQ(heading(list, 0)->textLabel()->textColor(), HeaderAccordion::openTitleColor());

  tap(heading(list, 2)->button());
  EXPECT_EQ(openSections(list), QList<int>{2});
  EXPECT_EQ(heading(list, 0)->textLabel()->textColor(), HeaderAccordion::closedTitleColor());
  EXPECT_EQ(heading(list, 2)->textLabel()->textColor(), HeaderAccordion::openTitleColor());

  tap(heading(list, 2)->button());
  EXPECT_EQ(openSections(list), QList<int>());
}

// Values fill the labels in order. Three values leave the last three labels blank, a seventh value
// is dropped, and an empty group blanks all six.
TEST_F(ChooseOrderTest, AShortGroupLeavesTheRestOfItsCardEmpty) {
  useGroups({{"三项订单", {"Y10", "在线支付", "已支付"}},
             {"七项订单", {"Y20", "货到付款", "未支付", "2015-10-16 11:20", "SF1", "顺丰快递", "多余"}},
             {"空订单", {}}});
  ChooseOrderVC *list = openList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->tableView()->numberOfSections(), 3);
  const std::vector<std::pair<int, QStringList>> cards = {
      {0, {"Y10", "在线支付", "已支付", "", "", ""}},
      {1, {"Y20", "货到付款", "未支付", "2015-10-16 11:20", "SF1", "顺丰快递"}},
      {2, {"", "", "", "", "", ""}},
      // The full card's cell comes back for the short one: nothing of it stays.
      {0, {"Y10", "在线支付", "已支付", "", "", ""}},
  };
  for (const auto &[section, values] : cards) {
    SCOPED_TRACE(section);
    tap(heading(list, section)->button());
    EXPECT_EQ(openSections(list), QList<int>{section});
    EXPECT_EQ(cardValues(list, section), values);
  }
}

TEST_F(ChooseOrderTest, AMissingOrBrokenListShowsNoGroups) {
  struct Case {
    const char *name;
    // An empty `content` means the file is removed and not rewritten.
    QByteArray content;  // empty: no file at all
  };
  const std::vector<Case> cases = {
      {"no file", {}},
      {"not a property list", "<html></html>"},
      {"a dictionary at the top", "<?xml version=\"1.0\"?><plist><dict><key>group</key><string>x</string></dict></plist>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Removed before each case, so the "no file" case really has none and the other cases start
    // from a new file.
    QFile::remove(folder.filePath("friends.plist"));
    if (!c.content.isEmpty()) {
      QFile file(folder.filePath("friends.plist"));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      // The `QFile` closes when this block ends, so the content is on disk before the list is
      // opened.
      file.write(c.content);
    }
    ChooseOrderVC::setResourceFolder(folder.path());
    LogCapture log;
    ChooseOrderVC *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->dataList().isEmpty());
    EXPECT_EQ(list->tableView()->numberOfSections(), 0);
    EXPECT_TRUE(log.lines.join('\n').contains("ChooseOrderVC: no order groups")) << log.lines.join('\n').toStdString();
    // Closes the list, so the next case's `openList` builds a fresh screen that reads the new
    // file.
    closePages();
  }
}

// Each width gets its own stack, built after the screen size is set. Heights are 568 for 320 and
// 667 for 375.
TEST_F(ChooseOrderTest, Screenshots) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize({width, width == 320 ? 568 : 667});
    makeStack();
    ChooseOrderVC *list = openList();
    ASSERT_NE(list, nullptr);
    tap(heading(list, 1)->button());
    // Lets the layout from the tap finish before frames are measured and the picture is compared.
    runNextTurn();
    EXPECT_EQ(heading(list, 1)->frame().size(), QSizeF(width, 35));
    EXPECT_EQ(list->tableView()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 1)).size(),
              QSizeF(width, 250));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("ChooseOrderVC-%1").arg(width)));
    closePages();
  }
}

}  // namespace
