#pragma once

#include <QPointer>
#include <QStringList>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// A fixed list of texts under a title bar without a title: the stored choice
// carries the tick, a tapped row becomes the choice and the list closes.
// Subclasses name the rows and where the choice is kept.
class ChoiceListVC : public PushedScreen, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kRowHeight = 44;

  TableView *mytable() const { return mytable_; }
  const QStringList &array() const { return array_; }
  TitleBar *titleBar() const { return titleBar_; }

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

  // The list
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  ChoiceListVC(const QStringList &rows, QObject *parent);

  void viewDidLoad() override;

  // The stored choice; empty when there is none.
  virtual QString storedChoice() const = 0;
  virtual void storeChoice(const QString &text) = 0;

 private:
  void layoutsubViews();

  QStringList array_;
  TitleBar *titleBar_ = nullptr;
  QPointer<TableView> mytable_;
};
