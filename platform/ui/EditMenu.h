#pragma once

#include <QPointer>
#include <QRectF>
#include <functional>

class QMenu;
class QAction;
class QWidget;

// The shared edit menu that pops up over a text with its standard commands.
// Only Copy is offered: the one command the screens allow.
class EditMenu {
 public:
  static EditMenu &shared();

  // Where the menu points: a rectangle in `view`'s coordinates.
  void setTargetRect(const QRectF &rect, QWidget *view);
  // What Copy does while the menu is for the current target.
  void setCopyHandler(std::function<void()> copy);
  void setMenuVisible(bool visible);
  bool isMenuVisible() const;

  QAction *copyAction() const { return copyAction_; }

 private:
  EditMenu();

  QMenu *menu_;
  QAction *copyAction_;
  QPointer<QWidget> view_;
  QRectF rect_;
  std::function<void()> copy_;
};
