#include <gtest/gtest.h>

#include <memory>

#include "catalog/CatalogScreens.h"
#include "catalog/NewMainSearchVC.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/RegisteredScreenChecks.h"
#include "tools/TitleBar.h"

namespace {

TEST(CatalogScreensTest, SearchPageIsRegisteredAndShowTheirTitleBars) {
  registerCatalogScreens();
  const struct {
    QString name;
    QString title;
  } cases[] = {{"NewMainSearchVC", ""}};  // the search bar lies over the untitled bar
  for (const auto &c : cases) expectRegisteredScreenWithTitle(c.name, c.title);
}

}  // namespace
