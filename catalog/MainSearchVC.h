#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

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

class GestureRecognizer;

// The older search page: a search bar over the agent's search history
// (SearchHistory.xml, newest first), or a picture while there is none. Every
// search is recorded, as typed, and opens the older product list; a history
// row searches again without being recorded again.
class MainSearchVC : public ViewController,
                     public SearchBarDelegate,
                     public TableViewDataSource,
                     public TableViewDelegate,
                     public HttpBackDelegate {
  Q_OBJECT

 public:
  enum Tag {
    kSearchBarTag = 31121,
    kHistoryTableTag = 31122,
    kNoHistoryTag = 31123,
  };
  static constexpr const char *kCellIdentifier = "HistoryCell";

  explicit MainSearchVC(QObject *parent = nullptr);
  ~MainSearchVC() override;

  // The history as last read and changed since; nothing until read.
  const std::optional<QStringList> &searchHistoryList() const { return searchHistoryList_; }

  SearchBar *searchBar() const { return searchBar_; }
  TableView *searchHistoryTable() const { return searchHistoryTable_; }
  ImageView *noSearchHistoryImageview() const { return noSearchHistoryImageview_; }
  Button *clearButton() const { return clearButton_; }

  QString getDocumentPath() const;
  // Nothing when the file is missing or unreadable.
  std::optional<QStringList> getSearchHistoryList() const;
  void saveSearchHistoryList(const QStringList &keys);
  void clearSearchHistroy();
  // Opens the older product list for the key; nothing for an empty one.
  void searchAction(const QString &text);
  // Once the gesture has ended: the text emptied, editing over.
  void gestureAction(GestureRecognizer &gesture);
  void showSimpleAlertView(const QString &text);

  // HttpBackDelegate: a failed list request is told in an alert.
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  // SearchBarDelegate
  void searchBarTextDidBeginEditing(SearchBar &searchBar) override;
  void searchBarTextDidEndEditing(SearchBar &searchBar) override;
  void searchBarCancelButtonClicked(SearchBar &searchBar) override;
  void searchBarSearchButtonClicked(SearchBar &searchBar) override;

  // The history rows
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void loadView() override;
  void viewWillAppear(bool animated) override;

 private:
  void alertListFailure(const QVariantMap &result);

  QPointer<SearchBar> searchBar_;
  QPointer<TableView> searchHistoryTable_;
  QPointer<ImageView> noSearchHistoryImageview_;
  QPointer<Button> clearButton_;
  std::optional<QStringList> searchHistoryList_;
};
