#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QPointer>
#include <QTest>

#include "devserver/ChooserReplies.h"
#include "orders/AddressComBox.h"
#include "orders/NewChooseAddressVC.h"
#include "orders/passParams.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/shell/ScreenStackTest.h"

// What both broadband choosers' tests start from: no address kept for the
// order form, the window active for typing, the stand-in server's cities.
class BroadbandChooserTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    ScreenStackTest::SetUp();
    passParams::sharePassParams().setParams({});
    // Typed text reaches the field only in the active window, and a window
    // that an earlier test showed may have taken that over.
    ApplicationWindow::shared().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ApplicationWindow::shared()));
  }
  void TearDown() override {
    passParams::sharePassParams().setParams({});
    ScreenStackTest::TearDown();
  }

  static QVariantList cities() { return devserver::ChooserReplies::broadbandCities().toVariantList(); }
  int requestCount() const { return static_cast<int>(server.requests().size()); }
  static QVariantMap bodyOf(const devserver::RecordedRequest &request) {
    return request.envelope.value(QStringLiteral("body")).toMap();
  }
  // The `key` of every row, as text.
  static QStringList valuesOf(const QVariantList &rows, const QString &key) {
    QStringList values;
    for (const QVariant &row : rows) values << row.toMap().value(key).toString();
    return values;
  }

  // A package reply offering `packages` at address "A1".
  static QVariantMap offerBody(const QVariant &packages) {
    QVariantMap broadband{{"addrId", "A1"}, {"usertypeId", "1"}, {"bssProductId", "B1"}, {"alTypeId", "2"}};
    broadband.insert("broadBandPkg", packages);
    return {{"broadbandPackage", broadband}};
  }
  // The ids of that offer as the chooser's result carries them.
  static QVariantMap offerIds() {
    return {{"bssAddr_Id", "A1"},
            {"usertype_Id", "1"},
            {"bssproduct_Id", "B1"},
            {"aLType_Id", "2"},
            {"bssBandFlag", "1"}};
  }

  // What the chooser handed back.
  QList<QVariantMap> results;
};

// The broadband address chooser pushed as the product detail page pushes it,
// its city picked from the drop-down list and addresses typed as the input
// method hands them over, answered by the stand-in server.
class AddressChooserTest : public BroadbandChooserTest {
 protected:
  static IndexPath rowAt(int row) { return IndexPath::indexPathForRow_inSection(row, 0); }

  // Made and pushed as the product detail page does.
  NewChooseAddressVC *openChooser() {
    auto *chooser = new NewChooseAddressVC();
    chooser->setModuleId(QStringLiteral("1011"));
    chooser->setCardOrderKeyValuelist(cities());
    chooser->setBlock([this](const QVariantMap &result) { results.append(result); });
    chooser->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(chooser, false);
    EXPECT_TRUE(QTest::qWaitFor([chooser] { return chooser->view()->isVisible(); }));
    page = chooser;
    return chooser;
  }

  // The drop-down list opened by a tap and the city's row tapped.
  void chooseCity(int index) {
    tap(page->cityBox());
    TableView *list = page->cityBox()->tableView();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
    TableViewCell *cell = list->cellForRowAtIndexPath(rowAt(index));
    ASSERT_NE(cell, nullptr);
    tap(cell);
    ASSERT_EQ(page->resAreaCode(), cities().at(index).toMap().value("resAreaCode").toString());
  }

  void focusField() {
    if (Responder::firstResponderView() != page->addressField()) tap(page->addressField());
    ASSERT_EQ(focusedTag(), NewChooseAddressVC::kAddressFieldTag);
  }
  // Text committed by the input method into the focused field, as one edit.
  void commit(const QString &text) {
    focusField();
    QInputMethodEvent input;
    input.setCommitString(text);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &input);
  }
  // One edit, then its answer.
  void commitAndWait(const QString &text) {
    const int before = requestCount();
    commit(text);
    ASSERT_TRUE(waitForAnswers(before + 1));
  }

  QPointer<NewChooseAddressVC> page;
};
