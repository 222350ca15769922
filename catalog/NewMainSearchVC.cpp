/*
 * Builds the search page: a title bar, an orange search bar, a left column of groups and a right
 * table of the chosen group's rows. It also adds a clear-history footer and an empty-history
 * picture, which are shown or hidden by hand. viewDidLoad asks the data service for the groups.
 * The reply fills groups_ with the server's groups plus a local history group and hands them to
 * the type bar, whose selection callback loads the table. Through showsHistory, currentIndex_
 * decides whether rows are history strings or item maps, so every table callback reads
 * dataSources_ accordingly.
 */
#include "catalog/NewMainSearchVC.h"

#include <QFileInfo>

#include "catalog/SearchHistoryFile.h"
#include "catalog/SearchPageParts.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "protocol/DateRule.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/GetSearchInfoMessage.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "shell/UrlParser.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

namespace {

// This group is appended after the server's groups, so history is always the last entry of
// groups_. Its logos are image names.
QVariantMap historyGroup() {
  return {{QStringLiteral("groupName"), SearchTypeBar::historyGroupName()},
          {QStringLiteral("groupLogo"), QStringLiteral("icon_search_history_search_n")},
          {QStringLiteral("groupLogo_On"), QStringLiteral("icon_search_history_search_p")}};
}

// The data service's local time, read as an integer, is what DateRule compares with the switch
// day.
int today() { return bussineDataService::sharedDataService().getLoctionTime().toInt(); }

}  // namespace

NewMainSearchVC::NewMainSearchVC(QObject *parent) : PushedScreen(parent) {}

NewMainSearchVC::~NewMainSearchVC() = default;

void NewMainSearchVC::loadView() {
  setView(newScreenRoot());
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);
  // Before the switch day the page is a tab root: no return button.
  const bool tabRoot = !DateRule::isOnOrAfterSwitchDay(today());
  initTitleBar(tabRoot);
  initSearchBar(tabRoot);
  initColumns();
}

void NewMainSearchVC::initTitleBar(bool tabRoot) {
  titleBar_ = addTitleBar(view(), this, QString(), false, false, 2);
  titleBar_->setLeftIsHiden(tabRoot);
}

void NewMainSearchVC::initSearchBar(bool tabRoot) {
  const double width = AppDelegate::sharePhoneWidth();
  // With the return button hidden, the bar starts at x 20 instead of 40. Its width is always the
  // phone width less 40, so on a 375-point phone it is 335 wide.
  searchBar_ = SearchPageParts::newOrangeSearchBar(
      QRectF(tabRoot ? 20 : 40, kStatusBarHeight, width - 40, kTitleBarHeight), this);
  view()->addSubview(searchBar_);
}

void NewMainSearchVC::initColumns() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  const double top = kTitleBarBottom;

  // The type bar and the table share the same top and a height of the phone height less 45; the
  // table takes the width to the right of the type bar.
  typeBar_ = new SearchTypeBar(QRectF(0, top, SearchTypeBar::kWidth, height - 45));
  typeBar_->setTag(kTypeBarTag);
  typeBar_->setDelegate(this);
  view()->addSubview(typeBar_);

  const QRectF column(SearchTypeBar::kWidth, top, width - SearchTypeBar::kWidth, height - 45);
  tableView_ = new TableView(column, TableViewStyle::Plain);
  tableView_->setTag(kTableTag);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  view()->addSubview(tableView_);

  Button *clear = nullptr;
  // The factory returns its button through the pointer, so the clear action can be wired to it
  // here.
  clearFooter_ = SearchPageParts::newClearHistoryFooter(column.width(), &clear);
  clearButton_ = clear;
  connect(clearButton_, &Button::touchUpInside, this, &NewMainSearchVC::clearSearchHistroy);
  // It stays hidden until a non-empty history is shown; as the table's footer, it follows the last
  // row.
  clearFooter_->setHidden(true);
  tableView_->setTableFooterView(clearFooter_);

  const Image picture = Image::named(QStringLiteral("no_search_history"));
  // The picture is centred on the right column and added after the table, so while the history is
  // empty it covers the table.
  noSearchHistoryImageview_ = new ImageView(picture);
  noSearchHistoryImageview_->setCenter(column.center());
  noSearchHistoryImageview_->setBackgroundColor(Qt::white);
  noSearchHistoryImageview_->setTag(kNoHistoryTag);
  noSearchHistoryImageview_->setHidden(true);
  view()->addSubview(noSearchHistoryImageview_);
}

void NewMainSearchVC::viewDidLoad() { sendSeachPageInfoRequest(); }

void NewMainSearchVC::sendSeachPageInfoRequest() {
  bussineDataService &service = bussineDataService::sharedDataService();
  // Replies come back through requestDidFinished or requestFailed on the target set here, so the
  // target must be set before the request is sent.
  service.setTarget(this);
  // The request sends "expand" alone, null when the parameters lack it.
  service.getSearchInfo(QVariantMap());
}

void NewMainSearchVC::requestDidFinished(const QVariantMap &result) {
  // The HUD is hidden before the checks, so a rejected reply also clears it.
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (result.value(QStringLiteral("bussineCode")).toString() != GetSearchInfoMessage::getBizCode() ||
      result.value(QStringLiteral("errorCode")).toString() != QStringLiteral("0000")) {
    return;
  }
  const QVariantMap reply = bussineDataService::sharedDataService().rspInfo().toMap();
  // A missing "groups" entry, or one that is not a list, gives an empty list, which leaves the
  // history group alone in the column.
  groups_ = reply.value(QStringLiteral("groups")).toList();
  groups_.append(historyGroup());
  // Choosing row 0 there shows the first group at once.
  typeBar_->setSearchTypes(groups_);
}

// On failure the type bar is never given groups, so both columns stay empty.
void NewMainSearchVC::requestFailed(const QVariantMap & /*result*/) {}

bool NewMainSearchVC::showsHistory() const {
  // False while no groups have arrived or the index is out of range, so in those cases rows are
  // read as server item maps.
  return currentIndex_ >= 0 && currentIndex_ < groups_.size() &&
         SearchTypeBar::isHistoryGroup(groups_.at(currentIndex_).toMap());
}

void NewMainSearchVC::searchTypeBar_didSelectAtIndex(SearchTypeBar & /*bar*/, qint64 index) {
  // The table is emptied and reloaded first, so it never asks for rows of the old kind while
  // dataSources_ changes meaning.
  dataSources_.clear();
  tableView_->reloadData();
  currentIndex_ = index;
  if (showsHistory()) {
    // A missing or unreadable history file counts as an empty history here.
    searchHistoryList_ = getSearchHistoryList().value_or(QStringList());
    if (!searchHistoryList_->isEmpty()) {
      // A picture left from an empty history must not lie over the rows.
      noSearchHistoryImageview_->setHidden(true);
      clearFooter_->setHidden(false);
    } else {
      noSearchHistoryImageview_->setHidden(false);
    }
    // Converting the string list through QVariant gives one string per row.
    dataSources_ = QVariant(*searchHistoryList_).toList();
  } else {
    noSearchHistoryImageview_->setHidden(true);
    clearFooter_->setHidden(true);
    // For an index outside the list, groups_.value gives an empty map, so the column is emptied.
    dataSources_ = groups_.value(index).toMap().value(QStringLiteral("items")).toList();
  }
  updateTableWithDataSources(dataSources_);
}

void NewMainSearchVC::viewWillAppear(bool /*animated*/) {
  // Keys searched meanwhile show when the agent comes back.
  if (!showsHistory()) return;
  // Unlike the selection handler, this keeps a missing file as nothing, so the next search reads
  // the file again.
  searchHistoryList_ = getSearchHistoryList();
  if (searchHistoryList_ && !searchHistoryList_->isEmpty()) {
    noSearchHistoryImageview_->setHidden(true);
    dataSources_.clear();
    tableView_->reloadData();
    dataSources_ = QVariant(*searchHistoryList_).toList();
    updateTableWithDataSources(dataSources_);
    clearFooter_->setHidden(false);
  } else {
    // The picture is shown for a missing or empty history.
    noSearchHistoryImageview_->setHidden(false);
  }
}

void NewMainSearchVC::updateTableWithDataSources(const QVariantList &rows) {
  // The table has no row-insertion animation: the new rows come by reload.
  if (!rows.isEmpty()) tableView_->reloadData();
}

// Returns the folder that holds the history file: its path without the file name.
QString NewMainSearchVC::getDocumentPath() const { return QFileInfo(SearchHistoryFile::path()).path(); }

std::optional<QStringList> NewMainSearchVC::getSearchHistoryList() const { return SearchHistoryFile::read(); }

void NewMainSearchVC::saveSearchHistoryList(const QStringList &keys) {
  // A failed write is not reported: the next search writes the whole list again.
  SearchHistoryFile::write(keys);
}

void NewMainSearchVC::clearSearchHistroy() {
  // Both the in-memory copy and the stored file become an empty list.
  searchHistoryList_ = QStringList();
  saveSearchHistoryList(*searchHistoryList_);
  dataSources_.clear();
  clearFooter_->setHidden(true);
  tableView_->reloadData();
  noSearchHistoryImageview_->setHidden(false);
}

void NewMainSearchVC::searchBarTextDidBeginEditing(SearchBar &searchBar) {
  SearchPageParts::showWhiteCancelButton(searchBar);
}

void NewMainSearchVC::searchBarTextDidEndEditing(SearchBar &searchBar) {
  SearchPageParts::hideCancelButton(searchBar);
}

void NewMainSearchVC::searchBarCancelButtonClicked(SearchBar &searchBar) {
  SearchPageParts::cancelEditing(searchBar);
}

void NewMainSearchVC::searchBarSearchButtonClicked(SearchBar &searchBar) {
  const QString key = searchBar.text();
  // Recorded into the stored history, as typed, even when empty.
  if (!searchHistoryList_) searchHistoryList_ = getSearchHistoryList().value_or(QStringList());
  // The newest key goes first: a history of [a, b] plus key c becomes [c, a, b]. Repeated keys are
  // not merged.
  searchHistoryList_->prepend(key);
  saveSearchHistoryList(*searchHistoryList_);
  // The keyboard is closed before the results screen is pushed.
  searchBar.resignFirstResponder();
  searchAction(key);
}

void NewMainSearchVC::searchAction(const QString &text) {
  // This covers the empty key, which the history still records.
  if (text.isEmpty()) return;
  NavigationController *navigation = navigationController();
  if (navigation == nullptr) return;
  ViewController *results =
      ScreenRegistry::create(QStringLiteral("ProductsListVC"),
                             {{QString::fromLatin1(ScreenRegistry::kParamsArgument), SearchPageParts::productListParams(text)}});
  if (results != nullptr) navigation->pushViewController(results, true);
}

int NewMainSearchVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(dataSources_.size());
}

TableViewCell *NewMainSearchVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                const IndexPath &indexPath) {
  // Cells are reused by identifier; a new one is made only when none is free.
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (cell == nullptr) cell = new TableViewCell(TableViewCellStyle::Default, kCellIdentifier);
  const QVariant row = dataSources_.value(indexPath.row());
  // History rows are plain strings; server rows are maps carrying "itemName".
  cell->textLabel()->setText(showsHistory() ? row.toString()
                                            : row.toMap().value(QStringLiteral("itemName")).toString());
  return cell;
}

void NewMainSearchVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  // The row is deselected at once, so it does not stay highlighted after the agent comes back.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  const QVariant row = dataSources_.value(indexPath.row());
  if (showsHistory()) {
    searchAction(row.toString());
    return;
  }
  // A server item opens whatever its "itemClickUrl" names through the link router, with this page
  // as the one to navigate from.
  UrlParser::gotoNewVCWithUrl_VC(row.toMap().value(QStringLiteral("itemClickUrl")).toString(), this);
}
