#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QTest>

#include "account/AccountScreens.h"
#include "account/FansVC.h"
#include "platform/Keychain.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/DeviceKey.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestHome.h"
#include "tests/support/shell/SharePageTest.h"
#include "tools/TitleBar.h"

namespace {

// The fans page as a fans link opens it, on the selected tab, with the
// stand-in share service answering its shares and the stand-in server its
// reports.
class FansVCTest : public SharePageTest {
 protected:
  void SetUp() override {
    registerAccountScreens();
    ASSERT_NO_FATAL_FAILURE(setUpSharePage(bussineDataService::sharedDataService()));
  }

  void TearDown() override { tearDownSharePage(); }

  static QVariantMap fansLink() {
    return {{"fuserId", "F10086"},
            {"userid", "U2001"},
            {"qlmProductId", "P3001"},
            {"sharetitle", "邀请你成为粉丝"},
            {"sharecontent", "一起来逛"},
            {"name", "小店"},
            {"desc", "好物"},
            {"shareimg", "http://127.0.0.1:8642/img/fans.png"},
            {"shareurl", "http://127.0.0.1:8642/fans"},
            {"fans", "12"}};
  }

  FansVC *openFans(const QVariantMap &pairs) {
    showOneTab();
    return pushShown(qobject_cast<FansVC *>(
        ScreenRegistry::create(QStringLiteral("FansVC"), {{ScreenRegistry::kParamsArgument, pairs}})));
  }
};

TEST_F(FansVCTest, EachButtonSharesToItsPlatformAndReportsItsTag) {
  FansVC *fans = openFans(fansLink());
  ASSERT_NE(fans, nullptr);
  const struct {
    int tag;
    int shareType;
  } cases[] = {{1, 22}, {2, 23}, {3, 37}, {4, 1}, {5, 24}, {6, 6}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tag);
    server.clearRequests();
    Button *button = fans->shareButton(c.tag);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->tag(), c.tag);
    button->touchUpInside();
    EXPECT_TRUE(AppDelegate::shareMyApplication().isShare());
    ASSERT_TRUE(share.isOnePlatformShareOpen());
    const auto sent = *share.lastOnePlatformShare();
    EXPECT_EQ(sent.call, "showShareViewWithType");
    EXPECT_EQ(sent.shareType, c.shareType);
    EXPECT_TRUE(sent.statusBarTips);
    EXPECT_EQ(sent.content.content, "一起来逛");
    EXPECT_EQ(sent.content.defaultContent, "小店,好物");
    EXPECT_EQ(sent.content.imageUrl, QUrl("http://127.0.0.1:8642/img/fans.png"));
    EXPECT_EQ(sent.content.title, "邀请你成为粉丝");
    EXPECT_EQ(sent.content.url, "http://127.0.0.1:8642/fans");
    EXPECT_EQ(sent.content.description, "一起来逛");
    EXPECT_EQ(sent.content.mediaType, 2);

    share.answerOnePlatformShare(kShareStateSuccess);
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(businessCodes(), QStringList{"q0005"});
    const QString plat = QString::number(c.tag);
    EXPECT_EQ(sentReport(0), report("1", plat.toLatin1().constData()));
    EXPECT_EQ(fans->myDic(), sentReport(0));
  }
  EXPECT_EQ(SharePage::shareTypeForTag(0), 0);
  EXPECT_EQ(SharePage::shareTypeForTag(7), 0);
}

TEST_F(FansVCTest, OnlySuccessAndFailureAreReportedAndAnyEndClearsTheShareInProgress) {
  FansVC *fans = openFans(fansLink());
  ASSERT_NE(fans, nullptr);
  const struct {
    const char *name;
    int state;
    const char *status;  // nullptr: no report
    bool sharingAfter;
    const char *logged;
    const char *description = "token expired";  // the share service's
  } cases[] = {
      {"success", kShareStateSuccess, "1", false, "分享成功"},
      {"failure", kShareStateFail, "0", false, "分享失败,错误码:20012,错误描述token expired"},
      // The service's text as any server's: no number, no line of its own.
      {"failure quoting a number over two lines", kShareStateFail, "0", false,
       "分享失败,错误码:20012,错误描述user ***\\n分享成功", "user 139-1234-5678\n分享成功"},
      {"cancel", kShareStateCancel, nullptr, false, nullptr},
      {"begin", kShareStateBegin, nullptr, true, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    AppDelegate::shareMyApplication().setIsShare(false);
    LogCapture log;
    fans->shareButton(2)->touchUpInside();
    share.answerOnePlatformShare(c.state, 20012, c.description);
    EXPECT_EQ(AppDelegate::shareMyApplication().isShare(), c.sharingAfter);
    if (c.status) {
      ASSERT_TRUE(waitForAnswers(1));
      EXPECT_EQ(sentReport(0), report(c.status, "2"));
      EXPECT_TRUE(log.lines.contains(QString::fromUtf8(c.logged))) << log.lines.join('\n').toStdString();
    } else {
      QCoreApplication::processEvents();
      EXPECT_FALSE(requestRunning());
      EXPECT_TRUE(server.requests().isEmpty());
    }
    // Nothing is shown to the agent either way.
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    if (share.isOnePlatformShareOpen()) share.answerOnePlatformShare(kShareStateCancel);
  }
}

// The page logs the title it shares, as any sender wrote it: a number in
// any of its forms masked, a control character written as an escape.
TEST_F(FansVCTest, TheLogKeepsTheTitleWithoutItsNumbersOrControls) {
  const struct {
    const char *title;
    const char *line;
  } rows[] = {
      {"邀请你成为粉丝", "fans share: 邀请你成为粉丝"},
      {"Tel139-1234-5678", "fans share: Tel***"},
      {"Tel１３９１２３４５６７８\n\x1b[2J", "fans share: Tel***\\n\\x1b[2J"},
      {"call 186 0000 1234 on 2015-12-15 09:41:20", "fans share: call *** on 2015-12-15 09:41:20"},
      {"Tel139  1234 - 5678 or +86+139+1234+5678", "fans share: Tel*** or +86+***"},
      {"Tel139\t1234\t5678", "fans share: Tel***"},
      {"Tel139\u00a01234\u20105678, 139\u20131234\u22125678 and 139\ufe631234",
       "fans share: Tel***, *** and ***"},
      {"Tel139%2520%2520%25201234%252D5678", "fans share: Tel***"},
      {"FORGED\u202edesrever\u2066x\u200by", "fans share: FORGED\\u202edesrever\\u2066x\\u200by"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.title);
    LogCapture log;
    QVariantMap pairs = fansLink();
    pairs.insert("sharetitle", QString::fromUtf8(row.title));
    ASSERT_NE(openFans(pairs), nullptr);
    EXPECT_EQ(log.lines.filter("fans share: ").join(u'\n').toStdString(), row.line);
  }
}

TEST_F(FansVCTest, AValueTheLinkLacksLeavesItsKeyOutAndItsLabelEmpty) {
  const QVariant null = jsonNull();
  const struct {
    const char *name;
    QVariantMap pairs;
    QVariantMap report;  // the page's dictionary; the wire sends a key left out as null
    QString id;
    QUrl image;
  } cases[] = {
      {"no userid, fuserId or qlmProductId; a file picture",
       {{"sharecontent", "c"}, {"shareimg", "file:///etc/passwd"}},
       {{"authKey", deviceKey()}, {"clientKey", "ios"}, {"sharedStatus", "0"}, {"sharePlat", "4"}},
       "ID:",
       QUrl()},
      {"nulls and objects in their place",
       {{"userid", null},
        {"fuserId", QVariantMap{{"a", 1}}},
        {"qlmProductId", "P9"},
        {"shareimg", "https://pics.example/a.png"}},
       {{"authKey", deviceKey()},
        {"clientKey", "ios"},
        {"productId", "P9"},
        {"sharedStatus", "0"},
        {"sharePlat", "4"}},
       "ID:",
       QUrl("https://pics.example/a.png")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    FansVC *fans = openFans(c.pairs);
    ASSERT_NE(fans, nullptr);
    EXPECT_EQ(fans->idLabel()->text(), c.id);
    fans->shareButton(4)->touchUpInside();
    EXPECT_EQ(share.lastOnePlatformShare()->content.imageUrl, c.image);
    share.answerOnePlatformShare(kShareStateFail, 1, "x");
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(fans->myDic(), c.report);
    QVariantMap wire = c.report;
    for (const char *key : {"useId", "productId"}) {
      if (!wire.contains(key)) wire.insert(key, null);
    }
    EXPECT_EQ(sentReport(0), wire);
  }
}

TEST_F(FansVCTest, AFailedReportIsOfferedAgainWithTheSameBody) {
  FansVC *fans = openFans(fansLink());
  ASSERT_NE(fans, nullptr);
  // An HTTP error: the dispatcher's own retry alert, which resends the report.
  server.setOverride("q0005", {.httpStatus = 500});
  fans->shareButton(5)->touchUpInside();
  share.answerOnePlatformShare(kShareStateFail, 7, "denied");
  ASSERT_TRUE(waitForAnswers(1));
  ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, kWaitMs));
  EXPECT_EQ(visibleAlertSummaries(),
            QStringList{QString("%1|提示|网络连接错误|取消,重试").arg(bussineDataService::kNetworkErrorTag)});
  server.clearOverrides();
  tapAlertButton(AlertView::visibleAlerts().first(), "重试");
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(sentReport(1), sentReport(0));
  EXPECT_EQ(sentReport(1), report("0", "5"));

  // Other failures of the report reach the page: its own alert.
  const struct {
    const char *button;
    QVariant message;
    QString alert;
    int sent;
  } cases[] = {
      {"取消", "服务器忙", "10101|提示|服务器忙|取消,重试", 0},
      {"重试", jsonNull(), "10101|提示|回调失败！|取消,重试", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.button);
    server.clearRequests();
    fans->requestFailed({{"bussineCode", "q0005"}, {"errorCode", "9999"}, {"MSG", c.message}});
    ASSERT_EQ(visibleAlertSummaries(), QStringList{c.alert});
    tapAlertButton(AlertView::visibleAlerts().first(), c.button);
    if (c.sent > 0) {
      ASSERT_TRUE(waitForAnswers(c.sent));
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(server.requests().size(), c.sent);
    if (c.sent > 0) {
      EXPECT_EQ(sentReport(0), report("0", "5"));
    }
  }
  // Another request's failure shows nothing.
  fans->requestFailed({{"bussineCode", "q0011"}, {"MSG", "x"}});
  EXPECT_EQ(visibleAlertSummaries(), QStringList{});
}

TEST_F(FansVCTest, AResultAfterThePageWentIsStillReportedToNoScreen) {
  QPointer<FansVC> fans = openFans(fansLink());
  ASSERT_TRUE(fans);
  fans->shareButton(3)->touchUpInside();
  tabNav->popViewControllerAnimated(false);
  QCoreApplication::processEvents();
  delete fans.data();
  ASSERT_TRUE(fans.isNull());

  share.answerOnePlatformShare(kShareStateSuccess);
  EXPECT_FALSE(AppDelegate::shareMyApplication().isShare());
  EXPECT_EQ(bussineDataService::sharedDataService().target(), nullptr);
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(sentReport(0), report("1", "3"));
}

TEST_F(FansVCTest, ScreenshotsOfTheFansPage) {
  for (const QSize screen : {QSize(320, 480), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    FansVC *fans = openFans(fansLink());
    ASSERT_NE(fans, nullptr);
    const double w = screen.width();
    const double h = screen.height();
    const bool small = h < 560;
    EXPECT_EQ(fans->titleBar()->frame(), QRectF(0, 20, w, 44));
    EXPECT_EQ(fans->scrollView()->frame(), QRectF(0, 60, w, h));
    EXPECT_EQ(fans->scrollView()->contentSize(), QSizeF(w, h + 50));
    EXPECT_EQ(fans->invitation()->frame(), QRectF(w / 2 - 125, 30, 250, 180));
    EXPECT_EQ(fans->idLabel()->text(), "ID:F10086");
    EXPECT_EQ(fans->idLabel()->textColor(), QColor("#348fa2"));
    EXPECT_EQ(fans->sharePanel()->frame(), small ? QRectF(0, h - 170, w, 200) : QRectF(0, h - 220, w, 250));
    EXPECT_EQ(fans->shareButton(6)->frame(), small ? QRectF(220, 90, 65, 65) : QRectF(220, 120, 70, 70));
    EXPECT_FALSE(fans->invitation()->image().isNull());
    for (int tag = 1; tag <= 6; ++tag) EXPECT_FALSE(fans->shareButton(tag)->currentImage().isNull()) << tag;

    const QImage shot = ApplicationWindow::shared().grab().toImage();
    EXPECT_TRUE(matchesReferencePicture(shot, QStringLiteral("fans-share-%1x%2").arg(w).arg(h)));
    const double scale = shot.width() / w;
    EXPECT_EQ(shot.pixelColor(int(5 * scale), int(80 * scale)), QColor(255, 126, 12));
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

}  // namespace
