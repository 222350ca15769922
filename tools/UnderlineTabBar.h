#pragma once

#include <QColor>
#include <QList>
#include <QStringList>

#include "platform/WeakRef.h"
#include "platform/ui/View.h"

class Button;
class ScrollView;
class UnderlineTabBar;

// Told when the agent taps a tab of an UnderlineTabBar.
class UnderlineTabBarDelegate : public virtual Trackable {
 public:
  virtual ~UnderlineTabBarDelegate() = default;
  // Also when the tapped tab was already selected.
  virtual void tabBar_itemDidSelectedWithIndex(UnderlineTabBar &tabBar, qint64 index) {
    (void)tabBar;
    (void)index;
  }
};

// A row of equally wide text tabs, 33 points high, with an orange underline
// that slides under the selected tab. Tabs share the screen's width.
class UnderlineTabBar : public View {
  Q_OBJECT

 public:
  UnderlineTabBar(const QRectF &frame, const QStringList &titles, QWidget *parent = nullptr);

  UnderlineTabBarDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(UnderlineTabBarDelegate *delegate) { delegate_ = delegate; }

  qint64 currentItemIndex() const { return currentItemIndex_; }
  // Selects a tab from code: the delegate is not told.
  void setCurrentItemIndex(qint64 index);

  const QStringList &itemTitles() const { return itemTitles_; }
  QColor lineColor() const { return lineColor_; }
  void setLineColor(const QColor &color);

  ScrollView *contentView() const { return contentView_; }
  View *lineView() const { return lineView_; }
  const QList<Button *> &buttons() const { return buttons_; }

  // The action of every tab.
  void itemClicked(Button *button);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void select(qint64 index);

  WeakRef<UnderlineTabBarDelegate> delegate_;
  qint64 currentItemIndex_ = 0;
  QStringList itemTitles_;
  QColor lineColor_;
  ScrollView *contentView_ = nullptr;
  View *lineView_ = nullptr;
  QList<Button *> buttons_;
};
