#pragma once

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Label.h"

// A label that keeps its text away from its edges (badges and tags).
class InsetsLabel : public Label {
  Q_OBJECT

 public:
  explicit InsetsLabel(const QRectF &frame, const EdgeInsets &insets, QWidget *parent = nullptr);
  explicit InsetsLabel(const EdgeInsets &insets, QWidget *parent = nullptr);

  EdgeInsets insets() const { return insets_; }
  void setInsets(const EdgeInsets &insets);

 protected:
  void drawTextInRect(QPainter &painter, const QRectF &rect) override;

 private:
  EdgeInsets insets_;
};
