/*
 * Wires a long press on a label to the shared edit menu, whose Copy handler puts the label's text
 * on the pasteboard.
 */
#include <QPointer>
#include <cstring>

#include "platform/ui/EditMenu.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "tools/UILabel+CopyPLabel.h"

namespace CopyPLabel {

void setAsCopyLabel(Label &label) {
  label.setUserInteractionEnabled(true);
  // The recogniser belongs to the label, so the label outlives its calls.
  label.addGestureRecognizer(
      new LongPressGestureRecognizer([&label](GestureRecognizer &) { longTouchAction(label); }));
}

void longTouchAction(Label &label) {
  // Focus lets the label act as the menu's responder.
  label.setFocusPolicy(Qt::StrongFocus);
  label.setFocus(Qt::OtherFocusReason);
  EditMenu &menu = EditMenu::shared();
  // A label destroyed before Copy is picked leaves the handler doing nothing.
  const QPointer<Label> target(&label);
  menu.setCopyHandler([target] {
    if (target) copy(*target);
  });
  // The frame is in the parent's coordinates, so the parent is the reference; a label without a
  // parent uses itself.
  menu.setTargetRect(label.frame(), label.parentWidget() != nullptr ? label.parentWidget() : &label);
  menu.setMenuVisible(true);
}

void copy(const Label &label) { Pasteboard::setString(label.text()); }

bool canBecomeFirstResponder(const Label &) { return true; }

bool canPerformAction_withSender(const Label &, const char *action) {
  // Null or any other action name answers false.
  return action != nullptr && std::strcmp(action, "copy:") == 0;
}

}  // namespace CopyPLabel
