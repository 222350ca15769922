/*
 * Checks the contract share page: which share type and content each of its six buttons sends, and
 * which share outcomes lead to a q0005 report. It also covers how the heyuelist string becomes
 * rebate rows laid out as a card or as a scrolling strip, and whether the README's links and
 * several screen sizes match reference pictures. Pages are made through ScreenRegistry with the
 * link's pairs and pushed on the first tab of a fresh tab bar, or opened through the application's
 * link handler. The share service records each share and the test answers it with a state; reports
 * reach the server and are awaited with waitForAnswers.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include "catalog/CatalogScreens.h"
#include "catalog/ContractVC.h"
#include "platform/Keychain.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/ChildNavigationController.h"
#include "shell/ChildTabBarController.h"
#include "shell/DeviceKey.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestHome.h"
#include "tests/support/shell/SharePageTest.h"

namespace {

// The contract page as a contract link opens it, on the selected tab, with
// the stand-in share service answering its shares and the stand-in server
// its reports on the main dispatcher.
class ContractVCTest : public SharePageTest {
 protected:
  void SetUp() override {
    // Registration comes first, so ScreenRegistry can create ContractVC.
    registerCatalogScreens();
    ASSERT_NO_FATAL_FAILURE(setUpSharePage(bussineDataService::sharedDataService()));
  }

  void TearDown() override {
    tearDownSharePage();
    // Clears the delegate's tab bar so the next test's showTabs starts with a new one.
    AppDelegate::shareMyApplication().setTabBarVC(nullptr);
  }

  // n rows {"<n>0":"<n>"} of a "heyuelist".
  static QString heyueList(int rows) {
    QStringList entries;
    // Row i holds i*10+8 and i*5: three rows give [{"18":"5"},{"28":"10"},{"38":"15"}].
    for (int i = 1; i <= rows; ++i) entries << QStringLiteral("{\"%1\":\"%2\"}").arg(i * 10 + 8).arg(i * 5);
    return QStringLiteral("[") + entries.join(u',') + QStringLiteral("]");
  }

  // Defaults to three rows, which stays within the card layout in the tests below.
  static QVariantMap contractLink(const QVariant &list = heyueList(3)) {
    return {{"userid", "U2001"},
            {"qlmProductId", "P3001"},
            {"name", "合约机"},
            {"desc", "存费送费"},
            {"charges", "99"},
            {"oldprice", "5288"},
            {"saleprice", "4999"},
            {"img", "http://127.0.0.1:8642/img/cat_phone_gold.png"},
            {"shareurl", "http://127.0.0.1:8642/contract"},
            {"showtype", "2"},
            {"tips", "返利分月到账"},
            {"heyuelist", list}};
  }

  void showTabs() {
    auto *frame = new ChildTabBarController();
    frame->setViewControllers({new ChildNavigationController(new ViewController())});
    // firstTab reads the tab bar back from the delegate, so it must be set there as well as made
    // the root.
    AppDelegate::shareMyApplication().setTabBarVC(frame);
    ViewController::setRootViewController(frame);
  }

  static NavigationController *firstTab() {
    return qobject_cast<NavigationController *>(
        AppDelegate::shareMyApplication().tabBarVC()->viewControllers().at(0));
  }

  ContractVC *openContract(const QVariantMap &pairs) {
    showTabs();
    auto *page = qobject_cast<ContractVC *>(
        ScreenRegistry::create(QStringLiteral("ContractVC"), {{ScreenRegistry::kMyDicArgument, pairs}}));
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return nullptr;
    page->setHidesBottomBarWhenPushed(true);
    firstTab()->pushViewController(page, false);
    // Layout and the first request are checked only after the page has appeared.
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->isAppeared(); }));
    return page;
  }

  // The page the link handler pushed for a link, once it shows.
  ContractVC *openLink(const QString &link) {
    showTabs();
    // The URL goes through the same handler other applications reach, with a source application
    // given.
    AppDelegate::shareMyApplication().application_openURL_sourceApplication_annotation(
        QUrl(link), "com.partner.app", QVariant());
    ContractVC *page = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&page] {
      page = qobject_cast<ContractVC *>(firstTab()->topViewController());
      return page != nullptr && page->isAppeared();
    }));
    return page;
  }
};

TEST_F(ContractVCTest, EachButtonSharesTheOfferAndReportsItsTagOnTheMainDispatcher) {
  ContractVC *page = openContract(contractLink());
  ASSERT_NE(page, nullptr);
  const struct {
    int tag;
    int shareType;
  } cases[] = {{1, 22}, {2, 23}, {3, 37}, {4, 1}, {5, 24}, {6, 6}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tag);
    server.clearRequests();
    page->shareButton(c.tag)->touchUpInside();
    // A share in progress is not marked on the delegate by this page.
    EXPECT_FALSE(AppDelegate::shareMyApplication().isShare());
    ASSERT_TRUE(share.isOnePlatformShareOpen());
    const auto sent = *share.lastOnePlatformShare();
    EXPECT_EQ(sent.shareType, c.shareType);
    EXPECT_TRUE(sent.statusBarTips);
    EXPECT_EQ(sent.content.content, "合约机,存费送费");
    EXPECT_EQ(sent.content.defaultContent, "合约机,存费送费");
    EXPECT_EQ(sent.content.imageUrl, QUrl("http://127.0.0.1:8642/img/cat_phone_gold.png"));
    EXPECT_EQ(sent.content.title, "合约机");
    EXPECT_EQ(sent.content.url, "http://127.0.0.1:8642/contract");
    EXPECT_EQ(sent.content.description, "存费送费");
    EXPECT_EQ(sent.content.mediaType, 2);
    // Answering with success is what triggers the report.
    share.answerOnePlatformShare(kShareStateSuccess);
    // The second dispatcher points nowhere: the report arriving proves the main one.
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(businessCodes(), QStringList{"q0005"});
    // The report carries status 1 and the button's tag as the platform.
    EXPECT_EQ(sentReport(0), report("1", QByteArray::number(c.tag).constData()));
  }
}

TEST_F(ContractVCTest, OnlySuccessAndFailureAreReportedAndTheShareMarkIsLeftAlone) {
  ContractVC *page = openContract(contractLink());
  ASSERT_NE(page, nullptr);
  const struct {
    const char *name;
    int state;
    const char *status;  // nullptr: no report
    const char *logged;
  } cases[] = {
      {"success", kShareStateSuccess, "1", "分享成功"},
      {"failure", kShareStateFail, "0", "分享失败,错误码:20012,错误描述token expired"},
      {"cancel", kShareStateCancel, nullptr, nullptr},
      {"begin", kShareStateBegin, nullptr, nullptr},
  };
  // Every case runs with the delegate's share mark both off and on, and the mark must come out
  // unchanged.
  for (const bool marked : {false, true}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (marked ? " marked" : ""));
      server.clearRequests();
      AppDelegate::shareMyApplication().setIsShare(marked);
      LogCapture log;
      page->shareButton(3)->touchUpInside();
      // Every state gets the same error code and text, but only the failure puts them in the log
      // line.
      share.answerOnePlatformShare(c.state, 20012, "token expired");
      EXPECT_EQ(AppDelegate::shareMyApplication().isShare(), marked);
      if (c.status) {
        ASSERT_TRUE(waitForAnswers(1));
        EXPECT_EQ(sentReport(0), report(c.status, "3"));
        EXPECT_TRUE(log.lines.contains(QString::fromUtf8(c.logged)));
      } else {
        // processEvents gives any queued send its chance before the check that none happened.
        QCoreApplication::processEvents();
        EXPECT_FALSE(requestRunning());
        EXPECT_TRUE(server.requests().isEmpty());
      }
      EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
      // Closes a share still open, so the next case starts with none.
      if (share.isOnePlatformShareOpen()) share.answerOnePlatformShare(kShareStateCancel);
    }
  }
}

TEST_F(ContractVCTest, AFailedReportShowsNothingAndOnlyHidesTheOverlay) {
  ContractVC *page = openContract(contractLink());
  ASSERT_NE(page, nullptr);
  ApplicationWindow &window = ApplicationWindow::shared();
  for (const bool failed : {false, true}) {
    SCOPED_TRACE(failed);
    // A HUD is shown first so that its hiding can be seen; both the success and the failure
    // handler only hide it, with no alert and no new request.
    ProgressHUD::showHUDAddedTo(&window, false);
    const QVariantMap result{{"bussineCode", "q0005"}, {"errorCode", "9999"}, {"MSG", "服务器忙"}};
    if (failed) {
      page->requestFailed(result);
    } else {
      page->requestDidFinished(result);
    }
    EXPECT_EQ(ProgressHUD::HUDForView(&window), nullptr);
    EXPECT_EQ(visibleAlertSummaries(), QStringList{});
    EXPECT_TRUE(server.requests().isEmpty());
  }
}

TEST_F(ContractVCTest, TheRowCountChoosesTheCardOrTheStrip) {
  const double w = 375;
  // The card is the width less 10 on each side: 355, and the heading column a sixth of that, about
  // 59.17.
  const double card = w - 20;
  const double heading = card / 6;
  const struct {
    const char *name;
    QVariant list;
    QList<ContractVC::RebateRow> rows;
  } cases[] = {
      {"missing", QVariant(), {}},
      {"empty array", "[]", {}},
      {"not JSON", "[{\"18\":\"5\"", {}},
      {"not an array", "{\"18\":\"5\"}", {}},
      {"odd entries skipped",
       "[1,{},null,\"x\",[2],{\"58\":10},{\"88\":null},{\"128\":{\"a\":1}}]",
       {{"58", "10"}, {"88", ""}, {"128", ""}}},
      {"one row", heyueList(1), {{"18", "5"}}},
      {"five rows", heyueList(5), {{"18", "5"}, {"28", "10"}, {"38", "15"}, {"48", "20"}, {"58", "25"}}},
      {"six rows",
       heyueList(6),
       {{"18", "5"}, {"28", "10"}, {"38", "15"}, {"48", "20"}, {"58", "25"}, {"68", "30"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ContractVC *page = openContract(contractLink(c.list));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->moneyData(), c.rows);
    const qsizetype n = c.rows.size();
    EXPECT_EQ(page->note()->frame(), QRectF(10, 210, w - 20, 40));
    EXPECT_EQ(page->note()->text(), "*返利分月到账");
    // kCardMaxRows decides the layout: five rows still get the card, six get the strip.
    if (n <= ContractVC::kCardMaxRows) {
      ASSERT_NE(page->card(), nullptr);
      EXPECT_EQ(page->strip(), nullptr);
      EXPECT_EQ(page->card()->frame(), QRectF(10, 30, card, 170));
      EXPECT_EQ(page->cardHeader()->text(), "ID:U2001");
      EXPECT_EQ(page->cardHeader()->backgroundColor(), QColor("#2badeb"));
      ASSERT_EQ(page->packageCells().size(), n);
      ASSERT_EQ(page->rebateCells().size(), n);
      for (qsizetype i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // Columns share the card's width after the heading: one row gets about 295.83, and five
        // rows get 59.17 each, the same as the heading.
        const double c6 = (card - heading) / double(n);
        const double x = double(i) * c6 + 1 + heading;
        // Columns alternate colour from the first.
        const QColor colour(i % 2 == 0 ? "#1794cf" : "#1a9fde");
        EXPECT_EQ(page->packageCells()[i]->frame(), QRectF(x, 50, c6, 60));
        EXPECT_EQ(page->rebateCells()[i]->frame(), QRectF(x, 110, c6, 60));
        EXPECT_EQ(page->packageCells()[i]->backgroundColor(), colour);
        EXPECT_EQ(page->rebateCells()[i]->backgroundColor(), colour);
        EXPECT_EQ(page->packageCells()[i]->text(), c.rows[i].package);
        EXPECT_EQ(page->rebateCells()[i]->text(), c.rows[i].rebate);
      }
    } else {
      EXPECT_EQ(page->card(), nullptr);
      ASSERT_NE(page->strip(), nullptr);
      EXPECT_EQ(page->stripIdLabel()->text(), "ID:U2001");
      EXPECT_EQ(page->strip()->frame(), QRectF(60, 70, w - 40, 156));
      // Content width is one heading per row plus one more plus 10: six rows give 7 × 59.17 + 10,
      // about 424.2.
      EXPECT_EQ(page->strip()->contentSize(), QSizeF(double(n + 1) * heading + 10, 150));
      ASSERT_EQ(page->stripColumns().size(), n);
      for (qsizetype i = 0; i < n; ++i)
        EXPECT_EQ(page->stripColumns()[i]->frame(), QRectF(double(i) * heading + 1, 0, heading, 150)) << i;
    }
    // The root is cleared between cases so the next openContract builds new tabs.
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

TEST_F(ContractVCTest, ALinkWithoutUseridOrTipsShowsTheLabelsAloneAndReportsTheRest) {
  for (const int rows : {1, 6}) {
    SCOPED_TRACE(rows);
    server.clearRequests();
    // No userid and no img, and tips given as a map rather than text.
    ContractVC *page = openContract({{"heyuelist", heyueList(rows)}, {"tips", QVariantMap{{"a", 1}}}});
    ASSERT_NE(page, nullptr);
    // The labels keep their fixed prefixes with nothing after them.
    EXPECT_EQ((rows == 1 ? page->cardHeader() : page->stripIdLabel())->text(), "ID:");
    EXPECT_EQ(page->note()->text(), "*");
    page->shareButton(4)->touchUpInside();
    EXPECT_EQ(share.lastOnePlatformShare()->content.imageUrl, QUrl());
    share.answerOnePlatformShare(kShareStateFail, 1, "x");
    ASSERT_TRUE(waitForAnswers(1));
    // The missing userid and productId go out as JSON null, with status 0 for the failure and
    // platform 4 for the button.
    const QVariantMap wire{{"authKey", deviceKey()},  {"clientKey", "ios"},  {"useId", jsonNull()},
                           {"productId", jsonNull()}, {"sharedStatus", "0"}, {"sharePlat", "4"}};
    EXPECT_EQ(sentReport(0), wire);
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

// The contract links the README offers, through the link handler.
// The list comes from any application, up to the size of a link: the log
// gives its size, not its text.
TEST_F(ContractVCTest, TheLogGivesTheSizeOfTheListNotItsText) {
  LogCapture log;
  const QString list = heyueList(8);
  ASSERT_NE(openContract(contractLink(list)), nullptr);
  // Only the list's length and row count appear in the log line.
  EXPECT_EQ(log.lines.filter("contract share:"),
            QStringList{QString("contract share: heyuelist of %1 characters, 8 rows").arg(list.size())});
}

TEST_F(ContractVCTest, TheReadmeContractLinksOpenTheirLayouts) {
  QFile readme(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  QStringList links;
  for (const QString &line : QString::fromUtf8(readme.readAll()).split(u'\n')) {
    // Each link sits between single quotes; at is the opening quote, and mid takes everything up
    // to the next one.
    const qsizetype at = line.indexOf(QStringLiteral("'salesapp://open?qlmmallshareproduct&showtype=2&"));
    if (at >= 0) links << line.mid(at + 1, line.indexOf(u'\'', at + 1) - at - 1);
  }
  // The README offers three such links, with 1, 5 and 8 rows.
  ASSERT_EQ(links.size(), 3);
  const int rows[] = {1, 5, 8};
  for (qsizetype i = 0; i < links.size(); ++i) {
    SCOPED_TRACE(rows[i]);
    ContractVC *page = openLink(links[i]);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->moneyData().size(), rows[i]);
    // Every README list starts with the row 58 / 10.
    EXPECT_EQ(page->moneyData().first(), (ContractVC::RebateRow{"58", "10"}));
    EXPECT_EQ(page->card() != nullptr, rows[i] <= ContractVC::kCardMaxRows);
    EXPECT_EQ(page->note()->text(), "*返利分月到账");
    EXPECT_EQ(page->myDic().value("img"), "http://127.0.0.1:8642/img/cat_phone_gold.png");
    EXPECT_EQ(page->myDic().value("shareurl"), "http://127.0.0.1:8642/mobilegoodsdetail/591509115054.html");
    ASSERT_TRUE(windowMatchesReferencePicture(QStringLiteral("contract-link-%1-rows").arg(rows[i])));
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

TEST_F(ContractVCTest, ScreenshotsOfBothLayouts) {
  const struct {
    QSize screen;
    int rows;
  } cases[] = {{{375, 667}, 5}, {{320, 480}, 5}, {{375, 667}, 8}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.rows);
    ApplicationWindow::setScreenSize(c.screen);
    ContractVC *page = openContract(contractLink(heyueList(c.rows)));
    ASSERT_NE(page, nullptr);
    const double w = c.screen.width();
    const double h = c.screen.height();
    EXPECT_EQ(page->scrollView()->frame(), QRectF(0, 60, w, h));
    // Screens under 560 high get the shorter panel: 480 gives (0, 310, 320, 200), and 667 gives
    // (0, 447, 375, 250).
    EXPECT_EQ(page->sharePanel()->frame(), h < 560 ? QRectF(0, h - 170, w, 200) : QRectF(0, h - 220, w, 250));
    const QImage shot = ApplicationWindow::shared().grab().toImage();
    EXPECT_TRUE(matchesReferencePicture(
        shot, QStringLiteral("contract-share-%1x%2-%3-rows").arg(w).arg(h).arg(c.rows)));
    // The grab is in device pixels, so points are scaled by the ratio of its width to the screen
    // width before a pixel at (5, 80) is sampled.
    const double scale = shot.width() / w;
    EXPECT_EQ(shot.pixelColor(int(5 * scale), int(80 * scale)), QColor(255, 126, 12));
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

}  // namespace
