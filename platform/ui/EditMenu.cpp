/*
 * Wraps one QMenu holding a single Copy action, shared by the whole program. A caller sets the
 * rectangle to point at and the handler to run, then shows the menu. Triggering Copy runs the
 * handler and hides the menu.
 */
#include "platform/ui/EditMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "platform/ui/Font.h"

EditMenu &EditMenu::shared() {
  static EditMenu menu;
  return menu;
}

EditMenu::EditMenu() : menu_(new QMenu()), copyAction_(menu_->addAction(QStringLiteral("拷贝"))) {
  menu_->setFont(Font::systemFont(14));
  // With menu_ as the connection context, the connection ends when the menu is destroyed.
  QObject::connect(copyAction_, &QAction::triggered, menu_, [this] {
    if (copy_) copy_();
    menu_->hide();
  });
}

void EditMenu::setTargetRect(const QRectF &rect, QWidget *view) {
  rect_ = rect;
  view_ = view;
}

void EditMenu::setCopyHandler(std::function<void()> copy) { copy_ = std::move(copy); }

void EditMenu::setMenuVisible(bool visible) {
  if (!visible) {
    menu_->hide();
    return;
  }
  // Above the middle of the target, like the phone's callout.
  QPoint anchor = rect_.center().toPoint();
  anchor.setY(static_cast<int>(rect_.top()));
  // view_ is a guarded pointer, so after the view is deleted the local anchor is used as a global
  // position.
  if (view_ != nullptr) anchor = view_->mapToGlobal(anchor);
  // Shifting left by half the menu's width and up by its full height puts the menu's bottom centre
  // on the anchor.
  menu_->popup(anchor - QPoint(menu_->sizeHint().width() / 2, menu_->sizeHint().height()));
}

bool EditMenu::isMenuVisible() const { return menu_->isVisible(); }
