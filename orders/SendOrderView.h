#pragma once

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include "orders/OrderSeachConditionDelegate.h"
#include "orders/OrderSearchConditionView.h"
#include "orders/SectionClickViewDelegate.h"
#include "orders/SendOrderViewDelegate.h"
#include "platform/WeakRef.h"
#include "platform/ui/View.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/RefreshSingleView.h"
#include "tools/RefreshSingleViewDataSource.h"
#include "tools/RefreshSingleViewDelegate.h"

// The on-site order list: the search form as the table's header, then one
// collapsible section per order ("qm0041"), paged in five at a time. Sends
// nothing before the form's "查询". An order a later page repeats (same
// "orderCode") is shown once, as it first came; orders without a code all show.
class SendOrderView : public View,
                      public RefreshSingleViewDataSource,
                      public RefreshSingleViewDelegate,
                      public SectionClickViewDelegate,
                      public OrderSeachConditionDelegate,
                      public HttpBackDelegate {
  Q_OBJECT

 public:
  static constexpr qint64 kLoadIndex = 5;
  static constexpr double kHeaderHeight = 84;
  static constexpr double kRowHeight = 30;
  // A header's tag less this is its section.
  static constexpr int kSectionTagBase = 500;
  // The two labels of a detail row, found by tag in its content view.
  enum RowTag { kRowKeyTag = 6311, kRowValueTag = 6312 };

  explicit SendOrderView(const QRectF &frame, QWidget *parent = nullptr);
  ~SendOrderView() override;

  SendOrderViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(SendOrderViewDelegate *delegate) { delegate_ = delegate; }

  RefreshSingleView *contentTable() const { return contentTable_; }
  OrderSearchConditionView *conditionView() const { return conditionView_; }
  qint64 pageLoadNum() const { return pageLoadNum_; }
  const QVariantList &itemList() const { return itemList_; }
  // The open flag of each order's section.
  const QList<bool> &showItems() const { return showItems_; }
  // The conditions of the current search.
  const QVariantMap &paramterDic() const { return paramterDic_; }

  // The detail rows of an order: {"key": label, "value": text} for each
  // value present, in the order they show.
  static QVariantList rowsForOrder(const QVariantMap &order);

  // OrderSeachConditionDelegate: a new search.
  void didOrderConditionSearch(const QVariantMap &conditions) override;

  // RefreshSingleViewDelegate
  void refreshLoadData(qint64 page) override;
  void DataChange(const QVariantList &rows) override;
  View *refreshSingleView_viewForHeaderInSection(TableView &table, qint64 section) override;
  TableViewCell *refreshSingleView_cellForRowAtIndexPath(TableView &table,
                                                         const IndexPath &indexPath) override;

  // RefreshSingleViewDataSource
  qint64 numberOfSectionsInRefreshSingleView(RefreshSingleView &view) override;
  qint64 refreshSingleView_numberOfRowsInSection(RefreshSingleView &view, qint64 section) override;
  double refreshSingleView_heightForHeaderInSection(RefreshSingleView &view, qint64 section) override;
  double refreshSingleView_heightForFooterInSection(RefreshSingleView &view, qint64 section) override;
  double refreshSingleView_heightForRowAtIndexPath(RefreshSingleView &view,
                                                   const IndexPath &indexPath) override;

  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  // SectionClickViewDelegate
  void didSelectView_isShow(SectionClickView &view, bool isShow) override;
  void didClickedPhoto(SectionClickView &view) override;
  void didShowCheckFlow(SectionClickView &view) override;
  void didClickedCloseOrder(SectionClickView &view) override;
  void didShowRemarks(SectionClickView &view) override;

 private:
  void layoutContentView();
  void layoutTableHeaderView();
  void sendSearch();
  // The order behind a header, or an empty map.
  QVariantMap orderOfHeader(const SectionClickView &view) const;
  // The page without the orders this search has already loaded.
  QVariantList withoutRepeats(const QVariantList &page) const;
  // The server's text; "获取数据失败!" when there is none (absent or null).
  void showAlert(const QVariant &message);

  QPointer<RefreshSingleView> contentTable_;
  QPointer<OrderSearchConditionView> conditionView_;
  qint64 pageLoadNum_ = 0;
  QVariantList itemList_;
  QList<bool> showItems_;
  QVariantMap paramterDic_;
  WeakRef<SendOrderViewDelegate> delegate_;
};
