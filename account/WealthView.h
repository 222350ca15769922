#pragma once

#include <QPointer>
#include <QRectF>
#include <QVariantList>

#include "account/MineTabPage.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class Button;
class TableView;

// The agent's earnings ("我的财富") in the mine tab: the withdrawable amount,
// the accumulated earnings and the share of agents surpassed, from the
// server ("c0008"), above a fixed list of services still to come.
class WealthView : public MineTabPage, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kContentHeight = 600;
  static constexpr double kTableTop = 200;

  // Builds the page and asks for the earnings at once.
  explicit WealthView(const QRectF &frame, QWidget *parent = nullptr);
  ~WealthView() override;

  // The fixed rows: two sections of two, each a map of one entry whose value
  // is the row's text and whose key its detail.
  QVariantList dataSources();
  Label *availableMoney() const { return availableMoney_; }
  Label *WealthMoney() const { return WealthMoney_; }
  Label *overNum() const { return overNum_; }
  Button *getMoneyButton() const { return getMoneyButton_; }
  TableView *table() const { return table_; }

  // Asks for the earnings of the stored "userId"; nothing without one.
  void loadWealthInfo();
  // "我要提现": not offered yet.
  void getMoney(Button *sender);

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  int numberOfSectionsInTableView(TableView &tableView) override;
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForHeaderInSection(TableView &tableView, int section) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 private:
  void buildViews();
  void buildUpperBlock(double width);
  void buildLowerBlock(double width);

  QVariantList dataSources_;
  QPointer<Label> availableMoney_;
  QPointer<Label> WealthMoney_;
  QPointer<Label> overNum_;
  Button *getMoneyButton_ = nullptr;
  TableView *table_ = nullptr;
};
