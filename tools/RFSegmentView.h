#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <stdexcept>

#include "platform/WeakRef.h"
#include "platform/ui/View.h"
#include "tools/RFSegmentItem.h"
#include "tools/RFSegmentViewDelegate.h"

// A segmented view made with fewer than two titles.
class RFSegmentItemsCountError : public std::invalid_argument {
 public:
  RFSegmentItemsCountError() : std::invalid_argument("items count at least 2") {}
  static const char *name() { return "items count error"; }
  static const char *reason() { return "items count at least 2"; }
};

// Segments side by side in a white box with soft corners, one of them
// selected: the first at the start, then the one last touched.
class RFSegmentView : public View, public RFSegmentItemDelegate {
  Q_OBJECT

 public:
  static constexpr double kBoxHeight = 30;
  static QColor defaultTint() { return QColor(0, 0, 255); }

  // Throws RFSegmentItemsCountError for fewer than two titles, before
  // anything is made.
  RFSegmentView(const QRectF &frame, const QStringList &items, QWidget *parent = nullptr);

  // Never kept: it answers none (an invalid colour).
  QColor tintColor() const { return QColor(); }
  // Recolours the box's border, each segment's selection colour and the
  // separators.
  void setTintColor(const QColor &color);

  View *bgView() const { return bgView_; }
  QStringList titlesArray() const { return titlesArray_; }
  QList<RFSegmentItem *> itemsArray() const { return itemsArray_; }
  QList<View *> linesArray() const { return linesArray_; }

  RFSegmentViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(RFSegmentViewDelegate *delegate) { delegate_ = delegate; }

  void ItemStateChanged_index_isSelected(RFSegmentItem &item, long long index, bool isSelected) override;

 private:
  static const QStringList &checkedItems(const QStringList &items);

  View *bgView_ = nullptr;
  View *outline_ = nullptr;
  QStringList titlesArray_;
  QList<RFSegmentItem *> itemsArray_;
  QList<View *> linesArray_;
  WeakRef<RFSegmentViewDelegate> delegate_;
};
