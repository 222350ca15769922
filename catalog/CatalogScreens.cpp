/*
 * Registers each catalogue screen with the shell's ScreenRegistry under its class name. Each
 * factory builds a new instance every time it is called. Factories that take arguments read the
 * map under kParamsArgument, or kMyDicArgument for ContractVC. They hand that map, or values taken
 * from it, to the new screen before returning it, so the screen already has its inputs when the
 * registry receives it.
 */
#include "catalog/CatalogScreens.h"

#include "catalog/ContractVC.h"
#include "catalog/MayYouLikeFiller.h"
#include "catalog/MainSearchVC.h"
#include "catalog/MayYouLikeVC.h"
#include "catalog/NewMainSearchVC.h"
#include "catalog/NewProductDetailVC.h"
#include "catalog/ProductDetailVC.h"
#include "catalog/ProductEvaluationVC.h"
#include "catalog/ProductShareVC.h"
#include "catalog/ProductsListVC.h"
#include "catalog/ProductsVC.h"
#include "protocol/ReplyValues.h"
#include "shell/ScreenRegistry.h"

void registerCatalogScreens() {
  ScreenRegistry::registerScreen(QStringLiteral("NewMainSearchVC"), [] { return new NewMainSearchVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("ProductShareVC"), [] { return new ProductShareVC(); });
  // A missing params entry converts to an empty map, so the list is built with no parameters
  // instead of failing.
  ScreenRegistry::registerScreen(QStringLiteral("ProductsListVC"), [](const QVariantMap &arguments) {
    auto *list = new ProductsListVC();
    list->setParams(arguments.value(QString::fromLatin1(ScreenRegistry::kParamsArgument)).toMap());
    return list;
  });
  ScreenRegistry::registerScreen(QStringLiteral("MainSearchVC"), [] { return new MainSearchVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("ProductsVC"), [](const QVariantMap &arguments) {
    auto *list = new ProductsVC();
    list->setParams(arguments.value(QString::fromLatin1(ScreenRegistry::kParamsArgument)).toMap());
    return list;
  });
  ScreenRegistry::registerScreen(QStringLiteral("NewProductDetailVC"), [](const QVariantMap &arguments) {
    auto *detail = new NewProductDetailVC();
    detail->setParams(arguments.value(QString::fromLatin1(ScreenRegistry::kParamsArgument)).toMap());
    return detail;
  });
  ScreenRegistry::registerScreen(QStringLiteral("ProductDetailVC"), [](const QVariantMap &arguments) {
    auto *detail = new ProductDetailVC();
    detail->setParams(arguments.value(QString::fromLatin1(ScreenRegistry::kParamsArgument)).toMap());
    return detail;
  });
  // This page gets no params map. The factory reads two keys itself: productId as text and
  // evaluateResult as a map. A missing key gives an empty string or an empty map.
  ScreenRegistry::registerScreen(QStringLiteral("ProductEvaluationVC"), [](const QVariantMap &arguments) {
    const QVariantMap params = arguments.value(QString::fromLatin1(ScreenRegistry::kParamsArgument)).toMap();
    auto *page = new ProductEvaluationVC();
    page->setProductId(params.value(QStringLiteral("productId")).toString());
    page->setEvaluateDict(params.value(QStringLiteral("evaluateResult")).toMap());
    return page;
  });
  // No screen hands the strip records: opened by name, it shows those of the
  // product in its params.
  ScreenRegistry::registerScreen(QStringLiteral("MayYouLikeVC"), [](const QVariantMap &arguments) {
    auto *strip = new MayYouLikeVC();
    const QVariantMap params = arguments.value(QString::fromLatin1(ScreenRegistry::kParamsArgument)).toMap();
    const QString productId = ReplyValues::textOf(params.value(QStringLiteral("productId")));
    // With an empty or missing id the fill is skipped, and the strip opens with no records.
    if (!productId.isEmpty()) MayYouLikeFiller::fill(*strip, productId);
    return strip;
  });
  ScreenRegistry::registerScreen(QStringLiteral("ContractVC"), [](const QVariantMap &arguments) {
    auto *page = new ContractVC();
    // The contract page takes the link's pairs from kMyDicArgument, not from params. It needs them
    // before its view loads, because viewDidLoad reads heyuelist and the layout reads userid and
    // tips from them.
    page->setMyDic(arguments.value(QString::fromLatin1(ScreenRegistry::kMyDicArgument)).toMap());
    return page;
  });
}
