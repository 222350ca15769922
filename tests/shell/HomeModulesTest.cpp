/*
 * Tests MainViewModelsInit, the home-page module view built from a dictionary with a type, an
 * optional name and an itemList. The type picks a layout: 0 to 7 get subviews, other values get
 * none. The module's tag is (type+1)×1000 and item i is tagged tag+i+1. The tests cover frames,
 * the title row, the icon grid's "more" cell and the full list it hands to ModulesManager, bad
 * input, where taps are routed, and the banner's timer under a virtual clock. The fixture gives a
 * 375-wide screen, a fresh modules list, a white root that owns every module, and records of
 * missing-screen requests and kMainPageUrlParse notifications. Picture addresses point at a port
 * where nothing listens, so only pictures seeded into the cache ever show.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "protocol/ImageCache.h"
#include "shell/MainViewModelsInit.h"
#include "shell/ModulesManager.h"
#include "shell/ScreenRegistry.h"
#include "shell/UrlParser.h"
#include "tests/support/RegisteredScreenChecks.h"
#include "tests/support/JsonNull.h"

namespace {

// Nothing listens there: pictures that are not in the cache never come.
const QString kNowhere = QStringLiteral("http://127.0.0.1:1/");

// Item i has a name, a picture address and a link carrying module id 1000+i; e.g. item 2's link
// ends in moduleId=1002.
QVariantMap homeItem(int index) {
  return {
      {"name", QStringLiteral("商品%1").arg(index)},
      {"imgUrl", kNowhere + QStringLiteral("img/item%1.png").arg(index)},
      {"clickUrl", kNowhere + QStringLiteral("emallorder/choiceTreaty.do?moduleId=%1").arg(1000 + index)}};
}

QVariantList homeItems(int count) {
  QVariantList items;
  for (int i = 0; i < count; ++i) items << homeItem(i);
  return items;
}

// An invalid name leaves the key out.
QVariantMap homeModule(const QVariant &type, const QVariant &name, const QVariantList &items) {
  // The item list is always put in the module, even when it is empty.
  QVariantMap module{{"itemList", items}};
  if (type.isValid()) module.insert("type", type);
  if (name.isValid()) module.insert("name", name);
  return module;
}

// A picture of one colour, written where the image cache keeps the address.
QImage seedCachedPicture(const QString &address, QSize size, const QColor &color) {
  // The directory is created first, and the PNG is written to the cache path for the address, so a
  // module can show the picture without fetching it.
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(color);
  QDir().mkpath(QFileInfo(ImageCache::cachedImagePath(address)).absolutePath());
  EXPECT_TRUE(picture.save(ImageCache::cachedImagePath(address), "PNG"));
  return picture;
}

// Only direct children, so views nested inside items are not counted.
QList<View *> directSubviews(QWidget *view) { return view->findChildren<View *>(Qt::FindDirectChildrenOnly); }

// The band below the items: the last subview, as wide as the screen.
View *bandOf(MainViewModelsInit *module) {
  const QList<View *> subviews = directSubviews(module);
  if (subviews.isEmpty()) return nullptr;
  // The band must be the last child and match both frame and colour exactly; in a 149-high module
  // it is the 10-high strip at y 139.
  View *last = subviews.last();
  return last->frame() == QRectF(0, module->frame().height() - 10, 375, 10) &&
                 last->backgroundColor() == QColor(0xee, 0xee, 0xee)
             ? last
             : nullptr;
}

// The title row's label, when the module has one.
Label *titleLabelOf(MainViewModelsInit *module) {
  for (View *row : directSubviews(module)) {
    // A title row is a direct child at the top, exactly 44 high and as wide as the module.
    if (row->frame() != QRectF(0, 0, module->frame().width(), 44)) continue;
    if (auto *label = row->findChild<Label *>()) return label;
  }
  return nullptr;
}

// The alerts of a tap on an item without a link (an earlier test's screens
// may still put up alerts of their own).
QList<AlertView *> linkAlerts() {
  QList<AlertView *> alerts = AlertView::visibleAlerts();
  // Keeps only the alerts carrying the unreadable-link message.
  alerts.removeIf([](AlertView *alert) { return alert->message() != QStringLiteral("读取url失败！"); });
  return alerts;
}

class HomeModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every expected frame below assumes a 375-wide screen.
    ApplicationWindow::setScreenSize({375, 667});
    // The modules list is shared, so it is reset here; that way the grid test sees only the lists
    // its own modules handed over.
    ModulesManager::shareManager().resetModulesList();
    ApplicationWindow::shared().show();      // alerts go there
    qDeleteAll(AlertView::visibleAlerts());  // left by an earlier test
    // Modules are added to this root, so destroying it in TearDown destroys them all.
    root = std::make_unique<View>(QRectF(0, 0, 375, 700));
    root->setBackgroundColor(Qt::white);
    // A screen the router cannot find is recorded by name instead of built, which is how each
    // tap's target is checked.
    ScreenRegistry::setMissingScreenHandler([this](const QString &name) { askedScreens << name; });
    NotificationCenter::defaultCenter().addObserver_name_object(
        &observer, UrlParser::kMainPageUrlParse, nullptr,
        [this](const NotificationCenter::Notification &note) {
          // Records the class of the screen carried by the notification, or an empty name when
          // there is none.
          posted << (note.object ? note.object->metaObject()->className() : "");
        });
  }
  void TearDown() override {
    qDeleteAll(AlertView::visibleAlerts());
    root.reset();
    // The virtual clock is on only when BannerTest turned it on.
    if (Clock::isVirtual()) Clock::setVirtual(false);
    ScrollView::setAnimationsInstant(false);
  }

  MainViewModelsInit *make(const QVariantMap &module, double height, double width = 375) {
    auto *view = new MainViewModelsInit(QRectF(0, 0, width, height), module);
    root->addSubview(view);
    return view;
  }
  void show() {
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
  }
  QWindow *window() { return root->windowHandle(); }
  QPoint inWindow(QWidget *view, QPointF point) { return view->mapTo(root.get(), point.toPoint()); }
  // Press and release at the same spot, 50 ms apart, mapped into the root's window.
  void tap(QWidget *view, QPointF point) {
    const QPoint at = inWindow(view, point);
    QTest::mousePress(window(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at, 50);
  }

  std::unique_ptr<View> root;
  QObject observer;
  QStringList askedScreens;
  // The classes of the screens handed to the home page.
  QStringList posted;
};

TEST_F(HomeModulesTest, EachTypeLaysOutItsItemsWithTheirTags) {
  struct Case {
    int type;
    QVariant name;
    int items;
    double height;
    // Of item i (the icon grid: its cell); an empty rectangle: a button that
    // cannot be seen.
    std::vector<QRectF> frames;
    bool band;
  };
  const QString title = QStringLiteral("精品推荐");
  // Worked sizes: type 1 cells are 375/4 = 93.75 wide and 64.5 high, so item 5 wraps to the second
  // row. Type 2 items are 187.5×44. Type 3 columns are 125 wide and 121 = 175−44−10 high with a
  // title, or 165 without one. Type 4 rows are 126.5 = (297−44)/2 high, and items past the fourth
  // get empty frames. Type 5 has one 195 = 239−44 item beside two 92.5-high ones. Type 6 is 375×64
  // = 74−10. Type 8 gets nothing.
  const std::vector<Case> cases = {
      {0, {}, 3, 100, {{0, 0, 375, 100}, {375, 0, 375, 100}, {750, 0, 375, 100}}, false},
      {1,
       {},
       5,
       149,
       {{0, 0, 93.75, 64.5},
        {93.75, 0, 93.75, 64.5},
        {187.5, 0, 93.75, 64.5},
        {281.25, 0, 93.75, 64.5},
        {0, 64.5, 93.75, 64.5}},
       true},
      {2, {}, 3, 54, {{0, 0, 187.5, 44}, {187.5, 0, 187.5, 44}, {0, 44, 187.5, 44}}, true},
      {3,
       title,
       4,
       175,
       {{0, 44, 125, 121}, {125, 44, 125, 121}, {250, 44, 125, 121}, {0, 165, 125, 121}},
       true},
      {3, {}, 2, 175, {{0, 0, 125, 165}, {125, 0, 125, 165}}, true},
      {4,
       title,
       6,
       297,
       {{0, 44, 187.5, 126.5},
        {187.5, 44, 187.5, 126.5},
        {0, 170.5, 187.5, 126.5},
        {187.5, 170.5, 187.5, 126.5},
        {},
        {}},
       true},
      {5,
       title,
       4,
       239,
       {{0, 44, 187.5, 195}, {187.5, 44, 187.5, 92.5}, {187.5, 136.5, 187.5, 92.5}, {}},
       true},
      {6, {}, 1, 74, {{0, 0, 375, 64}}, true},
      {7, title, 4, 195, {{129, 44, 246, 151}, {0, 44, 246, 75.5}, {0, 119.5, 246, 75.5}, {}}, false},
      {8, {}, 0, 100, {}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(QStringLiteral("type %1 %2").arg(c.type).arg(c.name.toString()).toStdString());
    MainViewModelsInit *module = make(homeModule(c.type, c.name, homeItems(c.items)), c.height);
    // E.g. type 3 gives tag 4000, and its items are 4001, 4002 and so on.
    const int tag = (c.type + 1) * 1000;
    EXPECT_EQ(module->tag(), tag);
    EXPECT_EQ(module->frame(), QRectF(0, 0, 375, c.height));
    for (int i = 0; i < static_cast<int>(c.frames.size()); ++i) {
      SCOPED_TRACE(i);
      View *item = module->viewWithTag(tag + i + 1);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->frame(), c.frames[i]);
      // In the icon grid the tagged item is a cell holding the button; in the other types the
      // tagged item is the button itself.
      auto *button = c.type == 1 ? item->findChild<Button *>() : qobject_cast<Button *>(item);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(MainViewModelsInit::linkOfButton(button), homeItem(i).value("clickUrl").toString());
      EXPECT_TRUE(button->currentTitle().isEmpty()) << "the link shows no title";
    }
    // No item is tagged past the listed count, so hidden items are counted but nothing extra is
    // made.
    EXPECT_EQ(module->viewWithTag(tag + static_cast<int>(c.frames.size()) + 1), nullptr);
    EXPECT_EQ(bandOf(module) != nullptr, c.band);
    // A title row appears exactly when a name was given.
    EXPECT_EQ(titleLabelOf(module) != nullptr, !c.name.isNull());
    if (c.type == 8) {
      EXPECT_TRUE(directSubviews(module).isEmpty());
    }
  }

  // A type-6 module shows its first item only; a type-4 module's left column
  // starts at the module's own x.
  MainViewModelsInit *wide = make(homeModule(6, {}, homeItems(3)), 74);
  // Three items, but only 7001 exists.
  EXPECT_NE(wide->viewWithTag(7001), nullptr);
  EXPECT_EQ(wide->viewWithTag(7002), nullptr);
  auto *shifted = new MainViewModelsInit(QRectF(20, 0, 375, 297), homeModule(4, {}, homeItems(3)));
  root->addSubview(shifted);
  // The module's x of 20 carries into the left column's frames. Without a title, the two rows
  // split 297 into 148.5 each.
  EXPECT_EQ(shifted->viewWithTag(5001)->frame(), QRectF(20, 0, 187.5, 148.5));
  EXPECT_EQ(shifted->viewWithTag(5003)->frame(), QRectF(20, 148.5, 187.5, 148.5));
}

TEST_F(HomeModulesTest, BannerAndIconGridPartsSitWhereTheyShould) {
  MainViewModelsInit *banner = make(homeModule(0, {}, homeItems(3)), 100);
  auto *scroll = qobject_cast<ScrollView *>(banner->viewWithTag(MainViewModelsInit::kBannerScrollViewTag));
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->frame(), QRectF(0, 0, 375, 100));
  // The content width is three pages of 375, i.e. 1125, one page per item.
  EXPECT_EQ(scroll->contentSize(), QSizeF(1125, 100));
  EXPECT_TRUE(scroll->pagingEnabled());
  EXPECT_FALSE(scroll->showsHorizontalScrollIndicator());
  auto *pages = qobject_cast<PageControl *>(banner->viewWithTag(MainViewModelsInit::kBannerPageControlTag));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->numberOfPages(), 3);
  EXPECT_EQ(pages->currentPage(), 0);
  // The page control is centred across the banner, 10 above the bottom of its 100-high frame.
  EXPECT_EQ(pages->center(), QPointF(187.5, 90));
  EXPECT_EQ(pages->currentPageIndicatorTintColor(), QColor(255, 128, 0));
  EXPECT_EQ(pages->pageIndicatorTintColor(), QColor(Qt::white));
  ASSERT_NE(banner->timer(), nullptr);
  // The banner steps every 3 seconds.
  EXPECT_EQ(banner->timer()->timeInterval(), 3.0);

  MainViewModelsInit *grid = make(homeModule(1, {}, homeItems(2)), 149);
  EXPECT_EQ(grid->backgroundColor(), QColor(Qt::white));
  // Only the banner has a timer; the grid has none.
  EXPECT_EQ(grid->timer(), nullptr);
  View *cell = grid->viewWithTag(2002);
  auto *icon = cell->findChild<Button *>();
  // The 35-wide icon is centred in the 93.75-wide cell: (93.75−35)/2 = 29.375.
  EXPECT_EQ(icon->frame(), QRectF(29.375, 9.75, 35, 35));
  auto *caption = cell->findChild<Label *>();
  // The caption spans the full cell width under the icon.
  EXPECT_EQ(caption->frame(), QRectF(0, 49.75, 93.75, 15.75));
  EXPECT_EQ(caption->text(), "商品1");
  EXPECT_EQ(caption->font(), Font::boldSystemFont(14));
  EXPECT_EQ(caption->textColor(), QColor(0x66, 0x66, 0x66));
  EXPECT_EQ(caption->textAlignment(), Qt::AlignHCenter);
}

TEST_F(HomeModulesTest, TypeIsReadAsAnIntegerAndUnknownTypesStayEmpty) {
  struct Case {
    QVariant type;
    int tag;
    bool laidOut;
  };
  // Strings are read as integers, a leading space is allowed, and 5.9 becomes 5. An absent, null
  // or non-numeric type counts as 0, so it gets tag 1000 and a banner. 8, 9 and negative types
  // still get the tag (type+1)×1000 (−1 gives 0, "−2" gives −1000) but no subviews.
  const std::vector<Case> cases = {
      {2, 3000, true},
      {QStringLiteral("3"), 4000, true},
      {QStringLiteral(" 6"), 7000, true},
      {5.9, 6000, true},
      {QVariant(), 1000, true},
      {jsonNull(), 1000, true},
      {"abc", 1000, true},
      {QStringLiteral("8"), 9000, false},
      {9, 10000, false},
      {-1, 0, false},
      {QStringLiteral("-2"), -1000, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type.toString().toStdString());
    MainViewModelsInit *module = make(homeModule(c.type, {}, homeItems(2)), 100);
    EXPECT_EQ(module->tag(), c.tag);
    EXPECT_EQ(module->viewWithTag(c.tag + 1) != nullptr, c.laidOut);
    if (!c.laidOut) {
      EXPECT_TRUE(directSubviews(module).isEmpty());
    }
  }
}

TEST_F(HomeModulesTest, TitleRowOnlyForANonEmptyName) {
  struct Name {
    QVariant value;
    bool shown;
  };
  // Only a non-empty string shows a row; the number 42 does not, even though it converts to text.
  const std::vector<Name> names = {{QVariant(), false},
                                   {jsonNull(), false},
                                   {QString(""), false},
                                   {42, false},
                                   {QStringLiteral("热门活动"), true}};
  const struct {
    int type;
    double height;
  } types[] = {{3, 175}, {4, 297}, {5, 239}, {7, 195}};
  for (const auto &t : types) {
    for (const Name &n : names) {
      SCOPED_TRACE(QStringLiteral("type %1 name %2").arg(t.type).arg(n.value.toString()).toStdString());
      MainViewModelsInit *module = make(homeModule(t.type, n.value, homeItems(1)), t.height);
      Label *label = titleLabelOf(module);
      ASSERT_EQ(label != nullptr, n.shown);
      // With a title, the first item moves down by the 44-high row.
      const double top = n.shown ? 44 : 0;
      EXPECT_EQ(module->viewWithTag((t.type + 1) * 1000 + 1)->frame().y(), top);
      if (!n.shown) continue;
      EXPECT_EQ(label->text(), n.value.toString());
      // The label is inset 5 from the left and 370 wide, so it ends at the module's right edge.
      EXPECT_EQ(label->frame(), QRectF(5, 0, 370, 44));
      EXPECT_EQ(label->textAlignment(), Qt::AlignLeft);
      EXPECT_EQ(qobject_cast<View *>(label->parentWidget())->backgroundColor(), QColor(Qt::white));
    }
  }
}

TEST_F(HomeModulesTest, IconGridShowsEightCellsOrSevenAndMoreAndHandsOverTheWholeList) {
  struct Case {
    int items;
    int cells;
    bool more;
  };
  // At most 8 cells. Exactly 8 items show all 8; more than 8 show seven items and a more cell in
  // the eighth slot.
  const std::vector<Case> cases = {{0, 0, false}, {8, 8, false}, {9, 8, true}, {12, 8, true}};
  // The item under the more cell has its picture in the cache: the more
  // cell shows its own picture all the same.
  seedCachedPicture(homeItem(7).value("imgUrl").toString(), {70, 70}, Qt::red);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.items);
    const QVariantList items = homeItems(c.items);
    MainViewModelsInit *grid = make(homeModule(1, {}, items), 149);
    ASSERT_TRUE(ModulesManager::shareManager().modulesList().has_value());
    // The whole list is handed over, including the items not shown, e.g. all 12.
    EXPECT_EQ(*ModulesManager::shareManager().modulesList(), items);
    for (int i = 0; i < c.cells; ++i) {
      SCOPED_TRACE(i);
      View *cell = grid->viewWithTag(2001 + i);
      ASSERT_NE(cell, nullptr);
      // Cell i sits at column i%4 and row i/4; cell 5, for example, is at (93.75, 64.5).
      EXPECT_EQ(cell->frame().topLeft(), QPointF(93.75 * (i % 4), 64.5 * (i / 4)));
      auto *caption = cell->findChild<Label *>();
      auto *icon = cell->findChild<Button *>();
      const bool isMore = c.more && i == 7;
      EXPECT_EQ(caption->text(), isMore ? QStringLiteral("更多") : QStringLiteral("商品%1").arg(i));
      EXPECT_EQ(MainViewModelsInit::linkOfButton(icon),
                isMore ? QStringLiteral("gotoMore") : homeItem(i).value("clickUrl").toString());
      if (isMore) {
        EXPECT_EQ(icon->imageForState(Button::Normal).bitmap(),
                  Image::named(QStringLiteral("btn_index_nav_more")).bitmap());
        EXPECT_EQ(icon->imageForState(Button::Highlighted).bitmap(),
                  Image::named(QStringLiteral("btn_index_nav_more_")).bitmap());
      } else if (i == 7) {
        // The seeded picture shows right after construction, with no load to wait for.
        EXPECT_FALSE(icon->imageForState(Button::Normal).isNull()) << "the cached picture, at once";
      }
    }
    EXPECT_EQ(grid->viewWithTag(2001 + c.cells), nullptr);
    EXPECT_NE(bandOf(grid), nullptr);
  }

  // A later module of another type leaves the list as it was.
  make(homeModule(2, {}, homeItems(3)), 54);
  // The type-2 module leaves the list alone, so it still holds the 12 items from the last grid
  // case.
  EXPECT_EQ(ModulesManager::shareManager().modulesList()->size(), 12);
}

TEST_F(HomeModulesTest, BadItemListsGiveNoItemsAndBadItemsGiveEmptySlots) {
  // An absent list, JSON null, a string and a dictionary all give no items, yet the band is still
  // drawn.
  const QVariant lists[] = {QVariant(), jsonNull(), QStringLiteral("items"), QVariantMap{{"a", 1}}};
  for (const QVariant &list : lists) {
    SCOPED_TRACE(list.typeName() ? list.typeName() : "absent");
    QVariantMap module{{"type", 2}};
    if (list.isValid()) module.insert("itemList", list);
    MainViewModelsInit *view = make(module, 54);
    EXPECT_EQ(view->viewWithTag(3001), nullptr);
    EXPECT_NE(bandOf(view), nullptr);
  }

  // Slots: a good item, one that is no dictionary, one without a picture,
  // one without a link, one whose link is empty.
  QVariantMap noPicture = homeItem(2);
  noPicture.remove("imgUrl");
  QVariantMap noLink = homeItem(3);
  noLink.remove("clickUrl");
  QVariantMap emptyLink = homeItem(4);
  emptyLink.insert("clickUrl", QString(""));
  QVariantMap nullLink = homeItem(5);
  nullLink.insert("clickUrl", jsonNull());
  // Pictures are seeded for the good item and for the item without a link, so slot 0 and slot 3
  // show one.
  for (const QVariantMap &item : {homeItem(0), noPicture, noLink}) {
    seedCachedPicture(item.value("imgUrl").toString(), {40, 20}, Qt::blue);
  }
  MainViewModelsInit *view = make(
      homeModule(3, {}, {homeItem(0), QStringLiteral("oops"), noPicture, noLink, emptyLink, nullLink}), 175);
  // The slot that is no dictionary gives a button with neither picture nor link. A missing, empty
  // or null link gives an empty link, and a missing imgUrl gives no picture.
  const struct {
    int slot;
    bool picture;
    QString link;
  } expectedSlots[] = {{0, true, homeItem(0).value("clickUrl").toString()},
                       {1, false, ""},
                       {2, false, noPicture.value("clickUrl").toString()},
                       {3, true, ""},
                       {4, false, ""},
                       {5, false, ""}};
  for (const auto &s : expectedSlots) {
    SCOPED_TRACE(s.slot);
    auto *button = qobject_cast<Button *>(view->viewWithTag(4001 + s.slot));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(!button->imageForState(Button::Normal).isNull(), s.picture);
    EXPECT_EQ(MainViewModelsInit::linkOfButton(button), s.link);
  }
}

TEST_F(HomeModulesTest, TapsRouteTheLinkOrSayTheLinkCouldNotBeRead) {
  QVariantMap noLink = homeItem(1);
  noLink.remove("clickUrl");
  const QString web = kNowhere + QStringLiteral("qlmapp_web/notice.html");
  MainViewModelsInit *row = make(homeModule(2, {}, {homeItem(0), noLink}), 54);
  // The second module holds a web link and the number 17, which is no dictionary.
  MainViewModelsInit *nextRow = make(homeModule(2, {}, {QVariantMap{{"clickUrl", web}}, 17}), 54);
  nextRow->setFrame(QRectF(0, 60, 375, 54));
  MainViewModelsInit *grid = make(homeModule(1, {}, homeItems(9)), 149);
  grid->setFrame(QRectF(0, 120, 375, 149));
  // Items 1 and 2 of a type-7 module lie over the left part of item 0.
  MainViewModelsInit *stacked =
      make(homeModule(7, {}, {QVariantMap{{"clickUrl", "gotoMore"}}, homeItem(1)}), 195);
  stacked->setFrame(QRectF(0, 280, 375, 195));
  show();

  struct Case {
    QString what;
    QWidget *view;
    QPointF at;
    QString screen;  // the screen the router makes, "" for the alert
  };
  // A choiceTreaty link reaches ProductsListVC and a web page reaches ShowWebVC through the
  // registry, while gotoMore posts kMainPageUrlParse carrying MoreModuleVC. Items without a link
  // put up the alert instead.
  const std::vector<Case> cases = {
      {"product list", row->viewWithTag(3001), {90, 20}, "ProductsListVC"},
      {"no link", row->viewWithTag(3002), {90, 20}, ""},
      {"web page", nextRow->viewWithTag(3001), {90, 20}, "ShowWebVC"},
      {"not a dictionary", nextRow->viewWithTag(3002), {90, 20}, ""},
      {"grid cell", grid->viewWithTag(2001)->findChild<Button *>(), {17, 17}, "ProductsListVC"},
      {"more cell", grid->viewWithTag(2008)->findChild<Button *>(), {17, 17}, "MoreModuleVC"},
      {"stacked over the tall one", stacked, {150, 60}, "ProductsListVC"},
      {"tall one", stacked, {300, 60}, "MoreModuleVC"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what.toStdString());
    askedScreens.clear();
    posted.clear();
    // Both records are cleared before each tap, so each case checks only its own effects.
    tap(c.view, c.at);
    if (c.screen.isEmpty()) {
      const QList<AlertView *> alerts = linkAlerts();
      ASSERT_EQ(alerts.size(), 1);
      EXPECT_EQ(alerts.first()->title(), "提示信息");
      EXPECT_EQ(alerts.first()->message(), "读取url失败！");
      ASSERT_EQ(alerts.first()->numberOfButtons(), 1);
      EXPECT_EQ(alerts.first()->buttonTitleAtIndex(0), "确定");
      EXPECT_EQ(alerts.first()->delegate(), nullptr);
      // The alert is closed through its button, and the test waits until it has gone before the
      // next case.
      QTest::mouseClick(alerts.first()->buttonAtIndex(0), Qt::LeftButton);
      EXPECT_TRUE(QTest::qWaitFor([] { return linkAlerts().isEmpty(); }));
      EXPECT_TRUE(askedScreens.isEmpty());
      EXPECT_TRUE(posted.isEmpty());
    } else if (c.screen == "MoreModuleVC") {
      EXPECT_TRUE(linkAlerts().isEmpty());
      EXPECT_EQ(posted, QStringList{"MoreModuleVC"});
    } else {
      EXPECT_TRUE(linkAlerts().isEmpty());
      EXPECT_EQ(askedScreens, QStringList{c.screen});
    }
  }
}

// Virtual time turns the banner; the scroll animations run in real time.
class BannerTest : public HomeModulesTest {
 protected:
  // Under the virtual clock the timer fires only when Clock::advance passes its period.
  void SetUp() override {
    HomeModulesTest::SetUp();
    Clock::setVirtual(true);
  }
  // Page p lies at offset 375×p.
  static QPointF offsetOfPage(int page) { return {375.0 * page, 0}; }
};

TEST_F(BannerTest, ThreePagesTurnEveryThreeSecondsAndJumpBackWithoutAnimation) {
  MainViewModelsInit *banner = make(homeModule(0, {}, homeItems(3)), 100);
  auto *scroll = qobject_cast<ScrollView *>(banner->viewWithTag(MainViewModelsInit::kBannerScrollViewTag));
  auto *pages = qobject_cast<PageControl *>(banner->viewWithTag(MainViewModelsInit::kBannerPageControlTag));
  struct Step {
    int page;
    bool glides;  // false: there at once
  };
  // From the start: page 0 for two steps, 1, 2, then back to 0 at once,
  // which again stays for two steps.
  const std::vector<Step> steps = {{0, false}, {1, true}, {2, true}, {0, false},
                                   {0, false}, {1, true}, {2, true}, {0, false}};
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    // Step i comes at 3(i+1) seconds.
    SCOPED_TRACE(QStringLiteral("step at %1 s").arg(3 * (i + 1)).toStdString());
    const QPointF before = scroll->contentOffset();
    // At 2999 ms nothing has moved; the final 1 ms completes the three seconds.
    Clock::advance(2999);
    EXPECT_EQ(scroll->contentOffset(), before) << "nothing before the three seconds";
    Clock::advance(1);
    EXPECT_EQ(pages->currentPage(), steps[i].page);
    if (steps[i].glides) {
      // A gliding step sets the page at once but moves the offset over real time, starting from
      // where it was.
      EXPECT_EQ(scroll->contentOffset(), before) << "animated: it starts where it was";
      EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->contentOffset() == offsetOfPage(steps[i].page); }));
    } else {
      EXPECT_EQ(scroll->contentOffset(), offsetOfPage(steps[i].page));
    }
  }
}

TEST_F(BannerTest, SwipeToTheLastPageGoesOnFromThereAndAHeldFingerHoldsTheBanner) {
  ScrollView::setAnimationsInstant(true);
  MainViewModelsInit *banner = make(homeModule(0, {}, homeItems(3)), 100);
  auto *scroll = qobject_cast<ScrollView *>(banner->viewWithTag(MainViewModelsInit::kBannerScrollViewTag));
  auto *pages = qobject_cast<PageControl *>(banner->viewWithTag(MainViewModelsInit::kBannerPageControlTag));
  show();
  const auto swipeLeft = [&] {
    QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(300, 50));
    // Moves with 30 ms pauses make a drag the scroll view pages on; two swipes go from page 0 to
    // page 2.
    for (int x : {250, 200, 150, 100}) QTest::mouseMove(window(), QPoint(x, 50), 30);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(100, 50), 30);
  };
  swipeLeft();
  swipeLeft();
  EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->contentOffset() == offsetOfPage(2); }));
  EXPECT_EQ(pages->currentPage(), 2);
  // The banner's own page follows the swipe, and the next steps go on from there.
  EXPECT_EQ(banner->currentPage(), 2);
  EXPECT_TRUE(askedScreens.isEmpty()) << "a swipe is no tap";

  // The next step stays on page 2; the one after jumps to page 0.
  Clock::advance(3000);
  EXPECT_EQ(scroll->contentOffset(), offsetOfPage(2));
  EXPECT_EQ(pages->currentPage(), 2);
  Clock::advance(3000);
  EXPECT_EQ(scroll->contentOffset(), offsetOfPage(0));
  EXPECT_EQ(pages->currentPage(), 0);

  // While a finger holds the banner, its steps wait.
  QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(200, 50));
  QTest::mouseMove(window(), QPoint(180, 50), 30);
  QTest::mouseMove(window(), QPoint(160, 50), 30);
  // The finger is now dragging the banner, which is what holds its steps.
  ASSERT_TRUE(scroll->isDragging());
  // Two periods pass while the banner is held, and the page stays 0.
  Clock::advance(6000);
  EXPECT_EQ(pages->currentPage(), 0);
  EXPECT_EQ(banner->currentPage(), 0);
  QTest::mouseMove(window(), QPoint(200, 50), 30);
  QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(200, 50), 30);
  EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->contentOffset() == offsetOfPage(0); }));
  Clock::advance(3000);
  Clock::advance(3000);
  // Two steps after the release end on page 1.
  EXPECT_EQ(pages->currentPage(), 1);
}

TEST_F(BannerTest, TimerStopsWhenTheBannerLeavesTheListOrIsDestroyed) {
  ScrollView::setAnimationsInstant(true);
  QPointer<MainViewModelsInit> removed = make(homeModule(0, {}, homeItems(3)), 100);
  QPointer<Timer> removedTimer = removed->timer();
  auto *pages = qobject_cast<PageControl *>(removed->viewWithTag(MainViewModelsInit::kBannerPageControlTag));
  // Two periods bring page 1, since page 0 stays for the first step.
  Clock::advance(6000);
  ASSERT_EQ(pages->currentPage(), 1);
  // Leaving the superview invalidates the timer and clears the module's pointer to it.
  removed->removeFromSuperview();
  EXPECT_TRUE(removedTimer.isNull() || !removedTimer->isValid());
  EXPECT_EQ(removed->timer(), nullptr);
  Clock::advance(3000);
  // Another period does not turn the page, provided the module still exists.
  EXPECT_TRUE(removed.isNull() || pages->currentPage() == 1);
  // Nothing owns the removed module, so it is deleted later through the event loop.
  EXPECT_TRUE(QTest::qWaitFor([&] { return removed.isNull(); })) << "nobody keeps it";

  auto *destroyed = make(homeModule(0, {}, homeItems(2)), 100);
  QPointer<Timer> destroyedTimer = destroyed->timer();
  ASSERT_FALSE(destroyedTimer.isNull());
  // Deleting the banner destroys its timer with it.
  delete destroyed;
  EXPECT_TRUE(destroyedTimer.isNull());
  // Periods passing after the deletion must not reach the deleted banner.
  Clock::advance(9000);

  // A banner without items keeps its place at the origin.
  MainViewModelsInit *empty = make(homeModule(0, {}, {}), 100);
  auto *scroll = qobject_cast<ScrollView *>(empty->viewWithTag(MainViewModelsInit::kBannerScrollViewTag));
  EXPECT_EQ(qobject_cast<PageControl *>(empty->viewWithTag(MainViewModelsInit::kBannerPageControlTag))
                ->numberOfPages(),
            0);
  Clock::advance(9000);
  EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
  EXPECT_TRUE(empty->timer()->isValid());
}

}  // namespace
