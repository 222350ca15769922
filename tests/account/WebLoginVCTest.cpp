#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "account/AccountScreens.h"
#include "account/WebLoginVC.h"
#include "platform/Config.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WebPageScripts.h"
#include "tests/support/shell/ScreenStackTest.h"

namespace {

// The site's user page in the window, the site being the stand-in server.
class WebLoginVCTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    registerAccountScreens();
    ScreenStackTest::SetUp();
    Config::shared().set(QStringLiteral("web/o2o_site_url"), server.baseUrl() + "o2o/");
  }
  void TearDown() override {
    ScreenStackTest::TearDown();
    Config::shared().reload();
  }

  static bool showsMoreThanOneColour(QWidget *widget) {
    const QImage picture = widget->grab().toImage();
    if (picture.isNull()) return false;
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); y += 4) {
      for (int x = 0; x < picture.width(); x += 4) {
        if (picture.pixel(x, y) != first) return true;
      }
    }
    return false;
  }
};

TEST_F(WebLoginVCTest, TheUserPageIsOnTheSitesHost) {
  const struct {
    QString site;
    QString page;  // empty: none
  } cases[] = {
      {"http://127.0.0.1:8642/o2o/", "http://127.0.0.1:8642/user/userpage/"},
      {"https://shop.example.cn/o2o/index.html?from=app#top", "https://shop.example.cn/user/userpage/"},
      {"http://shop.example.cn", "http://shop.example.cn/user/userpage/"},
      {"", ""},
      {"ftp://shop.example.cn/o2o/", ""},
      {"shop.example.cn/o2o/", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.site.toStdString());
    Config::shared().set(QStringLiteral("web/o2o_site_url"), c.site);
    EXPECT_EQ(WebLoginVC::userPageUrl(), QUrl(c.page));
  }
}

TEST_F(WebLoginVCTest, ShowsTheUserPageWithoutItsHeaderAndLeavesByTheBarsButton) {
  for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(size.width());
    ApplicationWindow::setScreenSize(size);
    makeStack();
    auto *page = open<WebLoginVC>(QStringLiteral("WebLoginVC"));
    ASSERT_NE(page, nullptr);
    // Its title and button are in the platform's bar, shown while it is on top.
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_EQ(nav->navigationBar()->title(), "Quelmara");
    EXPECT_EQ(page->view()->backgroundColor(), QColor(0xF4, 0xF4, 0xF4));
    WebView *web = page->webView();
    EXPECT_EQ(web->frame(), QRectF(0, 0, size.width(), size.height() - 64));
    EXPECT_TRUE(web->scalesPageToFit());
    EXPECT_EQ(web->request().url, QUrl(server.baseUrl() + "user/userpage/"));

    // The page is told once to hide its header.
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluateInPage(web, "window.hideHeaderCalls") == 1; }, kWaitMs));
    EXPECT_EQ(evaluateInPage(web, "document.getElementById('header').style.display").toString(), "none");
    // The page's picture reaches the widget a moment after the load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsMoreThanOneColour(web); }, kWaitMs));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("WebLoginVC-%1").arg(size.width())));

    Button *back = nav->navigationBar()->leftButton();
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() == home; }));
    EXPECT_TRUE(nav->isNavigationBarHidden());
  }
}

}  // namespace
