/*
 * Tests the collection view and its flow layout by building views in a shown window and driving
 * them with taps, drags, wheel notches and direct offset changes. Items serves as data source: it
 * hands out TileCells through the view's reuse queue and records every cell and header request.
 * Recorder is the delegate: it overrides per-item and per-section measures when one of its maps
 * holds a value, and it counts selections and scroll callbacks. The fixture's show() wires a flow
 * layout, a counting cell factory, Items and the shared Recorder into a new view under root, so
 * each test can then read made, delegate and the view's frames. The last test builds a two-view
 * home screen served by one HomeScreen object and compares a rendering against a reference picture
 * for each width.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QTest>
#include <functional>
#include <ostream>

#include "platform/ui/CollectionView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/IndexPathPrinting.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"

namespace {

// Takes the section first, unlike the factory it wraps, so itemAt(1, 0) is the first item of
// section 1.
IndexPath itemAt(int section, int item) { return IndexPath::indexPathForItem_inSection(item, section); }

// Reuse identifier that the fixture registers TileCell under and that Items asks for by default.
const QString kTile = QStringLiteral("tile");

// A tile with a title and a badge that only some items show; handed out
// again, it hides the badge.
class TileCell : public CollectionViewCell {
 public:
  // Starts at 100 x 100 and the layout resizes it; both labels are children of the content view,
  // the badge under the title and hidden until an item marks it.
  TileCell() : CollectionViewCell(QRectF(0, 0, 100, 100)) {
    title = new Label(QRectF(0, 0, 100, 20), contentView());
    badge = new Label(QRectF(0, 20, 100, 20), contentView());
    badge->setHidden(true);
  }
  void prepareForReuse() override {
    CollectionViewCell::prepareForReuse();
    // cellForItem only ever shows the badge and never hides it, so without this a badged cell
    // handed to an unbadged item would keep showing it.
    badge->setHidden(true);
    // Counted so tests can prove that cells were really recycled.
    ++reuses;
  }

  Label *title;
  Label *badge;
  int reuses = 0;
};

// Items titled "section-item" in tiles, a badge on the items named; a header
// view per section as set. Writes down what it is asked.
class Items : public CollectionViewDataSource {
 public:
  // One entry per section giving its item count; {1000} is a single section of 1000 items.
  explicit Items(std::vector<int> counts) : counts(std::move(counts)) {}

  int numberOfSectionsInCollectionView(CollectionView &) override { return static_cast<int>(counts.size()); }
  int collectionView_numberOfItemsInSection(CollectionView &, int section) override {
    // Indexes counts without a bounds check, so the view may only ask about sections below the
    // count numberOfSections returned.
    return counts[static_cast<size_t>(section)];
  }
  CollectionViewCell *collectionView_cellForItemAtIndexPath(CollectionView &collectionView,
                                                            const IndexPath &indexPath) override {
    // Recorded before dequeuing so tests can check exactly which paths a reload asked for.
    asked.append(indexPath);
    // The cast relies on the factory registered for identifier making TileCells.
    auto *cell = static_cast<TileCell *>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(identifier, indexPath));
    cell->title->setText(textFor(indexPath));
    // Only shows the badge; hiding it for unbadged items is left to prepareForReuse.
    if (badged.contains(indexPath)) {
      cell->badge->setText(QStringLiteral("new"));
      cell->badge->setHidden(false);
    }
    return cell;
  }
  View *collectionView_viewForSupplementaryElementOfKind_atIndexPath(CollectionView &, const QString &kind,
                                                                     const IndexPath &indexPath) override {
    headerKinds.append(kind);
    headerPaths.append(indexPath);
    // Returns the view set for the section, or null when none is set, which is how a header is
    // dropped on a reload.
    return headers.value(indexPath.section());
  }

  QString textFor(const IndexPath &indexPath) const {
    // A renamed entry wins; otherwise the text spells section and item, so path (0, 7) reads
    // "0-7".
    return renamed.value(indexPath, QStringLiteral("%1-%2").arg(indexPath.section()).arg(indexPath.item()));
  }

  std::vector<int> counts;
  // Some tests change this so that Items dequeues under an unregistered identifier.
  QString identifier = kTile;
  QSet<IndexPath> badged;
  QMap<IndexPath, QString> renamed;
  // Views handed to the collection view, keyed by section.
  QMap<int, View *> headers;
  // Every path cellForItem was asked for, in order.
  QList<IndexPath> asked;
  QStringList headerKinds;
  QList<IndexPath> headerPaths;
};

// Measures as set, else the layout's; writes down selections and scrolling.
class Recorder : public CollectionViewDelegate {
 public:
  void collectionView_didSelectItemAtIndexPath(CollectionView &, const IndexPath &indexPath) override {
    // Appends every selection, so the list's size counts the taps that selected something.
    selected.append(indexPath);
  }
  QSizeF collectionView_layout_sizeForItemAtIndexPath(CollectionView &collectionView,
                                                      CollectionViewFlowLayout &layout,
                                                      const IndexPath &indexPath) override {
    // QMap::value evaluates the fallback call every time, even for mapped paths, but returns it
    // only when the path is absent.
    return itemSizes.value(indexPath, CollectionViewDelegate::collectionView_layout_sizeForItemAtIndexPath(
                                          collectionView, layout, indexPath));
  }
  EdgeInsets collectionView_layout_insetForSectionAtIndex(CollectionView &collectionView,
                                                          CollectionViewFlowLayout &layout,
                                                          int section) override {
    // Keyed by section like the maps below, so one entry covers every item in that section.
    return insets.value(section, CollectionViewDelegate::collectionView_layout_insetForSectionAtIndex(
                                     collectionView, layout, section));
  }
  double collectionView_layout_minimumLineSpacingForSectionAtIndex(CollectionView &collectionView,
                                                                   CollectionViewFlowLayout &layout,
                                                                   int section) override {
    return lineSpacings.value(
        section, CollectionViewDelegate::collectionView_layout_minimumLineSpacingForSectionAtIndex(
                     collectionView, layout, section));
  }
  double collectionView_layout_minimumInteritemSpacingForSectionAtIndex(CollectionView &collectionView,
                                                                        CollectionViewFlowLayout &layout,
                                                                        int section) override {
    return interitemSpacings.value(
        section, CollectionViewDelegate::collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
                     collectionView, layout, section));
  }
  QSizeF collectionView_layout_referenceSizeForHeaderInSection(CollectionView &collectionView,
                                                               CollectionViewFlowLayout &layout,
                                                               int section) override {
    return headerSizes.value(section,
                             CollectionViewDelegate::collectionView_layout_referenceSizeForHeaderInSection(
                                 collectionView, layout, section));
  }
  // One count per callback; the thousand-item test expects more than 100 of them.
  void scrollViewDidScroll(ScrollView &) override { ++scrolls; }

  // Keyed by index path; the other maps are keyed by section.
  QMap<IndexPath, QSizeF> itemSizes;
  QMap<int, EdgeInsets> insets;
  QMap<int, double> lineSpacings;
  QMap<int, double> interitemSpacings;
  QMap<int, QSizeF> headerSizes;
  QList<IndexPath> selected;
  int scrolls = 0;
};

using Configure = std::function<void(CollectionViewFlowLayout &)>;

// Four 70-point items to a 320-point row, rows 80 points apart.
void fourPerRow(CollectionViewFlowLayout &layout) {
  // The inset {top, left, bottom, right} leaves 310 points, and 4 x 70 + 3 x 10 = 310 fits
  // exactly, so no slack is spread and the columns start at 5, 85, 165 and 245. 1000 items make
  // 250 rows and 250 x 80 - 10 = 19990 points of content.
  layout.setItemSize(QSizeF(70, 70));
  layout.setSectionInset({0, 5, 0, 5});
}

// 100 x 100 tiles side by side, 5 points apart, scrolling sideways.
void tileStrip(CollectionViewFlowLayout &layout) {
  // With horizontal scrolling the line spacing separates columns, so each 100-point tile starts
  // 105 points after the one before: item n starts at 105 n. In a 100-point-high view only one
  // tile fits per column.
  layout.setScrollDirection(CollectionViewScrollDirection::Horizontal);
  layout.setItemSize(QSizeF(100, 100));
  layout.setMinimumLineSpacing(5);
}

// Collection views in a shown 480 x 480 window, driven through the window
// as a finger would.
class CollectionViewTest : public ::testing::Test, protected FingerOnWindow {
 protected:
  // Makes scrolls complete at once, so the result of an animated scroll can be checked on the next
  // line; TearDown restores the default.
  void SetUp() override { ScrollView::setAnimationsInstant(true); }
  void TearDown() override { ScrollView::setAnimationsInstant(false); }

  // A collection view of tiles counting the cells its factory makes.
  CollectionView *show(Items &items, const QRectF &frame, const Configure &configure = {}) {
    // Called without configure, the flow layout keeps its own defaults. Each call makes a new
    // child of root and points shown at it; earlier views stay under root until they are deleted.
    auto layout = std::make_unique<CollectionViewFlowLayout>();
    if (configure) configure(*layout);
    shown = new CollectionView(frame, std::move(layout), &root);
    shown->registerClass_forCellWithReuseIdentifier(
        [this] {
          // Counts every cell the factory builds, the number the reuse tests put a bound on.
          ++made;
          return new TileCell();
        },
        kTile);
    shown->setDataSource(&items);
    shown->setDelegate(&delegate);
    root.show();
    // Layout checks and input only follow once the window is on screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&root));
    return shown;
  }

  // The window that FingerOnWindow's helpers act on.
  QWindow *window() override { return root.windowHandle(); }
  // Where the middle of an item is in the window now.
  QPoint middleOf(const IndexPath &indexPath) {
    // Layout frames are in content coordinates, so subtracting the content offset gives view
    // coordinates, and the middle of a scrolled item follows it on screen.
    const QPointF inView =
        shown->layoutAttributesForItemAtIndexPath(indexPath)->frame.center() - shown->contentOffset();
    // Mapped to root because the finger events go to root's window.
    return shown->mapTo(&root, inView.toPoint());
  }
  void wheelDown(int notches) { FingerOnWindow::wheelDown(shown, notches); }
  int cellChildren() {
    // Direct children only, so cells in sight and hidden pooled cells both count, but views nested
    // inside cells are not searched.
    return static_cast<int>(
        shown->contentView()->findChildren<CollectionViewCell *>(Qt::FindDirectChildrenOnly).size());
  }
  TileCell *tileAt(const IndexPath &indexPath) {
    // Null when the item has no cell, because it is out of sight or does not exist.
    return static_cast<TileCell *>(shown->cellForItemAtIndexPath(indexPath));
  }

  Recorder delegate;  // outlives the views
  // Declared after delegate, so root and every collection view under it are destroyed before the
  // delegate.
  View root{QRectF(0, 0, 480, 480)};
  // The view that show() made most recently.
  CollectionView *shown = nullptr;
  // Cells the fixture's factory has built across every show() call.
  int made = 0;
};

// Runs each case on a fresh view and header and checks every item's frame, hit test and cell, then
// reloads to check the header and who owns it.
TEST_F(CollectionViewTest, FlowLayoutFillsLinesBetweenTheInsetsInEitherDirection) {
  using Direction = CollectionViewScrollDirection;
  struct Setup {
    Direction direction;
    QSizeF viewSize;
    EdgeInsets inset;  // top, left, bottom, right
    QSizeF header;
    QSizeF item;
    double lineSpacing;
    double interitemSpacing;
  };
  // The items stand in a grid filled line by line: `lines` says where each
  // line stands across the scrolling direction (rows going down, columns going
  // sideways), `places` where the items stand along every line.
  struct Expected {
    // Empty when the case gives no header room; the checks after the reload branch on this.
    QRectF headerFrame;
    std::vector<double> lines;
    std::vector<double> places;
    QSizeF contentSize;
  };
  struct Case {
    const char *name;
    Setup setup;
    int items;
    Expected expected;
  };
  const auto frameOf = [](const Case &c, int item) {
    const size_t perLine = c.expected.places.size();
    const double line = c.expected.lines[static_cast<size_t>(item) / perLine];
    const double place = c.expected.places[static_cast<size_t>(item) % perLine];
    const QPointF topLeft =
        c.setup.direction == Direction::Vertical ? QPointF(place, line) : QPointF(line, place);
    return QRectF(topLeft, c.setup.item);
  };
  // There are 300 points between the insets. Three 90-point items take 270 and a fourth would need
  // 390, so the 30 points left over become two 15-point gaps: 10, 115, 220. Rows start below the
  // 40-point header and the 10-point inset at 50, then every 100, and the content ends at 250 + 90
  // + 10 = 350.
  const Setup threeToARow{Direction::Vertical, {320, 480}, {10, 10, 10, 10}, {0, 40}, {90, 90}, 10, 10};
  // Three items of this width plus two 11-point gaps make 375 in exact arithmetic, and rounding in
  // doubles can move the sum slightly. The case expects three items to a row regardless, with rows
  // at 0 and 60.
  const double third = (375 - 2 * 11) / 3.0;
  // At 375 wide with 15-point side insets, 345 points take four 75-point items (330 with gaps),
  // and the 45 spare points make 15-point gaps: 15, 105, 195, 285. Sideways at 230 high, the 210
  // points between the insets fit two 100-point rows exactly, at 10 and 120. Columns start after
  // the 30-point header and 20-point inset at 50, then every 105, so the content is 260 + 100 + 20
  // = 380 wide. At 350 high, the 50 spare points give 25-point gaps: 0, 125, 250.
  const Case cases[] = {
      {"three to a row, the room left spread between them; the last row alone",
       threeToARow,
       7,
       {{0, 0, 320, 40}, {50, 150, 250}, {10, 115, 220}, {320, 350}}},
      {"a last partial row keeps the columns",
       threeToARow,
       8,
       {{0, 0, 320, 40}, {50, 150, 250}, {10, 115, 220}, {320, 350}}},
      {"four to a row at 375; the header spans the width whatever its reference width",
       {Direction::Vertical, {375, 480}, {5, 15, 5, 15}, {999, 30}, {75, 75}, 10, 10},
       6,
       {{0, 0, 375, 30}, {35, 120}, {15, 105, 195, 285}, {375, 200}}},
      {"thirds of the row that add up a hair over it still fit",
       {Direction::Vertical, {375, 480}, {}, {}, {third, 50}, 10, 11},
       4,
       {{}, {0, 60}, {0, third + 11, 2 * third + 22}, {375, 110}}},
      {"columns fill top to bottom, then go right; the header is a column",
       {Direction::Horizontal, {320, 230}, {10, 20, 10, 20}, {30, 999}, {100, 100}, 5, 10},
       5,
       {{0, 0, 30, 230}, {50, 155, 260}, {10, 120}, {380, 230}}},
      {"a spread column; the last one keeps its rows",
       {Direction::Horizontal, {320, 350}, {}, {}, {100, 100}, 5, 10},
       5,
       {{}, {0, 105}, {0, 125, 250}, {205, 350}}},
      {"a strip of tiles 5 points apart",
       {Direction::Horizontal, {320, 100}, {}, {}, {100, 100}, 5, 10},
       4,
       {{}, {0, 105, 210, 315}, {0}, {415, 100}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // One section holding c.items items.
    Items items({c.items});
    auto *header = new View();
    items.headers = {{0, header}};
    // The header is made here and handed over through Items; the QPointer turns null if the
    // collection view deletes it.
    QPointer<View> headerAlive(header);
    CollectionView *collectionView =
        show(items, QRectF(QPointF(0, 0), c.setup.viewSize), [&](CollectionViewFlowLayout &layout) {
          layout.setScrollDirection(c.setup.direction);
          layout.setSectionInset(c.setup.inset);
          layout.setHeaderReferenceSize(c.setup.header);
          layout.setItemSize(c.setup.item);
          layout.setMinimumLineSpacing(c.setup.lineSpacing);
          layout.setMinimumInteritemSpacing(c.setup.interitemSpacing);
        });
    const Expected &expected = c.expected;

    EXPECT_EQ(collectionView->contentSize(), expected.contentSize);
    for (int item = 0; item < c.items; ++item) {
      SCOPED_TRACE(item);
      const QRectF frame = frameOf(c, item);
      const std::optional<CollectionViewLayoutAttributes> attributes =
          collectionView->layoutAttributesForItemAtIndexPath(itemAt(0, item));
      ASSERT_TRUE(attributes.has_value());
      EXPECT_EQ(attributes->indexPath, itemAt(0, item));
      EXPECT_EQ(attributes->frame, frame);
      // Hit testing at an item's centre must find that same item; gaps and headers must give
      // nullopt, which is checked further down.
      EXPECT_EQ(collectionView->indexPathForItemAtPoint(frame.center()), itemAt(0, item));
      // All the items are in sight, their cells where the layout says.
      ASSERT_NE(collectionView->cellForItemAtIndexPath(itemAt(0, item)), nullptr);
      // Each cell sits at the layout frame itself, since the offset is still 0 here.
      EXPECT_EQ(collectionView->cellForItemAtIndexPath(itemAt(0, item))->frame(), frame);
      // The cell's content view fills the cell from the origin of the cell's own coordinates.
      EXPECT_EQ(collectionView->cellForItemAtIndexPath(itemAt(0, item))->contentView()->frame(),
                QRectF(QPointF(), frame.size()));
    }
    // Every item fits in each case's view, so the visible count equals c.items.
    EXPECT_EQ(collectionView->indexPathsForVisibleItems().size(), c.items);
    // One past the last item, and a section that does not exist, both give nullopt rather than a
    // frame.
    EXPECT_EQ(collectionView->layoutAttributesForItemAtIndexPath(itemAt(0, c.items)), std::nullopt);
    EXPECT_EQ(collectionView->layoutAttributesForItemAtIndexPath(itemAt(1, 0)), std::nullopt);
    // Between the first two items lies neither.
    const QPointF between = (frameOf(c, 0).center() + frameOf(c, 1).center()) / 2;
    // In the strip the midpoint of 50 and 155 is 102.5, inside the 5-point gap from 100 to 105.
    EXPECT_EQ(collectionView->indexPathForItemAtPoint(between), std::nullopt);

    // Each reload asks for the headers again; the same view given back stays.
    items.headerKinds.clear();
    // Cleared so that only the reload's requests are seen.
    items.headerPaths.clear();
    collectionView->reloadData();
    // Runs pending deleteLater deletions now, so a header the reload discarded is already gone and
    // headerAlive reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The fourth, sixth and seventh cases set no header size, which leaves headerFrame empty.
    if (expected.headerFrame.isEmpty()) {
      EXPECT_TRUE(items.headerPaths.isEmpty()) << "no room, no header asked for";
    } else {
      // Joining the kinds checks that there was exactly one request and that it was for the header
      // kind.
      EXPECT_EQ(items.headerKinds.join(u','), CollectionView::elementKindSectionHeader);
      // Headers are asked for at item 0 of their section.
      EXPECT_EQ(items.headerPaths, QList<IndexPath>({itemAt(0, 0)}));
      ASSERT_FALSE(headerAlive.isNull());
      EXPECT_TRUE(header->isVisibleTo(collectionView));
      EXPECT_EQ(header->frame(), expected.headerFrame);
      // The header's area is not an item, even though it lies inside the content.
      EXPECT_EQ(collectionView->indexPathForItemAtPoint(expected.headerFrame.center()), std::nullopt);
    }
    // Deleting the view must delete a header it showed; a header it never asked for is still owned
    // here.
    delete collectionView;
    EXPECT_EQ(headerAlive.isNull(), !expected.headerFrame.isEmpty())
        << "the collection view owns the header it showed";
    // The pointer is null once the view has taken the header, and deleting null does nothing.
    delete headerAlive.data();
  }
}

TEST_F(CollectionViewTest, DelegateMeasuresEachItemAndSectionAndLayoutChangesApplyAtOnce) {
  Items items({3, 3});
  // Section 0: three items of different heights fill a row exactly and sit
  // centred in it. Section 1: a header, its own insets and spacings.
  delegate.itemSizes = {{itemAt(0, 0), {100, 40}}, {itemAt(0, 1), {100, 80}}, {itemAt(0, 2), {100, 60}}};
  // Only section 1 gets a header size, so section 0 has no header and starts at 0.
  delegate.headerSizes = {{1, {0, 25}}};
  // Per-section overrides; section 0 keeps the layout's values.
  delegate.insets = {{1, {5, 20, 5, 20}}};
  delegate.lineSpacings = {{1, 4}};
  delegate.interitemSpacings = {{1, 0}};
  // Handed over for section 1 only.
  auto *header = new View();
  items.headers = {{1, header}};
  // The 140 x 50 size only applies where the delegate has no entry, which is all of section 1.
  CollectionView *collectionView = show(items, QRectF(0, 0, 320, 480), [](CollectionViewFlowLayout &layout) {
    layout.setItemSize(QSizeF(140, 50));
  });
  const auto frameOf = [&](const IndexPath &path) {
    return collectionView->layoutAttributesForItemAtIndexPath(path)->frame;
  };

  // Row 0 is as tall as its tallest item, 80 points, so the 40-point item gets (80 - 40) / 2 = 20
  // above it and the 60-point one gets 10. 100 + 10 + 100 + 10 + 100 = 320, so x is 0, 110 and
  // 220.
  EXPECT_EQ(frameOf(itemAt(0, 0)), QRectF(0, 20, 100, 40));
  EXPECT_EQ(frameOf(itemAt(0, 1)), QRectF(110, 0, 100, 80));
  EXPECT_EQ(frameOf(itemAt(0, 2)), QRectF(220, 10, 100, 60));
  // Section 1 from 80: header 80-105, inset 5, rows of 140-point items 4 apart.
  EXPECT_EQ(header->frame(), QRectF(0, 80, 320, 25));
  EXPECT_EQ(items.headerPaths, QList<IndexPath>({itemAt(1, 0)}));
  // Between the 20-point insets, 280 points take two 140-point items with the section's 0 spacing
  // exactly, at x 20 and 160; the third item wraps to 110 + 50 + 4 = 164.
  EXPECT_EQ(frameOf(itemAt(1, 0)), QRectF(20, 110, 140, 50));
  EXPECT_EQ(frameOf(itemAt(1, 1)), QRectF(160, 110, 140, 50));
  EXPECT_EQ(frameOf(itemAt(1, 2)), QRectF(20, 164, 140, 50));
  // 164 + 50 + the 5-point bottom inset = 219.
  EXPECT_EQ(collectionView->contentSize(), QSizeF(320, 219));

  // A property set on the layout moves what shows, delegate measures still first.
  TileCell *last = tileAt(itemAt(1, 2));
  // Section 1 items become 130 wide, using 260 of 280 points, so the single gap grows to 20 and
  // the second item starts at 20 + 130 + 20 = 170.
  collectionView->collectionViewLayout()->setItemSize(QSizeF(130, 50));
  // Delegate-sized items in section 0 ignore the layout's item size.
  EXPECT_EQ(frameOf(itemAt(0, 1)), QRectF(110, 0, 100, 80));
  EXPECT_EQ(frameOf(itemAt(1, 1)), QRectF(170, 110, 130, 50)) << "the room left goes between them";
  collectionView->collectionViewLayout()->setMinimumLineSpacing(20);
  EXPECT_EQ(frameOf(itemAt(1, 2)), QRectF(20, 164, 130, 50)) << "section 1 spaces its lines itself";
  // With the override gone, section 1 falls back to the layout's spacing of 30 set next: 110 + 50
  // + 30 = 190, and the content becomes 190 + 50 + 5 = 245.
  delegate.lineSpacings.clear();
  collectionView->collectionViewLayout()->setMinimumLineSpacing(30);
  EXPECT_EQ(frameOf(itemAt(1, 2)), QRectF(20, 190, 130, 50));
  // The same cell object, moved to its new frame without a reload.
  EXPECT_EQ(tileAt(itemAt(1, 2)), last);
  EXPECT_EQ(last->frame(), QRectF(20, 190, 130, 50));
  EXPECT_EQ(collectionView->contentSize(), QSizeF(320, 245));

  // A header not given again on a reload goes.
  QPointer<View> dropped(header);
  // Items now returns null for section 1's header.
  items.headers.clear();
  collectionView->reloadData();
  // Flushes deleteLater so that the dropped header's deletion can be seen.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dropped.isNull());
  EXPECT_EQ(frameOf(itemAt(1, 0)), QRectF(20, 110, 130, 50)) << "its room stays: the layout gives it";
}

TEST_F(CollectionViewTest, AThousandItemsScrolledToTheEndAndBackReuseAFewCells) {
  Items items({1000});
  CollectionView *collectionView = show(items, QRectF(0, 0, 320, 480), fourPerRow);
  // 250 rows 80 points apart; six rows show at the top, seven at most.
  const int fitting = 24;
  const int mostInSight = 28;
  EXPECT_EQ(collectionView->contentSize(), QSizeF(320, 250 * 80 - 10));
  // Only the cells in sight are built when the view is first shown.
  EXPECT_EQ(made, fitting);

  // A 300-point drag up moves the content offset by exactly 300.
  slowDrag(QPoint(160, 400), QPoint(160, 100));
  EXPECT_EQ(collectionView->contentOffset(), QPointF(0, 300));
  // The test expects five wheel notches to add 300 more.
  wheelDown(5);
  EXPECT_EQ(collectionView->contentOffset(), QPointF(0, 600));
  // The greatest offset: 19990 - 480 = 19510.
  const double end = 250 * 80 - 10 - 480;
  // Steps of 250 are less than the 480-point view, so each step keeps some rows from the last one
  // while others move between sight and the pool. About 76 steps here and 62 on the way back give
  // the delegate well over 100 scroll callbacks.
  for (double y = 600; y <= end; y += 250) collectionView->setContentOffset(QPointF(0, y));
  collectionView->setContentOffset(QPointF(0, end));
  EXPECT_EQ(collectionView->indexPathsForVisibleItems().last(), itemAt(0, 999));
  // Goes back in steps of 317, a different stride, so rows leave sight at other points.
  for (double y = end; y >= 0; y -= 317) collectionView->setContentOffset(QPointF(0, y));
  collectionView->setContentOffset(QPointF(0, 0));
  // Flushes deleteLater so that cells discarded while scrolling no longer count as children.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Building no more cells than are in sight plus four spare means cells were reused rather than
  // made for each new item.
  EXPECT_LE(made, mostInSight + 4);
  EXPECT_LE(cellChildren(), mostInSight + 4) << "cells in sight and a small pool";
  EXPECT_GT(delegate.scrolls, 100) << "the delegate hears the scrolling";
  const QList<IndexPath> visible = collectionView->indexPathsForVisibleItems();
  ASSERT_EQ(visible.size(), fitting);
  const QList<CollectionViewCell *> cells = collectionView->visibleCells();
  for (int item = 0; item < fitting; ++item) {
    SCOPED_TRACE(item);
    // Visible paths come in item order and are matched index by index with visibleCells().
    EXPECT_EQ(visible[item], itemAt(0, item));
    auto *cell = static_cast<TileCell *>(cells[item]);
    EXPECT_EQ(cell, tileAt(itemAt(0, item)));
    EXPECT_TRUE(cell->isVisible());
    EXPECT_EQ(cell->reuseIdentifier(), kTile);
    // Item 6, for example, is in column 2 of row 1, at frame (165, 80, 70, 70).
    EXPECT_EQ(cell->frame(), QRectF(5 + 80 * (item % 4), 80 * (item / 4), 70, 70));
    // A reused cell carries the title of its current item.
    EXPECT_EQ(cell->title->text(), QStringLiteral("0-%1").arg(item));
  }
  // Item 500 lies far below and has no cell.
  EXPECT_EQ(collectionView->cellForItemAtIndexPath(itemAt(0, 500)), nullptr);
}

// Tiles scrolled sideways come back refilled: the title, the badge and the
// selection are the new item's alone.
TEST_F(CollectionViewTest, AReusedCellShowsOnlyTheNewItemsData) {
  Items items({200});
  // Items 0, 7, 14, ... get badges, so reused cells keep passing between badged and unbadged
  // items.
  for (int item = 0; item < 200; item += 7) items.badged.insert(itemAt(0, item));
  // Up to four tiles can show at once: at offset 0, tiles 0 to 2 and the first 5 points of tile 3.
  CollectionView *collectionView = show(items, QRectF(0, 0, 320, 100), tileStrip);
  // Item 1 is selected before scrolling, and its selection must follow the item, not the cell.
  tap(middleOf(itemAt(0, 1)));
  ASSERT_EQ(delegate.selected, QList<IndexPath>({itemAt(0, 1)}));

  // 200 tiles end at 200 x 105 - 5 = 20995; less the 320-point view, that is 20675.
  const double end = 200 * 105 - 5 - 320;
  std::vector<double> offsets;
  for (double x = 0; x < end; x += 130) offsets.push_back(x);
  offsets.push_back(end);
  // Forward by 130 and back by 95, then exactly to each end, so the offsets land at many positions
  // inside tiles and gaps.
  for (double x = end; x > 0; x -= 95) offsets.push_back(x);
  offsets.push_back(0);
  int reuses = 0;
  for (const double x : offsets) {
    SCOPED_TRACE(x);
    collectionView->setContentOffset(QPointF(x, 0));
    const QList<IndexPath> visible = collectionView->indexPathsForVisibleItems();
    ASSERT_FALSE(visible.isEmpty());
    ASSERT_LE(visible.size(), 4);
    for (const IndexPath &path : visible) {
      SCOPED_TRACE(path.item());
      TileCell *cell = tileAt(path);
      EXPECT_EQ(cell->title->text(), QStringLiteral("0-%1").arg(path.item()));
      // isVisibleTo(cell) tests the badge's own hidden flag within the cell, whatever state the
      // cell itself is in.
      EXPECT_EQ(cell->badge->isVisibleTo(cell), items.badged.contains(path));
      // Only the item selected at the start, whichever cell now shows it.
      EXPECT_EQ(cell->isSelected(), path == itemAt(0, 1));
      EXPECT_FALSE(cell->isHighlighted());
      EXPECT_EQ(cell->frame(), QRectF(105 * path.item(), 0, 100, 100));
    }
  }
  // Searches every descendant of the content view, so pooled cells count too.
  for (CollectionViewCell *cell : shown->contentView()->findChildren<CollectionViewCell *>()) {
    reuses += static_cast<TileCell *>(cell)->reuses;
  }
  // Far more reuses than cells made shows that the same cells served many items.
  EXPECT_GT(reuses, 100);
  // At most four cells in sight plus four spare.
  EXPECT_LE(made, 4 + 4);
}

TEST_F(CollectionViewTest, ATapSelectsTheItemUnderItAndADragOnlyScrolls) {
  Items items({30});
  // Three 90-point items to a row, 105 points apart, rows 100 apart from 10.
  CollectionView *collectionView = show(items, QRectF(0, 0, 320, 480), [](CollectionViewFlowLayout &layout) {
    layout.setItemSize(QSizeF(90, 90));
    layout.setSectionInset({10, 10, 10, 10});
  });
  // Item 4 is in row 1, column 1, at frame (115, 110, 90, 90).
  TileCell *cell = tileAt(itemAt(0, 4));
  // A press only highlights; the delegate hears nothing until the release.
  press(middleOf(itemAt(0, 4)));
  EXPECT_TRUE(cell->isHighlighted());
  EXPECT_TRUE(delegate.selected.isEmpty());
  release(middleOf(itemAt(0, 4)));
  EXPECT_EQ(delegate.selected, QList<IndexPath>({itemAt(0, 4)}));
  EXPECT_FALSE(cell->isHighlighted());
  EXPECT_TRUE(cell->isSelected());

  // Another item takes the selection; a tap between items selects nothing.
  tap(middleOf(itemAt(0, 8)));
  EXPECT_EQ(delegate.selected.last(), itemAt(0, 8));
  // Selecting item 8 deselects item 4, so only one item is selected at a time.
  EXPECT_FALSE(cell->isSelected());
  EXPECT_TRUE(tileAt(itemAt(0, 8))->isSelected());
  // (107, 150) falls in the 15-point gap between columns 0 and 1 of row 1; (160, 5) lies above the
  // first row, inside the top inset.
  tap(collectionView->mapTo(&root, QPoint(107, 150)));
  tap(collectionView->mapTo(&root, QPoint(160, 5)));
  // Still only the two earlier selections.
  EXPECT_EQ(delegate.selected.size(), 2);

  // A drag from an item scrolls and lets go of it.
  TileCell *dragged = tileAt(itemAt(0, 13));
  // Item 13 is in row 4, column 1, with its middle at (160, 455). The view sits at the window's
  // origin, so four 50-point moves up end at 255, 200 points from the start.
  press(middleOf(itemAt(0, 13)));
  EXPECT_TRUE(dragged->isHighlighted());
  for (int step = 1; step <= 4; ++step) QTest::mouseMove(window(), QPoint(160, 455 - 50 * step), 200);
  EXPECT_TRUE(collectionView->isDragging());
  // Once dragging starts, the pressed cell loses its highlight.
  EXPECT_FALSE(dragged->isHighlighted());
  QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(160, 255), 500);
  // The content followed the finger the full 200 points.
  EXPECT_EQ(collectionView->contentOffset(), QPointF(0, 200));
  EXPECT_EQ(delegate.selected.size(), 2);
  EXPECT_FALSE(dragged->isSelected());

  // Sideways on a strip, the same.
  Items tiles({20});
  // The first view is deleted before another is shown in the same root; delegate.selected keeps
  // its two entries.
  delete collectionView;
  collectionView = show(tiles, QRectF(0, 0, 320, 100), tileStrip);
  TileCell *tile = tileAt(itemAt(0, 2));
  // Item 2 spans 210 to 310 with its middle at (260, 50); dragged 200 points left, the strip moves
  // 200 and the tile under the finger stays unselected.
  slowDrag(middleOf(itemAt(0, 2)), middleOf(itemAt(0, 2)) - QPoint(200, 0));
  EXPECT_EQ(collectionView->contentOffset(), QPointF(200, 0));
  EXPECT_EQ(delegate.selected.size(), 2);
  EXPECT_FALSE(tile->isHighlighted());
  EXPECT_FALSE(tile->isSelected());
  tap(middleOf(itemAt(0, 3)));
  EXPECT_EQ(delegate.selected.last(), itemAt(0, 3));
}

TEST_F(CollectionViewTest, ReloadWithFewerItemsKeepsTheOffsetInTheContent) {
  Items items({1000});
  CollectionView *collectionView = show(items, QRectF(0, 0, 320, 480), fourPerRow);
  struct Case {
    int items;
    double offset;
    int visible;
  };
  // 40 items: ten rows, 790 points, the last six rows in sight.
  for (const Case c : {Case{40, 790 - 480, 24}, Case{20, 0, 20}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.items);
    // Each case starts from the bottom of the full list with item 997 selected.
    collectionView->setContentOffset(QPointF(0, 250 * 80 - 10 - 480));
    // Item 997 is in row 249, at y 19920 to 19990, which is in sight at offset 19510.
    tap(middleOf(itemAt(0, 997)));
    ASSERT_TRUE(tileAt(itemAt(0, 997))->isSelected());
    // Counts shrink before the reload, and the view must clamp its offset to the new content.
    items.counts = {c.items};
    collectionView->reloadData();
    EXPECT_EQ(collectionView->contentOffset(), QPointF(0, c.offset));
    EXPECT_EQ(collectionView->indexPathsForVisibleItems().size(), c.visible);
    EXPECT_EQ(collectionView->visibleCells().size(), c.visible);
    EXPECT_EQ(collectionView->cellForItemAtIndexPath(itemAt(0, 997)), nullptr);
    for (CollectionViewCell *cell : collectionView->visibleCells()) EXPECT_FALSE(cell->isSelected());
    // Flushes deferred deletions before counting children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int shownCells = 0;
    for (CollectionViewCell *cell :
         collectionView->contentView()->findChildren<CollectionViewCell *>(Qt::FindDirectChildrenOnly)) {
      // Pooled cells remain children but are hidden.
      shownCells += cell->isVisibleTo(collectionView) ? 1 : 0;
    }
    EXPECT_EQ(shownCells, c.visible) << "the rest wait hidden";
    EXPECT_LE(cellChildren(), c.visible + 4) << "a small pool beside them";
    // The list is restored and scrolled back so that the next case can select item 997 again.
    items.counts = {1000};
    collectionView->reloadData();
    collectionView->setContentOffset(QPointF(0, 250 * 80 - 10 - 480));
    EXPECT_FALSE(tileAt(itemAt(0, 997))->isSelected()) << "the reload cleared the selection";
  }
}

TEST_F(CollectionViewTest, ReloadingItemsAsksOnlyForThoseAndMeasuresThemAgain) {
  Items items({9});
  // 100 x 90 items with 10-point spacing: three to a row at x 0, 110 and 220, rows 100 apart.
  CollectionView *collectionView = show(items, QRectF(0, 0, 320, 480), [](CollectionViewFlowLayout &layout) {
    layout.setItemSize(QSizeF(100, 90));
  });
  // Kept to show that reloading other items leaves this one alone.
  TileCell *untouched = tileAt(itemAt(0, 2));
  items.asked.clear();
  // Item 2 is renamed too, but it is not reloaded, so its title must stay.
  items.renamed = {{itemAt(0, 1), QStringLiteral("renamed")}, {itemAt(0, 2), QStringLiteral("not asked")}};
  // Item 40 does not exist among 9 items and is skipped, so only item 1 is asked for.
  collectionView->reloadItemsAtIndexPaths({itemAt(0, 1), itemAt(0, 40)});
  EXPECT_EQ(items.asked, QList<IndexPath>({itemAt(0, 1)}));
  EXPECT_EQ(tileAt(itemAt(0, 1))->title->text(), QStringLiteral("renamed"));
  EXPECT_EQ(tileAt(itemAt(0, 2)), untouched);
  EXPECT_EQ(untouched->title->text(), QStringLiteral("0-2"));

  // A deeper item deepens its row and moves the rows below.
  delegate.itemSizes = {{itemAt(0, 1), {100, 120}}};
  items.asked.clear();
  collectionView->reloadItemsAtIndexPaths({itemAt(0, 1)});
  EXPECT_EQ(items.asked, QList<IndexPath>({itemAt(0, 1)}));
  // Item 0 keeps its 90 points and is centred: (120 - 90) / 2 = 15.
  EXPECT_EQ(collectionView->layoutAttributesForItemAtIndexPath(itemAt(0, 0))->frame, QRectF(0, 15, 100, 90));
  EXPECT_EQ(tileAt(itemAt(0, 1))->frame(), QRectF(110, 0, 100, 120));
  // Row 1 starts at 120 + 10 = 130.
  EXPECT_EQ(tileAt(itemAt(0, 4))->frame(), QRectF(110, 130, 100, 90));
  EXPECT_EQ(collectionView->contentSize(), QSizeF(320, 120 + 10 + 90 + 10 + 90));
}

TEST_F(CollectionViewTest, ScrollingToAnItemPutsItWhereAsked) {
  using Position = CollectionViewScrollPosition;
  Items grid({1000});
  Items strip({200});
  // Both views sit in root at the same time; shown ends up as the strip, but the cases use the
  // pointers directly.
  CollectionView *vertical = show(grid, QRectF(0, 0, 320, 480), fourPerRow);
  CollectionView *horizontal = show(strip, QRectF(0, 0, 320, 100), tileStrip);
  // from is the offset set first, and offset is the one expected after scrolling. Centred: 8035 -
  // 240 = 7795. Bottom: 8070 - 480 = 7590. At 7800 the view spans 7800 to 8280, which holds 8000
  // to 8070, so None leaves it. Item 999's top at 19920 clamps to the end at 19510. Item 0 placed
  // at the right would need 100 - 320, which clamps to 0.
  struct Case {
    CollectionView *collectionView;
    double from;
    int item;
    Position position;
    double offset;
  };
  // Item 400 spans 8000-8070 down the grid; item 50 spans 5250-5350 along the strip.
  const Case cases[] = {
      {vertical, 0, 400, Position::Top, 8000},
      {vertical, 0, 400, Position::CenteredVertically, 8035 - 240},
      {vertical, 0, 400, Position::Bottom, 8070 - 480},
      {vertical, 0, 400, Position::None, 8070 - 480},          // below: to the bottom
      {vertical, 9000, 400, Position::None, 8000},             // above: to the top
      {vertical, 7800, 400, Position::None, 7800},             // in sight: stays
      {vertical, 0, 400, Position::Left, 8070 - 480},          // the other direction: the least
      {vertical, 0, 999, Position::Top, 250 * 80 - 10 - 480},  // not past the end
      {vertical, 7800, 5000, Position::Top, 7800},             // no such item
      {horizontal, 0, 50, Position::Left, 5250},
      {horizontal, 0, 50, Position::CenteredHorizontally, 5300 - 160},
      {horizontal, 0, 50, Position::Right, 5350 - 320},
      {horizontal, 6000, 50, Position::None, 5250},
      {horizontal, 0, 0, Position::Right, 0},  // not before the start
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.offset);
    const bool down = c.collectionView == vertical;
    // Sets the offset along the view's own scrolling axis.
    c.collectionView->setContentOffset(down ? QPointF(0, c.from) : QPointF(c.from, 0));
    // Animated, but SetUp made animations instant, so the offset is final on the next line.
    c.collectionView->scrollToItemAtIndexPath_atScrollPosition_animated(itemAt(0, c.item), c.position, true);
    EXPECT_EQ(c.collectionView->contentOffset(), down ? QPointF(0, c.offset) : QPointF(c.offset, 0));
    // Skips the case naming an item that does not exist and the cases that did not move.
    if (c.item < 1000 && c.offset != c.from) {
      EXPECT_NE(c.collectionView->cellForItemAtIndexPath(itemAt(0, c.item)), nullptr) << "in sight now";
    }
  }
}

TEST_F(CollectionViewTest, AnIdentifierNobodyRegisteredGivesAPlainCellAndAWarning) {
  Items items({3});
  // Items will dequeue under an identifier that has no factory yet.
  items.identifier = QStringLiteral("missing");
  LogCapture log;
  // Made directly rather than by show(): no layout, no data source, no delegate.
  auto *collectionView = new CollectionView(QRectF(0, 0, 320, 480), nullptr, &root);
  // Dequeuing an unregistered identifier still returns a plain cell tagged with that identifier,
  // and logs exactly one warning that quotes it.
  CollectionViewCell *cell = collectionView->dequeueReusableCellWithReuseIdentifier_forIndexPath(
      QStringLiteral("missing"), itemAt(0, 0));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(dynamic_cast<TileCell *>(cell), nullptr);
  EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("missing"));
  ASSERT_EQ(log.lines.size(), 1);
  EXPECT_TRUE(log.lines[0].contains(QStringLiteral("\"missing\""))) << log.lines[0].toStdString();
  // Without a layout given, the flow layout's defaults.
  const CollectionViewFlowLayout &layout = *collectionView->collectionViewLayout();
  EXPECT_EQ(layout.itemSize(), QSizeF(50, 50));
  EXPECT_EQ(layout.minimumLineSpacing(), 10);
  EXPECT_EQ(layout.minimumInteritemSpacing(), 10);
  EXPECT_EQ(layout.scrollDirection(), CollectionViewScrollDirection::Vertical);

  // Registered later, the factory makes the cells; registering again replaces it.
  int first = 0;
  int second = 0;
  collectionView->registerClass_forCellWithReuseIdentifier(
      [&] {
        ++first;
        return new TileCell();
      },
      QStringLiteral("missing"));
  // Registering the same identifier again replaces the first factory, which then never runs.
  collectionView->registerClass_forCellWithReuseIdentifier(
      [&] {
        ++second;
        return new TileCell();
      },
      QStringLiteral("missing"));
  // Setting the data source loads the three items through the second factory, with no further
  // warnings.
  collectionView->setDataSource(&items);
  EXPECT_EQ(collectionView->visibleCells().size(), 3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(log.lines.size(), 1);
}

// The home module grid (icons four to a row under section headers) above a
// strip of recommendation tiles, as the screens build them.
class IconCell : public CollectionViewCell {
 public:
  // Takes its size from the factory, so icons start at the grid's item size.
  explicit IconCell(const QSizeF &size) : CollectionViewCell(QRectF(QPointF(), size)) {
    icon = new ImageView(contentView());
    icon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    name = new Label(contentView());
    name->setFont(Font::systemFont(12));
    name->setTextAlignment(Qt::AlignHCenter);
    name->setTextColor(QColor(0x33, 0x33, 0x33));
    setBackgroundColor(Qt::white);
    setCornerRadius(6);
  }

 protected:
  // Lays out on every resize: a 32-point icon centred across at y 12, and a full-width name line
  // at y 50. At 67.5 points wide, for example, the icon starts at 33.75 - 16 = 17.75.
  void resizeEvent(QResizeEvent *event) override {
    CollectionViewCell::resizeEvent(event);
    const QRectF box = contentView()->bounds();
    icon->setFrame(QRectF(box.center().x() - 16, 12, 32, 32));
    name->setFrame(QRectF(0, 50, box.width(), 20));
  }

 public:
  ImageView *icon;
  Label *name;
};

class TileStripCell : public CollectionViewCell {
 public:
  // Fixed at 100 x 100, matching tileStrip's item size; the title sits near the bottom edge.
  TileStripCell() : CollectionViewCell(QRectF(0, 0, 100, 100)) {
    setCornerRadius(8);
    title = new Label(QRectF(8, 70, 84, 22), contentView());
    title->setFont(Font::boldSystemFont(13));
    title->setTextColor(Qt::white);
  }
  Label *title;
};

// Serves both views of the home screen and tells them apart by comparing the asking view's address
// with strip; any other view is treated as the grid.
class HomeScreen : public CollectionViewDataSource, public CollectionViewDelegate {
 public:
  struct Module {
    const char *icon;
    QString name;
  };

  int numberOfSectionsInCollectionView(CollectionView &collectionView) override {
    // The strip has one section of 8 tiles.
    return &collectionView == strip ? 1 : static_cast<int>(sections.size());
  }
  int collectionView_numberOfItemsInSection(CollectionView &collectionView, int section) override {
    return &collectionView == strip ? 8
                                    : static_cast<int>(sections[static_cast<size_t>(section)].second.size());
  }
  CollectionViewCell *collectionView_cellForItemAtIndexPath(CollectionView &collectionView,
                                                            const IndexPath &indexPath) override {
    if (&collectionView == strip) {
      auto *cell =
          static_cast<TileStripCell *>(collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
              QStringLiteral("tile"), indexPath));
      static const QColor colors[] = {QColor(0x00, 0x7a, 0xff), QColor(0xff, 0x95, 0x00),
                                      QColor(0x34, 0xc7, 0x59), QColor(0xaf, 0x52, 0xde)};
      // Tiles cycle through the four colours by item index.
      cell->setBackgroundColor(colors[indexPath.item() % 4]);
      cell->title->setText(QStringLiteral("Plan %1").arg(indexPath.item() + 1));
      return cell;
    }
    // Grid items index into sections without bounds checks.
    const Module &module =
        sections[static_cast<size_t>(indexPath.section())].second[static_cast<size_t>(indexPath.item())];
    auto *cell = static_cast<IconCell *>(collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
        QStringLiteral("icon"), indexPath));
    cell->icon->setImage(Image::named(QLatin1String(module.icon)));
    cell->name->setText(module.name);
    return cell;
  }
  View *collectionView_viewForSupplementaryElementOfKind_atIndexPath(CollectionView &, const QString &,
                                                                     const IndexPath &indexPath) override {
    // Builds a new header on every request and hands it over; the kind is ignored, and only the
    // grid's layout sets a header size.
    auto *header = new View();
    auto *title = new Label(QRectF(12, 0, 300, 30), header);
    title->setFont(Font::boldSystemFont(14));
    title->setText(sections[static_cast<size_t>(indexPath.section())].first);
    return header;
  }

  // Set by the test once the strip exists; until then every view counts as the grid.
  CollectionView *strip = nullptr;
  // Section titles paired with their modules: the grid has two sections, of 6 and 3 items.
  std::vector<std::pair<QString, std::vector<Module>>> sections{
      {QStringLiteral("Business"),
       {{"icon_navbar_home", QStringLiteral("Home")},
        {"icon_navbar_Diamond", QStringLiteral("Plans")},
        {"icon_navbar_tool", QStringLiteral("Tools")},
        {"icon_navbar_tool_j", QStringLiteral("Repairs")},
        {"arrowingg", QStringLiteral("Upgrade")},
        {"arrow", QStringLiteral("Orders")}}},
      {QStringLiteral("Tools"),
       {{"icon_navbar_tool", QStringLiteral("Settings")},
        {"icon_navbar_Diamond", QStringLiteral("Rewards")},
        {"icon_navbar_home", QStringLiteral("Shops")}}},
  };
};

TEST_F(CollectionViewTest, IconGridAndTileStripDrawAtEveryPhoneWidth) {
  for (const int width : {320, 375, 414}) {
    SCOPED_TRACE(width);
    HomeScreen home;
    View screen(QRectF(0, 0, width, 480));
    screen.setBackgroundColor(QColor(0xef, 0xef, 0xf4));

    auto gridLayout = std::make_unique<CollectionViewFlowLayout>();
    // Four icons and three 10-point gaps fill the width between the 10-point insets exactly; at
    // 320, (320 - 50) / 4 = 67.5.
    const double iconWidth = (width - 2 * 10 - 3 * 10) / 4.0;
    gridLayout->setItemSize(QSizeF(iconWidth, 76));
    gridLayout->setSectionInset({0, 10, 10, 10});
    // Only the height counts going down; the header spans the full width.
    gridLayout->setHeaderReferenceSize(QSizeF(0, 30));
    auto *grid = new CollectionView(QRectF(0, 0, width, 310), std::move(gridLayout), &screen);
    grid->registerClass_forCellWithReuseIdentifier(
        [size = QSizeF(iconWidth, 76)] { return new IconCell(size); }, QStringLiteral("icon"));
    grid->setDataSource(&home);
    grid->setDelegate(&home);

    auto *caption = new Label(QRectF(12, 320, 300, 24), &screen);
    caption->setFont(Font::boldSystemFont(14));
    caption->setText(QStringLiteral("Recommended"));
    auto stripLayout = std::make_unique<CollectionViewFlowLayout>();
    tileStrip(*stripLayout);
    // Adds 10-point insets at both ends of the strip.
    stripLayout->setSectionInset({0, 10, 0, 10});
    auto *strip = new CollectionView(QRectF(0, 350, width, 100), std::move(stripLayout), &screen);
    // Set before the strip gets its data source, so the strip's questions take the strip branch.
    home.strip = strip;
    strip->registerClass_forCellWithReuseIdentifier([] { return new TileStripCell(); },
                                                    QStringLiteral("tile"));
    strip->setDataSource(&home);
    strip->setDelegate(&home);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

    // Four to a row, flush with the insets; the second row under the first.
    const auto frameOf = [](CollectionView *view, const IndexPath &path) {
      return view->layoutAttributesForItemAtIndexPath(path)->frame;
    };
    // Section 0: the header covers 0 to 30 and rows start at 30 and 30 + 76 + 10 = 116; the fourth
    // icon ends flush at width - 10.
    EXPECT_EQ(frameOf(grid, itemAt(0, 0)), QRectF(10, 30, iconWidth, 76));
    EXPECT_EQ(frameOf(grid, itemAt(0, 3)).right(), width - 10);
    EXPECT_EQ(frameOf(grid, itemAt(0, 3)).top(), 30);
    EXPECT_EQ(frameOf(grid, itemAt(0, 4)), QRectF(10, 116, iconWidth, 76));
    // Section 1: header at 202, icons from 232.
    EXPECT_EQ(frameOf(grid, itemAt(1, 2)), QRectF(10 + 2 * (iconWidth + 10), 232, iconWidth, 76));
    // Section 1's icons end at 232 + 76 = 308; adding the 10-point bottom inset gives 318.
    EXPECT_EQ(grid->contentSize(), QSizeF(width, 318));
    // All six Business icons and all three Tools icons fit in the 310-point-high grid.
    EXPECT_EQ(grid->visibleCells().size(), 9);
    // Tile 2 starts at 10 + 2 x 105 = 220.
    EXPECT_EQ(frameOf(strip, itemAt(0, 2)), QRectF(220, 0, 100, 100));
    EXPECT_EQ(strip->contentSize(), QSizeF(10 + 8 * 105 - 5 + 10, 100));
    // At 320, tiles 0 to 2 end at 320 and tile 3 starts at 325, out of sight; at 375 and 414, tile
    // 3 is at least partly in sight.
    EXPECT_EQ(strip->indexPathsForVisibleItems().size(), width > 320 ? 4 : 3);

    // Renders the whole screen and compares it with a stored picture named for the width.
    const QImage picture = screen.renderImage();
    EXPECT_TRUE(matchesReferencePicture(picture, QStringLiteral("collection-%1").arg(width)));
  }
}

}  // namespace
