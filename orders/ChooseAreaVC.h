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

// The delivery area of an order in two levels ("qm0034"): the first level
// lists the cities, a city pushes the second level with that city's
// counties. A city goes to passParams "cityCode" and drops any earlier
// "countryCode", a county goes to "countryCode"; the county then returns
// past both levels to the screen that opened the first.
class ChooseAreaVC : public PushedScreen,
                     public TableViewDataSource,
                     public TableViewDelegate,
                     public HttpBackDelegate {
  Q_OBJECT

 public:
  static constexpr int kTableTag = 8010;
  static constexpr double kRowHeight = 40;

  // Hides the bottom tab bar while shown.
  explicit ChooseAreaVC(QObject *parent = nullptr);
  ~ChooseAreaVC() override;

  // Set before the screen loads: "title_str" (empty for the default title)
  // and "request_data" (the second level's request, null for the first).
  const QVariantMap &params() const { return params_; }
  void setParams(const QVariantMap &params) { params_ = params; }
  // The entries shown, each with "areaName" and "areaCode".
  const QVariantList &areaData() const { return areaData_; }

  TitleBar *titleBar() const { return titleBar_; }
  TableView *areaTable() const { return areaTable_; }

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
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  // The second level carries a city in its request.
  bool isCountyLevel() const;

  QVariantMap params_;
  QVariantList areaData_;

  TitleBar *titleBar_ = nullptr;
  QPointer<TableView> areaTable_;
};
