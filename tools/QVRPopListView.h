#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "platform/WeakRef.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/PopoverListDataSource.h"
#include "platform/ui/PopoverListDelegate.h"
#include "platform/ui/PopoverListView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "tools/QVRPopListViewDelegate.h"

// A single choice in a box in the middle of the key window: one row per
// dictionary, a radio mark and the row's "name". The box is a PopoverListView
// that this object fills and listens to; this object itself is never shown.
// The owner keeps it while the box is open and, from sureDoneWith, closes the
// box with dissViewClose() and drops it. A tap on the dimmed backdrop closes
// the box without a report.
class QVRPopListView : public View,
                       public PopoverListDataSource,
                       public PopoverListDelegate,
                       public TextFieldDelegate {
  Q_OBJECT

 public:
  static inline const QString kSelectedImage = QStringLiteral("fs_main_login_selected.png");
  static inline const QString kNormalImage = QStringLiteral("fs_main_login_normal.png");

  // A plain view: no rows, no box.
  explicit QVRPopListView(const QRectF &frame);
  // Shows the box at once, titled `title`; only the frame's size counts (the
  // box centres itself). Set isTitle and the delegate after.
  QVRPopListView(const QRectF &frame, const QVariantList &rows, const QString &title);
  // The same, titled "选择取消原因" and with the buttons "取消" and "确定";
  // "确定" reports the row last tapped.
  QVRPopListView(const QRectF &frame, const QVariantList &rows);
  // Takes the box off the window if it is still open.
  ~QVRPopListView() override;

  // The rows; each row's text is its "name", other keys ride along.
  const QVariantList &dateData() const { return dateData_; }
  // The box while it is open; nothing once closed.
  PopoverListView *listView() const { return listView_; }
  // The row dictionary last tapped; empty before the first tap.
  const QVariantMap &state_info() const { return state_info_; }

  // Title mode: a tap only moves the mark (the done button reports), and the
  // last row stays blank. Off unless set; setting it redraws the last row.
  bool isTitle() const { return isTitle_; }
  void setIsTitle(bool isTitle);
  // The row last tapped, which carries the selected mark.
  std::optional<IndexPath> selectedIndexPath() const { return selectedIndexPath_; }
  QVRPopListViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(QVRPopListViewDelegate *delegate) { delegate_ = delegate; }

  // Closes the box and lets go of the rows and the last choice; the selected
  // row and the delegate stay.
  void dissViewClose();

  // PopoverListDataSource
  int popoverListView_numberOfRows(PopoverListView &list) override;
  void popoverListView_configureCell_forRow(PopoverListView &list, PopoverListCell &cell, int row) override;
  // PopoverListDelegate
  void popoverListView_didSelectRow(PopoverListView &list, int row) override;
  void popoverListView_didDeselectRow(PopoverListView &list, int row) override;
  void popoverListView_doneButtonPressed(PopoverListView &list) override;
  // TextFieldDelegate: the return key ends editing.
  bool textFieldShouldReturn(TextField &textField) override;

 private:
  void open(const QVariantList &rows, const QString &title, bool withButtons);
  void fillCell(PopoverListCell &cell, int row);

  QVariantList dateData_;
  QPointer<PopoverListView> listView_;
  QVariantMap state_info_;
  bool isTitle_ = false;
  std::optional<IndexPath> selectedIndexPath_;
  WeakRef<QVRPopListViewDelegate> delegate_;
};
