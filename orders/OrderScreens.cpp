/*
 * Wires the order screens into the shell in two ways. The choosers opened from the product detail
 * page are handed to OrderChoosers as maker functions. Each maker creates its screen, gives it the
 * caller's inputs and moves the caller's chosen callback into it, so the result returns without
 * the caller knowing the screen's class. All other screens are registered with ScreenRegistry
 * under their class names, and some of them read their inputs from the arguments map.
 */
#include "orders/OrderScreens.h"

#include "catalog/OrderChoosers.h"
#include "orders/ChooseAddressVC.h"
#include "orders/ChooseAreaVC.h"
#include "orders/ChooseNumVC.h"
#include "orders/ChooseOrderVC.h"
#include "orders/ChoosePackageVC.h"
#include "orders/ChoosePhoneNumVC.h"
#include "orders/CommitVC.h"
#include "orders/InsuranceShowVC.h"
#include "orders/InsuranceVC.h"
#include "orders/NewChooseAddressVC.h"
#include "orders/NewOldChooseVC.h"
#include "orders/PackVC.h"
#include "orders/SIMPackageChooseVC.h"
#include "orders/SeachedTermVC.h"
#include "orders/SendOrderVC.h"
#include "orders/TimeVC.h"
#include "shell/ScreenRegistry.h"

void registerOrderScreens() {
  OrderChoosers::Makers makers;
  makers.contractPackage = [](const QVariantMap &attributes,
                              OrderChoosers::Chosen chosen) -> ViewController * {
    // Each maker builds a new screen on every call and returns it without a parent, so the caller
    // decides where it goes.
    auto *chooser = new ChoosePackageVC();
    chooser->setAttributes(attributes);
    chooser->setBlock(std::move(chosen));
    return chooser;
  };
  makers.phoneNumber = [](const QVariantMap &params, OrderChoosers::Chosen chosen) -> ViewController * {
    auto *chooser = new ChoosePhoneNumVC();
    chooser->setParams(params);
    chooser->setHandler(std::move(chosen));
    return chooser;
  };
  makers.simPackage = [](const QVariantList &packages, OrderChoosers::Chosen chosen) -> ViewController * {
    auto *chooser = new SIMPackageChooseVC();
    chooser->setDataSources(packages);
    chooser->setHandler(std::move(chosen));
    return chooser;
  };
  // Both broadband makers take the same three inputs and set the module id, the cities and the
  // callback alike; broadband opens NewChooseAddressVC and firstBroadband opens ChooseAddressVC.
  makers.broadband = [](const QString &moduleId, const QVariantList &cities,
                        OrderChoosers::Chosen chosen) -> ViewController * {
    auto *chooser = new NewChooseAddressVC();
    chooser->setModuleId(moduleId);
    chooser->setCardOrderKeyValuelist(cities);
    chooser->setBlock(std::move(chosen));
    return chooser;
  };
  makers.firstBroadband = [](const QString &moduleId, const QVariantList &cities,
                             OrderChoosers::Chosen chosen) -> ViewController * {
    auto *chooser = new ChooseAddressVC();
    chooser->setModuleId(moduleId);
    chooser->setCardOrderKeyValuelist(cities);
    chooser->setBlock(std::move(chosen));
    return chooser;
  };
  // The whole set is moved into OrderChoosers in one call; the local makers are not used after it.
  OrderChoosers::install(std::move(makers));

  ScreenRegistry::registerScreen(QStringLiteral("ChooseAreaVC"), [](const QVariantMap &arguments) {
    auto *chooser = new ChooseAreaVC();
    // A missing or non-map params argument converts to an empty map, so the chooser still opens,
    // with no params.
    chooser->setParams(arguments.value(QString::fromLatin1(ScreenRegistry::kParamsArgument)).toMap());
    return chooser;
  });
  ScreenRegistry::registerScreen(QStringLiteral("CommitVC"), [](const QVariantMap &arguments) {
    auto *form = new CommitVC();
    // The form gets its receive data the same way, as an empty map when the caller passed none.
    form->setReceiveData(arguments.value(QString::fromLatin1(ScreenRegistry::kReceiveDataArgument)).toMap());
    return form;
  });
  // These screens are made with no arguments and ignore whatever map the caller passes.
  ScreenRegistry::registerScreen(QStringLiteral("SendOrderVC"), [] { return new SendOrderVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("NewOldChooseVC"), [] { return new NewOldChooseVC(); });
  // Nothing opens the one-a-row number list; by name it is reached all the same.
  ScreenRegistry::registerScreen(QStringLiteral("ChooseNumVC"), [](const QVariantMap &arguments) {
    auto *chooser = new ChooseNumVC();
    const QVariantMap params = arguments.value(QString::fromLatin1(ScreenRegistry::kParamsArgument)).toMap();
    // A params map without "productId" gives an empty product id.
    chooser->setProductID(params.value(QStringLiteral("productId")).toString());
    return chooser;
  });
  ScreenRegistry::registerScreen(QStringLiteral("ChooseAddressVC"), [] { return new ChooseAddressVC(); });
  // Nothing opens the package and period lists; by name they are reached all the same.
  ScreenRegistry::registerScreen(QStringLiteral("PackVC"), [] { return new PackVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("TimeVC"), [] { return new TimeVC(); });
  // The link router opens the order search form for "qry" links.
  ScreenRegistry::registerScreen(QStringLiteral("SeachedTermVC"), [] { return new SeachedTermVC(); });
  // Nothing opens the order list; by name it is reached all the same.
  ScreenRegistry::registerScreen(QStringLiteral("ChooseOrderVC"), [] { return new ChooseOrderVC(); });
  // Nothing opens the phone insurance; by name it is reached all the same. The
  // order page takes the form's six texts from its parameters.
  ScreenRegistry::registerScreen(QStringLiteral("InsuranceVC"), [] { return new InsuranceVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("InsuranceShowVC"), [](const QVariantMap &arguments) {
    const QVariantMap params = arguments.value(QString::fromLatin1(ScreenRegistry::kParamsArgument)).toMap();
    // Each missing name reads as an empty string, so the page opens with blank texts rather than
    // failing.
    const auto text = [&params](const char *name) {
      return params.value(QString::fromLatin1(name)).toString();
    };
    auto *page = new InsuranceShowVC();
    page->setUserName(text("userName"));
    page->setUserPhoneNum(text("userPhoneNum"));
    page->setCertNum(text("certNum"));
    page->setPhoneName(text("phoneName"));
    page->setImeiNub(text("imeiNub"));
    page->setPhoneType(text("phoneType"));
    return page;
  });
}
