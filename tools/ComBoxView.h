#pragma once

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "platform/WeakRef.h"
#include "platform/ui/Retained.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"

class ComBoxView;
class ImageView;
class Label;

// Told which row of a ComBoxView the agent chose.
class ComBoxViewDelegate : public virtual Trackable {
 public:
  virtual ~ComBoxViewDelegate() = default;
  virtual void comBoxView_didSelectAtIndex_withData(ComBoxView &box, qint64 index, const QVariantMap &data) {
    (void)box;
    (void)index;
    (void)data;
  }
};

// A drop-down box inside a form: a title row with an arrow; a tap opens the
// list of rows (shown by "areaName") under the box, inside supView, and closes
// any other open box of that view. The owner sets arrowImgName, titlesList,
// delegate and supView, calls defaultSettings, then adds the box to supView.
class ComBoxView : public View, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kAnimationSeconds = 0.3;
  static constexpr double kDefaultListHeight = 200;
  static constexpr double kDeselectDelaySeconds = 0.2;

  explicit ComBoxView(const QRectF &frame, QWidget *parent = nullptr);
  ~ComBoxView() override;

  Label *titleLabel() const { return titleLabel_; }
  bool isOpen() const { return isOpen_; }
  void setIsOpen(bool open) { isOpen_ = open; }
  int defaultIndex() const { return defaultIndex_; }
  void setDefaultIndex(int index) { defaultIndex_ = index; }
  // 0 or less opens the list 200 high.
  float tableHeight() const { return tableHeight_; }
  void setTableHeight(float height) { tableHeight_ = height; }
  TableView *listTable() const;
  const QVariantList &titlesList() const { return titlesList_; }
  void setTitlesList(const QVariantList &rows) { titlesList_ = rows; }
  ImageView *arrow() const { return arrow_; }
  const QString &arrowImgName() const { return arrowImgName_; }
  void setArrowImgName(const QString &name) { arrowImgName_ = name; }
  ComBoxViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(ComBoxViewDelegate *delegate) { delegate_ = delegate; }
  View *supView() const { return supView_.data(); }
  void setSupView(View *view) { supView_ = view; }

  // Builds the button, title, arrow and the (closed) list in supView.
  void defaultSettings();
  // Opens the list, or closes it when open.
  void tapAction();
  void closeOtherCombox();
  // Reloads the list and shows the row at defaultIndex as the title.
  void reloadData();
  // Removes the list's selection highlight.
  void deSelectedRow();

  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 private:
  Label *titleLabel_ = nullptr;
  bool isOpen_ = false;
  int defaultIndex_ = 0;
  float tableHeight_ = 0;
  // Kept while closed, out of every superview.
  Retained<TableView> listTable_;
  QVariantList titlesList_;
  ImageView *arrow_ = nullptr;
  QString arrowImgName_;
  WeakRef<ComBoxViewDelegate> delegate_;
  QPointer<View> supView_;
  // Set by the chosen row, cleared when the list opens: one choice per opening.
  bool answered_ = false;
};
