#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <optional>
#include <vector>

#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShareSheetPresenter.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tests/support/DeferredDeletes.h"

namespace {

// The point is in the widget's own coordinates.
void tapCentre(QWidget *widget) { tapIn(widget, QRectF(widget->rect()).center()); }

// One recorded answer. The description string passed to the callback is dropped.
struct Answer {
  int shareType;
  ShareResponseState state;
};

// The tap test walks these row by row and expects row i of the sheet to answer with entry i.
const QList<int> kEveryPlatform = {
    kShareTypeChatAppSession, kShareTypeChatAppTimeline, kShareTypeQQ, kShareTypeQQSpace,
    kShareTypeTencentWeibo,   kShareTypeSinaWeibo,       kShareTypeSMS};

// The presenter installed on a shown window, and a stand-in whose answers
// are written down.
class ShareSheetPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationWindow &window = ApplicationWindow::shared();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ShareSheetPresenter::install();
  }

  void TearDown() override {
    ShareServiceStandIn::setSheetShower(nullptr);
    if (ShareSheetView *sheet = ShareSheetView::visibleSheet()) delete sheet;
    deliverDeferredDeletes();
  }

  // Each call sends a new sheet request. The callback captures this, so it must not outlive the
  // fixture.
  void open(const QList<int> &shareTypes) {
    ShareSheetRequest request;
    request.content.title = QStringLiteral("新品上架");
    request.shareTypes = shareTypes;
    share.showShareActionSheet(request, [this](int shareType, ShareResponseState state, const QString &) {
      answers.push_back({shareType, state});
    });
  }

  ShareServiceStandIn share;
  std::vector<Answer> answers;
};

// 99 has no known name but still gets a button, titled from its number. Buttons keep the request's
// order rather than a fixed one.
TEST_F(ShareSheetPresenterTest, ShowsThePlatformsInTheRequestsOrderAtTheBottom) {
  open({kShareTypeSMS, kShareTypeChatAppSession, 99, kShareTypeQQ});

  ShareSheetView *sheet = ShareSheetView::visibleSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("分享到"));
  QStringList titles;
  for (Button *button : sheet->platformButtons()) titles.append(button->currentTitle());
  EXPECT_EQ(titles, (QStringList{QStringLiteral("短信"), QStringLiteral("微信好友"),
                                 QStringLiteral("平台 99"), QStringLiteral("QQ")}));
  EXPECT_EQ(sheet->cancelButton()->currentTitle(), QStringLiteral("取消"));
  // The panel sits on the window's bottom edge, its rows top to bottom.
  const QRect window = ApplicationWindow::shared().rect();
  // The panel's bottom-left corner is mapped into window coordinates. QRect::bottom() is top +
  // height - 1 on both sides, so equal values mean the panel's last pixel row is the window's last
  // row.
  EXPECT_EQ(sheet->panel()->mapTo(&ApplicationWindow::shared(), sheet->panel()->rect().bottomLeft()).y(),
            window.bottom());
  // Buttons stack strictly downward in request order, and cancel sits below the last of them.
  for (int i = 1; i < sheet->platformButtons().size(); ++i)
    EXPECT_LT(sheet->platformButtons()[i - 1]->y(), sheet->platformButtons()[i]->y());
  EXPECT_LT(sheet->platformButtons().last()->y(), sheet->cancelButton()->y());
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(share.isShareSheetOpen());
}

// platformTitle gives fixed names for the listed type numbers. Numbers outside the table, such as
// 0 and 7, fall back to the prefix followed by the number.
TEST_F(ShareSheetPresenterTest, EveryKnownPlatformHasItsName) {
  const std::vector<std::pair<int, QString>> names = {
      {22, QStringLiteral("微信好友")}, {23, QStringLiteral("微信朋友圈")}, {24, QStringLiteral("QQ")},
      {6, QStringLiteral("QQ空间")},    {2, QStringLiteral("腾讯微博")},    {1, QStringLiteral("新浪微博")},
      {19, QStringLiteral("短信")},     {5, QStringLiteral("豆瓣")},        {37, QStringLiteral("微信收藏")},
      {0, QStringLiteral("平台 0")},    {7, QStringLiteral("平台 7")}};
  for (const auto &[type, name] : names) EXPECT_EQ(ShareSheetPresenter::platformTitle(type), name) << type;
}

// Each row gets a fresh sheet listing every platform, and only that row is tapped. The answer
// carries the row's platform with Success, the service stops counting the sheet as open, and after
// the deferred deletes the sheet object is gone.
TEST_F(ShareSheetPresenterTest, TappingAPlatformSharesToItAndClosesTheSheet) {
  for (int row = 0; row < kEveryPlatform.size(); ++row) {
    SCOPED_TRACE(row);
    answers.clear();
    open(kEveryPlatform);
    QPointer<ShareSheetView> sheet = ShareSheetView::visibleSheet();
    ASSERT_NE(sheet, nullptr);

    tapCentre(sheet->platformButtons()[row]);

    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].shareType, kEveryPlatform[row]);
    EXPECT_EQ(answers[0].state, ShareResponseState::Success);
    EXPECT_FALSE(share.isShareSheetOpen());
    EXPECT_EQ(ShareSheetView::visibleSheet(), nullptr);
    deliverDeferredDeletes();
    EXPECT_TRUE(sheet.isNull());
  }
}

// The cases are lambdas so one set of checks runs for each spot. The cancel button and a backdrop
// tap 40 pixels below the sheet's top, above the bottom panel, both answer Cancel and close the
// sheet. A tap on the panel title is swallowed and the sheet stays open, so that case taps cancel
// itself before the next iteration.
TEST_F(ShareSheetPresenterTest, CancelButtonAndBackdropCancelButThePanelDoesNot) {
  struct Case {
    const char *name;
    bool cancels;
    std::function<void(ShareSheetView &)> tap;
  };
  const std::vector<Case> cases = {
      {"cancel button", true, [](ShareSheetView &s) { tapCentre(s.cancelButton()); }},
      {"backdrop", true, [](ShareSheetView &s) { tapIn(&s, QPointF(s.width() / 2, 40)); }},
      {"panel title", false, [](ShareSheetView &s) { tapCentre(s.titleLabel()); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    open({kShareTypeChatAppSession, kShareTypeQQ});
    ShareSheetView *sheet = ShareSheetView::visibleSheet();
    ASSERT_NE(sheet, nullptr);

    c.tap(*sheet);

    if (c.cancels) {
      ASSERT_EQ(answers.size(), 1U);
      EXPECT_EQ(answers[0].state, ShareResponseState::Cancel);
      EXPECT_EQ(ShareSheetView::visibleSheet(), nullptr);
      EXPECT_FALSE(share.isShareSheetOpen());
    } else {
      EXPECT_TRUE(answers.empty());
      EXPECT_EQ(ShareSheetView::visibleSheet(), sheet);
      EXPECT_TRUE(share.isShareSheetOpen());
      tapCentre(sheet->cancelButton());
    }
    deliverDeferredDeletes();
  }
}

// Once the service has answered Fail, the sheet is out of visibleSheet. Its button can still be
// tapped because its deletion is deferred, but the tap adds no second answer.
TEST_F(ShareSheetPresenterTest, ASheetTheServiceClosedAnswersNothingMore) {
  open({kShareTypeQQ});
  ShareSheetView *sheet = ShareSheetView::visibleSheet();
  ASSERT_NE(sheet, nullptr);
  share.answerShare(kShareTypeQQ, ShareResponseState::Fail);
  ASSERT_EQ(answers.size(), 1U);

  tapCentre(sheet->platformButtons()[0]);

  EXPECT_EQ(answers.size(), 1U);
  EXPECT_EQ(ShareSheetView::visibleSheet(), nullptr);
}

// A second sheet replaces the first, and the first is queued for deletion. The first request gets
// no answer of its own, since only one answer is recorded. Button 1 of the new sheet answers with
// the second platform of its own list.
TEST_F(ShareSheetPresenterTest, ANewSheetTakesTheOldOnesPlace) {
  open({kShareTypeQQ});
  QPointer<ShareSheetView> first = ShareSheetView::visibleSheet();
  open({kShareTypeSMS, kShareTypeSinaWeibo});
  ShareSheetView *second = ShareSheetView::visibleSheet();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first.data());
  deliverDeferredDeletes();
  EXPECT_TRUE(first.isNull());

  tapCentre(second->platformButtons()[1]);

  ASSERT_EQ(answers.size(), 1U);
  EXPECT_EQ(answers[0].shareType, kShareTypeSinaWeibo);
}

// A plain TEST, so no presenter is installed. With no sheet shower, the request shows nothing but
// keeps its callback, so answerShare from the test still reaches it.
TEST(ShareSheetWithoutPresenterTest, NothingShowsAndTheTestAnswers) {
  ShareServiceStandIn::setSheetShower(nullptr);
  ShareServiceStandIn share;
  std::optional<ShareResponseState> answered;
  ShareSheetRequest request;
  request.shareTypes = {kShareTypeQQ};
  share.showShareActionSheet(request,
                             [&](int, ShareResponseState state, const QString &) { answered = state; });
  EXPECT_EQ(ShareSheetView::visibleSheet(), nullptr);
  share.answerShare(kShareTypeQQ, ShareResponseState::Success);
  EXPECT_EQ(answered, ShareResponseState::Success);
}

// Processes pending events so the sheet is laid out and painted before the comparison.
TEST_F(ShareSheetPresenterTest, Screenshot) {
  open(kEveryPlatform);
  QCoreApplication::processEvents();
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("share-sheet-375")));
}

}  // namespace
