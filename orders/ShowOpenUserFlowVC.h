#pragma once

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// "开户流程": how far the opening of an on-site order's line has come, one
// row per step of the server's process ("qm0047"), marked done, failed or
// waiting. The screen asks once, shortly after it is built, and does not
// refresh by itself.
class ShowOpenUserFlowVC : public PushedScreen,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public HttpBackDelegate {
  Q_OBJECT

 public:
  static constexpr double kRowHeight = 40;
  // The delay between building the screen and sending the request.
  static constexpr double kRequestDelaySeconds = 0.05;
  // The parts of a row, found by tag in its content view.
  enum RowTag { kNameTag = 6130, kMarkTag = 6131, kWaitTag = 6132, kLineTag = 6133 };

  explicit ShowOpenUserFlowVC(QObject *parent = nullptr);
  ~ShowOpenUserFlowVC() override;

  // The on-site order record, set by the opener before the push; only its
  // "orderCode" is read.
  const QVariantMap &orderDic() const { return orderDic_; }
  void setOrderDic(const QVariantMap &orderDic) { orderDic_ = orderDic; }
  // The steps in the server's order, each {"key": name, "value": "Y" done,
  // "N" failed or "W" waiting}.
  const QVariantList &flowList() const { return flowList_; }

  TitleBar *titleBar() const { return titleBar_; }
  TableView *contentTable() const { return contentTable_; }

  // Sends the progress request for the order's code.
  void sendHttpMessage();

  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }

  // The list
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForHeaderInSection(TableView &tableView, int section) override;
  double tableView_heightForFooterInSection(TableView &tableView, int section) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  QVariantMap orderDic_;
  QVariantList flowList_;

  TitleBar *titleBar_ = nullptr;
  QPointer<TableView> contentTable_;
};
