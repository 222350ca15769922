#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantList>

#include "platform/WeakRef.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"

class Button;
class SideBar;
class TableView;

// What the owner of the side menu answers. Both operations are optional.
class SideBarDelegate : public virtual Trackable {
 public:
  ~SideBarDelegate() override = default;
  // A row was chosen; the row stays marked.
  virtual void sideBar_didSelectAtIndex(SideBar &sideBar, qint64 index) {
    (void)sideBar;
    (void)index;
  }
  // The agent signed out from the menu.
  virtual void userDidLogout() {}
};

// The mine tab's side menu: the agent's picture and name on top, one row per
// entry of its rows, and the logout button at the bottom. It lies beneath
// the tab's main view and shows when that slides to the right.
class SideBar : public View, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kWidth = 260;
  static constexpr double kHeaderHeight = 64;
  static constexpr double kFooterHeight = 50;

  explicit SideBar(const QRectF &frame, QWidget *parent = nullptr);
  ~SideBar() override;

  // The rows, each a map whose "menuName" is its text; a row that is not a
  // map has no text. New rows show at once, also in a menu already shown.
  QVariantList dataSources() const { return dataSources_; }
  void setDataSources(const QVariantList &rows);
  // Not owned; forgotten when it goes.
  SideBarDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(SideBarDelegate *delegate) { delegate_ = delegate; }
  QString customName() const { return customName_; }
  // Also writes the name into the header.
  void setCustomName(const QString &name);

  ImageView *icon() const { return icon_; }
  Label *userName() const { return userName_; }
  TableView *menuTable() const { return menuTable_; }
  Button *logoutButton() const { return logoutButton_; }

  // Signs the agent out on this device only: the main dispatcher's sign-in
  // flag, the stored name, id and password. Nothing goes to the server, so
  // the session id and the user code stay as they are.
  void userLogout(Button *sender);

  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 private:
  void buildHeader();
  void buildFooter();

  QVariantList dataSources_;
  WeakRef<SideBarDelegate> delegate_;
  QString customName_;
  QPointer<ImageView> icon_;
  QPointer<Label> userName_;
  TableView *menuTable_ = nullptr;
  Button *logoutButton_ = nullptr;
};
