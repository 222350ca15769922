#pragma once

#include <QColor>
#include <QString>

#include "platform/WeakRef.h"
#include "platform/ui/View.h"

class Label;
class RFSegmentItem;

// What a segment tells the segmented view it sits in.
class RFSegmentItemDelegate : public virtual Trackable {
 public:
  virtual ~RFSegmentItemDelegate() = default;
  virtual void ItemStateChanged_index_isSelected(RFSegmentItem &item, long long index, bool isSelected) = 0;
};

// One segment: its title in the normal colour on the selection colour while
// selected, the other way round while not. A touch toggles it.
class RFSegmentItem : public View {
  Q_OBJECT

 public:
  RFSegmentItem(const QRectF &frame, long long index, const QString &title, const QColor &norColor,
                const QColor &selColor, bool isSelected, QWidget *parent = nullptr);

  QColor norColor() const { return norColor_; }
  QColor selColor() const { return selColor_; }
  void setSelColor(const QColor &color);
  Label *titleLabel() const { return titleLabel_; }
  long long index() const { return index_; }
  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool selected);

  RFSegmentItemDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(RFSegmentItemDelegate *delegate) { delegate_ = delegate; }

 protected:
  void mousePressEvent(QMouseEvent *event) override;

 private:
  void paintSelection();

  QColor norColor_;
  QColor selColor_;
  Label *titleLabel_;
  long long index_;
  bool isSelected_ = false;
  WeakRef<RFSegmentItemDelegate> delegate_;
};
