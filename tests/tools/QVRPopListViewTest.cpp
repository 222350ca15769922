/*
 * Tests QVRPopListView, a chooser for a list of dictionaries whose visible box, a PopoverListView,
 * is placed on the shared window while the QVRPopListView itself stays hidden. QVRPopListOwner
 * acts as the delegate: it records each row reported through sureDoneWith and, when closeOnChoice
 * is set, closes and destroys the list inside that call. The fixture builds each list the way its
 * callers do, frame and title first, then isTitle, then the delegate. It keeps a QPointer to the
 * box, so a test can see the box deleted once deferred deletions are flushed. The tests cover
 * placement, row text, marks, reports on tap, closing, backdrop taps, missing delegates, title
 * mode with its two buttons, and the return key.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverListView.h"
#include "platform/ui/TextField.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tools/QVRPopListView.h"

namespace {

// Boxes queued for deferred deletion are removed now, so the QPointers checked afterwards are
// already null.
void qvrPopListDeliverDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

QVariantMap qvrPopListReader(const QString &name, const QString &uuid) {
  // Only "name" is shown as row text; "uuid" makes each reported dictionary distinct.
  return {{QStringLiteral("name"), name}, {QStringLiteral("uuid"), uuid}};
}

const QVariantList kQVRPopListReaders = {
    qvrPopListReader(QStringLiteral("KT8000"), QStringLiteral("uuid-0")),
    qvrPopListReader(QStringLiteral("SR-BT-2"), QStringLiteral("uuid-1")),
    qvrPopListReader(QStringLiteral("BLE-ID"), QStringLiteral("uuid-2")),
};

// Writes down every choice; closes and drops the list in sureDoneWith when
// told to, as the screens do.
class QVRPopListOwner : public QVRPopListViewDelegate {
 public:
  void sureDoneWith(const QVariantMap &row) override {
    reports.push_back(row);
    // Closing and then resetting destroys the list inside its own callback; the test of an owner
    // closing here checks that a second tap on the same spot is not reported.
    if (closeOnChoice && list != nullptr) {
      list->dissViewClose();
      list.reset();
    }
  }

  std::vector<QVariantMap> reports;
  // When true, the first report closes the list, so later taps have no box to land on.
  bool closeOnChoice = false;
  std::unique_ptr<QVRPopListView> list;
};

class QVRPopListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    View::setAnimationsInstant(true);
    ApplicationWindow::setScreenSize({375, 667});
    // A fresh empty content view, so nothing an earlier test added is under the box or the taps.
    window.setContent(new View());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void TearDown() override {
    // The list goes first and its deletions are flushed, so the box is removed before the content
    // is cleared.
    owner.list.reset();
    qvrPopListDeliverDeletes();
    window.setContent(nullptr);
    ApplicationWindow::setScreenSize({375, 667});
    View::setAnimationsInstant(false);
  }

  // As the screens ask: 200 wide, 55 per row plus 50, delegate set after.
  QVRPopListView *open(const QVariantList &rows, bool isTitle = false) {
    // The row height matches what callers use: two rows give 55 times 2 plus 50, that is 160
    // points, and three give 215.
    owner.list = std::make_unique<QVRPopListView>(QRectF(0, 0, 200, 55.0 * rows.size() + 50), rows,
                                                  QStringLiteral("选择蓝牙读卡器类型"));
    owner.list->setIsTitle(isTitle);
    owner.list->setDelegate(&owner);
    // Kept as a QPointer, so the box turns null once closing has deleted it.
    box = owner.list->listView();
    return owner.list.get();
  }

  void tapRow(int row) {
    PopoverListCell *cell = box->cellForRow(row);
    // An ASSERT in a helper returns only from the helper, so the calling test goes on to its next
    // check.
    ASSERT_NE(cell, nullptr);
    tapIn(cell, QRectF(cell->rect()).center());
  }

  // Which rows show the selected mark, which the normal one.
  std::vector<QString> marks() {
    std::vector<QString> result;
    // Marks are told apart by comparing each row image's bitmap cache key with the keys of the two
    // named images; no image gives "none" and any other image "other".
    const qint64 selected = Image::named(QVRPopListView::kSelectedImage).bitmap().cacheKey();
    const qint64 normal = Image::named(QVRPopListView::kNormalImage).bitmap().cacheKey();
    for (int row = 0; row < box->numberOfRows(); ++row) {
      const Image &image = box->cellForRow(row)->imageView()->image();
      result.push_back(image.isNull()                          ? QStringLiteral("none")
                       : image.bitmap().cacheKey() == selected ? QStringLiteral("selected")
                       : image.bitmap().cacheKey() == normal   ? QStringLiteral("normal")
                                                               : QStringLiteral("other"));
    }
    return result;
  }

  ApplicationWindow &window = ApplicationWindow::shared();
  QVRPopListOwner owner;
  QPointer<PopoverListView> box;
};

TEST_F(QVRPopListViewTest, ShowsTheRowsCentredOnTheKeyWindowOnEveryScreenWidth) {
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == screen; }));
    QVRPopListView *popList = open(kQVRPopListReaders.mid(0, 2));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), &window);
    // Centred on the window: on 320 by 568 the 200 by 160 box sits at 60, 204; on 375 by 667 at
    // 87.5, 253.5.
    EXPECT_EQ(box->frame(), QRectF((screen.width() - 200) / 2.0, (screen.height() - 160) / 2.0, 200, 160));
    EXPECT_EQ(popList->frame(), QRectF(0, 0, 200, 160));
    EXPECT_FALSE(popList->isVisible());  // only the box is seen
    EXPECT_EQ(box->titleLabel()->text(), QStringLiteral("选择蓝牙读卡器类型"));
    // The rows are kept as they were passed in.
    EXPECT_EQ(popList->dateData(), kQVRPopListReaders.mid(0, 2));
    // Before any tap there is no reported row and no selection.
    EXPECT_TRUE(popList->state_info().isEmpty());
    EXPECT_FALSE(popList->selectedIndexPath().has_value());
    EXPECT_FALSE(popList->isTitle());
    ASSERT_EQ(box->numberOfRows(), 2);
    for (int row = 0; row < 2; ++row) {
      Label *label = box->cellForRow(row)->textLabel();
      EXPECT_EQ(label->text(), kQVRPopListReaders.at(row).toMap().value("name").toString());
      EXPECT_EQ(label->font(), Font::boldSystemFont(17));
      EXPECT_EQ(label->lineBreakMode(), LineBreakMode::CharWrap);
      EXPECT_EQ(label->numberOfLines(), 0);
    }
    EXPECT_EQ(marks(), (std::vector<QString>{"normal", "normal"}));
    tapRow(1);  // the mark, for the picture
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("pop_list_view_%1").arg(screen.width())));
    owner.list.reset();
    qvrPopListDeliverDeletes();
    EXPECT_EQ(box, nullptr);  // the box goes with its list
  }
}

// Each tap reports its row at once, extra keys included; only the row
// tapped last carries the selected mark.
TEST_F(QVRPopListViewTest, EachTapReportsItsRowAndMovesTheMark) {
  struct Case {
    const char *name;
    std::vector<int> taps;
    std::vector<QString> marks;
  };
  // Tapping the same row twice reports it twice; the mark stays on it.
  const Case cases[] = {
      {"one tap", {2}, {"normal", "normal", "selected"}},
      {"row 2 then row 1", {2, 1}, {"normal", "selected", "normal"}},
      {"the same row twice", {0, 0}, {"selected", "normal", "normal"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    owner.reports.clear();
    QVRPopListView *popList = open(kQVRPopListReaders);
    for (const int row : c.taps) tapRow(row);
    std::vector<QVariantMap> expected;
    // The expected reports follow the taps in order, repeats included.
    for (const int row : c.taps) expected.push_back(kQVRPopListReaders.at(row).toMap());
    EXPECT_EQ(owner.reports, expected);
    EXPECT_EQ(marks(), c.marks);
    // state_info holds the row reported last.
    EXPECT_EQ(popList->state_info(), expected.back());
    EXPECT_EQ(popList->selectedIndexPath(), IndexPath::indexPathForRow_inSection(c.taps.back(), 0));
    EXPECT_TRUE(box->isVisible());  // open until the owner closes it
  }
}

// A row without "name" shows no text but is chosen like any other, its
// dictionary reported as it stands.
TEST_F(QVRPopListViewTest, RowsWithoutANameShowNoTextAndAreReportedUnchanged) {
  struct Case {
    const char *name;
    QVariantMap row;
  };
  // Each case lacks a usable name: other keys only, no keys, or a null name.
  const Case cases[] = {
      {"only other keys", {{"uuid", "uuid-9"}, {"rssi", -60}}},
      {"empty dictionary", {}},
      {"null name", {{"name", QVariant()}, {"uuid", "uuid-8"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    owner.reports.clear();
    // A named row comes first, so the row under test is row 1.
    open({kQVRPopListReaders.at(0), c.row});
    EXPECT_EQ(box->cellForRow(1)->textLabel()->text(), QString());
    EXPECT_EQ(marks(), (std::vector<QString>{"normal", "normal"}));
    tapRow(1);
    EXPECT_EQ(owner.reports, std::vector<QVariantMap>{c.row});
    EXPECT_EQ(marks(), (std::vector<QString>{"normal", "selected"}));
  }
}

TEST_F(QVRPopListViewTest, AnOwnerClosingInSureDoneWithHearsOncePerBox) {
  owner.closeOnChoice = true;
  open(kQVRPopListReaders);
  ASSERT_NE(box, nullptr);
  const PopoverListCell *cell = box->cellForRow(1);
  // The point is taken in window coordinates before the first tap, because the cell is destroyed
  // by it; the second tap then lands wherever the box was.
  const QPoint point = cell->mapTo(&window, QRectF(cell->rect()).center().toPoint());
  tapIn(&window, point);
  tapIn(&window, point);
  // After the flush, both the list and its box must be gone.
  qvrPopListDeliverDeletes();
  EXPECT_EQ(owner.reports, std::vector<QVariantMap>{kQVRPopListReaders.at(1).toMap()});
  EXPECT_EQ(owner.list, nullptr);
  EXPECT_EQ(box, nullptr);

  // The next question is a new list, heard once again.
  open(kQVRPopListReaders);
  tapRow(0);
  EXPECT_EQ(owner.reports.size(), 2u);
  EXPECT_EQ(owner.reports.back(), kQVRPopListReaders.at(0).toMap());
}

TEST_F(QVRPopListViewTest, CloseDropsTheRowsAndTheChoiceButKeepsSelectionAndDelegate) {
  QVRPopListView *popList = open(kQVRPopListReaders);
  tapRow(2);
  popList->dissViewClose();
  // Closing queues the box for deletion; the flush makes that visible.
  qvrPopListDeliverDeletes();
  EXPECT_EQ(box, nullptr);
  EXPECT_EQ(popList->listView(), nullptr);
  EXPECT_TRUE(popList->dateData().isEmpty());
  EXPECT_TRUE(popList->state_info().isEmpty());
  // Closing keeps the selection and the delegate, but not the rows or the reported row.
  EXPECT_EQ(popList->selectedIndexPath(), IndexPath::indexPathForRow_inSection(2, 0));
  EXPECT_EQ(popList->delegate(), &owner);
  popList->dissViewClose();  // closing twice is harmless
  EXPECT_EQ(owner.reports.size(), 1u);
}

TEST_F(QVRPopListViewTest, ABackdropTapClosesTheBoxWithoutAReport) {
  QVRPopListView *popList = open(kQVRPopListReaders);
  // Three rows give a 200 by 215 box spanning 87.5 to 287.5 across and 226 to 441 down, so 10, 600
  // lies on the backdrop only.
  tapIn(&window, QPointF(10, 600));
  qvrPopListDeliverDeletes();
  EXPECT_EQ(box, nullptr);
  EXPECT_EQ(popList->listView(), nullptr);
  EXPECT_TRUE(owner.reports.empty());
  // The list keeps its rows until its owner drops it.
  EXPECT_EQ(popList->dateData(), kQVRPopListReaders);
}

// Without a delegate, or with one that is gone, a tap only moves the mark.
TEST_F(QVRPopListViewTest, TapsWithoutALiveDelegateOnlyMoveTheMark) {
  for (const bool delegateGone : {false, true}) {
    SCOPED_TRACE(delegateGone ? "delegate gone" : "no delegate");
    // Per iteration, either no delegate is set, or one that is destroyed before the tap.
    auto gone = std::make_unique<QVRPopListOwner>();
    open(kQVRPopListReaders);
    // The fixture's owner is replaced as delegate, so its reports must stay empty.
    owner.list->setDelegate(delegateGone ? gone.get() : nullptr);
    gone.reset();
    tapRow(1);
    EXPECT_EQ(marks(), (std::vector<QString>{"normal", "selected", "normal"}));
    EXPECT_EQ(owner.list->state_info(), kQVRPopListReaders.at(1).toMap());
    EXPECT_TRUE(owner.reports.empty());
  }
}

// In title mode a tap only moves the mark and the last row stays blank;
// the done button of the second form reports the row tapped last.
TEST_F(QVRPopListViewTest, TitleModeReportsOnlyThroughTheDoneButton) {
  struct Case {
    const char *name;
    std::vector<int> taps;
    QVariantMap reported;
  };
  // Pressing done with no row tapped reports an empty dictionary.
  const Case cases[] = {
      {"no tap", {}, {}},
      {"one tap", {1}, kQVRPopListReaders.at(1).toMap()},
      {"the last tap counts", {1, 0}, kQVRPopListReaders.at(0).toMap()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    owner.reports.clear();
    owner.list = std::make_unique<QVRPopListView>(
        QRectF(0, 0, 200, 55.0 * 3 + 50 + PopoverListView::kButtonHeight), kQVRPopListReaders);
    owner.list->setIsTitle(true);
    owner.list->setDelegate(&owner);
    box = owner.list->listView();
    EXPECT_EQ(box->titleLabel()->text(), QStringLiteral("选择取消原因"));
    EXPECT_EQ(box->cellForRow(2)->textLabel()->text(), QString());
    // The last row has neither text nor image, so its mark reads "none".
    EXPECT_EQ(marks(), (std::vector<QString>{"normal", "normal", "none"}));

    for (const int row : c.taps) tapRow(row);
    // In title mode a tap only moves the mark; nothing is reported yet.
    EXPECT_TRUE(owner.reports.empty());
    // Done lies 150 points from the box's left edge and half a button height above its bottom;
    // cancel is 100 points further left, at 50.
    const QPointF done = box->frame().bottomLeft() + QPointF(150, -PopoverListView::kButtonHeight / 2);
    tapIn(&window, done);
    EXPECT_EQ(owner.reports, std::vector<QVariantMap>{c.reported});
    // Done reports but does not close the box.
    EXPECT_TRUE(box->isVisible());

    // Cancel closes the box without a word.
    tapIn(&window, done - QPointF(100, 0));
    // Cancel queues the box for deletion, with no further report.
    qvrPopListDeliverDeletes();
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(owner.reports.size(), 1u);
  }
}

TEST_F(QVRPopListViewTest, ThePlainViewShowsNothing) {
  // Built from a frame alone, the view has no box and no rows.
  QVRPopListView popList(QRectF(0, 0, 200, 160));
  EXPECT_EQ(popList.listView(), nullptr);
  EXPECT_TRUE(popList.dateData().isEmpty());
  EXPECT_EQ(popList.frame(), QRectF(0, 0, 200, 160));
}

TEST_F(QVRPopListViewTest, TheReturnKeyEndsEditing) {
  // The field is parented to the window content, so it can become first responder.
  auto *field = new TextField(QRectF(10, 100, 200, 40), window.content());
  field->show();
  ASSERT_TRUE(field->becomeFirstResponder());
  ASSERT_TRUE(field->isEditing());
  QVRPopListView popList(QRectF(0, 0, 200, 160));
  // The field handed in belongs to no list, yet its editing ends and true is returned.
  EXPECT_TRUE(popList.textFieldShouldReturn(*field));
  EXPECT_FALSE(field->isEditing());
}

}  // namespace
