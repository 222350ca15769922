#pragma once

#include <QRectF>
#include <QVariantList>

#include "account/MineTabPage.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class TableView;

// The agent's information ("我的信息") in the mine tab: the groups the server
// sends ("c0005"), one section each, a row per item with its value or
// "未填写". The third group's rows show a code icon instead of a value.
class UserInfoView : public MineTabPage, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kContentHeight = 600;
  static constexpr double kHeaderHeight = 30;
  // The section whose rows show the code icon.
  static constexpr int kCodeSection = 2;

  explicit UserInfoView(const QRectF &frame, QWidget *parent = nullptr);
  ~UserInfoView() override;

  TableView *mytable() const { return mytable_; }
  // The groups of the last successful answer, maps only.
  QVariantList models() const { return models_; }

  // Asks for the information, only while the agent is signed in on the main
  // server.
  void loadUserInfo();

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  int numberOfSectionsInTableView(TableView &tableView) override;
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForHeaderInSection(TableView &tableView, int section) override;
  View *tableView_viewForHeaderInSection(TableView &tableView, int section) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 private:
  // The items of a group, maps only.
  QList<QVariantMap> itemsOf(int section) const;

  TableView *mytable_ = nullptr;
  QVariantList models_;
};
