#include "catalog/CatalogScreens.h"

#include "catalog/NewMainSearchVC.h"
#include "catalog/ProductsListVC.h"
#include "shell/ScreenRegistry.h"

void registerCatalogScreens() {
  ScreenRegistry::registerScreen(QStringLiteral("NewMainSearchVC"), [] { return new NewMainSearchVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("ProductsListVC"), [](const QVariantMap &arguments) {
    auto *list = new ProductsListVC();
    list->setParams(arguments.value(QString::fromLatin1(ScreenRegistry::kParamsArgument)).toMap());
    return list;
  });
}
