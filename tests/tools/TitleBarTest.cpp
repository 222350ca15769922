/*
 * Tests ResourceGetter's scaling of sizes and its choice of pictures by screen size, then
 * TitleBar. For TitleBar it checks where the parts sit at each width, which parts show in normal
 * and search mode, which target actions the buttons and search reach, and a picture of several
 * bars with sample labels and buttons. ScreenSize sets the screen size for a scope and its
 * destructor puts the old one back, so a failed assertion inside a case still restores it.
 * RecordingTarget answers the respondsTo questions from flags fixed at construction and records
 * each action it receives, in order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "platform/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/Screenshots.h"
#include "tools/ComponentsFactory.h"
#include "tools/CrossLineLable.h"
#include "tools/InsetsLabel.h"
#include "tools/ResourceGetter.h"
#include "tools/TitleBar.h"
#include "tools/UIButton+VzkButton.h"

namespace {

// Sets the screen size for one test and puts the previous one back.
class ScreenSize {
 public:
  explicit ScreenSize(QSizeF size) : saved_(ScreenMetrics::size()) { ScreenMetrics::setSize(size); }
  ~ScreenSize() { ScreenMetrics::setSize(saved_); }

 private:
  QSizeF saved_;
};

// Scaled layout values are fractions such as 60.4625, so each edge is compared within 0.01 rather
// than exactly.
void expectNear(const QRectF &actual, const QRectF &expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 0.01);
  EXPECT_NEAR(actual.y(), expected.y(), 0.01);
  EXPECT_NEAR(actual.width(), expected.width(), 0.01);
  EXPECT_NEAR(actual.height(), expected.height(), 0.01);
}

// It is also a QObject; the test with a deleted target expects the bar's target to read null
// afterwards.
class RecordingTarget : public QObject, public TitleBarDelegate {
 public:
  RecordingTarget(bool back, bool home, bool search) : back_(back), home_(home), search_(search) {}
  bool respondsToBackAction() const override { return back_; }
  bool respondsToHomeAction() const override { return home_; }
  bool respondsToSearchAction() const override { return search_; }
  void backAction() override { calls << QStringLiteral("back"); }
  void homeAction() override { calls << QStringLiteral("home"); }
  void searchAction(const QString &text) override { calls << QStringLiteral("search:") + text; }

  QStringList calls;

 private:
  bool back_, home_, search_;
};

TEST(ResourceGetterTest, ScalingAndPicturesFollowTheScreen) {
  struct Case {
    QSizeF screen;
    float w32;
    float h32;
    double returnScale;  // 0: no picture
  };
  // 320 wide is the base and scales nothing. At 375 by 667, widths scale by 41.4 / 32 = 1.29375
  // and heights by 41.352112 / 32, about 1.29225. 414 by 736 scales widths the same way but not
  // heights. The return picture comes at scale 1, 2 or 3 by width, and 360 by 640 gets no scaling
  // and no picture.
  const std::vector<Case> cases = {
      {{320, 568}, 32, 32, 1},
      {{375, 667}, 41.4f, 41.352112f, 2},
      {{414, 736}, 41.4f, 32, 3},  // 736 is not 734: heights unscaled
      {{414, 734}, 41.4f, 41.352112f, 3},
      {{360, 640}, 32, 32, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.screen.width());
    ScreenSize size(c.screen);
    EXPECT_FLOAT_EQ(ResourceGetter::getAddustWidthWithDefault(32), c.w32);
    EXPECT_FLOAT_EQ(ResourceGetter::getAddustHeightWithDefault(32), c.h32);
    const Image image = ResourceGetter::getAddustImageResourceWitnId(QStringLiteral("btn_navbar_return_n"));
    EXPECT_EQ(image.isNull(), c.returnScale == 0);
    if (!image.isNull()) {
      EXPECT_EQ(image.scale(), c.returnScale);
    }
  }
  ScreenSize size({375, 667});
  // Worked: 11 × 1.29375 = 14.231 and 6 × 1.29225 = 7.754.
  EXPECT_NEAR(ResourceGetter::getAddustWidthWithDefault(11), 14.231, 0.001);
  EXPECT_NEAR(ResourceGetter::getAddustHeightWithDefault(6), 7.754, 0.001);
  EXPECT_TRUE(ResourceGetter::getAddustImageResourceWitnId(QStringLiteral("no-such-picture")).isNull());
}

TEST(TitleBarTest, PartsArePlacedFromTheScreenWidth) {
  struct Case {
    QSizeF screen;
    QRectF title, searchWithHome, searchAlone, home, field;
  };
  // The right-hand button sits 11 from the right edge at every width (277 + 32 = 309 = 320 − 11,
  // 332 + 32 = 364 = 375 − 11). With home shown, the search button moves 43 further left. At 414
  // by 736, y stays 6 and heights stay 32, since heights are unscaled there. The cancel button
  // takes the home button's frame.
  const std::vector<Case> cases = {
      {{320, 568}, {54, 6, 212, 32}, {234, 6, 32, 32}, {277, 6, 32, 32}, {277, 6, 32, 32}, {11, 6, 255, 32}},
      {{375, 667},
       {60.4625, 7.75352, 235.275, 28.49296},
       {289, 7.75352, 32, 32},
       {332, 7.75352, 32, 32},
       {319.36875, 7.75352, 41.35211, 32},
       {14.21479, 7.75352, 290.95414, 41.35211}},
      {{414, 736},
       {60.4625, 6, 274.275, 32},
       {328, 6, 32, 32},
       {371, 6, 32, 32},
       {358.36875, 6, 32, 32},
       {11, 6, 339.30625, 32}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.screen.width());
    ScreenSize size(c.screen);
    TitleBar both(true, true, 0);
    TitleBar searchOnly(QRectF(0, 0, 100, 44), false, true, 1);  // its own frame does not move the parts
    EXPECT_EQ(both.frame(), QRectF(0, 0, c.screen.width(), 44));
    EXPECT_EQ(both.backgroundColor(), QColor(255, 126, 12));
    // The return button is 55 by 44 at the left edge, with its picture centred in it.
    EXPECT_EQ(both.viewWithTag(TitleBar::kReturnTag)->frame(), QRectF(0, 0, 55, 44));
    EXPECT_EQ(both.viewWithTag(TitleBar::kReturnTag)->findChild<ImageView *>()->center(), QPointF(27.5, 22));
    expectNear(both.viewWithTag(TitleBar::kTitleTag)->frame(), c.title);
    expectNear(both.viewWithTag(TitleBar::kSearchTag)->frame(), c.searchWithHome);
    expectNear(searchOnly.viewWithTag(TitleBar::kSearchTag)->frame(), c.searchAlone);
    expectNear(both.viewWithTag(TitleBar::kHomeTag)->frame(), c.home);
    expectNear(both.viewWithTag(TitleBar::kCancelTag)->frame(), c.home);
    expectNear(both.viewWithTag(TitleBar::kSearchFieldTag)->frame(), c.field);
    EXPECT_EQ(qobject_cast<Label *>(both.viewWithTag(TitleBar::kTitleTag))->textAlignment(),
              Qt::AlignHCenter);
    EXPECT_EQ(qobject_cast<Label *>(searchOnly.viewWithTag(TitleBar::kTitleTag))->textAlignment(),
              Qt::AlignLeft);
    EXPECT_TRUE(searchOnly.viewWithTag(TitleBar::kHomeTag)->hidden());
    EXPECT_FALSE(searchOnly.viewWithTag(TitleBar::kSearchTag)->hidden());
    EXPECT_TRUE(both.viewWithTag(TitleBar::kSearchFieldTag)->hidden());
    EXPECT_TRUE(both.viewWithTag(TitleBar::kCancelTag)->hidden());
  }
}

TEST(TitleBarTest, OnlyTitlePositionOneAlignsLeft) {
  // Title positions other than 1, including out-of-range ones such as 30, centre the title.
  for (int position : {0, 2, 30}) {
    TitleBar bar(false, false, position);
    EXPECT_EQ(qobject_cast<Label *>(bar.viewWithTag(TitleBar::kTitleTag))->textAlignment(), Qt::AlignHCenter);
  }
  TitleBar bare(QRectF(0, 0, 375, 44));
  bare.setTitle(QStringLiteral("标题"));
  // A bar made from a frame alone has no title label, and setTitle does not add one.
  EXPECT_EQ(bare.viewWithTag(TitleBar::kTitleTag), nullptr);
}

TEST(TitleBarTest, SearchModeSwapsTheTitleForTheField) {
  View screen(QRectF(0, 0, 375, 100));
  auto *bar = new TitleBar(true, true, 0, &screen);
  // A view tagged kScreenViewTag stands for one the screen placed in the bar; search mode must
  // hide it and later restore it along with the bar's own parts.
  auto *own = new View(QRectF(100, 5, 40, 30), bar);  // a view the screen put into the bar
  own->setTag(TitleBar::kScreenViewTag);
  RecordingTarget target(true, true, true);
  bar->setTarget(&target);
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

  // The bar lies at the screen's origin, so a frame centre in bar coordinates is also the click
  // point in the window.
  const QPoint searchCentre = bar->viewWithTag(TitleBar::kSearchTag)->frame().center().toPoint();
  QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, searchCentre);
  EXPECT_TRUE(bar->isSearching());
  for (int tag : {TitleBar::kScreenViewTag, TitleBar::kTitleTag, TitleBar::kSearchTag, TitleBar::kHomeTag}) {
    EXPECT_TRUE(bar->viewWithTag(tag)->hidden()) << tag;
  }
  EXPECT_FALSE(bar->viewWithTag(TitleBar::kSearchFieldTag)->hidden());
  EXPECT_FALSE(bar->viewWithTag(TitleBar::kCancelTag)->hidden());
  EXPECT_TRUE(bar->searchTxt()->isFirstResponder());
  EXPECT_TRUE(target.calls.isEmpty());  // the search button does not call the target

  QTest::keyClicks(bar->searchTxt()->lineEdit(), QStringLiteral("iPhone"));
  QTest::keyClick(bar->searchTxt()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(target.calls, QStringList{QStringLiteral("search:iPhone")});
  EXPECT_TRUE(bar->isSearching());  // the return key does not leave search mode
  EXPECT_FALSE(bar->searchTxt()->isFirstResponder());
  EXPECT_FALSE(bar->viewWithTag(TitleBar::kSearchFieldTag)->hidden());

  const QPoint cancelCentre = bar->viewWithTag(TitleBar::kCancelTag)->frame().center().toPoint();
  QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, cancelCentre);
  EXPECT_FALSE(bar->isSearching());
  for (int tag : {TitleBar::kScreenViewTag, TitleBar::kTitleTag, TitleBar::kSearchTag, TitleBar::kHomeTag}) {
    EXPECT_FALSE(bar->viewWithTag(tag)->hidden()) << tag;
  }
  EXPECT_TRUE(bar->viewWithTag(TitleBar::kSearchFieldTag)->hidden());
  EXPECT_EQ(bar->getSearchText(), QStringLiteral("iPhone"));  // the field keeps its text

  bar->searchTxt()->setText(QString());
  // searchAction enters search mode again and the return path is then driven directly, so the
  // target is asked with an empty field.
  bar->searchAction();
  bar->textFieldShouldReturn(*bar->searchTxt());
  EXPECT_EQ(target.calls.last(), QStringLiteral("search:"));  // an empty search still reaches the target
}

TEST(TitleBarTest, ButtonsCallOnlyWhatTheTargetAnswers) {
  View screen(QRectF(0, 0, 375, 100));
  auto *bar = new TitleBar(true, true, 0, &screen);
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  // (27, 22) lies inside the 55 by 44 return button.
  const QPoint back(27, 22);
  const QPoint home = bar->viewWithTag(TitleBar::kHomeTag)->frame().center().toPoint();

  QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, back);  // no target: nothing happens
  struct Case {
    bool back, home;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {true, true, {QStringLiteral("back"), QStringLiteral("home")}},
      {false, true, {QStringLiteral("home")}},
      {true, false, {QStringLiteral("back")}},
      {false, false, {}},
  };
  // Each target sets only back and home and refuses search. So searchAction, the return path and
  // cancelAction add nothing, and each list holds just the button actions that target answers yes
  // to.
  for (const Case &c : cases) {
    RecordingTarget target(c.back, c.home, false);
    bar->setTarget(&target);
    QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, back);
    QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, home);
    bar->searchAction();
    bar->textFieldShouldReturn(*bar->searchTxt());
    bar->cancelAction();
    EXPECT_EQ(target.calls, c.expected);
  }
  // A target that has gone is not called.
  auto *gone = new RecordingTarget(true, true, true);
  bar->setTarget(gone);
  delete gone;
  // Deleting the target clears the bar's pointer, so the following tap on back has nobody to call.
  EXPECT_EQ(bar->target(), nullptr);
  QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, back);
}

TEST(TitleBarTest, SetSearchShowAndLeftText) {
  TitleBar bar(true, true, 0);
  // setSearchShow enters search mode with the field shown, no cancel button and the home button
  // hidden.
  bar.setSearchShow();
  EXPECT_TRUE(bar.isSearching());
  EXPECT_FALSE(bar.viewWithTag(TitleBar::kSearchFieldTag)->hidden());
  EXPECT_TRUE(bar.viewWithTag(TitleBar::kCancelTag)->hidden());
  EXPECT_TRUE(bar.viewWithTag(TitleBar::kHomeTag)->hidden());

  // Giving the left button text turns it into a 70 by 44 text button at x 250 with no picture;
  // setLeftIsHiden then hides that same button.
  bar.setLeftText(QStringLiteral("完成"));
  auto *left = qobject_cast<Button *>(bar.viewWithTag(TitleBar::kReturnTag));
  EXPECT_EQ(left->frame(), QRectF(250, 0, 70, 44));
  EXPECT_EQ(left->titleForState(Button::Normal), QStringLiteral("完成"));
  EXPECT_TRUE(left->imageForState(Button::Normal).isNull());
  bar.setLeftIsHiden(true);
  EXPECT_TRUE(left->hidden());
}

// Pictures of the bar in its modes and of the small labels and buttons at the
// three screen widths, against their references.
TEST(TitleBarScreenshot, WritesTheBarAndSampleViews) {
  // Each width gets its own page, pictured once and compared with the reference named from its
  // size, such as titlebar-375x667.
  for (const QSizeF &screenSize : {QSizeF(320, 568), QSizeF(375, 667), QSizeF(414, 736)}) {
    ScreenSize size(screenSize);
    const double SW = screenSize.width();
    View page(QRectF(0, 0, SW, 430));
    page.setBackgroundColor(QColor(239, 239, 239));

    // The bars stack 54 apart, from the top down: plain, with back and home, with a left-aligned
    // title, mid-search with text, and in search mode through setSearchShow.
    auto *plain = new TitleBar(false, false, 0, &page);
    plain->setTitle(QStringLiteral("商品详情"));
    auto *both = new TitleBar(true, true, 0, &page);
    both->setFrame(QRectF(0, 54, SW, 44));
    both->setTitle(QStringLiteral("手机靓号"));
    auto *left = new TitleBar(false, true, 1, &page);
    left->setFrame(QRectF(0, 108, SW, 44));
    left->setTitle(QStringLiteral("搜索结果 Search"));
    auto *searching = new TitleBar(true, true, 0, &page);
    searching->setFrame(QRectF(0, 162, SW, 44));
    // searchAction puts the bar in search mode before the text is set, so the picture shows the
    // field holding that text.
    searching->searchAction();
    searching->searchTxt()->setText(QStringLiteral("iPhone 6 移动版"));
    auto *empty = new TitleBar(true, true, 0, &page);
    empty->setFrame(QRectF(0, 216, SW, 44));
    empty->setSearchShow();

    auto *badge = new InsetsLabel(QRectF(10, 275, 90, 24), EdgeInsets{0, 8, 0, 8}, &page);
    badge->setText(QStringLiteral("限时特惠"));
    badge->setFont(Font::systemFont(13));
    badge->setTextColor(Qt::white);
    badge->setBackgroundColor(QColor(224, 77, 62));
    badge->setCornerRadius(4);
    auto *price = new Label(QRectF(110, 272, 120, 30), &page);
    price->setText(QStringLiteral("¥") + ComponentsFactory::moneyFormat(QStringLiteral("4288")));
    price->setFont(Font::boldSystemFont(18));
    price->setTextColor(QColor(255, 126, 12));
    auto *old = new CrossLineLable(QRectF(SW - 130, 275, 120, 24), &page);
    old->setText(QStringLiteral("¥5,288.00"));
    old->setFont(Font::systemFont(13));
    old->setTextColor(QColor(149, 149, 149));
    old->setTextAlignment(Qt::AlignRight);

    auto *glow = new Button(QRectF(15, 320, 130, 40), &page);
    glow->setTitle(QStringLiteral("立即购买"));
    glow->setBackgroundColor(QColor(255, 126, 12));
    glow->setCornerRadius(5);
    // btnTouchDown is called directly, so the picture holds whatever look it gives without any
    // tap.
    VzkButton::btnTouchDown(*glow);
    auto *chooser = new Button(QRectF(SW - 165, 320, 150, 40), &page);
    chooser->setTitle(QStringLiteral("选择套餐"));
    chooser->setTitleColor(QColor(74, 74, 74));
    chooser->setBackgroundColor(Qt::white);
    chooser->setBorderWidth(1);
    chooser->setBorderColor(QColor(228, 228, 228));
    VzkButton::setUpDownBtn(*chooser);
    auto *wrapped = new Label(QRectF(15, 370, SW - 30, 50), &page);
    wrapped->setNumberOfLines(2);
    wrapped->setFont(Font::systemFont(13));
    wrapped->setTextColor(QColor(90, 90, 90));
    wrapped->setText(QStringLiteral(
        "套餐说明：每月含国内通话 300 分钟、国内流量 1GB，超出部分按标准资费收取，详情以营业厅公告为准。"));

    const QImage shot = page.renderImage();
    ASSERT_TRUE(
        matchesReferencePicture(shot, QStringLiteral("titlebar-%1x%2").arg(SW).arg(screenSize.height())));
  }
}

}  // namespace
