#pragma once

#include "platform/ui/TableViewCell.h"

class ImageView;
class Label;

// A row of the package and period lists: the text in orange at the left and
// a tick at the right, shown for the chosen row.
class ChooseCell : public TableViewCell {
  Q_OBJECT

 public:
  ChooseCell(TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

  // The tick, hidden by the list for every row but the chosen one.
  ImageView *SelectedimgView() const { return SelectedimgView_; }
  // The row's text. Hides the cell's style(); that stays TableViewCell::style().
  Label *style() const { return style_; }

 private:
  ImageView *SelectedimgView_ = nullptr;
  Label *style_ = nullptr;
};
