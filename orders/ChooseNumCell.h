#pragma once

#include "platform/ui/TableViewCell.h"

class ImageView;
class Label;

// A row of the one-number-a-row list: the number at the left and a tick at
// the right, which the list shows for the remembered number.
class ChooseNumCell : public TableViewCell {
  Q_OBJECT

 public:
  explicit ChooseNumCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

  ImageView *SelectedimgView() const { return SelectedimgView_; }
  Label *numLable() const { return numLable_; }

 private:
  ImageView *SelectedimgView_ = nullptr;
  Label *numLable_ = nullptr;
};
