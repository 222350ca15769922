#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "catalog/CatalogScreens.h"
#include "catalog/EvaluateCell.h"
#include "catalog/MayYouLikeView.h"
#include "catalog/NewProductDetailVC.h"
#include "catalog/PackManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "protocol/ImageCache.h"
#include "shell/UrlParser.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/ClockHeldStill.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/MyHeader.h"

// The detail page opened as the router opens it, answered by the stand-in
// server with a reply the test writes, and what the tests read off it.
namespace detailtest {

using Tag = NewProductDetailVC::Tag;

inline QVariantMap values(int count, int firstId = 101) {
  QVariantList list;
  for (int i = 0; i < count; ++i)
    list << QVariantMap{{"propertyValue", QStringLiteral("值%1").arg(i)},
                        {"propertyValueId", QString::number(firstId + i)}};
  return {{"propertyValueList", list}};
}

inline QVariantMap property(const QString &name, int count, int firstId = 101) {
  QVariantMap record = values(count, firstId);
  record.insert("propertyName", name);
  return record;
}

// A row whose values carry these ids.
inline QVariantMap propertyWithIds(const QString &name, const QStringList &ids) {
  QVariantList list;
  for (const QString &id : ids)
    list << QVariantMap{{"propertyValue", QStringLiteral("值") + id}, {"propertyValueId", id}};
  return {{"propertyName", name}, {"propertyValueList", list}};
}

inline QVariantMap phoneDetail(int colours = 4, int memories = 1) {
  return {{"propertyList", QVariantList{property("颜色", colours), property("内存", memories, 201)}},
          {"skuList", QVariantList{QVariantMap{{"skuId", "S1"}}, QVariantMap{{"skuId", "S2"}}}}};
}

inline QVariantMap simPackage(const QString &name) {
  return {{"packageName", name},
          {"packageInlandVoice", "100分钟"},
          {"packageInlandFlow", "1G"},
          {"packageInlandMessage", "50条"},
          {"packageModes", QVariantList{QVariantMap{{"codeName", "全月套餐"}, {"codeRemark", "1"}}}}};
}

inline QVariantMap simDetail(const QVariantList &packages) {
  return {{"bsuiPkg", QVariantMap{{"packageType", packages}}}};
}

// A SKU made of these value ids; no premium key when `premium` is nothing.
inline QVariantMap sku(const QString &id, const QStringList &valueIds, const QVariant &inventory,
                       const QString &discount, const QString &sail, std::optional<QVariant> premium) {
  QVariantList made;
  for (const QString &valueId : valueIds) made << QVariantMap{{"propertyId", valueId}};
  QVariantMap record{{"skuId", id},
                     {"propertyList", made},
                     {"inventory", inventory},
                     {"discountPrice", discount},
                     {"sailPrice", sail}};
  if (premium) record.insert("ginsengPremium", *premium);
  return record;
}

inline QVariantMap phoneWithSkus(int colours, int memories, const QVariantList &skus) {
  return {{"propertyList", QVariantList{property("颜色", colours), property("内存", memories, 201)}},
          {"skuList", skus}};
}

class ProductDetailTest : public ScreenStackTest, public FingerOnWindow {
 protected:
  void SetUp() override {
    registerCatalogScreens();
    ScreenRegistry::registerScreen(QStringLiteral("ProductEvaluationVC"),
                                   [] { return new NamedScreen(QStringLiteral("ProductEvaluationVC")); });
    ScreenStackTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName())));
  }

  QWindow *window() override { return ApplicationWindow::shared().windowHandle(); }
  using ScreenStackTest::tap;

  QString picture(const QString &name) const { return server.baseUrl() + QStringLiteral("img/") + name; }
  QString productLink(const QString &id, const QString &extra = {}) const {
    return server.baseUrl() + QStringLiteral("emallorder/choiceTreatyDetail.do?productId=") + id + extra;
  }

  // A product record with every block: two pictures, name and description,
  // prices, three gifts of which two have a text, two recommendations and 3
  // evaluations of which 2 good.
  QVariantMap product() const {
    return {{"name", "华为 Mate 7"},
            {"desc", "6英寸大屏"},
            {"imgURLs", QVariantList{picture("p10231.png"), picture("p10231.png")}},
            {"sailPrice", "2999.00"},
            {"discountPrice", "2799.10"},
            {"gifts", QVariantList{QVariantMap{{"giftDetail", "皮套"}}, QVariantMap{{"giftDetail", ""}},
                                   QVariantMap{{"giftDetail", "贴膜"}}}},
            {"maybeYourLiker", QVariantList{recommendation(1), recommendation(2)}},
            {"evaluateResult", QVariantMap{{"evaluateCount", "3"}, {"evaluateNiceCount", "2"}}},
            {"allDetailUrl", server.baseUrl() + QStringLiteral("nothing-here.html")},
            {"productUrl", ""}};
  }
  QVariantMap recommendation(int number) const {
    return {{"maybeYourLikerName", QStringLiteral("推荐 %1").arg(number)},
            {"maybeYourLikerPrice", "99.00"},
            {"maybeYourLikerImgUrl", picture("p10231.png")},
            {"clickUrl", productLink(QString::number(900 + number))}};
  }
  QVariantMap detailReply(const QString &module, const QVariantMap &extra = {},
                          std::optional<QVariantMap> productRecord = std::nullopt) const {
    QVariantMap body{{"productDetail", productRecord.value_or(product())},
                     {"phoneDetail", jsonNull()},
                     {"simDetail", jsonNull()},
                     {"netDetail", jsonNull()},
                     {"giftOrInstruction", jsonNull()}};
    if (!module.isEmpty()) body.insert("moduleId", module);
    for (auto it = extra.begin(); it != extra.end(); ++it) body.insert(it.key(), it.value());
    return body;
  }
  static devserver::ReplyOverride evaluations(const QVariant &list) {
    return answer("0000", "ok", QVariantMap{{"evaluates", list}});
  }
  static QVariantMap oneEvaluation() {
    return {{"evaluateId", "1"}, {"evaluateContent", "很好"}, {"evaluatesStar", "5"}, {"evaluateUser", "张"}};
  }

  // Opens the page as the router would, answered with the reply (and by
  // default one evaluation, which shows no notice), and waits for both answers.
  NewProductDetailVC *openDetail(const QVariantMap &reply,
                                 const QVariantMap &params = {{"productId", "10245"}},
                                 const devserver::ReplyOverride &evaluation = evaluations(QVariantList{
                                     oneEvaluation()}),
                                 const std::function<bool(NewProductDetailVC &)> &holdDetailUntil = {}) {
    const ClockHeldStill noticesStay;
    devserver::ReplyOverride detail = answer("0000", "ok", reply);
    detail.held = bool(holdDetailUntil);
    server.setOverride("qm0011", detail);
    server.setOverride("qm0030", evaluation);
    const int before = static_cast<int>(server.requests().size());
    auto *page = qobject_cast<NewProductDetailVC *>(
        ScreenRegistry::create("NewProductDetailVC", {{ScreenRegistry::kParamsArgument, params}}));
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return nullptr;
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, false);
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->view()->isVisible(); }));
    // One answer held: the other one is on the page first (the detail held
    // until the page shows what the caller waits for), then the held one comes.
    if (holdDetailUntil || evaluation.held) {
      EXPECT_TRUE(server.waitForRequests(before + 2, kWaitMs));
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return holdDetailUntil ? holdDetailUntil(*page) : !page->productDetailDict().isEmpty(); },
          kWaitMs));
      server.releaseHeld();
    }
    EXPECT_TRUE(waitForAnswers(before + 2));
    // The dispatcher hands each answer to the page that asked last: wait
    // until this page's own detail has come.
    EXPECT_TRUE(QTest::qWaitFor([page] { return !page->productDetailDict().isEmpty(); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    // Notices would lie over the page and take the taps: noted, then gone.
    openingOverlayTexts = pageOverlayTexts(page);
    ProgressHUD::hideAllHUDsForView(page->view(), false);
    return page;
  }

  static Label *label(NewProductDetailVC *page, int tag) {
    return qobject_cast<Label *>(page->blockWithTag(tag));
  }
  static QList<int> optionRows(NewProductDetailVC *page) {
    QList<int> rows;
    for (int tag : {Tag::kColourRowTag, Tag::kSecondOptionRowTag, Tag::kWayRowTag, Tag::kNumberRowTag,
                    Tag::kSimPackageRowTag, Tag::kBroadbandRowTag}) {
      if (page->blockWithTag(tag) != nullptr) rows << tag;
    }
    return rows;
  }
  static QList<Button *> buttonsOf(View *row) { return row->findChildren<Button *>(); }
  // The description: the one label placed straight in the scroll content.
  static Label *description(NewProductDetailVC *page) {
    const auto labels =
        page->mainScrollView()->contentView()->findChildren<Label *>(Qt::FindDirectChildrenOnly);
    return labels.isEmpty() ? nullptr : labels.first();
  }
  QStringList openingOverlayTexts;
  static QStringList pageOverlayTexts(NewProductDetailVC *page) {
    QStringList texts;
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(page->view())) texts << hud->labelText();
    return texts;
  }
  static int viewsTagged(QObject *root, int tag) {
    const auto views = root->findChildren<View *>();
    return static_cast<int>(
        std::count_if(views.begin(), views.end(), [tag](View *v) { return v->tag() == tag; }));
  }
  // The block placed straight in the scroll content with the tag, found
  // without the page's help.
  static View *contentBlock(NewProductDetailVC *page, int tag) {
    for (View *block :
         page->mainScrollView()->contentView()->findChildren<View *>(Qt::FindDirectChildrenOnly)) {
      if (block->tag() == tag) return block;
    }
    return nullptr;
  }
  static double shownY(View *view) { return view->frame().y() + view->transform().ty(); }
  // For openDetail: the evaluations answered first, with one to show.
  static bool evaluationShown(NewProductDetailVC &page) { return page.firstframe() != nullptr; }
  // The pager's pictures once `count` of them have their image (fewer when
  // they do not come).
  static QList<ImageView *> pagerPictures(NewProductDetailVC *page, int count) {
    QList<ImageView *> pictures;
    (void)QTest::qWaitFor(
        [&] {
          pictures.clear();
          for (ImageView *picture : page->mainScrollView()->findChildren<ImageView *>()) {
            if (picture->frame().height() == 200 && !picture->image().isNull()) pictures << picture;
          }
          return pictures.size() == count;
        },
        kWaitMs);
    return pictures;
  }
  // Scrolls the control into sight, then taps it through the window.
  void tapInPage(NewProductDetailVC *page, QWidget *control) {
    ScrollView *scroll = page->mainScrollView();
    const double y = control->mapTo(scroll->contentView(), QRectF(control->rect()).center().toPoint()).y();
    const double top = std::clamp(y - scroll->frame().height() / 2, 0.0, scroll->maximumContentOffset().y());
    scroll->setContentOffset(QPointF(0, top));
    QTest::qWait(0);
    tap(control);
  }
  // The value button of the row with this id.
  static Button *valueButton(NewProductDetailVC *page, int rowTag, int id) {
    View *row = page->blockWithTag(rowTag);
    if (row == nullptr) return nullptr;
    for (Button *button : buttonsOf(row)) {
      if (button->tag() == id) return button;
    }
    return nullptr;
  }
  static bool badgeShows(NewProductDetailVC *page, const char *name) {
    auto *badge = qobject_cast<ImageView *>(page->blockWithTag(Tag::kStockBadgeTag));
    return badge != nullptr && badge->image().bitmap() == Image::named(QString::fromLatin1(name)).bitmap();
  }
  static double contentHeight(NewProductDetailVC *page) {
    return page->mainScrollView()->contentSize().height();
  }
};

}  // namespace detailtest
