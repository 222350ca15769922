#include <gtest/gtest.h>

#include <memory>

#include "catalog/CatalogScreens.h"
#include "catalog/MainSearchVC.h"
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
  } cases[] = {{"NewMainSearchVC", ""},  // the search bar lies over the untitled bar
               {"ProductsVC", "商品列表"}};
  for (const auto &c : cases) expectRegisteredScreenWithTitle(c.name, c.title);
}

TEST(CatalogScreensTest, OlderSearchPageIsRegisteredWithItsSearchBarOnTop) {
  registerCatalogScreens();
  ViewController *screen = ScreenRegistry::create(QStringLiteral("MainSearchVC"));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(QString(screen->metaObject()->className()), "MainSearchVC");
  std::unique_ptr<View> view(screen->view());  // owns the screen too
  View *bar = viewWithTag(view.get(), MainSearchVC::kSearchBarTag);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->frame(), QRectF(0, 20, view->width(), 44));
}

}  // namespace
