/*
 * Tests the package chooser that the detail page pushes. It sends `qm0024` with the sku, product
 * and module (plus `lowCost` and `pkgId`) to the dev server, then builds a strip of price tiers,
 * package and period rows that open picker sheets, detail labels and a save button. Saving with
 * both choices made shows an overlay, pops the screen, and only then passes a result map to the
 * block. The fixture empties `PackManager`'s package modes at both ends of each test, and deletes
 * any sheet still under the window before the base tear-down. `openChooser` pushes the page and
 * waits for its first reply. `pick` drives a sheet the way a finger would: open, turn the wheel,
 * confirm, and wait for the sheet to go.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>

#include "catalog/PackManager.h"
#include "devserver/ChooserReplies.h"
#include "devserver/ProductCatalogue.h"
#include "orders/ChoosePackageVC.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavTabStrip.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/TitleBar.h"

namespace {

// The value labels' colours as the tests observe them: grey while the placeholder shows, blue once
// the user has picked a value.
const QColor kGrey(128, 128, 128);
const QColor kBlue(0, 0, 255);

// A phone whose tiers are 99, 129, 199 and 299: the lowest tier offers three
// packages ("C套餐" the third) and two periods (24 and 12 months), the top
// tier one of each.
const devserver::ProductCatalogue::Product &expensivePhone() {
  // Built once for the whole run. The first module-1001 product with `sailPrice` 1500 or more is
  // taken; with none, the first product is, and the tier layout above need not hold.
  static const devserver::ProductCatalogue catalogue;
  for (const auto &product : catalogue.products())
    if (product.moduleId == QLatin1String("1001") && product.sailPrice >= 1500) return product;
  return catalogue.products().first();
}

class ChoosePackageTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    ScreenStackTest::SetUp();
    // Emptied after the base set-up, so `packageModes` checks see only what this test's screen
    // stored.
    PackManager::shareInstance().setPackageModes({});
  }

  void TearDown() override {
    // Sheets are found anywhere under the window, so one left open, as in the last test, cannot
    // carry into the next.
    for (QVRCommonPickerView *sheet : ApplicationWindow::shared().findChildren<QVRCommonPickerView *>())
      delete sheet;
    ScreenStackTest::TearDown();
    // The modes the screen fetched last the run: gone with the test.
    PackManager::shareInstance().setPackageModes({});
  }

  QVariantMap attributes() const {
    return {{"skuId", "SKU01"}, {"productId", expensivePhone().productId}, {"moduleId", "1001"}};
  }

  // The chooser pushed as the detail page pushes it, its first reply in.
  ChoosePackageVC *openChooser(const QVariantMap &attributes) {
    page = new ChoosePackageVC();
    page->setAttributes(attributes);
    // Records each result. It also checks that the page has already left the navigation stack when
    // the block runs.
    page->setBlock([this](const QVariantMap &result) {
      results.append(result);
      EXPECT_FALSE(nav->viewControllers().contains(page.data())) << "the screen pops before the block";
    });
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, false);
    // The page must be visible, and the server must have answered one request beyond those already
    // sent, which is this page's first `qm0024`.
    EXPECT_TRUE(QTest::qWaitFor([this] { return page->view()->isVisible(); }));
    EXPECT_TRUE(waitForAnswers(server.requests().size() + 1));
    return page;
  }

  // The reply of the last request.
  QVariantMap lastReply() const { return bussineDataService::sharedDataService().rspInfo().toMap(); }

  // Opens a sheet by its row, turns the wheel to `row` by a finger and confirms.
  void pick(Button *choiceRow, int row) {
    tap(choiceRow);
    // Held by `QPointer` so the wait below can see the sheet deleted.
    QPointer<QVRCommonPickerView> sheet = page->pickerSheet();
    ASSERT_FALSE(sheet.isNull());
    EXPECT_FALSE(choiceRow->isEnabled());
    PickerWheel *wheel = sheet->mainPickerView();
    const double rowHeight = wheel->rowSizeForComponent(0).height();
    // Row 0 sits at the wheel's centre and is selected already. Any other row is tapped `row` row
    // heights below the centre; with 40-point rows, row 2 is tapped 80 points down.
    if (row > 0) {
      tapIn(wheel, QPointF(wheel->width() / 2.0, wheel->height() / 2.0 + row * rowHeight));
      ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->selectedIndex() == row; }));
    }
    tap(sheet->btnItemMakeSure());
    EXPECT_TRUE(QTest::qWaitFor([&] {
      // Deferred deletions are flushed explicitly because `qWaitFor`'s event processing does not
      // run them. Without this, the pointer would never turn null.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return sheet.isNull();
    }));
    EXPECT_TRUE(choiceRow->isEnabled());
  }

  void tapTier(int index) {
    NavTabStrip *strip = page->tabStrip();
    // Taps the centre of the tier's item, as a finger would, so the strip's own hit testing picks
    // the index.
    tapIn(strip, strip->itemRect(index).center());
  }

  // An index past the end gives an empty map, not a failure.
  static QVariantMap at(const QVariant &list, int index) { return list.toList().value(index).toMap(); }

  QPointer<ChoosePackageVC> page;
  QList<QVariantMap> results;
};

TEST_F(ChoosePackageTest, PicksPackageAndPeriodFromSheetsAndSavesThem) {
  openChooser(attributes());
  // The first request carries empty `lowCost` and `pkgId`; the tier and package come from the
  // reply.
  EXPECT_EQ(businessCodes(), QStringList{"qm0024"});
  const QVariantMap sent = sentBody(0);
  EXPECT_EQ(sent.value("skuId"), "SKU01");
  EXPECT_EQ(sent.value("productId"), expensivePhone().productId);
  EXPECT_EQ(sent.value("moduleId"), "1001");
  EXPECT_EQ(sent.value("lowCost"), "");
  EXPECT_EQ(sent.value("pkgId"), "");

  const QVariantMap reply = lastReply();
  const QVariantMap first = at(reply.value("packageType"), 0);
  const QVariantMap cPackage = at(reply.value("packageType"), 2);
  const QVariantMap firstPeriod = at(reply.value("paMonthData"), 0);
  const QVariantMap secondPeriod = at(reply.value("paMonthData"), 1);
  ASSERT_EQ(cPackage.value("packageName"), QStringLiteral("C套餐"));

  EXPECT_EQ(page->tabStrip()->itemTitles(), (QStringList{"99", "129", "199", "299"}));
  EXPECT_EQ(page->tabStrip()->currentItemIndex(), 0);
  EXPECT_EQ(page->packageValueLabel()->text(), QStringLiteral("请选择套餐"));
  EXPECT_EQ(page->packageValueLabel()->textColor(), kGrey);
  EXPECT_EQ(page->periodValueLabel()->text(), QStringLiteral("请选择期限"));
  EXPECT_EQ(page->voiceLabel()->text(), first.value("packageInlandVoice").toString());
  EXPECT_EQ(page->messageLabel()->text(), first.value("packageInlandMessage").toString());
  EXPECT_EQ(page->totalPriceLabel()->text(), firstPeriod.value("rangePrice").toString());
  // The modes stored in `PackManager` follow the package whose details are shown. Here that is the
  // first package, before any pick.
  EXPECT_EQ(PackManager::shareInstance().packageModes(), first.value("packageModes").toList());

  // The package sheet lists the names; the third is the C package.
  tap(page->packageRow());
  ASSERT_NE(page->pickerSheet(), nullptr);
  QStringList names;
  for (const DataDictionary_back_cart_item &row : page->pickerSheet()->pickerViewDatasource())
    names << row.ITEM_NAME();
  // The sheet lists exactly the names in `packStyleData`, in the same order.
  EXPECT_EQ(names, page->packStyleData());
  EXPECT_EQ(page->pickerSheet()->titleLabel()->text(), QStringLiteral("选择套餐"));
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("choose_package_sheet_375")));
  // Cancelling closes the sheet without a choice and enables the row again.
  page->pickerSheet()->cancelButtonClicked();
  EXPECT_TRUE(QTest::qWaitFor([this] { return page->pickerSheet() == nullptr; }));
  EXPECT_TRUE(page->packageRow()->isEnabled());

  pick(page->packageRow(), 2);
  EXPECT_EQ(page->packageValueLabel()->text(), QStringLiteral("C套餐"));
  EXPECT_EQ(page->packageValueLabel()->textColor(), kBlue);
  EXPECT_EQ(page->voiceTitleLabel()->text(), QStringLiteral("    本地语音"));
  EXPECT_EQ(page->messageLabel()->text(), cPackage.value("packageInlandMediaMessage").toString());
  EXPECT_EQ(PackManager::shareInstance().packageModes(), cPackage.value("packageModes").toList());

  pick(page->periodRow(), 1);
  EXPECT_EQ(page->periodValueLabel()->text(), secondPeriod.value("period").toString());
  EXPECT_EQ(page->periodValueLabel()->textColor(), kBlue);
  EXPECT_EQ(page->totalPriceLabel()->text(), secondPeriod.value("rangePrice").toString());
  EXPECT_EQ(page->monthlyLabel()->text(), secondPeriod.value("thawmon").toString());
  EXPECT_EQ(page->firstMonthLabel()->text(), secondPeriod.value("innetrtnfee").toString());
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("choose_package_chosen_375")));

  // Another package by name "C套餐" no longer: the voice row is named back.
  pick(page->packageRow(), 1);
  EXPECT_EQ(page->voiceTitleLabel()->text(), QStringLiteral("    国内语音"));
  pick(page->packageRow(), 2);

  // Cancelling the period sheet shows the first package and period again;
  // the choices stay stored.
  tap(page->periodRow());
  ASSERT_NE(page->pickerSheet(), nullptr);
  tap(page->pickerSheet()->btnItemDismiss());
  EXPECT_TRUE(page->periodRow()->isEnabled());
  EXPECT_EQ(page->periodValueLabel()->text(), QStringLiteral("请选择期限"));
  EXPECT_EQ(page->packageValueLabel()->text(), QStringLiteral("请选择套餐"));
  EXPECT_EQ(page->voiceLabel()->text(), first.value("packageInlandVoice").toString());

  // A weak copy, so the wait at the end can see the popped page destroyed.
  QPointer<ChoosePackageVC> watched = page;
  tap(page->saveButton());
  EXPECT_TRUE(overlayTexts().contains(QStringLiteral("保存成功")));
  ASSERT_EQ(results.size(), 1);
  // The total price is the stored one, which the cancel refreshed to the first period's.
  EXPECT_EQ(results.first(), (QVariantMap{{"_lowCost", "99"},
                                          {"period", secondPeriod.value("period")},
                                          {"packTypeName", QStringLiteral("C套餐")},
                                          {"pkgId", cPackage.value("pkgId")},
                                          {"totalPrice", firstPeriod.value("rangePrice")}}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }));
}

// The top tier offers one package and one period: both are taken at once.
TEST_F(ChoosePackageTest, TierTapAsksForThatTierAndASingleChoiceIsTakenAtOnce) {
  // Waits for the window to take the new size before the page is pushed, so the screenshot is
  // taken at 320 wide.
  ApplicationWindow::setScreenSize({320, 568});
  ASSERT_TRUE(QTest::qWaitFor([] { return ApplicationWindow::shared().size() == QSize(320, 568); }));
  openChooser(attributes());
  pick(page->packageRow(), 1);
  EXPECT_EQ(page->packTypeName(), page->packStyleData().value(1));

  // Tier 3 sends `lowCost` 299 with an empty `pkgId`, even though a package was picked before. The
  // strip keeps its four titles.
  tapTier(3);
  ASSERT_TRUE(waitForAnswers(2));
  const QVariantMap sent = sentBody(1);
  EXPECT_EQ(sent.value("lowCost"), "299");
  EXPECT_EQ(sent.value("pkgId"), "");
  EXPECT_EQ(sent.value("skuId"), "SKU01");
  EXPECT_EQ(page->tabStrip()->currentItemIndex(), 3);
  EXPECT_EQ(page->tabStrip()->itemTitles().size(), 4);

  const QVariantMap reply = lastReply();
  const QVariantMap package = at(reply.value("packageType"), 0);
  const QVariantMap period = at(reply.value("paMonthData"), 0);
  EXPECT_EQ(page->packageValueLabel()->text(), package.value("packageName").toString());
  // A lone package and a lone period are taken without a sheet and shown in black, not the blue of
  // a user pick.
  EXPECT_EQ(page->packageValueLabel()->textColor(), QColor(Qt::black));
  EXPECT_EQ(page->periodValueLabel()->text(), period.value("period").toString());
  EXPECT_EQ(page->periodValueLabel()->textColor(), QColor(Qt::black));
  EXPECT_EQ(PackManager::shareInstance().packageModes(), package.value("packageModes").toList());
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("choose_package_320")));

  // No pick is needed after the tier change; save uses the values taken on their own.
  tap(page->saveButton());
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(results.first(), (QVariantMap{{"_lowCost", "299"},
                                          {"period", period.value("period")},
                                          {"packTypeName", package.value("packageName")},
                                          {"pkgId", package.value("pkgId")},
                                          {"totalPrice", period.value("rangePrice")}}));
}

// The titles of the package details end before the divider at mid-width,
// the long fee title too, on the small phone by drawing it smaller.
TEST_F(ChoosePackageTest, DetailTitlesEndBeforeTheDivider) {
  for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(size.width());
    ApplicationWindow::setScreenSize(size);
    makeStack();
    openChooser(attributes());
    const double middle = size.width() / 2.0;
    QList<View *> dividers;
    for (View *view : page->view()->findChildren<View *>()) {
      // The dividers are the 0.5-wide views at exactly mid-width (x 160 on the 320 screen). The
      // first one's frame bounds the package block.
      if (view->frame().width() == 0.5 && view->frame().x() == middle) dividers << view;
    }
    ASSERT_EQ(dividers.size(), 2);
    const QRectF packageBlock = dividers.first()->frame();
    int titles = 0;
    for (Label *label : page->view()->findChildren<Label *>()) {
      // Title labels start with four spaces, sit at x 0 beside the divider, and have their
      // vertical centre inside the package block. There are four of them.
      if (!label->text().startsWith("    ") || label->frame().x() != 0) continue;
      if (label->parentWidget() != dividers.first()->parentWidget()) continue;
      if (!packageBlock.contains(QPointF(middle, label->frame().center().y()))) continue;
      SCOPED_TRACE(label->text().toStdString());
      ++titles;
      // Left-aligned from x 0: the drawn text ends before the divider.
      EXPECT_EQ(label->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
      // `fontForDrawing` is the font after any shrinking, so the measured width is what is drawn.
      // It must fit both the half width and the label. `linesShownIn` must return the whole text
      // as one line, neither wrapped nor cut.
      EXPECT_LE(Label::textWidth(label->text(), label->fontForDrawing()), middle);
      EXPECT_LE(Label::textWidth(label->text(), label->fontForDrawing()), label->width());
      EXPECT_EQ(label->linesShownIn(QRectF(QPointF(0, 0), label->size())), QStringList{label->text()});
    }
    EXPECT_EQ(titles, 4);
    closePages();
  }
}

// The strip on its band under the bar, the scroll view from 103, the value
// labels from mid-width and the save button 30 points in from each side.
TEST_F(ChoosePackageTest, TheStripRowsAndSaveButtonFollowTheScreenWidth) {
  for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(size.width());
    ApplicationWindow::setScreenSize(size);
    makeStack();
    openChooser(attributes());
    const double w = size.width();
    EXPECT_EQ(page->titleBar()->frame(), QRectF(0, 20, w, 44));
    EXPECT_EQ(page->tabStrip()->frame(), QRectF(0, 60, w, 33));
    // The scroll view runs from 103 to the bottom: 465 high on the 568 screen.
    EXPECT_EQ(page->scrollView()->frame(), QRectF(0, 103, w, size.height() - 103));
    EXPECT_EQ(page->packageRow()->frame().width(), w);
    EXPECT_EQ(page->packageValueLabel()->frame().x(), w / 2);
    EXPECT_EQ(page->packageValueLabel()->frame().width(), 120);
    EXPECT_EQ(page->periodValueLabel()->frame().x(), w / 2);
    EXPECT_EQ(page->voiceLabel()->frame().x(), 180);
    EXPECT_EQ(page->totalPriceLabel()->frame().x(), 180);
    const QRectF save = page->saveButton()->frame();
    EXPECT_EQ(save.x(), 30);
    // 30 in from each side: 260 wide on the 320 screen, 315 on the 375 one.
    EXPECT_EQ(save.size(), QSizeF(w - 60, 33));
    closePages();
  }
}

TEST_F(ChoosePackageTest, SaveNamesWhatIsMissingAndStays) {
  struct Case {
    const char *name;
    bool package;
    bool period;
    const char *overlay;
  };
  const Case cases[] = {
      {"nothing chosen", false, false, "请选择套餐期限！"},
      {"period only", false, true, "请选择套餐！"},
      {"package only", true, false, "请选择期限！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    openChooser(attributes());
    // Row 0 is the default wheel row, so these picks confirm without turning the wheel.
    if (c.package) pick(page->packageRow(), 0);
    if (c.period) pick(page->periodRow(), 0);
    tap(page->saveButton());
    EXPECT_EQ(overlayTexts(), QStringList{QString::fromUtf8(c.overlay)});
    EXPECT_TRUE(results.isEmpty());
    // A failed save shows only its overlay, calls no block and leaves the page on top.
    // `closePages` clears it before the next case.
    EXPECT_EQ(nav->topViewController(), page.data());
    closePages();
  }
}

// A missing value ends the result: its key and every later one stay out.
TEST_F(ChoosePackageTest, AMissingValueEndsTheResult) {
  // One package and one period, so both are taken without a pick. The null `pkgId` stops the
  // result after `packTypeName`, so `totalPrice` is left out too, although `rangePrice` is
  // present.
  QVariantMap body{{"validLowCost", QVariantList{"59"}},
                   {"packageType",
                    QVariantList{QVariantMap{{"packageName", "A"}, {"pkgId", QVariant::fromValue(nullptr)}}}},
                   {"paMonthData", QVariantList{QVariantMap{{"period", "24"}, {"rangePrice", "3999"}}}}};
  server.setOverride("qm0024", answer("0000", "成功", body));
  openChooser(attributes());
  tap(page->saveButton());
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(results.first(), (QVariantMap{{"_lowCost", "59"}, {"period", "24"}, {"packTypeName", "A"}}));
}

TEST_F(ChoosePackageTest, FailureAlertRetriesTheFirstRequest) {
  struct Case {
    const char *name;
    QVariant message;
    const char *shown;
  };
  const Case cases[] = {
      {"server message", QStringLiteral("商品不存在"), "商品不存在"},
      {"JSON null message", jsonNull(), "获取数据失败！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearOverrides();
    const int before = server.requests().size();
    server.setOverride("qm0024", answer(devserver::ChooserReplies::failureCode(), c.message));
    openChooser(attributes());
    AlertView *alert = AlertView::visibleAlertWithTag(ChoosePackageVC::kRetryAlertTag);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("提示"));
    EXPECT_EQ(alert->message(), QString::fromUtf8(c.shown));
    // After a failed first reply, no tier strip is built.
    EXPECT_EQ(page->tabStrip(), nullptr);

    server.clearOverrides();
    tapAlertButton(alert, QStringLiteral("重试"));
    // Two more answers than before: the failed reply and the retry. The retry sends the same body
    // as the first request.
    ASSERT_TRUE(waitForAnswers(before + 2));
    EXPECT_EQ(sentBody(before + 1), sentBody(before));
    EXPECT_EQ(page->packStyleData().size(), 3);
    closePages();
  }
}

TEST_F(ChoosePackageTest, AFailedTierRequestKeepsTheListsAndRetriesTheFirstRequest) {
  openChooser(attributes());
  pick(page->packageRow(), 0);
  pick(page->periodRow(), 0);
  const QStringList names = page->packStyleData();

  server.setOverride("qm0024",
                     answer(devserver::ChooserReplies::failureCode(), QStringLiteral("无效的套餐档位")));
  tapTier(1);
  ASSERT_TRUE(waitForAnswers(2));
  AlertView *alert = AlertView::visibleAlertWithTag(ChoosePackageVC::kRetryAlertTag);
  ASSERT_NE(alert, nullptr);
  // The failed tier request still moves `lowCost` to tier 1's price and keeps the package names.
  // It clears both chosen values, so a save behind the alert reports nothing chosen.
  EXPECT_EQ(page->lowCost(), "129");
  EXPECT_EQ(page->packStyleData(), names);
  EXPECT_TRUE(page->packTypeName().isEmpty());
  EXPECT_TRUE(page->timeStyle().isEmpty());
  // The alert covers the screen; the save behind it finds nothing chosen.
  page->saveClicked();
  EXPECT_TRUE(overlayTexts().contains(QStringLiteral("请选择套餐期限！")));

  server.clearOverrides();
  tapAlertButton(alert, QStringLiteral("重试"));
  ASSERT_TRUE(waitForAnswers(3));
  // Retry repeats the first request, with its empty `lowCost`, not the tier request that failed.
  // The strip stays on tier 1.
  EXPECT_EQ(sentBody(2), sentBody(0));
  EXPECT_EQ(sentBody(2).value("lowCost"), "");
  EXPECT_EQ(page->tabStrip()->currentItemIndex(), 1);
}

TEST_F(ChoosePackageTest, EmptyOrNullListsOfferNothingToChoose) {
  struct Case {
    const char *name;
    QVariant list;
  };
  const Case cases[] = {
      {"empty lists", QVariantList{}},
      {"JSON null lists", QVariant::fromValue(nullptr)},
      {"absent lists", QVariant()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QVariantMap body;
    // In the absent case the body is an empty map, so the lists have no keys at all.
    if (c.list.isValid()) {
      body = {{"packageType", c.list}, {"paMonthData", c.list}, {"validLowCost", c.list}};
    }
    server.setOverride("qm0024", answer("0000", "成功", body));
    openChooser(attributes());
    EXPECT_TRUE(page->dataSources().isEmpty());
    EXPECT_TRUE(page->periodData().isEmpty());
    ASSERT_NE(page->tabStrip(), nullptr);
    EXPECT_TRUE(page->tabStrip()->itemTitles().isEmpty());
    EXPECT_TRUE(page->voiceLabel()->text().isEmpty());
    EXPECT_TRUE(page->totalPriceLabel()->text().isEmpty());

    // With nothing to list, neither row opens a sheet, and the package row stays enabled.
    tap(page->packageRow());
    tap(page->periodRow());
    EXPECT_EQ(page->pickerSheet(), nullptr);
    EXPECT_TRUE(page->packageRow()->isEnabled());
    tap(page->saveButton());
    EXPECT_EQ(overlayTexts(), QStringList{QStringLiteral("请选择套餐期限！")});
    EXPECT_TRUE(results.isEmpty());
    closePages();
  }
}

// A sheet left open while the screen goes answers nobody.
TEST_F(ChoosePackageTest, ASheetOutlivingTheScreenReachesNothing) {
  openChooser(attributes());
  tap(page->packageRow());
  QPointer<QVRCommonPickerView> sheet = page->pickerSheet();
  ASSERT_FALSE(sheet.isNull());
  // Destroys the page while its sheet is still open; the sheet lives on under the window.
  closePages();
  ASSERT_TRUE(page.isNull());
  // Confirming now must reach no block, and the sheet must still delete itself.
  sheet->makeSureButtonClicked();
  EXPECT_TRUE(QTest::qWaitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return sheet.isNull();
  }));
  EXPECT_TRUE(results.isEmpty());
}

}  // namespace
