#pragma once

#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "tools/ScreenFrame.h"

class TableView;
class TitleBar;

// "选择套餐": the SIM-card packages the product detail page already holds for
// a number-card product, one row each; a tap hands the package back through
// the handler and pops the screen. Sends nothing and stores nothing.
class SIMPackageChooseVC : public PushedScreen, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  explicit SIMPackageChooseVC(QObject *parent = nullptr);
  ~SIMPackageChooseVC() override;

  // The package dictionaries; set before the push.
  const QVariantList &dataSources() const { return dataSources_; }
  void setDataSources(const QVariantList &packages);
  // Called with the tapped row's package, unchanged, before the pop.
  void setHandler(std::function<void(const QVariantMap &)> handler) { handler_ = std::move(handler); }

  TitleBar *titleBar() const { return titleBar_; }
  TableView *tableView() const { return tableView_; }
  // "packageName,voice,flow,message" as a row shows it.
  static QString rowText(const QVariantMap &package);

  // TableViewDataSource / TableViewDelegate
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

 protected:
  void loadView() override;

 private:
  QVariantList dataSources_;
  std::function<void(const QVariantMap &)> handler_;
  bool chosen_ = false;
  TitleBar *titleBar_ = nullptr;
  TableView *tableView_ = nullptr;
};
