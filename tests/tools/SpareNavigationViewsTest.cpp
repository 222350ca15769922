/*
 * Unit tests for the tab-strip controller, the segment view and its items, and the drawn
 * navigation bar, driven by real taps on exposed windows through tapIn. The fixture shows a parent
 * controller's view at screen size, holding a TqNavTabBarController with three titles and an
 * arrow, and deletes that view to take both controllers down. The other tests build their views on
 * the stack or parent them to a holder View, and check frames against numbers worked out from
 * fixed margins. The delegates here only record what they are told, so the order and repeats of
 * calls can be compared as lists.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <memory>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavTabStrip.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/FingerOnWindow.h"
#include "tools/RFSegmentView.h"
#include "tools/TqNavTabBarController.h"
#include "tools/UICustomNavigationBar.h"

namespace {

// Makes a square of one colour. The side is truncated to whole pixels, and scale 1 makes the
// Image's point size equal its pixel size, so the bar tests can read button frames straight from
// the side.
Image spareTestPicture(double side, QColor color = Qt::red) {
  QImage bitmap(static_cast<int>(side), static_cast<int>(side), QImage::Format_ARGB32);
  bitmap.fill(color);
  return Image(bitmap, 1);
}

struct ChosenTitles : TqNavTabBarControllerDelegate {
  // Appends each index in call order, so repeated calls show up.
  void itemDidSelectedWithIndex(int index) override { chosen.append(index); }
  QList<int> chosen;
};

// A tab-strip controller of three titles with its arrow, shown in a window
// of the screen's size.
class TqNavTabBarControllerTest : public ::testing::Test {
 protected:
  // Animations are made instant so the offsets set by taps can be read at once. The view is sized
  // and shown, and waiting for exposure makes the taps land.
  void SetUp() override {
    View::setAnimationsInstant(true);
    // Given the parent, the controller puts its view inside the parent's view, as the later tests
    // check.
    controller = new TqNavTabBarController(QStringList{"一", "二", "三"}, parent, true);
    controller->setDelegate(&delegate);
    parent->view()->setFrame(QRectF(QPointF(0, 0), ApplicationWindow::screenSize()));
    parent->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent->view()));
  }
  void TearDown() override {
    delete parent->view();  // with both controllers
    View::setAnimationsInstant(false);
  }

  // Each page is one screen wide, so the offsets below are multiples of this.
  double width() const { return ApplicationWindow::screenSize().width(); }

  // Created with the fixture and freed through its view in TearDown.
  ViewController *parent = new ViewController();
  TqNavTabBarController *controller = nullptr;
  ChosenTitles delegate;
};

// The strip is 42 high at the top. The paging area sits under it, also 42 high, with one
// screen-wide page per title, so 3 widths. The content area starts at 42 and is height − 42 − 20 −
// 42 high: on a 667-high screen that is 563.
TEST_F(TqNavTabBarControllerTest, LaysOutTheStripAndPagingAreasInTheParentsView) {
  const double height = ApplicationWindow::screenSize().height();
  View *view = controller->view();
  EXPECT_EQ(view->parentWidget(), parent->view());
  // The second title is current on creation.
  EXPECT_EQ(controller->currentIndex(), 1);
  EXPECT_EQ(controller->navTabBarColor(), QColor(244, 86, 9));
  NavTabStrip *strip = controller->navTabBar();
  EXPECT_EQ(strip->frame(), QRectF(0, 0, width(), 42));
  EXPECT_TRUE(strip->showsArrowButton());
  EXPECT_EQ(strip->itemTitles(), (QStringList{"一", "二", "三"}));
  EXPECT_EQ(strip->backgroundColor(), QColor(Qt::white));
  // The strip's line is drawn fully transparent.
  EXPECT_EQ(strip->lineColor().alpha(), 0);
  EXPECT_EQ(controller->mainView()->frame(), QRectF(0, 42, width(), 42));
  EXPECT_EQ(controller->mainView()->contentSize().width(), 3 * width());
  EXPECT_TRUE(controller->mainView()->pagingEnabled());
  EXPECT_FALSE(controller->mainView()->bounces());
  EXPECT_FALSE(controller->mainView()->showsHorizontalScrollIndicator());
  EXPECT_EQ(controller->contentView()->frame(), QRectF(0, 42, width(), height - 42 - 20 - 42));
  EXPECT_TRUE(controller->contentView()->pagingEnabled());
  // Back to front: the paging area, the strip, the content area.
  QList<QObject *> order;
  // children() lists widgets back to front, so filtering it keeps the stacking order of the three.
  for (QObject *child : view->children()) {
    if (child == controller->mainView() || child == strip || child == controller->contentView()) {
      order.append(child);
    }
  }
  EXPECT_EQ(order, (QList<QObject *>{controller->mainView(), strip, controller->contentView()}));
}

TEST_F(TqNavTabBarControllerTest, ScrollingThePagesMarksTheTitleUnderTheOffset) {
  // The index is the page offset rounded down: 1.5 pages gives 1, 0.9 gives 0, and whole pages
  // give themselves. The cases run out of order, so the marker has to move both ways.
  const struct {
    double pages;
    int index;
  } cases[] = {{1.5, 1}, {0.9, 0}, {2, 2}, {1, 1}, {0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pages);
    controller->mainView()->setContentOffset(QPointF(c.pages * width(), 0));
    EXPECT_EQ(controller->currentIndex(), c.index);
    EXPECT_EQ(controller->navTabBar()->currentItemIndex(), c.index);
  }
  // Scrolling by offset in these cases told the delegate nothing; only the taps in the next test
  // do.
  EXPECT_TRUE(delegate.chosen.isEmpty());
}

TEST_F(TqNavTabBarControllerTest, ATappedTitleScrollsToItsPageAndTellsTheDelegate) {
  // The page offset is read right after each tap in both modes, which relies on the instant
  // animations set in SetUp.
  for (const bool animated : {false, true}) {
    SCOPED_TRACE(animated);
    delegate.chosen.clear();
    controller->setScrollAnimation(animated);
    NavTabStrip *strip = controller->navTabBar();
    tapIn(strip, strip->itemRect(2).center());
    EXPECT_EQ(controller->mainView()->contentOffset(), QPointF(2 * width(), 0));
    EXPECT_EQ(controller->currentIndex(), 2);
    tapIn(strip, strip->itemRect(0).center());
    EXPECT_EQ(controller->mainView()->contentOffset(), QPointF(0, 0));
    // Each tap is reported once, in order: index 2, then 0.
    EXPECT_EQ(delegate.chosen, (QList<int>{2, 0}));
  }
  // A delegate that went is not told; the page still scrolls.
  auto gone = std::make_unique<ChosenTitles>();
  controller->setDelegate(gone.get());
  gone.reset();
  tapIn(controller->navTabBar(), controller->navTabBar()->itemRect(1).center());
  EXPECT_EQ(controller->mainView()->contentOffset(), QPointF(width(), 0));
  EXPECT_EQ(controller->delegate(), nullptr);
}

// The first tap on the arrow opens the menu, and the strip grows by the menu's height above its
// 42. The second tap closes it back to 42.
TEST_F(TqNavTabBarControllerTest, TheArrowGrowsTheStripByItsMenuAndBack) {
  NavTabStrip *strip = controller->navTabBar();
  tapIn(strip, strip->arrowButtonRect().center());
  ASSERT_TRUE(strip->isMenuOpen());
  EXPECT_EQ(strip->frame().height(), strip->menuHeight() + 42);
  tapIn(strip, strip->arrowButtonRect().center());
  EXPECT_FALSE(strip->isMenuOpen());
  EXPECT_EQ(strip->frame().height(), 42);
}

TEST_F(TqNavTabBarControllerTest, TheParentTakesTheControllerInAsItsChildAndStopsExtendingUnderTheBars) {
  EXPECT_EQ(controller->parentViewController(), parent);
  // Taking the controller in sets the parent's edgesForExtendedLayout to none.
  EXPECT_EQ(parent->edgesForExtendedLayout(), kRectEdgeNone);
  EXPECT_EQ(controller->view()->parentWidget(), parent->view());
  // It goes with its view, which the parent's view holds.
  EXPECT_EQ(controller->parent(), controller->view());
}

// Made under one controller, the strip moves to a screen in a navigation stack, and its
// navigationController is then reached through the new parent. The screen's extended edges change
// from all to none only when the strip moves.
TEST(TqNavTabBarControllerParent, AddingLaterMovesTheControllerToItsNewParentInANavigationStack) {
  auto *screen = new ViewController();
  auto *nav = new NavigationController(screen);
  auto *earlier = new ViewController();
  QPointer<TqNavTabBarController> strip = new TqNavTabBarController(QStringList{"甲", "乙"}, earlier, false);
  ASSERT_EQ(strip->parentViewController(), earlier);
  EXPECT_EQ(strip->navigationController(), nullptr);
  EXPECT_EQ(screen->edgesForExtendedLayout(), kRectEdgeAll);

  strip->addParentController(screen);
  EXPECT_EQ(strip->parentViewController(), screen);
  EXPECT_EQ(strip->navigationController(), nav);
  EXPECT_EQ(screen->edgesForExtendedLayout(), kRectEdgeNone);
  EXPECT_EQ(strip->view()->parentWidget(), screen->view());
  // Nothing to add it to: it stays where it is.
  strip->addParentController(nullptr);
  EXPECT_EQ(strip->parentViewController(), screen);

  // Leaving the parent controller clears only the controller link; the view stays inside the
  // screen's view.
  strip->removeFromParentViewController();
  EXPECT_EQ(strip->parentViewController(), nullptr);
  EXPECT_EQ(strip->view()->parentWidget(), screen->view());
  // The first parent's view no longer holds the strip, so deleting it leaves the strip alive.
  // Deleting the stack's view reaches the strip through the screen's view.
  delete earlier->view();
  EXPECT_FALSE(strip.isNull());
  delete nav->view();  // the stack's view holds the screen's, and that the strip's
  EXPECT_TRUE(strip.isNull());
}

TEST(TqNavTabBarControllerSetup, EachInitialiserKeepsWhatItIsGivenAndTheColourFallsBackOnZeros) {
  auto *parent = new ViewController();
  // Built with only the arrow flag, the controller has no loaded view until view() is called.
  TqNavTabBarController arrow(true);
  EXPECT_TRUE(arrow.showArrowButton());
  EXPECT_FALSE(arrow.isViewLoaded());
  auto *titledController = new TqNavTabBarController(QStringList{"甲", "乙"});
  TqNavTabBarController &titled = *titledController;
  EXPECT_EQ(titled.subTitles(), (QStringList{"甲", "乙"}));
  EXPECT_FALSE(titled.showArrowButton());
  // With a parent but no titles, the strip has no titles.
  auto *child = new TqNavTabBarController(parent);  // goes with the parent's view
  EXPECT_EQ(child->view()->parentWidget(), parent->view());
  EXPECT_EQ(child->navTabBar()->itemTitles(), QStringList());

  // Fully transparent black, with all four components zero, falls back to 244, 86, 9, while opaque
  // black is kept. The two differ only in alpha, so alpha is part of the check.
  const struct {
    QColor given;
    QColor kept;
  } colours[] = {{QColor(0, 0, 0, 0), QColor(244, 86, 9)},
                 {QColor(0, 0, 0), QColor(0, 0, 0)},
                 {QColor(10, 20, 30), QColor(10, 20, 30)}};
  for (const auto &c : colours) {
    titled.setNavTabbarColor(c.given);
    EXPECT_EQ(titled.navTabBarColor(), c.kept) << c.given.name(QColor::HexArgb).toStdString();
  }
  // The line colour is kept on the controller, but once the view is loaded the strip's line stays
  // fully transparent.
  titled.setNavTabBarLineColor(Qt::green);
  titled.view();
  EXPECT_EQ(titled.navTabBarLineColor(), QColor(Qt::green));
  EXPECT_EQ(titled.navTabBar()->lineColor().alpha(), 0);
  delete titled.view();
  delete parent->view();
}

struct ChosenSegments : RFSegmentViewDelegate {
  void segmentViewSelectIndex(long long index) override { chosen.append(index); }
  QList<long long> chosen;
};

TEST(RFSegmentViewTest, SplitsTheBoxIntoEqualSegmentsWithSeparatorsBetween) {
  const struct {
    double width;
    double height;
    QStringList titles;
    double itemWidth;
  } cases[] = {{320, 44, {"甲", "乙"}, 145}, {375, 50, {"甲", "乙", "丙", "丁"}, 86.25}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.titles.size());
    RFSegmentView segments(QRectF(0, 0, c.width, c.height), c.titles);
    EXPECT_EQ(segments.bgView()->frame(), QRectF(15, (c.height - 30) / 2, c.width - 30, 30));
    EXPECT_EQ(segments.bgView()->cornerRadius(), 5);
    EXPECT_EQ(segments.bgView()->borderWidth(), 0.5);
    EXPECT_EQ(segments.bgView()->borderColor(), QColor(0, 0, 255));
    ASSERT_EQ(segments.itemsArray().size(), c.titles.size());
    // There is one separator between each pair of items, so one fewer than the titles.
    ASSERT_EQ(segments.linesArray().size(), c.titles.size() - 1);
    for (int i = 0; i < c.titles.size(); ++i) {
      RFSegmentItem *item = segments.itemsArray()[i];
      EXPECT_EQ(item->frame(), QRectF(i * c.itemWidth, 0, c.itemWidth, 30));
      EXPECT_EQ(item->titleLabel()->text(), c.titles[i]);
      // The first item starts selected.
      EXPECT_EQ(item->isSelected(), i == 0);
      if (i > 0) {
        // Separator i−1 sits at the left edge of item i, 0.5 wide and the full height.
        EXPECT_EQ(segments.linesArray()[i - 1]->frame(), QRectF(i * c.itemWidth, 0, 0.5, 30));
      }
    }
  }
}

TEST(RFSegmentViewTest, FewerThanTwoTitlesAreRefused) {
  // Empty and single-title lists must throw from the constructor, and the holder must be left with
  // no child widgets, so nothing half-built stays behind.
  for (const QStringList &titles : {QStringList{}, QStringList{"甲"}}) {
    View holder(QRectF(0, 0, 320, 44));
    try {
      new RFSegmentView(QRectF(0, 0, 320, 44), titles, &holder);
      ADD_FAILURE() << "made with " << titles.size() << " titles";
    } catch (const RFSegmentItemsCountError &error) {
      EXPECT_STREQ(error.name(), "items count error");
      EXPECT_STREQ(error.what(), "items count at least 2");
    }
    EXPECT_TRUE(holder.findChildren<QWidget *>().isEmpty());
  }
}

TEST(RFSegmentViewTest, ATouchSelectsOneSegmentAndTheSelectedOneStaysSelected) {
  View window(QRectF(0, 0, 320, 44));
  auto *segments = new RFSegmentView(QRectF(0, 0, 320, 44), {"甲", "乙", "丙"}, &window);
  ChosenSegments delegate;
  segments->setDelegate(&delegate);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QList<RFSegmentItem *> items = segments->itemsArray();
  // Touching item 1 twice keeps it selected and reports it both times; the delegate list below
  // expects the repeat.
  for (const int touched : {1, 1, 2, 0}) {
    SCOPED_TRACE(touched);
    tapIn(items[touched], QPointF(10, 10));
    for (int i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i]->isSelected(), i == touched);
      // Selected: white on blue; else blue on white.
      EXPECT_EQ(items[i]->backgroundColor(), i == touched ? QColor(0, 0, 255) : QColor(Qt::white));
      EXPECT_EQ(items[i]->titleLabel()->textColor(), i == touched ? QColor(Qt::white) : QColor(0, 0, 255));
    }
  }
  EXPECT_EQ(delegate.chosen, (QList<long long>{1, 1, 2, 0}));

  // A delegate that went is not told; the touch still selects.
  auto gone = std::make_unique<ChosenSegments>();
  segments->setDelegate(gone.get());
  gone.reset();
  tapIn(items[2], QPointF(10, 10));
  EXPECT_TRUE(items[2]->isSelected());
  EXPECT_EQ(segments->delegate(), nullptr);
}

TEST(RFSegmentViewTest, TheTintRecoloursBorderSegmentsAndSeparatorsWithoutBeingKept) {
  RFSegmentView segments(QRectF(0, 0, 320, 44), {"甲", "乙", "丙"});
  const QColor orange(0xF9, 0x6C, 0x00);
  // One tint recolours the box border, each item's selected colour and each separator. The first
  // item is selected, so it turns orange at once.
  segments.setTintColor(orange);
  EXPECT_EQ(segments.bgView()->borderColor(), orange);
  for (RFSegmentItem *item : segments.itemsArray()) EXPECT_EQ(item->selColor(), orange);
  for (View *line : segments.linesArray()) EXPECT_EQ(line->backgroundColor(), orange);
  EXPECT_EQ(segments.itemsArray()[0]->backgroundColor(), orange);
  // The tint itself is not stored, so reading it back gives an invalid colour.
  EXPECT_FALSE(segments.tintColor().isValid());
}

TEST(RFSegmentItemTest, ATouchTogglesTheItemAndTellsItsNewState) {
  struct States : RFSegmentItemDelegate {
    // Records the index the item was built with and its state after each toggle.
    void ItemStateChanged_index_isSelected(RFSegmentItem &, long long index, bool isSelected) override {
      told.append({index, isSelected});
    }
    QList<std::pair<long long, bool>> told;
  } delegate;
  View window(QRectF(0, 0, 100, 30));
  // Built unselected with index 4. Its label fills the item, centred, in the 14-point system font.
  auto *item = new RFSegmentItem(QRectF(0, 0, 100, 30), 4, "甲", Qt::white, Qt::red, false, &window);
  EXPECT_EQ(item->titleLabel()->frame(), QRectF(0, 0, 100, 30));
  EXPECT_EQ(item->titleLabel()->font(), Font::systemFont(14));
  EXPECT_EQ(item->titleLabel()->textAlignment(), Qt::AlignHCenter);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  tapIn(item, QPointF(50, 15));  // no delegate yet: it toggles all the same
  EXPECT_TRUE(item->isSelected());
  item->setDelegate(&delegate);
  // Two more taps toggle it off and then on, each reported as index 4 with the new state.
  tapIn(item, QPointF(50, 15));
  tapIn(item, QPointF(50, 15));
  EXPECT_EQ(delegate.told, (QList<std::pair<long long, bool>>{{4, false}, {4, true}}));
  // The item is selected now, so a new selected colour shows in the background right away.
  item->setSelColor(Qt::green);
  EXPECT_EQ(item->backgroundColor(), QColor(Qt::green));
}

TEST(UICustomNavigationBarTest, TheLargeTitleSpansTheWholeLayoutWidth) {
  // A bar built with a frame gets the large title: full width, 2 down from the top, 40 high, bold
  // 30.
  UICustomNavigationBar bar(QRectF(0, 0, 1024, 44));
  ASSERT_NE(bar.titleLabel(), nullptr);
  EXPECT_EQ(bar.titleLabel()->frame(), QRectF(0, 2, 1024, 40));
  EXPECT_EQ(bar.titleLabel()->font(), Font::boldSystemFont(30));
  EXPECT_EQ(bar.titleLabel()->textAlignment(), Qt::AlignHCenter);
  bar.setTitle("标题");
  bar.setTitleColor(Qt::blue);
  bar.setTitleFont(Font::systemFont(20));
  EXPECT_EQ(bar.title(), "标题");
  EXPECT_EQ(bar.titleLabel()->textColor(), QColor(Qt::blue));
  EXPECT_EQ(bar.titleFont(), Font::systemFont(20));

  UICustomNavigationBar plain;  // without the large title the title calls do nothing
  EXPECT_EQ(plain.titleLabel(), nullptr);
  plain.setTitle("标题");
  EXPECT_EQ(plain.title(), QString());
}

TEST(UICustomNavigationBarTest, ButtonRowsArePlacedByTheirPictures) {
  // Right rows end 30 in from the right edge with 20 between buttons, so 30-point buttons sit at
  // 1024 − 30 − 30 = 964, then 914 and 864. Left rows start at 10 with the same 20 gap, so sides
  // of 20 and 40 give 10 and 50. Every button sits at y 7. A button with only a background image
  // takes its size from that image: 1024 − 30 − 24 = 970.
  const struct {
    const char *name;
    bool right;
    QList<double> sides;
    bool backgroundOnly;
    QList<double> xs;
  } cases[] = {
      {"three right of 30", true, {30, 30, 30}, false, {864, 914, 964}},
      {"two right of 32", true, {32, 32}, false, {910, 962}},
      {"one right by its background", true, {24}, true, {970}},
      {"three left of 30", false, {30, 30, 30}, false, {10, 60, 110}},
      {"left of mixed sizes", false, {20, 40}, false, {10, 50}},
      {"right of none", true, {}, false, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    UICustomNavigationBar bar(QRectF(0, 0, 1024, 44));
    QList<Button *> buttons;
    for (const double side : c.sides) {
      auto *button = new Button();
      if (c.backgroundOnly) {
        button->setBackgroundImage(spareTestPicture(side));
      } else {
        button->setImage(spareTestPicture(side));
      }
      // The bar resets this half alpha to 1.
      button->setAlpha(0.5);
      buttons.append(button);
    }
    // Setting one side must leave the other side empty.
    c.right ? bar.setRightButtons(buttons) : bar.setLeftButtons(buttons);
    EXPECT_EQ(c.right ? bar.rightButtons() : bar.leftButtons(), buttons);
    EXPECT_TRUE((c.right ? bar.leftButtons() : bar.rightButtons()).isEmpty());
    for (int i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i]->frame(), QRectF(c.xs[i], 7, c.sides[i], c.sides[i]));
      EXPECT_EQ(buttons[i]->parentWidget(), &bar);
      EXPECT_EQ(buttons[i]->alpha(), 1);
      EXPECT_EQ(buttons[i]->imageContentMode(), Button::ImageContentMode::ScaleAspectFill);
    }
  }
}

TEST(UICustomNavigationBarTest, NewButtonsTakeTheOldOnesOff) {
  UICustomNavigationBar bar(QRectF(0, 0, 1024, 44));
  // Replacing the row takes the old button off; it is expected gone once pending events are
  // processed. The kept button stays on the bar.
  QPointer<Button> old = new Button();
  old->setImage(spareTestPicture(30));
  auto *kept = new Button();
  kept->setImage(spareTestPicture(30));
  bar.setRightButtons({old, kept});
  bar.setRightButtons({kept});
  EXPECT_EQ(bar.rightButtons(), (QList<Button *>{kept}));
  // Alone on the right, the kept 30-point button moves to the last slot, 1024 − 30 − 30.
  EXPECT_EQ(kept->frame().x(), 1024 - 60);
  QCoreApplication::processEvents();
  EXPECT_TRUE(old.isNull());
  EXPECT_EQ(kept->parentWidget(), &bar);
  bar.setRightButtons({});
  EXPECT_TRUE(bar.rightButtons().isEmpty());
}

TEST(UICustomNavigationBarTest, ThePictureNamedAsBackgroundCoversTheBar) {
  UICustomNavigationBar bar(QRectF(0, 0, 200, 44));
  const QPoint middle(100, 22);
  const QImage picture = Image::named("bnt_content_primary_n").bitmap();
  const QColor drawn = picture.pixelColor(picture.width() / 2, picture.height() / 2);
  // The centre pixel must be opaque, so the bar's pixel can match it exactly without blending.
  ASSERT_EQ(drawn.alpha(), 255);
  EXPECT_NE(bar.renderImage().pixelColor(middle), drawn);
  bar.setBackgroundImage("bnt_content_primary_n");
  EXPECT_EQ(bar.renderImage().pixelColor(middle), drawn);
  // An unknown picture name leaves the bar no longer covered by the earlier picture.
  bar.setBackgroundImage("no-such-picture");
  EXPECT_NE(bar.renderImage().pixelColor(middle), drawn);
}

}  // namespace
