/*
 * Tests the older search page by driving it on the shared navigation stack. Each test types and
 * searches, taps history rows or the clear button, and then checks three things: the history file,
 * the product list the page pushes, and the request bodies the server received. The fixture
 * helpers all use the `page` pointer, so `openPage` must run before `searchFor`, `rowTexts`,
 * `tapRow` or `returnToPage`. The history file is read and written directly through
 * `SearchHistoryFile`, so what the page stored can be compared with what its table shows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>

#include "catalog/CatalogScreens.h"
#include "catalog/MainSearchVC.h"
#include "catalog/ProductsVC.h"
#include "catalog/SearchHistoryFile.h"
#include "platform/Paths.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/requests/ProductsMessage.h"
#include "tests/support/AlertSummaries.h"
#include "tests/catalog/SearchTyping.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"

namespace {

// A gesture whose state the test sets, as the system would.
class SettableGesture : public TapGestureRecognizer {
 public:
  using TapGestureRecognizer::TapGestureRecognizer;
  using GestureRecognizer::setState;
};

// The older search page over a plain screen, against the stand-in server;
// the product list it opens is the real one.
class MainSearchVCTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    // Screens are registered ahead of the base setup, and `openPage` later creates the page by its
    // registered name.
    registerCatalogScreens();
    ScreenStackTest::SetUp();
    // For the whole test, every request with business code qm0010 gets code 0000, text ok and an
    // empty `dataList`.
    server.setOverride("qm0010", answer("0000", "ok", {{"dataList", QVariantList()}}));
  }

  MainSearchVC *openPage() {
    // `page` is a `QPointer`, so it becomes null once the page object is destroyed, for example by
    // `closePages`.
    page = open<MainSearchVC>(QStringLiteral("MainSearchVC"));
    // Typing goes to the active window; windows of other tests may have taken that.
    ApplicationWindow::shared().activateWindow();
    // A window that never activates only fails the check, not the test run; the page is still
    // returned.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ApplicationWindow::shared()));
    return page;
  }

  void searchFor(const QString &key) { typeAndSearch(page->searchBar(), key); }

  // The product list on top, if the page opened one; back to the page after.
  ProductsVC *openedList() {
    // Pending events are handled first, so the top controller reflects what the last search or tap
    // did.
    QCoreApplication::processEvents();
    // `qobject_cast` gives null when the top is the page itself or anything other than a
    // `ProductsVC`, which is how callers detect that no list opened.
    return qobject_cast<ProductsVC *>(nav->topViewController());
  }
  void returnToPage() {
    // The pop is not animated, so the page is on top at once.
    nav->popToViewController(page, false);
    // The list's "no more" note would take the next tap.
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    // Waits up to `kWaitMs` for the page to count as appeared, because the page reads the history
    // file again on appearing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isAppeared(); }, kWaitMs));
  }

  QStringList rowTexts() const {
    TableView *table = page->searchHistoryTable();
    QStringList texts;
    // Rows are read through the table's own cells in section 0, so the list follows the on-screen
    // order.
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
      texts << table->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0))->textLabel()->text();
    return texts;
  }
  void tapRow(int row) {
    TableView *table = page->searchHistoryTable();
    // `rectForRowAtIndexPath` is in content coordinates; subtracting `contentOffset` gives view
    // coordinates. For example, a row centred at y 60 with offset 20 is tapped at y 40.
    tapIn(table, table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0)).center() -
                     table->contentOffset());
  }
  bool showsHistory() const {
    return !page->searchHistoryTable()->hidden() && !page->noSearchHistoryImageview()->hidden();
  }

  // Uses the body of the last recorded request, index size − 1, so at least one request must
  // exist.
  QVariantMap lastBody() const { return sentBody(static_cast<int>(server.requests().size()) - 1); }

  QPointer<MainSearchVC> page;
};

// Checks the layout on two screen sizes; the bar fills the width under the 20-point top strip.
TEST_F(MainSearchVCTest, LayoutFollowsTheScreen) {
  for (const QSize screen : {QSize(375, 667), QSize(320, 568)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    // The stack is rebuilt after each size change so the page is laid out for the new screen.
    makeStack();
    const double w = screen.width();
    const double h = screen.height();
    openPage();
    View *root = page->view();
    EXPECT_EQ(root->backgroundColor(), QColor(Qt::black));
    EXPECT_TRUE(nav->isNavigationBarHidden());

    SearchBar *bar = page->searchBar();
    EXPECT_EQ(root->viewWithTag(MainSearchVC::kSearchBarTag), bar);
    EXPECT_EQ(bar->frame(), QRectF(0, 20, w, 44));
    EXPECT_EQ(bar->placeholder(), "请输入搜索关键字");
    EXPECT_EQ(bar->backgroundView(), nullptr);
    EXPECT_EQ(bar->backgroundColor(), QColor(255, 127, 0));

    ImageView *picture = page->noSearchHistoryImageview();
    EXPECT_EQ(root->viewWithTag(MainSearchVC::kNoHistoryTag), picture);
    // The picture starts under the bar at 64 and ends 113 points above the bottom: on a 667-high
    // screen it is 554 tall.
    EXPECT_EQ(picture->frame(), QRectF(0, 64, w, h - 113));
    EXPECT_EQ(picture->image().bitmap(), Image::named("no_search_history").bitmap());
    EXPECT_EQ(picture->backgroundColor(), QColor(Qt::white));
    EXPECT_TRUE(picture->userInteractionEnabled());

    TableView *table = page->searchHistoryTable();
    EXPECT_EQ(root->viewWithTag(MainSearchVC::kHistoryTableTag), table);
    EXPECT_EQ(table->frame(), QRectF(0, 64, w, h - 113));
    // A later child index puts the table above the picture when both are shown.
    EXPECT_GT(root->children().indexOf(table), root->children().indexOf(picture));
    View *footer = table->tableFooterView();
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->frame(), QRectF(0, 0, w, 40));
    EXPECT_EQ(page->clearButton()->frame(), QRectF(10, 5, w - 20, 30));
    EXPECT_EQ(page->clearButton()->currentTitle(), "清空搜索纪录");
    // No history file: the picture shows.
    EXPECT_TRUE(table->hidden());
    // Pages are closed so the next size opens a fresh page.
    closePages();
  }
}

TEST_F(MainSearchVCTest, EverySearchIsRecordedFirstAndOnlyATextOpensTheList) {
  SearchHistoryFile::write({QStringLiteral("旧的")});
  openPage();
  EXPECT_EQ(rowTexts(), QStringList{"旧的"});
  struct Case {
    QString key;
    QStringList history;
    bool opens;
  };
  // Every search puts its key first, even a repeated key or an empty one, and keeps the
  // surrounding spaces. Only a non-empty key pushes a list.
  const Case cases[] = {
      {"mate", {"mate", "旧的"}, true},
      {"mate", {"mate", "mate", "旧的"}, true},
      {" 华为 ", {" 华为 ", "mate", "mate", "旧的"}, true},
      {"", {"", " 华为 ", "mate", "mate", "旧的"}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key.toStdString());
    // The request count before the search lets the test wait for exactly the one the list sends.
    const int before = static_cast<int>(server.requests().size());
    ASSERT_NO_FATAL_FAILURE(searchFor(c.key));
    EXPECT_EQ(SearchHistoryFile::read(), c.history);
    ProductsVC *list = openedList();
    if (!c.opens) {
      EXPECT_EQ(list, nullptr);
      EXPECT_EQ(nav->topViewController(), page);
      continue;
    }
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
    EXPECT_EQ(list->params().value("searchKey"), c.key);
    EXPECT_TRUE(list->params().value("moduleId").isNull());
    // The list's request must be answered before its body is read.
    ASSERT_TRUE(waitForAnswers(before + 1));
    EXPECT_EQ(lastBody().value("searchKey"), c.key);
    ASSERT_NO_FATAL_FAILURE(returnToPage());
    // Back on the page, the table shows the file's order.
    EXPECT_EQ(rowTexts(), c.history);
  }

  // A row searches again and leaves the history as it is; the empty row opens nothing.
  tapRow(1);
  // Row 1 holds " 华为 " after the last case, and tapping it searches with that key unchanged.
  ProductsVC *list = openedList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->params().value("searchKey"), " 华为 ");
  ASSERT_NO_FATAL_FAILURE(returnToPage());
  // Row 0 holds the empty key, which opens no list.
  tapRow(0);
  EXPECT_EQ(openedList(), nullptr);
  // Taps on rows do not change the history file.
  EXPECT_EQ(SearchHistoryFile::read(), (QStringList{"", " 华为 ", "mate", "mate", "旧的"}));
}

TEST_F(MainSearchVCTest, HistoryIsReadAgainEachTimeThePageAppears) {
  openPage();
  EXPECT_TRUE(page->searchHistoryTable()->hidden());
  EXPECT_FALSE(page->noSearchHistoryImageview()->hidden());
  // The count is taken before the search so `waitForAnswers` waits for this list's request.
  const int before = static_cast<int>(server.requests().size());
  ASSERT_NO_FATAL_FAILURE(searchFor("nokia"));
  ASSERT_NE(openedList(), nullptr);
  // The list's answer first: otherwise the next list asks while this one's
  // request still runs, and one of them may end in an alert.
  ASSERT_TRUE(waitForAnswers(before + 1));
  // Written meanwhile by the other search page.
  SearchHistoryFile::write({"x", "nokia"});
  // Returning makes the page reread the file, so the rows written while it was covered appear.
  ASSERT_NO_FATAL_FAILURE(returnToPage());
  EXPECT_FALSE(page->searchHistoryTable()->hidden());
  EXPECT_EQ(rowTexts(), (QStringList{"x", "nokia"}));

  // A file that cannot be read counts as no history.
  tapRow(0);
  ASSERT_NE(openedList(), nullptr);
  // Overwrites the history file with a cut-off plist while the list covers the page.
  QFile file(Paths::inDocuments("SearchHistory.xml"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<plist><array><string>cut");
  file.close();
  ASSERT_NO_FATAL_FAILURE(returnToPage());
  // An unreadable file leaves the table hidden and the empty picture showing.
  EXPECT_TRUE(page->searchHistoryTable()->hidden());
  EXPECT_FALSE(page->noSearchHistoryImageview()->hidden());
}

TEST_F(MainSearchVCTest, ClearingHidesTheTableAndLeavesAnEmptyList) {
  SearchHistoryFile::write({"a", "b"});
  openPage();
  ASSERT_FALSE(page->searchHistoryTable()->hidden());
  tap(page->clearButton());
  EXPECT_TRUE(page->searchHistoryTable()->hidden());
  EXPECT_FALSE(page->noSearchHistoryImageview()->hidden());
  EXPECT_EQ(page->searchHistoryList(), QStringList());
  // Clearing keeps the file on disk, holding an empty list rather than being removed.
  ASSERT_TRUE(QFile::exists(Paths::inDocuments("SearchHistory.xml")));
  EXPECT_EQ(SearchHistoryFile::read(), QStringList());
  // `getDocumentPath` must match the documents directory the file is kept in.
  EXPECT_EQ(page->getDocumentPath(), Paths::documentsDir());

  // The next search starts the list again.
  ASSERT_NO_FATAL_FAILURE(searchFor("c"));
  // After clearing, a search records only its own key.
  EXPECT_EQ(SearchHistoryFile::read(), QStringList{"c"});
}

// Editing shows a cancel button whose title is white in both normal and highlighted states.
TEST_F(MainSearchVCTest, EditingShowsAWhiteCancelThatEmptiesTheText) {
  openPage();
  SearchBar *bar = page->searchBar();
  tap(bar->textField());
  ASSERT_TRUE(bar->isFirstResponder());
  EXPECT_TRUE(bar->showsCancelButton());
  EXPECT_EQ(bar->cancelButton()->titleColorForState(Button::Normal), QColor(Qt::white));
  EXPECT_EQ(bar->cancelButton()->titleColorForState(Button::Highlighted), QColor(Qt::white));
  QTest::keyClicks(QApplication::focusWidget(), "abc");
  EXPECT_EQ(bar->text(), "abc");
  // The cancel tap is sent only after the button's alpha has reached 1.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->cancelButton()->alpha() == 1; }, kWaitMs));
  tap(bar->cancelButton());
  EXPECT_EQ(bar->text(), QString());
  EXPECT_FALSE(bar->showsCancelButton());
  EXPECT_FALSE(bar->isFirstResponder());
  // Cancelling records no search: no history file can be read back.
  EXPECT_FALSE(SearchHistoryFile::read().has_value());
}

TEST_F(MainSearchVCTest, AnEndedGestureEmptiesTheSearchText) {
  openPage();
  SearchBar *bar = page->searchBar();
  struct Case {
    GestureRecognizer::State state;
    QString left;
  };
  // Only an `Ended` gesture clears the text and ends editing; `Began` leaves "abc" and the bar
  // still first responder.
  const Case cases[] = {{GestureRecognizer::State::Began, "abc"}, {GestureRecognizer::State::Ended, ""}};
  for (const Case &c : cases) {
    // Each case taps first, so the bar is editing before the gesture arrives.
    tap(bar->textField());
    bar->setText("abc");
    // The gesture's own callback does nothing; `gestureAction` is called directly, so only the set
    // state matters.
    SettableGesture gesture([](GestureRecognizer &) {});
    gesture.setState(c.state);
    page->gestureAction(gesture);
    EXPECT_EQ(bar->text(), c.left);
    EXPECT_EQ(bar->isFirstResponder(), c.left == "abc");
  }
}

TEST_F(MainSearchVCTest, AFailedListRequestIsToldInAnAlert) {
  openPage();
  struct Case {
    QString code;
    QVariantMap extra;
    QStringList alerts;
  };
  const QString list = ProductsMessage::getBizCode();
  // A string `MSG` is shown as it stands; a null or missing `MSG` falls back to the default text;
  // a reply for another business code shows no alert.
  const Case cases[] = {
      {list, {{"errorCode", "5001"}, {"MSG", "系统繁忙"}}, {"0|提示信息|系统繁忙|确定"}},
      {list, {{"errorCode", "5001"}, {"MSG", jsonNull()}}, {"0|提示信息|搜索失败！|确定"}},
      {list, {{"errorCode", "9999"}}, {"0|提示信息|搜索失败！|确定"}},
      {"qm0036", {{"errorCode", "5001"}, {"MSG", "x"}}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.alerts.join(' ').toStdString());
    QVariantMap result = c.extra;
    result.insert("bussineCode", c.code);
    page->requestFailed(result);
    // Each summary joins the alert's fields with "|".
    EXPECT_EQ(visibleAlertSummaries(), c.alerts);
    // Alerts are deleted so the next case starts with none visible.
    qDeleteAll(AlertView::visibleAlerts());
  }
}

// Takes two reference pictures per width: the empty page, and the page editing with four history
// rows.
TEST_F(MainSearchVCTest, Screenshots) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize({width, 667});
    makeStack();
    // Removing the file makes the page show its no-history picture.
    QFile::remove(Paths::inDocuments("SearchHistory.xml"));
    openPage();
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("older-search-empty-%1").arg(width)));
    closePages();
    SearchHistoryFile::write({"华为 Mate 8", "iPhone 6s", "小米", "合约机 4G"});
    openPage();
    tap(page->searchBar()->textField());
    // The picture is taken only once the cancel button is fully opaque, so both widths are
    // captured in the same state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->searchBar()->cancelButton()->alpha() == 1; }, kWaitMs));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("older-search-history-%1").arg(width)));
    closePages();
  }
}

}  // namespace
