#pragma once

#include <QStringList>

#include "platform/ui/Button.h"

// Segments of equal width side by side, each with a title, at most one
// selected. Drawn the phone's bordered way: a rounded tint border with tint
// lines between the segments, the selected one filled with the tint and its
// title white, the others titled in the tint. A tap on another segment
// selects it and sends value-changed; selecting from code sends nothing.
class SegmentedControl : public Button {
  Q_OBJECT

 public:
  static constexpr double kDefaultHeight = 29;

  // Sized to fit the titles, kDefaultHeight high; nothing selected.
  explicit SegmentedControl(const QStringList &items, QWidget *parent = nullptr);

  int numberOfSegments() const { return static_cast<int>(items_.size()); }
  QString titleForSegmentAtIndex(int index) const { return items_.value(index); }
  void setTitle_forSegmentAtIndex(const QString &title, int index);

  // -1 when no segment is selected; an index out of range selects none.
  int selectedSegmentIndex() const { return selected_; }
  void setSelectedSegmentIndex(int index);

  QColor tintColor() const { return tintColor_; }
  void setTintColor(const QColor &color);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  QRectF segmentRect(int index) const;
  // The segment at a point in the control; -1 outside.
  int segmentAt(const QPointF &point) const;

  QStringList items_;
  int selected_ = -1;
  QColor tintColor_;
  // The segment under the finger while a touch lasts.
  int touched_ = -1;
};
