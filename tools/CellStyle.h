#pragma once

#include <QString>

#include "platform/ui/TableViewCell.h"

class Label;

// A row of an order's details: the caption on the left half, the value on
// the right, wrapping over as many lines as it needs. The value is blue when
// the caption names a page to open (isLinkCaption).
class CellStyle : public TableViewCell {
  Q_OBJECT

 public:
  static constexpr double kFontSize = 13;
  static constexpr int kValueTag = 1;

  CellStyle(TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

  // The captions whose value is the address of a page ("查看证件:",
  // "物流查询:", "查看协议:"), written with their colon.
  static bool isLinkCaption(const QString &caption);

  // Sets both texts; the frames stay as they are.
  void setLabel1Text_label2Text(const QString &caption, const QString &value);

  Label *label1() const { return label1_; }
  Label *label2() const { return label2_; }

 private:
  Label *label1_ = nullptr;
  Label *label2_ = nullptr;
};
