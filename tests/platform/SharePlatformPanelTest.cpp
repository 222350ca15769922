#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <vector>

#include "platform/services/OutsideServiceLog.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SharePlatformPanel.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"

namespace {

// The point is given in the widget's own coordinates, so a button needs no mapping to the window
// first.
void sharePanelTap(QWidget *widget) { tapIn(widget, QRectF(widget->rect()).center()); }

// Every test uses this one content, and the first test compares the logged arguments with these
// exact field values.
ShareContent sharePanelContent() {
  ShareContent content;
  content.content = QStringLiteral("新品上架");
  content.title = QStringLiteral("Quelmara分享挣钱");
  content.url = QStringLiteral("http://127.0.0.1:8642/p/1");
  content.imageUrl = QUrl(QStringLiteral("http://127.0.0.1:8642/img/1.png"));
  content.mediaType = 2;
  return content;
}

// A stand-in whose one-platform answers are written down.
class OnePlatformShareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShareServiceStandIn::setOnePlatformShower(nullptr);
    OutsideServiceLog::clear();
  }
  // Order matters: drop the shower so nothing new shows, delete a panel that a failed assertion
  // left visible, then deliver the DeferredDelete events that answered panels posted, so no panel
  // reaches the next test.
  void TearDown() override {
    ShareServiceStandIn::setOnePlatformShower(nullptr);
    if (SharePlatformPanel *panel = SharePlatformPanel::visiblePanel()) delete panel;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The callback captures this, so it must not be called after the fixture is gone.
  ShareOutcomeResult recorder() {
    return [this](const ShareOutcome &outcome) { outcomes.push_back(outcome); };
  }

  ShareServiceStandIn share;
  std::vector<ShareOutcome> outcomes;
};

// Neither call answers by itself. Both are logged in call order, the later shareContent becomes
// the last one-platform share, and no outcome arrives until something answers.
TEST_F(OnePlatformShareTest, BothCallsAreRecordedAndWaitForTheirAnswer) {
  share.showShareViewWithType(kShareTypeChatAppFavorite, sharePanelContent(), true, recorder());
  share.shareContent(sharePanelContent(), kShareTypeDouban, false, recorder());

  const QList<OutsideServiceLog::Call> calls = OutsideServiceLog::calls();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0].operation, QStringLiteral("showShareViewWithType"));
  // The logged arguments are the share type as a plain int, then content, title, url, imageUrl,
  // mediaType, and last the bool that was passed to the call.
  EXPECT_EQ(calls[0].arguments,
            (QVariantList{37, QStringLiteral("新品上架"), QStringLiteral("Quelmara分享挣钱"),
                          QStringLiteral("http://127.0.0.1:8642/p/1"),
                          QUrl(QStringLiteral("http://127.0.0.1:8642/img/1.png")), 2, true}));
  EXPECT_EQ(calls[1].operation, QStringLiteral("shareContent"));
  EXPECT_EQ(calls[1].arguments.first(), 5);
  ASSERT_TRUE(share.lastOnePlatformShare().has_value());
  EXPECT_EQ(share.lastOnePlatformShare()->call, QStringLiteral("shareContent"));
  EXPECT_EQ(share.lastOnePlatformShare()->shareType, kShareTypeDouban);
  EXPECT_TRUE(share.isOnePlatformShareOpen());
  EXPECT_TRUE(outcomes.empty());
}

// Each case answers once with its state and then sends Success again. A Begin answer leaves the
// share open, so the second answer is also delivered and gives two outcomes. Success, Fail and
// Cancel close the share, so the extra answer is dropped and gives one. The share is closed at the
// end of every case, so the next case starts fresh.
TEST_F(OnePlatformShareTest, AnswersCarryTheStateAndErrorAndEndTheShareUnlessBegun) {
  struct Case {
    int state;
    long code;
    QString description;
    bool staysOpen;
  };
  const std::vector<Case> cases = {{kShareStateBegin, 0, QString(), true},
                                   {kShareStateSuccess, 0, QString(), false},
                                   {kShareStateFail, 20003, QStringLiteral("授权失败"), false},
                                   {kShareStateCancel, 0, QString(), false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    outcomes.clear();
    share.showShareViewWithType(kShareTypeQQ, sharePanelContent(), true, recorder());

    // The code and description pass unchanged into the first outcome. Only the Fail case carries a
    // non-zero code and a description.
    share.answerOnePlatformShare(c.state, c.code, c.description);
    share.answerOnePlatformShare(kShareStateSuccess);

    ASSERT_EQ(outcomes.size(), c.staysOpen ? 2U : 1U);
    EXPECT_EQ(outcomes[0].shareType, kShareTypeQQ);
    EXPECT_EQ(outcomes[0].state, c.state);
    EXPECT_EQ(outcomes[0].errorCode, c.code);
    EXPECT_EQ(outcomes[0].errorDescription, c.description);
    EXPECT_FALSE(share.isOnePlatformShareOpen());
  }
}

// A second share opened while the first waits takes its place. The one answer goes to the newer
// callback, and the older callback hears nothing at all.
TEST_F(OnePlatformShareTest, ANewerShareTakesTheWaitingOnesPlace) {
  std::vector<ShareOutcome> older;
  share.shareContent(sharePanelContent(), kShareTypeSMS, true,
                     [&](const ShareOutcome &outcome) { older.push_back(outcome); });
  share.shareContent(sharePanelContent(), kShareTypeSinaWeibo, true, recorder());

  share.answerOnePlatformShare(kShareStateSuccess);

  EXPECT_TRUE(older.empty());
  ASSERT_EQ(outcomes.size(), 1U);
  EXPECT_EQ(outcomes[0].shareType, kShareTypeSinaWeibo);
}

// A null callback still opens the share, and answering closes it without calling anything.
TEST_F(OnePlatformShareTest, AShareWithoutCallbackStillWaitsForItsAnswer) {
  share.shareContent(sharePanelContent(), kShareTypeSMS, true, nullptr);
  EXPECT_TRUE(share.isOnePlatformShareOpen());
  share.answerOnePlatformShare(kShareStateSuccess);
  EXPECT_FALSE(share.isOnePlatformShareOpen());
}

// The panel of the desktop run.
class SharePlatformPanelTest : public OnePlatformShareTest {
 protected:
  // The base SetUp runs first so the shower is cleared before install. The window is shown and
  // exposed before a panel can appear on it.
  void SetUp() override {
    OnePlatformShareTest::SetUp();
    ApplicationWindow &window = ApplicationWindow::shared();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SharePlatformPanel::install();
  }
};

// Each button is reached through a pointer to a SharePlatformPanel getter, so one loop covers all
// three. A tap gives exactly one outcome with that button's state, code and description, and
// removes the panel from visiblePanel at once. The object is only destroyed by the deferred-delete
// pass, after which the QPointer is null.
TEST_F(SharePlatformPanelTest, EachButtonAnswersItsStateAndTakesThePanelAway) {
  struct Case {
    const char *name;
    Button *(SharePlatformPanel::*button)() const;
    int state;
    long code;
    QString description;
  };
  const std::vector<Case> cases = {
      {"success", &SharePlatformPanel::successButton, kShareStateSuccess, 0, QString()},
      {"failure", &SharePlatformPanel::failureButton, kShareStateFail, SharePlatformPanel::kFailureCode,
       SharePlatformPanel::failureDescription()},
      {"cancel", &SharePlatformPanel::cancelButton, kShareStateCancel, 0, QString()}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    outcomes.clear();
    share.showShareViewWithType(kShareTypeChatAppTimeline, sharePanelContent(), true, recorder());
    QPointer<SharePlatformPanel> panel = SharePlatformPanel::visiblePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("分享到微信朋友圈"));

    sharePanelTap((panel->*c.button)());

    ASSERT_EQ(outcomes.size(), 1U);
    EXPECT_EQ(outcomes[0].state, c.state);
    EXPECT_EQ(outcomes[0].errorCode, c.code);
    EXPECT_EQ(outcomes[0].errorDescription, c.description);
    EXPECT_EQ(SharePlatformPanel::visiblePanel(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
  }
}

// After the service answers, the panel shown for that share is stale. Its late answer adds no
// second outcome, and the Fail result stands. The raw pointer is still valid for the call because
// no deferred-delete pass runs before it.
TEST_F(SharePlatformPanelTest, APanelTheServiceAnsweredAnswersNothingMore) {
  share.shareContent(sharePanelContent(), kShareTypeQQ, true, recorder());
  SharePlatformPanel *older = SharePlatformPanel::visiblePanel();
  ASSERT_NE(older, nullptr);
  share.answerOnePlatformShare(kShareStateFail, 1, QStringLiteral("网络错误"));

  older->answer(kShareStateSuccess);

  ASSERT_EQ(outcomes.size(), 1U);
  EXPECT_EQ(outcomes[0].state, kShareStateFail);
}

// Processes pending events so the panel is laid out and painted before the window is compared with
// its reference picture.
TEST_F(SharePlatformPanelTest, Screenshot) {
  share.showShareViewWithType(kShareTypeChatAppSession, sharePanelContent(), true, recorder());
  QCoreApplication::processEvents();
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("share-platform-panel-375")));
}

}  // namespace
