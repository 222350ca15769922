/*
 * Tests the SIM package chooser once it is pushed onto the test navigation stack. openChooser
 * builds the page with a package list and a handler that records each package it is given. It
 * pushes the page without animation and waits until the view shows. The first test checks each
 * row's text, font and layout against a reference picture, then taps one row and expects exactly
 * one package back, a pop to home and no server request. The second test covers an empty list and
 * an absent list: taps in the table do nothing, and the title bar's buttons leave with no choice
 * made.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>

#include "orders/SIMPackageChooseVC.h"
#include "platform/ui/Font.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/TitleBar.h"

namespace {

// Builds one package in the shape the chooser reads: four text fields that a row joins, plus a
// one-entry packageModes list.
QVariantMap simPackage(const QString &name, const QString &voice, const QString &flow,
                       const QString &message) {
  return {{"packageName", name},
          {"packageInlandVoice", voice},
          {"packageInlandFlow", flow},
          {"packageInlandMessage", message},
          {"packageModes",
           QVariantList{QVariantMap{{"codeName", QStringLiteral("全月套餐")}, {"codeRemark", "1"}}}}};
}

// Three packages. The second one's long name exercises the wrapping settings and the reference
// picture.
const QVariantList kPackages = {
    simPackage(QStringLiteral("畅享58元"), QStringLiteral("200分钟"), QStringLiteral("1GB"),
               QStringLiteral("50条")),
    simPackage(QStringLiteral("畅享88元套餐，含国内主叫与国内流量的长名字"), QStringLiteral("500分钟"),
               QStringLiteral("3GB"), QStringLiteral("100条")),
    simPackage(QStringLiteral("乐享4G 129元"), QStringLiteral("900分钟"), QStringLiteral("6GB"),
               QStringLiteral("200条")),
};

class SIMPackageChooseTest : public ScreenStackTest {
 protected:
  // The handler asserts the page is still on top, so a handler that ran after the pop would fail
  // here; it still records the package either way.
  SIMPackageChooseVC *openChooser(const QVariantList &packages) {
    page = new SIMPackageChooseVC();
    page->setDataSources(packages);
    page->setHandler([this](const QVariantMap &package) {
      chosen.append(package);
      EXPECT_EQ(nav->topViewController(), page.data()) << "the handler runs before the pop";
    });
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return page->view()->isVisible(); }));
    return page;
  }

  // Returns nullptr for a row with no cell, which the first test asserts against before reading
  // the label.
  TableViewCell *cellAt(int row) const {
    return page->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0));
  }

  // Held as a QPointer so the tests can wait for the page to be deleted after the pop.
  QPointer<SIMPackageChooseVC> page;
  // One entry per handler call, so a double handoff shows up as two entries.
  QList<QVariantMap> chosen;
};

TEST_F(SIMPackageChooseTest, RowsShowThePackagesAndATapHandsOneBackOnce) {
  openChooser(kPackages);
  ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 3);
  for (int row = 0; row < kPackages.size(); ++row) {
    SCOPED_TRACE(row);
    const QVariantMap package = kPackages.at(row).toMap();
    TableViewCell *cell = cellAt(row);
    ASSERT_NE(cell, nullptr);
    // The expected text is the four fields comma-joined in order, e.g. "畅享58元,200分钟,1GB,50条".
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("%1,%2,%3,%4")
                                             .arg(package.value("packageName").toString(),
                                                  package.value("packageInlandVoice").toString(),
                                                  package.value("packageInlandFlow").toString(),
                                                  package.value("packageInlandMessage").toString()));
  }
  EXPECT_EQ(Font::pointSize(cellAt(0)->textLabel()->font()), 14);
  EXPECT_EQ(cellAt(0)->textLabel()->numberOfLines(), 0);
  // On the 375 by 667 window, 20 points above the 44-point title bar put the table at 64, leaving
  // 667 − 64 = 603 for its height.
  EXPECT_EQ(page->titleBar()->frame(), QRectF(0, 20, 375, 44));
  EXPECT_EQ(page->tableView()->frame(), QRectF(0, 64, 375, 667 - 64));
  EXPECT_EQ(page->tableView()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)),
            QRectF(0, 44, 375, 44));
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("sim_package_choose_375")));

  // The pop may delete the cell, so the guarded second tap checks the QPointer and visibility
  // before tapping again.
  QPointer<TableViewCell> second = cellAt(1);
  tap(second);
  // A second tap while the screen goes chooses nothing more.
  if (!second.isNull() && second->isVisible()) tap(second);
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.first(), kPackages.at(1).toMap());
  EXPECT_TRUE(QTest::qWaitFor([this] { return page.isNull(); }));
  EXPECT_EQ(nav->topViewController(), home);
  EXPECT_EQ(server.requests().size(), 0);
}

TEST_F(SIMPackageChooseTest, AnEmptyListLeavesOnlyTheTitleBarsWaysOut) {
  struct Case {
    const char *name;
    QVariantList packages;
    int barButton;
  };
  // Two ways to get no data: an empty literal, and toList() of an invalid QVariant, which also
  // gives an empty list.
  const Case cases[] = {
      {"empty list, return button", {}, TitleBar::kReturnTag},
      {"absent list, home button", QVariant().toList(), TitleBar::kHomeTag},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    openChooser(c.packages);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    // A tap at (100, 30) in a table with no rows selects nothing, so the page must stay on top.
    tapIn(page->tableView(), QPointF(100, 30));
    EXPECT_EQ(nav->topViewController(), page.data());
    // Each case leaves by a different title-bar button; neither may call the handler.
    tap(viewWithTag(page->titleBar(), c.barButton));
    EXPECT_TRUE(QTest::qWaitFor([this] { return page.isNull(); }));
    EXPECT_TRUE(chosen.isEmpty());
  }
}

}  // namespace
