/*
 * Tests the reader test screen and the device list it picks readers from, using the shared reader
 * fixture and a simulated reader. The page tests open the screen by name, press search, choose the
 * first reader and then check the overlay text, the photo view and the log. Each page test ends by
 * closing pages and dropping the Bluetooth link, so the next case or screen size starts
 * unconnected. The list test drives BLEDeviceListView directly, without a screen, through its
 * table and its delegate.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <memory>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StatusHUD.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "reader/BLEDeviceListView.h"
#include "reader/CardReaderManager.h"
#include "reader/ReaderScreens.h"
#include "reader/TestBlueToolVC.h"
#include "reader/simulated/SimulatedBleCentral.h"
#include "tests/reader/ReaderManagerScreenTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tools/QVRPopListView.h"
#include "tools/TitleBar.h"

namespace {

class TestBlueToolVCTest : public ReaderManagerScreenTest {
 protected:
  TestBlueToolVC *openPage() { return open<TestBlueToolVC>(QStringLiteral("TestBlueToolVC")); }

  // "搜", then the first reader of the list.
  void searchAndChoose(TestBlueToolVC *page) {
    // Starts the search; chooseFirstReader then picks the first entry, so the read follows the
    // connection.
    page->seach();
    chooseFirstReader();
  }
};

TEST_F(TestBlueToolVCTest, OpensWithItsButtonsAndInitialisesTheReader) {
  TestBlueToolVC *page = openPage();
  ASSERT_NE(page, nullptr);
  QStringList titles;
  for (Label *label : page->titleBar()->findChildren<Label *>()) titles << label->text();
  EXPECT_TRUE(titles.contains("测试蓝牙"));
  EXPECT_EQ(page->searchButton()->currentTitle(), "搜");
  EXPECT_EQ(page->searchButton()->frame(), QRectF(0, 200, 100, 100));
  EXPECT_EQ(page->readButton()->currentTitle(), "读");
  EXPECT_EQ(page->readButton()->frame(), QRectF(0, 320, 100, 100));
  EXPECT_EQ(page->iv()->frame(), QRectF(120, 150, 100, 100));
  EXPECT_EQ(hudText(), "初始化完毕");
  // Reading before any reader was chosen starts nothing.
  page->read();
  EXPECT_EQ(hudText(), "初始化完毕");
}

TEST_F(TestBlueToolVCTest, ChoosingAReaderReadsTheCardAfterEveryConnectionResult) {
  struct Case {
    const char *name;
    SimulatedReader::Handshake handshake;
    QString hudAfter;
    bool photo;
    // Defaults let the first two cases use an ordinary name for both the advertised name and the
    // expected logged name.
    QString readerName = QStringLiteral("KT8000");
    QString loggedName = QStringLiteral("KT8000");
  };
  const Case cases[] = {
      // The page hides the overlay once it has the card.
      {"connected", SimulatedReader::Handshake::Right, "", true},
      {"refused", SimulatedReader::Handshake::Wrong, "K读卡器获取身份证信息失败,请重试", false},
      // The name is the device's own text: no number, no line of its own.
      {"a name with a number and a line break", SimulatedReader::Handshake::Right, "", true,
       "KT 139-1234-5678\n当前的蓝牙设备 forged", "KT ***\\n当前的蓝牙设备 forged"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    reader->handshake = c.handshake;
    // Both names are set before the page opens, so the search lists the reader under the case's
    // name.
    reader->peripheralName = reader->advertisedName = c.readerName;
    TestBlueToolVC *page = openPage();
    ASSERT_NE(page, nullptr);
    // The capture starts after the page opens, so only the search, connect and read are counted.
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(searchAndChoose(page));
    EXPECT_EQ(hudText(), c.hudAfter);
    EXPECT_EQ(!page->iv()->image().isNull(), c.photo);
    // That a record came and from which reader, never the holder's data.
    EXPECT_EQ(log.lines.filter("an ID card record came").size(), c.photo ? 1 : 0);
    // Exactly one line may hold the prefix. The third case's name embeds the prefix after a line
    // break, so a raw break would show it twice. It is logged as "KT ***\\n..." instead: the
    // number becomes *** and the break becomes a literal \n.
    EXPECT_EQ(log.lines.filter("当前的蓝牙设备 ").size(), c.photo ? 1 : 0);
    EXPECT_EQ(log.lines.filter("当前的蓝牙设备 " + c.loggedName).size(), c.photo ? 1 : 0);
    // Every captured line is checked against the simulated card's name, ID number and address,
    // since only the reader name may reach the log.
    for (const QString &line : log.lines) {
      EXPECT_FALSE(line.contains(reader->card.name)) << line.toStdString();
      EXPECT_FALSE(line.contains(reader->card.idNum)) << line.toStdString();
      EXPECT_FALSE(line.contains(reader->card.address)) << line.toStdString();
    }
    closePages();
    // Dropping the link through the shared manager makes the next case connect again instead of
    // reusing this handshake.
    CardReaderManager::shareTool().KETool().disconnectBt();
  }
}

TEST_F(TestBlueToolVCTest, Screenshots) {
  for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(size);
    makeStack();
    TestBlueToolVC *page = openPage();
    // Advances the clock by the HUD's shown time so each picture is taken at the same point of its
    // overlay.
    Clock::advance(StatusHUD::kMarkShownMs);
    const QString name = QStringLiteral("TestBlueToolVC-%1").arg(size.width());
    EXPECT_TRUE(windowMatchesReferencePicture(name));
    ASSERT_NO_FATAL_FAILURE(searchAndChoose(page));
    Clock::advance(StatusHUD::kMarkShownMs);
    EXPECT_TRUE(windowMatchesReferencePicture(name + "-read"));
    closePages();
    CardReaderManager::shareTool().KETool().disconnectBt();
  }
}

struct ChosenDevices : BLEDeviceListViewDelegate {
  QStringList uuids;
  void bleDeviceDidSelectbLE(const QString &uuid) override { uuids << uuid; }
};

TEST(BLEDeviceListViewTest, ListsEachDeviceByNameAndReportsTheChosenOne) {
  BLEDeviceListView list(QRectF(0, 0, 240, 200));
  list.show();
  // An empty list gives zero rows and no cells, which is the edge case for reloading.
  list.reloadViewData({});
  EXPECT_EQ(list.deviceTable()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(list.deviceTable()->visibleCells().isEmpty());

  list.reloadViewData({QVariantMap{{"name", "KT8000"}, {"uuid", "00:11"}},
                       QVariantMap{{"name", "Agent Phone"}, {"uuid", "00:22"}}});
  ASSERT_EQ(list.deviceTable()->numberOfRowsInSection(0), 2);
  // Rows are 30 high and as wide as the list, so row 1 starts at y = 30.
  EXPECT_EQ(list.deviceTable()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)), QRectF(0, 30, 240, 30));
  TableViewCell *cell = list.deviceTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0));
  ASSERT_NE(cell, nullptr);
  auto *name = qobject_cast<Label *>(cell->contentView()->viewWithTag(BLEDeviceListView::kNameTag));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "Agent Phone");
  EXPECT_EQ(name->frame(), QRectF(10, 0, 200, 30));

  // Without a delegate a choice goes nowhere; a delegate gone is never reached.
  list.tableView_didSelectRowAtIndexPath(*list.deviceTable(), IndexPath::indexPathForRow_inSection(0, 0));
  {
    ChosenDevices chosen;
    list.setDelegate(&chosen);
    list.tableView_didSelectRowAtIndexPath(*list.deviceTable(), IndexPath::indexPathForRow_inSection(1, 0));
    EXPECT_EQ(chosen.uuids, QStringList{"00:22"});
  }
  // The delegate is held weakly: once chosen is destroyed it reads back as null. The selection
  // after it must then reach no delegate.
  EXPECT_EQ(list.delegate(), nullptr);
  list.tableView_didSelectRowAtIndexPath(*list.deviceTable(), IndexPath::indexPathForRow_inSection(0, 0));
}

}  // namespace
