#pragma once

#include <QPointer>
#include <QVariantList>

#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "shell/FirstDelegate.h"
#include "shell/FirstVC.h"


// The frame of the web home page: FirstVC in a navigation stack of its own,
// laid over a list 85 points wide at the right edge that slides out when
// the page moves aside.
class TopVC : public ViewController,
              public FirstDelegate,
              public FirTabDelegate,
              public TableViewDataSource,
              public TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kListWidth = 85;
  static constexpr double kRowHeight = 80;
  static constexpr double kShadowWidth = 13.5;
  static constexpr double kSlideSeconds = 0.5;
  static constexpr int kIconTag = 202;
  static constexpr int kNameTag = 203;

  explicit TopVC(QObject *parent = nullptr);

  NavigationController *FirNav() const { return FirNav_; }
  FirstVC *FirV() const { return FirV_; }
  TableView *Firtab() const { return Firtab_; }
  QVariantList TabArr() const { return TabArr_; }
  ImageView *shadowView() const { return shadow_; }
  bool listOpen() const { return listOpen_; }

  // Opens the list, or shuts it.
  void ShowList() override;
  // The list's rows.
  void SetTab(const QVariantList &rows) override;

  // Whether a row's "ImageName" names one of the application's own pictures.
  static bool isOwnPictureName(const QString &name);

  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  ViewController *visibleChild() const override;
  void installChildView(ViewController *child) override;

 private:
  QPointer<NavigationController> FirNav_;
  QPointer<FirstVC> FirV_;
  QPointer<TableView> Firtab_;
  QPointer<ImageView> shadow_;
  QVariantList TabArr_;
  bool listOpen_ = false;
};
