#pragma once

#include <QSizeF>

#include "platform/ui/View.h"

class Button;
class Label;

// One row of the area list: a select button over the full width with a title
// above it (the title lets touches through), an orange line on top.
class ChooseCellSubView : public View {
  Q_OBJECT

 public:
  // The row pitch the area list uses: 320 × 40.
  static QSizeF sizeOfView();

  explicit ChooseCellSubView(const QRectF &frame, QWidget *parent = nullptr);

  Label *lblTttle() const { return lblTttle_; }
  Button *btnSelect() const { return btnSelect_; }

 private:
  Label *lblTttle_ = nullptr;
  Button *btnSelect_ = nullptr;
};
