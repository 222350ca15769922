#include "catalog/CatalogScreens.h"

#include "catalog/NewMainSearchVC.h"
#include "shell/ScreenRegistry.h"

void registerCatalogScreens() {
  ScreenRegistry::registerScreen(QStringLiteral("NewMainSearchVC"), [] { return new NewMainSearchVC(); });
}
