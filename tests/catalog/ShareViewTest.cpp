/*
 * Drives the share sheet through the shared application window on a 320-by-568 screen. Each test
 * opens the sheet with ShareView::shareWithContent, finds its backdrop, sheet and buttons by tag,
 * and taps them through the window. It then checks the layout, the call the ShareServiceStandIn
 * object recorded, and that both views leave the window. Before each test the fixture installs its
 * own share object as the current ShareService, clears the outside-service log, shows the window
 * and makes animations instant. Afterwards it deletes any leftover sheet and backdrop, clears the
 * service and sets the screen back to 375 by 667. A last test runs without the fixture and checks
 * that SharvoManerager::share reaches no service.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <vector>

#include "catalog/ShareView.h"
#include "platform/Config.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/FinishedCalls.h"
#include "tests/support/Screenshots.h"

namespace {

// Upper bound for the closing animation to take both views off the window; QTest::qWaitFor polls
// sheetGone until then and returns false on timeout.
constexpr int kShareViewWaitMs = 2000;

// Searches the key window's view tree, so it returns null once a tagged view has been removed,
// which is what sheetGone relies on.
View *onWindow(int tag) { return viewWithTag(&ApplicationWindow::keyWindow(), tag); }

// The sheet on a shown window 320 points wide, the stand-in share service in
// place, animations ending at once.
class ShareViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears any one-platform shower left by an earlier test, then installs this fixture's share
    // object before the window is shown.
    ShareServiceStandIn::setOnePlatformShower(nullptr);
    ShareService::setCurrent(&share);
    OutsideServiceLog::clear();
    // Every frame expected below follows from this size, for example a bottom-aligned sheet 216
    // tall starting at y = 568 − 216 = 352.
    ApplicationWindow::setScreenSize({320, 568});
    ApplicationWindow &window = ApplicationWindow::shared();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // With instant animations, a tap's closing animation ends at once, so the removal is seen
    // within kShareViewWaitMs.
    View::setAnimationsInstant(true);
  }
  void TearDown() override {
    View::setAnimationsInstant(false);
    // Deletes whatever sheet or backdrop a test left, so the next test's lookups by tag find only
    // its own views; deleting a null pointer does nothing.
    for (const int tag : {ShareView::kBackdropTag, ShareView::kSheetTag}) delete onWindow(tag);
    // The local share object dies with the fixture, so the current service must not keep pointing
    // at it.
    ShareService::setCurrent(nullptr);
    ApplicationWindow::setScreenSize({375, 667});
  }

  void tap(int tag) {
    View *button = onWindow(tag);
    // The ASSERT only returns from this helper, printing the missing tag; the calling test goes on
    // after it.
    ASSERT_NE(button, nullptr) << tag;
    // Taps the centre of the view's own rect, so the touch lands inside the button whatever its
    // frame.
    tapIn(button, QRectF(button->rect()).center());
  }

  // The sheet leaves the window once its closing animation ends.
  static bool sheetGone() {
    // Both views are checked, because either one could stay on the window without the other.
    return onWindow(ShareView::kSheetTag) == nullptr && onWindow(ShareView::kBackdropTag) == nullptr;
  }

  // Records the last one-platform share the sheet sends and lets a test answer it.
  ShareServiceStandIn share;
};

TEST_F(ShareViewTest, TheSheetIsLaidOutForTheScreenWidth) {
  ShareView::shareWithContent({});

  View *sheet = onWindow(ShareView::kSheetTag);
  View *backdrop = onWindow(ShareView::kBackdropTag);
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->frame(), QRectF(0, 0, 320, 568));
  // The sheet spans the full width and sits on the bottom edge: y = 568 − 216 = 352.
  EXPECT_EQ(sheet->frame(), QRectF(0, 568 - 216, 320, 216));
  EXPECT_EQ(sheet->transform(), Transform::identity());
  EXPECT_DOUBLE_EQ(backdrop->alpha(), 1.0);
  for (int i = 0; i < ShareView::kTargetCount; ++i) {
    SCOPED_TRACE(i);
    auto *target = qobject_cast<Button *>(sheet->viewWithTag(ShareView::kFirstTargetTag + i));
    ASSERT_NE(target, nullptr);
    // The targets form a four-column grid 80 points apart. For example, i = 5 gives column 1 in
    // the second row: x = 80 × 1 + 20 = 100, y = 120.
    EXPECT_EQ(target->frame(), QRectF(80 * (i % 4) + 20, i < 4 ? 48 : 120, 56, 56));
    EXPECT_FALSE(target->currentImage().isNull());
  }
  auto *cancel = qobject_cast<Button *>(sheet->viewWithTag(ShareView::kCancelTag));
  ASSERT_NE(cancel, nullptr);
  // The cancel row spans the width at y 176, which leaves 216 − 176 − 32 = 8 points below it.
  EXPECT_EQ(cancel->frame(), QRectF(0, 176, 320, 32));
  EXPECT_EQ(cancel->currentTitle(), QStringLiteral("取消"));
}

TEST_F(ShareViewTest, EachTargetSharesTheTestPostToItsPlatformAndTheSheetLeaves) {
  // The title and the shareType each target must carry, in tag order from kFirstTargetTag.
  const std::vector<std::pair<QString, int>> targets = {
      {QStringLiteral("微信好友"), 22}, {QStringLiteral("微信朋友圈"), 23}, {QStringLiteral("QQ好友"), 24},
      {QStringLiteral("QQ空间"), 6},    {QStringLiteral("微信收藏"), 37},   {QStringLiteral("新浪微博"), 1},
      {QStringLiteral("豆瓣"), 5},      {QStringLiteral("短信"), 19}};
  for (int i = 0; i < ShareView::kTargetCount; ++i) {
    SCOPED_TRACE(i);
    ShareContent kept;
    // The text handed in is not what gets sent: the checks below expect a fixed test post in its
    // place.
    kept.content = QStringLiteral("不会发出");
    ShareView::shareWithContent(kept);
    auto *target = qobject_cast<Button *>(onWindow(ShareView::kFirstTargetTag + i));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->currentTitle(), targets[i].first);

    tap(ShareView::kFirstTargetTag + i);

    // An ASSERT here ends the whole test, so a missing share does not cascade through the
    // remaining targets.
    ASSERT_TRUE(share.lastOnePlatformShare().has_value());
    const ShareServiceStandIn::OnePlatformShare sent = *share.lastOnePlatformShare();
    EXPECT_EQ(sent.call, QStringLiteral("shareContent"));
    EXPECT_EQ(sent.shareType, targets[i].second);
    EXPECT_TRUE(sent.statusBarTips);
    EXPECT_EQ(sent.content.content, QStringLiteral("分享内容"));
    EXPECT_EQ(sent.content.defaultContent, QStringLiteral("测试一下"));
    EXPECT_EQ(sent.content.description, QStringLiteral("这是一条测试信息"));
    EXPECT_EQ(sent.content.title, Config::shared().value(QStringLiteral("share/sheet_test_title")));
    EXPECT_EQ(sent.content.url, Config::shared().value(QStringLiteral("share/sheet_test_url")));
    // Guards against the title check above passing only because the config value and the sent
    // title are both empty.
    EXPECT_FALSE(sent.content.title.isEmpty());
    EXPECT_TRUE(sent.content.pngImage.isEmpty());
    EXPECT_TRUE(sent.content.imageUrl.isEmpty());
    EXPECT_EQ(sent.content.mediaType, 2);
    // The callback does nothing with the answer.
    share.answerOnePlatformShare(kShareStateSuccess);

    // Each round waits for the removal, so the next shareWithContent starts on a window with no
    // sheet.
    EXPECT_TRUE(QTest::qWaitFor(sheetGone, kShareViewWaitMs));
  }
}

TEST_F(ShareViewTest, CancelSharesNothingAndPutsTheKeyboardDown) {
  // The field is parented to the key window so it can take focus there, and it is deleted by hand
  // at the end.
  auto *field = new TextField(QRectF(10, 100, 200, 30), &ApplicationWindow::keyWindow());
  field->show();
  ASSERT_TRUE(field->becomeFirstResponder());
  ShareView::shareWithContent({});

  tap(ShareView::kCancelTag);

  // Cancel takes the keyboard down as part of its tap; the removal still waits for the sheet's
  // animation.
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_TRUE(QTest::qWaitFor(sheetGone, kShareViewWaitMs));
  EXPECT_FALSE(share.lastOnePlatformShare().has_value());
  EXPECT_TRUE(OutsideServiceLog::calls().isEmpty());
  delete field;
}

TEST_F(ShareViewTest, TagsOutsideTheTargetsShareToNoPlatform) {
  // Zero and tags outside the targets' run all map to share type 0.
  for (const int tag : {0, 330, 339, 440}) EXPECT_EQ(ShareView::shareTypeForTag(tag), 0) << tag;
}

TEST_F(ShareViewTest, TheSheetGrowsInAndShrinksAwayOverItsAnimation) {
  // Turns real animations back on for this test only; TearDown sets the same value again.
  View::setAnimationsInstant(false);
  ShareView::shareWithContent({});
  View *sheet = onWindow(ShareView::kSheetTag);
  ASSERT_NE(sheet, nullptr);
  // It starts from a point: the folded scale shows until the animation moves it.
  EXPECT_EQ(sheet->presentation().transform, Transform::makeScale(1.0 / 300, 1.0 / 270));
  // The model transform is already identity while the presentation layer still shows the folded
  // scale.
  EXPECT_EQ(sheet->transform(), Transform::identity());

  tap(ShareView::kCancelTag);

  // After Cancel, the model jumps to the folded scale and the backdrop's alpha to 0 at once, while
  // the views stay on the window until the animation ends.
  EXPECT_EQ(sheet->transform(), Transform::makeScale(1.0 / 300, 1.0 / 270));
  EXPECT_DOUBLE_EQ(onWindow(ShareView::kBackdropTag)->alpha(), 0.0);
  EXPECT_FALSE(sheetGone());
}

TEST_F(ShareViewTest, Screenshot) {
  ShareView::shareWithContent({});
  // Runs the next turn before the window is compared with the reference picture.
  runNextTurn();
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("catalog-share-view-320")));
}

// Uses its own share object outside the fixture. The fixed address lacks the product marker, so
// share() must make no outside call, open no sheet and set no dynamic property on the page.
TEST(SharvoManeragerTest, TheFixedAddressIsNoProductLinkSoNothingHappens) {
  ShareServiceStandIn share;
  ShareService::setCurrent(&share);
  OutsideServiceLog::clear();
  ViewController page;

  SharvoManerager::share(&page);

  EXPECT_FALSE(SharvoManerager::fixedAddress().contains(QStringLiteral("qlmsproduct")));
  EXPECT_TRUE(OutsideServiceLog::calls().isEmpty());
  EXPECT_FALSE(share.isShareSheetOpen());
  EXPECT_TRUE(page.dynamicPropertyNames().isEmpty());
  // Clears the current service before the local share object is destroyed.
  ShareService::setCurrent(nullptr);
}

}  // namespace
