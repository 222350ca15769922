#pragma once

#include <QColor>
#include <QList>
#include <QStringList>

#include "platform/WeakRef.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavTabStripDelegate.h"
#include "platform/ui/View.h"

class Button;
class QVariantAnimation;
class ScrollView;

// A bar of item titles over a paged screen. A tap on a title makes it the
// current item and tells the delegate; a line under the current title follows
// it. Titles wider than the bar scroll sideways, fewer share its width. With
// the arrow button, a tap on the arrow drops a menu of every title under the
// bar: the strip grows to hold it, and a tap on a title there selects it and
// closes the menu.
class NavTabStrip : public View {
  Q_OBJECT

 public:
  static constexpr double kArrowButtonWidth = 40;

  // The frame's height is the bar's.
  NavTabStrip(const QRectF &frame, bool showsArrowButton, QWidget *parent = nullptr);
  ~NavTabStrip() override;

  bool showsArrowButton() const { return showsArrowButton_; }
  // The bar's height: the frame's while the menu is closed.
  double barHeight() const { return barHeight_; }

  QStringList itemTitles() const { return titles_; }
  // One item per title, the first current. Closes an open menu.
  void setItemTitles(const QStringList &titles);
  // -1 without items.
  int currentItemIndex() const { return current_; }
  // Marks the item, moves the line under it and scrolls it into sight; the
  // delegate is not told. An index out of range is ignored.
  void setCurrentItemIndex(int index);

  // The line under the current title; a transparent colour hides it.
  QColor lineColor() const { return lineColor_; }
  void setLineColor(const QColor &color);
  // The arrow button's picture, pointing down; turned over while the menu is
  // open. None: a drawn chevron.
  Image arrowImage() const { return arrowImage_; }
  void setArrowImage(const Image &image);

  bool isMenuOpen() const { return menuOpen_; }
  // The menu's height for the titles now set.
  double menuHeight() const;

  // In the strip's coordinates, as shown now; empty for what is not there.
  QRectF itemRect(int index) const;
  QRectF lineRect() const;
  QRectF arrowButtonRect() const;
  QRectF menuItemRect(int index) const;

  NavTabStripDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(NavTabStripDelegate *delegate) { delegate_ = delegate; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void rebuildItems();
  void layoutBar();
  void layoutMenu();
  void markCurrent();
  void moveLine(bool animated);
  QRectF lineFrameFor(int index) const;
  void updateArrow();
  void setMenuOpen(bool open);
  void itemTapped(int index);

  bool showsArrowButton_;
  double barHeight_;
  QStringList titles_;
  int current_ = -1;
  QColor lineColor_;
  Image arrowImage_;
  bool menuOpen_ = false;
  // Set while the strip changes its own height for the menu.
  bool resizingForMenu_ = false;
  WeakRef<NavTabStripDelegate> delegate_;

  ScrollView *bar_;
  View *line_;
  QVariantAnimation *lineAnimation_;
  Button *arrowButton_ = nullptr;
  View *arrowSeparator_ = nullptr;
  View *menu_;
  QList<Button *> items_;
  QList<Button *> menuItems_;
};
