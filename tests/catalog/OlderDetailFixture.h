#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "catalog/CatalogScreens.h"
#include "catalog/ProductDetailVC.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/ImageCache.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/ClockHeldStill.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/shell/ScreenStackTest.h"

// The older product detail page opened by name with its "params", answered
// by the stand-in server with a detail reply the test writes, and what the
// tests read off its table.
namespace olderdetail {

inline QVariantMap valueList(const QString &name, const QStringList &ids) {
  QVariantList values;
  for (const QString &id : ids)
    values << QVariantMap{{"propertyValue", QStringLiteral("值") + id}, {"propertyValueId", id}};
  return {{"propertyName", name}, {"propertyValueList", values}};
}

// A SKU made of these value ids; no premium key when `premium` is nothing.
inline QVariantMap skuRecord(const QString &id, const QStringList &valueIds, const QVariant &inventory,
                             const QString &discount, std::optional<QVariant> premium = std::nullopt) {
  QVariantList made;
  for (const QString &valueId : valueIds) made << QVariantMap{{"propertyId", valueId}};
  QVariantMap record{
      {"skuId", id}, {"propertyList", made}, {"inventory", inventory}, {"discountPrice", discount}};
  if (premium) record.insert("ginsengPremium", *premium);
  return record;
}

inline QVariant jsonNullValue() { return QVariant::fromValue(nullptr); }

class OlderDetailTest : public ScreenStackTest, public FingerOnWindow {
 protected:
  void SetUp() override {
    registerCatalogScreens();
    for (const char *name : {"ProductEvaluationVC", "CommitVC", "ShowWebVC"}) {
      const QString screen = QString::fromLatin1(name);
      ScreenRegistry::registerScreen(screen, [screen] { return new NamedScreen(screen); });
    }
    ScreenStackTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName())));
  }

  QWindow *window() override { return ApplicationWindow::shared().windowHandle(); }
  using ScreenStackTest::tap;

  QString picture(const QString &name) const { return server.baseUrl() + QStringLiteral("img/") + name; }

  // A product record with every block: picture, name and description,
  // prices, two gifts, an evaluation summary, the insurance link and the
  // picture-and-text address; no recommendations.
  QVariantMap product() const {
    return {{"name", "华为 Mate 7"},
            {"desc", "6英寸大屏"},
            {"imgURL", picture("p10231.png")},
            {"sailPrice", "2999.00"},
            {"discountPrice", "2799.10"},
            {"gifts", QVariantList{QVariantMap{{"giftDetail", "皮套"}}, QVariantMap{{"giftDetail", "贴膜"}}}},
            {"maybeYourLiker", QVariantList()},
            {"evaluateResult", QVariantMap{{"evaluateCount", "8"}, {"evaluateNiceCount", "7"}}},
            {"allDetailUrl", server.baseUrl() + QStringLiteral("nothing-here.html")},
            {"yiWaiBaoLink", server.baseUrl() + QStringLiteral("wap/yiwaibao.html")},
            {"productUrl", "http://example.invalid/p/1"}};
  }
  QVariantMap recommendation(int number) const {
    return {
        {"maybeYourLikerName", QStringLiteral("推荐 %1").arg(number)},
        {"maybeYourLikerPrice", "99.00"},
        {"maybeYourLikerImgUrl", picture("p10231.png")},
        {"clickUrl", server.baseUrl() +
                         QStringLiteral("emallorder/choiceTreatyDetail.do?productId=%1").arg(900 + number)}};
  }
  // The reply body: the product, every detail record null but those in `extra`.
  QVariantMap detailReply(const QString &module, const QVariantMap &extra = {},
                          std::optional<QVariantMap> productRecord = std::nullopt) const {
    QVariantMap body{{"productDetail", productRecord.value_or(product())},
                     {"phoneDetail", jsonNullValue()},
                     {"simDetail", jsonNullValue()},
                     {"netDetail", jsonNullValue()},
                     {"giftOrInstruction", jsonNullValue()}};
    if (!module.isEmpty()) body.insert("moduleId", module);
    for (auto it = extra.begin(); it != extra.end(); ++it) body.insert(it.key(), it.value());
    return body;
  }

  // Pushes the page made by name with the params, answered with `override`,
  // and waits until its detail request is answered.
  ProductDetailVC *openWith(const devserver::ReplyOverride &override,
                            const QVariantMap &params = {{"productId", "10245"}}) {
    server.setOverride("qm0011", override);
    return pushByName(params);
  }
  // Pushes the page made by name with the params and waits until its detail
  // request is answered.
  ProductDetailVC *pushByName(const QVariantMap &params) {
    const int before = static_cast<int>(server.requests().size());
    auto *page = qobject_cast<ProductDetailVC *>(
        ScreenRegistry::create("ProductDetailVC", {{ScreenRegistry::kParamsArgument, params}}));
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return nullptr;
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, false);
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->view()->isVisible(); }));
    EXPECT_TRUE(waitForAnswers(before + 1));
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    return page;
  }
  // The same answered with the reply body; the opening notices are noted, then gone.
  ProductDetailVC *openDetail(const QVariantMap &reply,
                              const QVariantMap &params = {{"productId", "10245"}}) {
    const ClockHeldStill noticesStay;
    ProductDetailVC *page = openWith(answer("0000", "ok", reply), params);
    if (page == nullptr) return nullptr;
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->dataTable() != nullptr; }, kWaitMs));
    openingOverlayTexts = overlayTexts();
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    return page;
  }
  QStringList openingOverlayTexts;

  // The cell of a row, scrolled into sight first.
  static TableViewCell *cellAt(ProductDetailVC *page, int section, int row) {
    TableView *table = page->dataTable();
    const IndexPath path = IndexPath::indexPathForRow_inSection(row, section);
    const QRectF rect = table->rectForRowAtIndexPath(path);
    ScrollView *scroll = page->mainScrollView();
    const double y = table->frame().y() + rect.center().y();
    scroll->setContentOffset(
        QPointF(0, std::clamp(y - scroll->frame().height() / 3, 0.0, scroll->maximumContentOffset().y())));
    QTest::qWait(0);
    return table->cellForRowAtIndexPath(path);
  }
  // The row titles of a section, as the table shows them.
  static QStringList rowTitles(ProductDetailVC *page, int section) {
    QStringList titles;
    TableView *table = page->dataTable();
    for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
      TableViewCell *cell = cellAt(page, section, row);
      titles << (cell != nullptr ? cell->textLabel()->text() : QStringLiteral("?"));
    }
    return titles;
  }
  static QString detailText(ProductDetailVC *page, int section, int row) {
    TableViewCell *cell = cellAt(page, section, row);
    return cell != nullptr ? cell->detailTextLabel()->text() : QString();
  }
  // Taps a row of the table through the window.
  void tapRow(ProductDetailVC *page, int section, int row) {
    TableViewCell *cell = cellAt(page, section, row);
    ASSERT_NE(cell, nullptr);
    tap(cell);
  }
};

}  // namespace olderdetail
