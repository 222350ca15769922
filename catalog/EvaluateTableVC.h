/*
 * Declares the evaluation list controller, which is the view controller, the table's data source
 * and delegate, and the network reply target all at once. Its category and product must be set
 * before the view loads, because viewDidLoad copies them into the request map.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <memory>

#include "catalog/EvaluateCell.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"

class TableView;

// One category of a product's evaluations (1 good, 2 neutral, 3 bad) in pages
// of 20, asked when the list's view is first used and page by page as the
// agent pulls up past the end.
class EvaluateTableVC : public ViewController,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public HttpBackDelegate {
  Q_OBJECT

 public:
  explicit EvaluateTableVC(QObject *parent = nullptr);

  // The category, sent as productType. A change made after viewDidLoad reaches no request.
  int evaluateId() const { return evaluateId_; }
  void setEvaluateId(int category) { evaluateId_ = category; }
  // Also read only in viewDidLoad.
  const QString &productId() const { return productId_; }
  void setProductId(const QString &productId) { productId_ = productId; }

  // One shared frame per row, in arrival order, cleared only by viewDidLoad.
  const QList<std::shared_ptr<EvaluateCellFrame>> &evaluatesList() const { return evaluatesList_; }
  // The map every request sends; its pageIndex follows pageIndex_.
  const QVariantMap &requestDict() const { return requestDict_; }
  // The next page to ask for, counting from 1.
  int pageIndex() const { return pageIndex_; }
  TableView *tableView() const { return tableView_; }
  RefreshFooter *footer() const { return footer_; }

  // Called by the refresh footer.
  void footerRereshing();
  void ShowProgressHUDwithMessage(const QString &text);

  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void cancelTimeOutAndLinkError() override;

  // The table
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  void sendRequest();
  void endFooterRefreshing();

  int evaluateId_ = 0;
  QString productId_;
  QList<std::shared_ptr<EvaluateCellFrame>> evaluatesList_;
  QVariantMap requestDict_;
  int pageIndex_ = 1;
  TableView *tableView_ = nullptr;
  // Weak: it turns null once the footer is destroyed.
  QPointer<RefreshFooter> footer_;
};
