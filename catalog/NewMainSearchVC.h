#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "catalog/SearchTypeBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// The product search page: the server's search groups ("qm0036") in the
// left column, followed by the local history group; the chosen group's
// entries in the right column. A server group's item opens its link through
// the link router; a history entry searches again. The search bar records
// each key in the history (SearchHistory.xml, newest first) and opens the
// product list for it.
class NewMainSearchVC : public PushedScreen,
                        public SearchTypeBarDelegate,
                        public SearchBarDelegate,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public HttpBackDelegate {
  Q_OBJECT

 public:
  enum Tag {
    kSearchBarTag = 31121,
    kNoHistoryTag = 31122,
    kTableTag = 31124,
    kTypeBarTag = 31125,
  };
  static constexpr const char *kCellIdentifier = "myCell";

  explicit NewMainSearchVC(QObject *parent = nullptr);
  ~NewMainSearchVC() override;

  TitleBar *titleBar() const { return titleBar_; }
  SearchBar *searchBar() const { return searchBar_; }
  SearchTypeBar *typeBar() const { return typeBar_; }
  TableView *tableView() const { return tableView_; }
  View *clearFooter() const { return clearFooter_; }
  Button *clearButton() const { return clearButton_; }
  ImageView *noSearchHistoryImageview() const { return noSearchHistoryImageview_; }

  // The server's groups, then the history group.
  const QVariantList &groups() const { return groups_; }
  qint64 currentIndex() const { return currentIndex_; }
  // The right column's rows: a server group's items, or history keys.
  const QVariantList &dataSources() const { return dataSources_; }
  // The history as last read and changed since; nothing until read.
  const std::optional<QStringList> &searchHistoryList() const { return searchHistoryList_; }

  void sendSeachPageInfoRequest();
  void updateTableWithDataSources(const QVariantList &rows);
  QString getDocumentPath() const;
  // Nothing when the file is missing or unreadable.
  std::optional<QStringList> getSearchHistoryList() const;
  void saveSearchHistoryList(const QStringList &keys);
  void clearSearchHistroy();
  // Opens the product list for the key; nothing for an empty one.
  void searchAction(const QString &text) override;

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  void searchTypeBar_didSelectAtIndex(SearchTypeBar &bar, qint64 index) override;

  void searchBarTextDidBeginEditing(SearchBar &searchBar) override;
  void searchBarTextDidEndEditing(SearchBar &searchBar) override;
  void searchBarCancelButtonClicked(SearchBar &searchBar) override;
  void searchBarSearchButtonClicked(SearchBar &searchBar) override;

  bool respondsToBackAction() const override { return true; }

  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  void initTitleBar(bool tabRoot);
  void initSearchBar(bool tabRoot);
  void initColumns();
  bool showsHistory() const;

  TitleBar *titleBar_ = nullptr;
  QPointer<SearchBar> searchBar_;
  QPointer<SearchTypeBar> typeBar_;
  QPointer<TableView> tableView_;
  QPointer<View> clearFooter_;
  QPointer<Button> clearButton_;
  QPointer<ImageView> noSearchHistoryImageview_;

  QVariantList groups_;
  qint64 currentIndex_ = 0;
  QVariantList dataSources_;
  std::optional<QStringList> searchHistoryList_;
};
