#pragma once

#include <QDir>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

#include "catalog/CatalogScreens.h"
#include "platform/ui/RefreshFooter.h"
#include "protocol/ImageCache.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/shell/ScreenStackTest.h"

// A product list page against the stand-in server, with list replies made
// to measure; the detail page it opens stands in and keeps its params.
class ProductListFixture : public ScreenStackTest {
 protected:
  void SetUp() override {
    registerCatalogScreens();
    ScreenRegistry::registerScreen(QStringLiteral("NewProductDetailVC"), [this](const QVariantMap &arguments) {
      detailParams = arguments.value(ScreenRegistry::kParamsArgument).toMap();
      return new NamedScreen(QStringLiteral("NewProductDetailVC"));
    });
    ScreenStackTest::SetUp();
    // The launch makes the picture cache's folder.
    ASSERT_TRUE(QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName())));
  }

  QString picture(const QString &name) const { return server.baseUrl() + QStringLiteral("img/") + name; }

  // A product of the list reply; its picture is one the stand-in serves.
  QVariantMap product(int number, const QString &module = QStringLiteral("1004"),
                      const QString &image = QStringLiteral("p10231.png")) const {
    return {{"productId", QString::number(number)},
            {"name", QStringLiteral("手机 %1").arg(number)},
            {"imgURL", picture(image)},
            {"desc", QStringLiteral("说明 %1").arg(number)},
            {"sellCount", "10"},
            {"sailPrice", QStringLiteral("%1.00").arg(1000 + number)},
            {"discountPrice", QStringLiteral("%1.00").arg(900 + number)},
            {"contractPrice", "800.00"},
            {"clickUrl",
             server.baseUrl() + QStringLiteral("emallorder/choiceTreatyDetail.do?productId=%1&moduleId=%2")
                                    .arg(number)
                                    .arg(module)},
            {"moduleId", module}};
  }
  QVariantList products(int first, int count) const {
    QVariantList list;
    for (int i = first; i < first + count; ++i) list << product(i);
    return list;
  }
  static QVariantList categories() {
    return {QVariantMap{{"id", ""}, {"name", "全部"}}, QVariantMap{{"id", "7"}, {"name", "华为"}},
            QVariantMap{{"id", "9"}, {"name", "苹果"}}};
  }
  static devserver::ReplyOverride page(const QVariantList &items, const QVariant &types = QVariant()) {
    QVariantMap body{{"dataList", items}};
    if (types.isValid()) body.insert("productType", QVariantMap{{"typeList", types}});
    return answer("0000", "ok", body);
  }

  // Replies to a page request that bring no products, with the note each shows.
  struct PageOutcome {
    const char *name;
    devserver::ReplyOverride reply;
    QString shown;
  };
  static std::vector<PageOutcome> pagesWithoutProducts() {
    return {
        {"empty page", page({}), "没有更多商品了"},
        {"null list", answer("0000", "ok", {{"dataList", jsonNull()}}), "没有更多商品了"},
        {"no list at all", answer("0000", "ok", {}), "没有更多商品了"},
        {"server refuses", answer("5001", "系统繁忙"), "系统繁忙"},
        {"refusal without text", answer("5001", jsonNull()), "请求数据失败！"},
    };
  }

  // Opens the named list page as its opener does and waits for its first answer.
  template <class List>
  List *openListNamed(const QString &name, const QVariantMap &params, const devserver::ReplyOverride &firstPage) {
    server.setOverride("qm0010", firstPage);
    const int before = static_cast<int>(server.requests().size());
    auto *list = qobject_cast<List *>(ScreenRegistry::create(name, {{ScreenRegistry::kParamsArgument, params}}));
    EXPECT_NE(list, nullptr);
    if (list == nullptr) return nullptr;
    nav->pushViewController(list, false);
    EXPECT_TRUE(QTest::qWaitFor([list] { return list->view()->isVisible(); }));
    EXPECT_TRUE(waitForAnswers(before + 1));
    return list;
  }
  QVariantMap lastBody() const { return sentBody(static_cast<int>(server.requests().size()) - 1); }
  // JSON null and the empty text stay apart.
  QVariant lastSent(const char *key) const { return lastBody().value(QString::fromLatin1(key)); }

  // Pulls the load-more footer and waits for the answer.
  void loadMore(RefreshFooter *footer) {
    const int before = static_cast<int>(server.requests().size());
    footer->beginRefreshing();
    EXPECT_TRUE(waitForAnswers(before + 1));
  }
  void tapAndWait(QWidget *control) {
    const int before = static_cast<int>(server.requests().size());
    tap(control);
    EXPECT_TRUE(waitForAnswers(before + 1));
  }

  QVariantMap detailParams;
};
