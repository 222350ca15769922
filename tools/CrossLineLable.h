#pragma once

#include "platform/ui/Label.h"

// A label whose text is struck through (the old price beside the sale price).
class CrossLineLable : public Label {
  Q_OBJECT

 public:
  using Label::Label;

  // Where the strike goes: across the text's width at half the height, from
  // the right edge for right-aligned text. Empty for an empty text.
  QLineF strikeLine(const QRectF &rect) const;

 protected:
  void drawTextInRect(QPainter &painter, const QRectF &rect) override;
};
