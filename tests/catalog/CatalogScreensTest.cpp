#include <gtest/gtest.h>

#include <memory>

#include "catalog/CatalogScreens.h"
#include "catalog/MainSearchVC.h"
#include "catalog/NewMainSearchVC.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/RegisteredScreenChecks.h"
#include "tests/support/shell/StandInServerTest.h"
#include "tools/TitleBar.h"

namespace {

// Screens made by name load their views, and some send their first request
// as they do: to the stand-in server, answered before the next test.
class CatalogScreensTest : public StandInServerTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startServer());
    for (bussineDataService *service :
         {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
      pointAt(*service, server.baseUrl() + "mapp/json.do");
    }
  }
  void TearDown() override {
    clearWindow();
    restoreServers();
    resetWindow();
  }
};

TEST_F(CatalogScreensTest, SearchPageIsRegisteredAndShowTheirTitleBars) {
  registerCatalogScreens();
  const struct {
    QString name;
    QString title;
  } cases[] = {{"NewMainSearchVC", ""},  // the search bar lies over the untitled bar
               {"ProductsVC", "商品列表"}};
  for (const auto &c : cases) expectRegisteredScreenWithTitle(c.name, c.title);
}

TEST_F(CatalogScreensTest, OlderSearchPageIsRegisteredWithItsSearchBarOnTop) {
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
