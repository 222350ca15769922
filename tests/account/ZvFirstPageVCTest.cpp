#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "account/KeyMode.h"
#include "account/ZvFirstPageVC.h"
#include "devserver/AccountBook.h"
#include "platform/AppInfo.h"
#include "platform/ApplicationBadge.h"
#include "platform/KeychainItemWrapper.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/account/KeyModeTestFixture.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/Screenshots.h"
#include "tools/BMWaveButton.h"

namespace {

using ZvFirstPageVCTest = KeyModeTest;

QString keychainDeviceKey() {
  return KeychainItemWrapper(QStringLiteral("UUID"))
      .objectForKey(QLatin1String(KeychainItemWrapper::kSecAttrAccount));
}

TEST_F(ZvFirstPageVCTest, TheKeyPageLaysItsViewsOutAroundTheMiddleAndClearsTheBadge) {
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    ApplicationBadge::setApplicationIconBadgeNumber(7);
    ZvFirstPageVC *page = openHomePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ApplicationBadge::applicationIconBadgeNumber(), 0);
    EXPECT_EQ(page->view()->backgroundColor(), QColor(240, 112, 33));

    const double w = screen.width();
    const double h = screen.height();
    const struct {
      const char *kind;
      QRectF frame;
      QString text;  // labels
      double size;
      QColor colour;
    } views[] = {
        {"BMWaveButton", {}, {}, 0, {}},
        {"Label", {w / 2 - 100, h / 2 - 50, 200, 40}, "钥匙已激活，请返回Brelvik", 15, Qt::white},
        {"Label",
         {w / 2 - 100, h / 2 - 30, 200, 40},
         "请勿删除“Brelvik钥匙”以保证正常使用",
         10,
         QColor(0xfe, 0xc0, 0x8a)},
        {"ImageView", {w / 2 - 60, h - 150, 120, 32}, {}, 0, {}},
        {"ImageView", {w / 2 + 40, h / 2 - 150, 50, 40}, {}, 0, {}},
        {"ImageView", {w / 2 - 112, h - 110, 225, 35}, {}, 0, {}},
        {"Label", {w / 2 - 50, h - 70, 100, 40}, "版本号：" + AppInfo::buildVersion(), 10, Qt::black},
    };
    const QList<View *> shown = page->view()->findChildren<View *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(shown.size(), qsizetype(std::size(views)));
    for (size_t i = 0; i < std::size(views); ++i) {
      SCOPED_TRACE(i);
      const auto &expected = views[i];
      View *view = shown.at(static_cast<qsizetype>(i));
      EXPECT_STREQ(view->metaObject()->className(), expected.kind);
      if (auto *label = qobject_cast<Label *>(view)) {
        EXPECT_EQ(label->frame(), expected.frame);
        EXPECT_EQ(label->text(), expected.text);
        EXPECT_EQ(Font::pointSize(label->font()), expected.size);
        EXPECT_EQ(label->textColor(), expected.colour);
        EXPECT_EQ(label->textAlignment(), Qt::AlignHCenter);
      } else if (auto *image = qobject_cast<ImageView *>(view)) {
        EXPECT_EQ(image->frame(), expected.frame);
        EXPECT_FALSE(image->image().isNull());
      }
    }
    EXPECT_EQ(shown.first(), page->seachButton());
    EXPECT_EQ(shown.last(), page->versionLabel());

    const QImage shot = ApplicationWindow::shared().grab().toImage();
    EXPECT_TRUE(matchesReferencePicture(shot, QStringLiteral("key-mode-home-%1").arg(screen.width())));
    const double scale = shot.width() / w;
    EXPECT_EQ(shot.pixelColor(int(10 * scale), int(h / 2 * scale)), QColor(240, 112, 33));
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

TEST_F(ZvFirstPageVCTest, TheDeviceKeyIsKeptOrMadeOnce) {
  const struct {
    const char *name;
    QString stored;
  } cases[] = {{"a stored key", "5D1F0C2A-0000-4C11-A3D4-7E2B9F60C815"}, {"none stored", ""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    KeychainItemWrapper item(QStringLiteral("UUID"));
    item.resetKeychainItem();
    if (!c.stored.isEmpty())
      item.setObject_forKey(c.stored, QLatin1String(KeychainItemWrapper::kSecAttrAccount));

    ZvFirstPageVC *page = openHomePage();
    ASSERT_NE(page, nullptr);
    const QString made = UserDefaults::standard().stringForKey(QStringLiteral("uuid"));
    EXPECT_EQ(page->authKey(), c.stored.isEmpty() ? made : c.stored);
    EXPECT_FALSE(page->authKey().isEmpty());
    EXPECT_EQ(keychainDeviceKey(), page->authKey());  // kept for the next reader
  }
}

TEST_F(ZvFirstPageVCTest, TheButtonOpensTheKeyPageWhileItsRippleRuns) {
  ZvFirstPageVC *page = openHomePage();
  ASSERT_NE(page, nullptr);
  tap(page->seachButton());
  EXPECT_EQ(system.opened, QList<QUrl>{QUrl("http://127.0.0.1:8642/partner/key")});
  EXPECT_EQ(page->seachButton()->waveTimer(), nullptr);  // stopped again
  EXPECT_TRUE(server.requests().isEmpty());
}

// Nothing makes the page a target; a key-mode sign-in answered to it is
// still handled.
TEST_F(ZvFirstPageVCTest, ASignInAnsweredToThePageRegistersAndOpensOrAlerts) {
  const struct {
    const char *name;
    QString session;
    QString alert;  // empty: none
    QString button;
    QList<QUrl> opened;
    std::vector<int> exits;
  } cases[] = {
      {"signed in", kPartnerSession, "", "", {QUrl(returnPage())}, {}},
      {"a newer version",
       devserver::AccountBook::kKeyUpgradeSession,
       QString("%1|有新版本发布，是否升级？||确定").arg(KeyMode::kUpgradeAlertTag),
       "确定",
       {QUrl("http://127.0.0.1:8642/download/salesapp.html")},
       {0}},
      {"refused, then 取消", "", "10101|提示|合作方会话无效|取消,确定", "取消", {}, {}},
      {"refused, then 确定", "", "10101|提示|合作方会话无效|取消,确定", "确定", {}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    system.opened.clear();
    system.exitStatuses.clear();
    OutsideServiceLog::clear();
    ZvFirstPageVC *page = openHomePage();
    ASSERT_NE(page, nullptr);
    BMWaveButton *button = page->seachButton();
    button->setEnabled(false);
    button->StartWave();

    bussineDataService &service = bussineDataService::sharedDataService();
    service.setTarget(page);
    service.zorvikLogin({{"expand", QVariantMap{{"params", QVariantMap{{"session_id", c.session}}}}}});
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(button->waveTimer(), nullptr);
    EXPECT_TRUE(button->isEnabled());

    if (c.alert.isEmpty()) {
      EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
      EXPECT_TRUE(page->alias().startsWith("key"));
      EXPECT_EQ(push.alias(), page->alias());
      EXPECT_EQ(OutsideServiceLog::names(),
                (QStringList{"application.setApplicationIconBadgeNumber", "push.setTags_alias"}));
    } else {
      ASSERT_EQ(visibleAlertSummaries(), QStringList{c.alert});
      tapAlertButton(AlertView::visibleAlerts().first(), c.button);
      EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
      EXPECT_FALSE(OutsideServiceLog::names().contains("push.setTags_alias"));
    }
    EXPECT_EQ(system.opened, c.opened);
    // As vectors: Qt compares two empty int lists with a null memcmp.
    EXPECT_EQ(std::vector<int>(system.exitStatuses.begin(), system.exitStatuses.end()), c.exits);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), 1);  // nothing sent again

    // Off the window, the page is nobody's target any more.
    ViewController::setRootViewController(nullptr);
    EXPECT_EQ(service.target(), nullptr);
  }
}

}  // namespace
