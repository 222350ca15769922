#pragma once

#include <memory>
#include <vector>

#include "platform/WeakRef.h"
#include "platform/ui/PickerWheelDataSource.h"
#include "platform/ui/PickerWheelDelegate.h"
#include "platform/ui/View.h"

class QVariantAnimation;

// Wheels of rows side by side, one per component; the row in the band at the
// middle is the component's selected row. Dragging turns a wheel, which then
// comes to rest on the nearest row; a mouse wheel turns it one row per notch;
// a click on a row above or below the band turns that row into it. Only the
// rows on screen have views: a row turned out of sight hands its view back
// to the delegate for the next row. (The platform's picker wheel; the toolbox
// has a list-or-date sheet of its own named PickerView.)
class PickerWheel : public View {
  Q_OBJECT

 public:
  static constexpr double kDefaultHeight = 216;
  static constexpr double kDefaultRowHeight = 32;

  // As wide as the screen, kDefaultHeight high.
  explicit PickerWheel(QWidget *parent = nullptr);
  explicit PickerWheel(const QRectF &frame, QWidget *parent = nullptr);
  ~PickerWheel() override;

  PickerWheelDataSource *dataSource() const { return dataSource_.get(); }
  void setDataSource(PickerWheelDataSource *dataSource);
  PickerWheelDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(PickerWheelDelegate *delegate);

  // Lines above and below the middle band. Off by default.
  bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
  void setShowsSelectionIndicator(bool shows);

  // The data source is asked when the picker first needs its rows, and again
  // on a reload.
  int numberOfComponents();
  int numberOfRowsInComponent(int component);
  QSizeF rowSizeForComponent(int component);
  void reloadAllComponents();
  // Asks again for the component's rows and their views; keeps the selected
  // row when it still exists, else the last one.
  void reloadComponent(int component);

  // Turns the wheel to the row; the delegate is not told. Rows out of range
  // are ignored.
  void selectRow_inComponent_animated(int row, int component, bool animated);
  // -1 for a component without rows (or no such component).
  int selectedRowInComponent(int component);
  // The row's view while the row is on the wheel, else nothing.
  View *viewForRow_forComponent(int row, int component);

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  struct Row;
  struct Component;

  void reloadIfNeeded();
  Component *component(int index);
  int componentAt(double x);
  void layoutComponents();
  void layoutRows(int index);
  void recycle(Component &component, Row row);
  Row makeRow(Component &component, int row, int index);
  // Turns the wheel to the row; `byUser` tells the delegate when it rests
  // on another row than before.
  void settle(int index, int row, bool animated, bool byUser);
  void finishSettle(int index, bool byUser);
  int rowAtCenter(const Component &component) const;

  WeakRef<PickerWheelDataSource> dataSource_;
  WeakRef<PickerWheelDelegate> delegate_;
  bool showsSelectionIndicator_ = false;
  bool needsReload_ = true;
  std::vector<std::unique_ptr<Component>> components_;
  View *topLine_;
  View *bottomLine_;

  // The drag under way.
  int dragComponent_ = -1;
  double dragStartY_ = 0;
  double dragStartOffset_ = 0;
  bool dragMoved_ = false;
  int wheelDelta_ = 0;
};
