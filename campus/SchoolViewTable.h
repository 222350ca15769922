#pragma once

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// The campus order's list of cities, streets or packages: one 60-point row
// per entry showing its "areaName", wrapped over as many lines as it needs.
// A tapped row goes to the handler and the list closes; the return button
// closes it choosing nothing.
class SchoolViewTable : public PushedScreen, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kRowHeight = 60;

  explicit SchoolViewTable(QObject *parent = nullptr);

  const QVariantList &areArr() const { return areArr_; }
  void setAreArr(const QVariantList &rows) { areArr_ = rows; }
  void setHandler(std::function<void(const QVariantMap &)> handler) { handler_ = std::move(handler); }
  TableView *tableViewm() const { return tableViewm_; }
  TitleBar *titleBar() const { return titleBar_; }

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }

  // The list
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void loadView() override;
  void viewWillAppear(bool animated) override;

 private:
  QVariantList areArr_;
  std::function<void(const QVariantMap &)> handler_;
  TitleBar *titleBar_ = nullptr;
  QPointer<TableView> tableViewm_;
};
