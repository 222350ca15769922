#pragma once

#include "platform/ui/TableViewCell.h"

// A row of the older product detail page: the name at the left, the value at
// the right, whatever style is asked for. The row's white sits one point
// below the row's top, leaving a one-point gap between rows.
class PropertyCell : public TableViewCell {
  Q_OBJECT

 public:
  PropertyCell(TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

 protected:
  void layoutSubviews() override;
};
