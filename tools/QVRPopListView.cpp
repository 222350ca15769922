/*
 * Wraps a PopoverListView box as its data source and delegate. It shows dateData_ maps by their
 * "name" with a normal or selected mark, remembers the row tapped, and reports it to a weakly held
 * delegate, either right away or when done is pressed. In title mode the last row is blank and
 * taps are not reported.
 */
#include "tools/QVRPopListView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverListView.h"

// Opens no box; listView_ stays null.
QVRPopListView::QVRPopListView(const QRectF &frame) : View(frame) {}

QVRPopListView::QVRPopListView(const QRectF &frame, const QVariantList &rows, const QString &title)
    : View(frame) {
  // A titled box without buttons; a tap reports at once unless title mode is set later.
  open(rows, title, false);
}

QVRPopListView::QVRPopListView(const QRectF &frame, const QVariantList &rows) : View(frame) {
  // A box with a fixed title plus cancel and done buttons.
  open(rows, QStringLiteral("选择取消原因"), true);
}

QVRPopListView::~QVRPopListView() {
  // Closes a box that is still open when this view goes away.
  if (listView_ != nullptr) listView_->dismiss();
}

void QVRPopListView::open(const QVariantList &rows, const QString &title, bool withButtons) {
  dateData_ = rows;
  // The window owns the box; it goes away by itself once dismissed.
  listView_ = new PopoverListView(frame().size());
  listView_->titleLabel()->setText(title);
  listView_->setDataSource(this);
  listView_->setDelegate(this);
  if (withButtons) {
    // Cancel closes the box; done reports through the delegate callback.
    listView_->setCancelButtonTitle(QStringLiteral("取消"));
    listView_->setDoneButtonTitle(QStringLiteral("确定"));
  }
  listView_->show();
}

void QVRPopListView::dissViewClose() {
  if (listView_ != nullptr) {
    listView_->dismiss();
    // Detached after dismissing, so the box no longer calls back into this view.
    listView_->setDataSource(nullptr);
    listView_->setDelegate(nullptr);
  }
  listView_ = nullptr;
  dateData_.clear();
  state_info_.clear();
}

int QVRPopListView::popoverListView_numberOfRows(PopoverListView & /*list*/) {
  return static_cast<int>(dateData_.size());
}

void QVRPopListView::setIsTitle(bool isTitle) {
  isTitle_ = isTitle;
  // The box was filled when it opened, before its owner could set the mode.
  if (listView_ == nullptr) return;
  // Only the last row changes with the mode, so only its cell, if one exists, is filled again.
  const int last = static_cast<int>(dateData_.size()) - 1;
  if (PopoverListCell *cell = listView_->cellForRow(last)) fillCell(*cell, last);
}

void QVRPopListView::popoverListView_configureCell_forRow(PopoverListView & /*list*/, PopoverListCell &cell,
                                                          int row) {
  fillCell(cell, row);
}

void QVRPopListView::fillCell(PopoverListCell &cell, int row) {
  // In title mode the last row shows neither a mark nor text.
  if (isTitle_ && row == dateData_.size() - 1) {
    // Left as the list made it: no mark, no text.
    cell.imageView()->setImage(Image());
    cell.textLabel()->setText(QString());
    return;
  }
  // Only the row stored in selectedIndexPath_ gets the selected mark.
  const bool selected = selectedIndexPath_ == IndexPath::indexPathForRow_inSection(row, 0);
  cell.imageView()->setImage(Image::named(selected ? kSelectedImage : kNormalImage));
  Label *label = cell.textLabel();
  label->setFont(Font::boldSystemFont(17));
  label->setLineBreakMode(LineBreakMode::CharWrap);
  label->setNumberOfLines(0);
  // Each row is expected to be a map with "name"; anything else shows an empty text.
  label->setText(dateData_.value(row).toMap().value(QStringLiteral("name")).toString());
}

void QVRPopListView::popoverListView_didSelectRow(PopoverListView &list, int row) {
  selectedIndexPath_ = IndexPath::indexPathForRow_inSection(row, 0);
  if (PopoverListCell *cell = list.cellForRow(row)) cell->imageView()->setImage(Image::named(kSelectedImage));
  // Kept so the done button can report this row later.
  state_info_ = dateData_.value(row).toMap();
  // In title mode a tap only marks the row.
  if (isTitle_) return;
  // A copy: the delegate may close and drop this list while it reads the row.
  const QVariantMap chosen = state_info_;
  if (QVRPopListViewDelegate *delegate = delegate_.get()) delegate->sureDoneWith(chosen);
}

void QVRPopListView::popoverListView_didDeselectRow(PopoverListView &list, int row) {
  if (PopoverListCell *cell = list.cellForRow(row)) cell->imageView()->setImage(Image::named(kNormalImage));
}

void QVRPopListView::popoverListView_doneButtonPressed(PopoverListView & /*list*/) {
  // Reports the last row tapped, or an empty map if none was tapped; sent as a copy for the same
  // reason as above.
  const QVariantMap chosen = state_info_;
  if (QVRPopListViewDelegate *delegate = delegate_.get()) delegate->sureDoneWith(chosen);
}

bool QVRPopListView::textFieldShouldReturn(TextField &textField) {
  // Return dismisses the keyboard and ends any editing in this view.
  textField.resignFirstResponder();
  endEditing(true);
  return true;
}
