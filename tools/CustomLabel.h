#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"

// A label that draws styled text (a MarkupParser's) over what it shows as a
// plain label, from the top of its bounds, wrapped to their width.
class CustomLabel : public Label {
  Q_OBJECT

 public:
  explicit CustomLabel(const QRectF &frame, QWidget *parent = nullptr);

  AttributedString attString() const { return attString_; }
  void setAttString(const AttributedString &text);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  AttributedString attString_;
};
