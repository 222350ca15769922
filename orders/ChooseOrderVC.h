#pragma once

#include <QPointer>
#include <QString>
#include <QVariantList>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "tools/HeaderAccordion.h"

// A list of orders in groups read from the bundled "friends" list: each
// group opens under its heading to one order card; one group at a time.
class ChooseOrderVC : public ViewController,
                      public TableViewDataSource,
                      public TableViewDelegate,
                      public MyHeaderDelegate {
  Q_OBJECT

 public:
  static constexpr double kRowHeight = 250;

  explicit ChooseOrderVC(QObject *parent = nullptr);
  ~ChooseOrderVC() override;

  // Where the bundled lists are looked for; tests point it elsewhere.
  static QString resourceFolder();
  static void setResourceFolder(const QString &folder);
  // The bundled file `name`.`type`.
  static QString pathForResource_ofType(const QString &name, const QString &type);

  // The groups, each {"group": title, "friends": the card's values}.
  const QVariantList &dataList() const { return dataList_; }
  const HeaderAccordion::Headers &sectionDict() const { return sectionDict_; }
  TableView *tableView() const { return tableView_; }

  // MyHeaderDelegate
  void myHeaderDidSelectedHeader(MyHeader &header) override;

  // The table
  int numberOfSectionsInTableView(TableView &tableView) override;
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForHeaderInSection(TableView &tableView, int section) override;
  double tableView_heightForFooterInSection(TableView &tableView, int section) override;
  View *tableView_viewForHeaderInSection(TableView &tableView, int section) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  QVariantList dataList_;
  HeaderAccordion::Headers sectionDict_;
  QPointer<TableView> tableView_;
};
