#pragma once

#include <QVariantList>
#include <QVariantMap>

#include "platform/WeakRef.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"
#include "tools/FilterViewDelegate.h"

class ViewController;

// A screen-sized overlay whose list rises from the bottom edge: a tap on a row
// reports the row's map to the delegate and the sheet slides away; a tap on
// the darkened area outside the list closes it without a report. One sheet
// per question; it deletes itself once closed.
//
// Types: 0 areas ("areaName", 44 high), 1 number types ("typeName", 44),
// 2 "areaName" 60 high, 3 package descriptions ("packDesc", 60); any other
// type shows rows without text, 44 high.
class FilterView : public View,
                   public TableViewDataSource,
                   public TableViewDelegate,
                   public GestureRecognizerDelegate {
  Q_OBJECT

 public:
  static constexpr int kTableTag = 1000;
  static constexpr double kListHeight = 308;
  static constexpr double kAnimationSeconds = 0.25;

  // Screen-sized, transparent; builds the list and starts rising at once.
  FilterView(const QVariantList &rows, int type, QWidget *parent = nullptr);

  int myType() const { return myType_; }
  const QVariantList &dataSources() const { return dataSources_; }
  void setDataSources(const QVariantList &rows) { dataSources_ = rows; }
  FilterViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(FilterViewDelegate *delegate) { delegate_ = delegate; }

  // Over the controller's view; with none, over the window's root screen.
  void showInView(ViewController *controller);

  TableView *tableView() const { return tableView_; }

  void initTableView();
  void startAnimation();
  // Slides the list down, fades the sheet and removes it.
  void tappedCancel();

  // The list.
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

  // Only touches on the darkened area itself close the sheet.
  bool gestureRecognizer_shouldReceiveTouch(GestureRecognizer &recognizer, const Touch &touch) override;

 private:
  int myType_ = 0;
  QVariantList dataSources_;
  WeakRef<FilterViewDelegate> delegate_;
  TableView *tableView_ = nullptr;
  // Set once closing began: a second tap reports nothing more.
  bool closing_ = false;
};
