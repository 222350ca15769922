#pragma once

#include <QColor>
#include <QList>
#include <functional>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

// The bar at the bottom of the tab frame: one slot per item, the selected
// item's icon and title in the tint colour, the others grey.
class TabBar : public View {
  Q_OBJECT

 public:
  static constexpr double kHeight = 49.0;

  explicit TabBar(QWidget *parent = nullptr);

  void setItems(const QList<TabBarItem> &items);
  const QList<TabBarItem> &items() const { return items_; }

  int selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(int index);

  QColor tintColor() const { return tintColor_; }
  void setTintColor(const QColor &color);
  QColor barTintColor() const { return barTintColor_; }
  void setBarTintColor(const QColor &color);

  // The item's slot in the bar's coordinates.
  QRectF itemRect(int index) const;

  // A tap on an item.
  std::function<void(int)> onItemTapped;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  QList<TabBarItem> items_;
  int selectedIndex_ = -1;
  QColor tintColor_ = QColor(0x00, 0x7a, 0xff);
  QColor barTintColor_ = QColor(0xf8, 0xf8, 0xf8);
};
