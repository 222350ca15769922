#pragma once

#include <QString>

#include "platform/ui/TableViewCell.h"

class Label;

// An order card: six captions in a column on the left, the order's values
// beside them. Until a value is set its label shows a sample.
class OrderCell : public TableViewCell {
  Q_OBJECT

 public:
  static constexpr const char *kReuseIdentifier = "MyCell";
  static constexpr double kLabelWidth = 100;
  static constexpr double kLabelHeight = 33;
  static constexpr double kCaptionX = 28;
  static constexpr double kValueX = 128;
  // Values shrink below it to fit their width (a date with its time).
  static constexpr double kFontSize = 13;

  OrderCell(TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

  Label *orderPrice() const { return orderPrice_; }
  Label *orderPayType() const { return orderPayType_; }
  Label *orderStatus() const { return orderStatus_; }
  Label *orderTime() const { return orderTime_; }
  Label *sendNum() const { return sendNum_; }
  Label *sendType() const { return sendType_; }
  // The value labels from the top down.
  QList<Label *> valueLabels() const;
  // The caption labels from the top down.
  QList<Label *> captionLabels() const { return captions_; }

 private:
  void addSubviews();
  Label *addRow(int row, const QString &caption, const QString &sample);

  QList<Label *> captions_;
  Label *orderPrice_ = nullptr;
  Label *orderPayType_ = nullptr;
  Label *orderStatus_ = nullptr;
  Label *orderTime_ = nullptr;
  Label *sendNum_ = nullptr;
  Label *sendType_ = nullptr;
};
