/*
 * Builds and drives the older search page. loadView lays a history table over a no-history
 * picture, beneath an orange search bar; viewWillAppear rereads the history file each time and
 * shows the table only when it holds keys. A search from the bar prepends its text to the history,
 * writes the whole list back and opens the product list, while a history row only opens it. The
 * clear button writes an empty list and hides the table, so the picture shows. Reply callbacks
 * alert only about a failed product list request.
 */
#include "catalog/MainSearchVC.h"

#include <QFileInfo>

#include "catalog/ProductsVC.h"
#include "catalog/SearchHistoryFile.h"
#include "catalog/SearchPageParts.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/ReplyValues.h"
#include "protocol/requests/ProductsMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"

MainSearchVC::MainSearchVC(QObject *parent) : ViewController(parent) {}

MainSearchVC::~MainSearchVC() = default;

void MainSearchVC::loadView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  auto *root = new View(QRectF(0, 0, width, height));
  root->setBackgroundColor(Qt::black);
  setView(root);
  // The page draws its own bar in place of the navigation bar.
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);

  // The bar sits just below the status bar, at title bar height, and reports its events to this
  // page.
  searchBar_ = SearchPageParts::newOrangeSearchBar(QRectF(0, kStatusBarHeight, width, kTitleBarHeight), this);
  root->addSubview(searchBar_);

  // Both fill the page down to the tab bar; the table lies over the picture.
  const QRectF below(0, kTitleBarBottom, width, height - 113);
  noSearchHistoryImageview_ = new ImageView(below);
  noSearchHistoryImageview_->setImage(Image::named(QStringLiteral("no_search_history")));
  // Stretched to the page's height the round picture would become an oval.
  noSearchHistoryImageview_->setContentMode(ImageView::ContentMode::Center);
  noSearchHistoryImageview_->setBackgroundColor(Qt::white);
  // Tags let the page's views be found by number.
  noSearchHistoryImageview_->setTag(kNoHistoryTag);
  noSearchHistoryImageview_->setUserInteractionEnabled(true);
  root->addSubview(noSearchHistoryImageview_);

  searchHistoryTable_ = new TableView(below, TableViewStyle::Plain);
  searchHistoryTable_->setTag(kHistoryTableTag);
  searchHistoryTable_->setDataSource(this);
  searchHistoryTable_->setDelegate(this);
  Button *clear = nullptr;
  // The footer helper hands back its clear button through the out-parameter so it can be wired up
  // here.
  searchHistoryTable_->setTableFooterView(SearchPageParts::newClearHistoryFooter(width, &clear));
  clearButton_ = clear;
  connect(clearButton_, &Button::touchUpInside, this, &MainSearchVC::clearSearchHistroy);
  root->addSubview(searchHistoryTable_);
}

void MainSearchVC::viewWillAppear(bool /*animated*/) {
  // Searches made elsewhere meanwhile show when the agent comes back.
  searchHistoryList_ = getSearchHistoryList();
  // A missing or unreadable file gives nothing, which hides the table just as an empty list does.
  const bool hasHistory = searchHistoryList_ && !searchHistoryList_->isEmpty();
  searchHistoryTable_->setHidden(!hasHistory);
  if (hasHistory) searchHistoryTable_->reloadData();
}

// The directory that holds the history file.
QString MainSearchVC::getDocumentPath() const { return QFileInfo(SearchHistoryFile::path()).path(); }

std::optional<QStringList> MainSearchVC::getSearchHistoryList() const { return SearchHistoryFile::read(); }

void MainSearchVC::saveSearchHistoryList(const QStringList &keys) {
  // A failed write is not reported: the next search writes the whole list again.
  SearchHistoryFile::write(keys);
}

void MainSearchVC::clearSearchHistroy() {
  // An empty list rather than nothing, so later searches prepend to it.
  searchHistoryList_ = QStringList();
  saveSearchHistoryList(*searchHistoryList_);
  searchHistoryTable_->reloadData();
  // Hiding the table uncovers the no-history picture beneath it.
  searchHistoryTable_->setHidden(true);
}

void MainSearchVC::searchAction(const QString &text) {
  // An empty key opens nothing, though searchBarSearchButtonClicked has already recorded it.
  if (text.isEmpty()) return;
  auto *list = new ProductsVC();
  list->setParams(SearchPageParts::productListParams(text));
  // Pushed animated, with the bottom bar hidden.
  pushScreen(*this, list, {.animated = true, .hidesBottomBar = true});
}

void MainSearchVC::gestureAction(GestureRecognizer &gesture) {
  // Earlier gesture states are ignored.
  if (gesture.state() != GestureRecognizer::State::Ended) return;
  searchBar_->setText(QString());
  searchBar_->resignFirstResponder();
}

void MainSearchVC::showSimpleAlertView(const QString &text) {
  ComponentsFactory::showSimpleAlertView(text, ComponentsFactory::NoticeButton::Cancel);
}

// Finished replies go through the same check, so a finished reply with a failing error code also
// shows an alert.
void MainSearchVC::requestDidFinished(const QVariantMap &result) { alertListFailure(result); }

void MainSearchVC::requestFailed(const QVariantMap &result) { alertListFailure(result); }

void MainSearchVC::alertListFailure(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  // Replies to other requests of the shared service are ignored here.
  if (result.value(QStringLiteral("bussineCode")).toString() != ProductsMessage::getBizCode()) return;
  if (result.value(QStringLiteral("errorCode")).toString() == QStringLiteral("0000")) return;
  const QVariant message = result.value(QStringLiteral("MSG"));
  // A missing MSG falls back on a fixed failure text.
  showSimpleAlertView(ReplyValues::isNothing(message) ? QStringLiteral("搜索失败！") : message.toString());
}

void MainSearchVC::searchBarTextDidBeginEditing(SearchBar &searchBar) {
  SearchPageParts::showWhiteCancelButton(searchBar);
}

void MainSearchVC::searchBarTextDidEndEditing(SearchBar &searchBar) { SearchPageParts::hideCancelButton(searchBar); }

void MainSearchVC::searchBarCancelButtonClicked(SearchBar &searchBar) { SearchPageParts::cancelEditing(searchBar); }

void MainSearchVC::searchBarSearchButtonClicked(SearchBar &searchBar) {
  const QString key = searchBar.text();
  // Recorded as typed, repeats and the empty text included.
  if (!searchHistoryList_) searchHistoryList_ = QStringList();
  // Prepending keeps the newest search first.
  searchHistoryList_->prepend(key);
  // The whole list is written after each search.
  saveSearchHistoryList(*searchHistoryList_);
  // Editing ends before the product list is pushed.
  searchBar.resignFirstResponder();
  searchAction(key);
}

int MainSearchVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return searchHistoryList_ ? static_cast<int>(searchHistoryList_->size()) : 0;
}

TableViewCell *MainSearchVC::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(QString::fromLatin1(kCellIdentifier));
  if (cell == nullptr) cell = new TableViewCell(TableViewCellStyle::Default, QString::fromLatin1(kCellIdentifier));
  // QList::value gives empty text for a row past the list.
  cell->textLabel()->setText(searchHistoryList_ ? searchHistoryList_->value(indexPath.row()) : QString());
  return cell;
}

void MainSearchVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  searchBar_->resignFirstResponder();
  // Rows outside the list do nothing.
  if (!searchHistoryList_ || indexPath.row() < 0 || indexPath.row() >= searchHistoryList_->size()) return;
  // Searched again without being recorded a second time.
  searchAction(searchHistoryList_->at(indexPath.row()));
}
