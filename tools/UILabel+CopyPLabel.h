#pragma once

class Label;

// Lets the agent copy a label's text (order numbers) by holding it down.
namespace CopyPLabel {

// Turns on touches and the long press that opens the edit menu.
void setAsCopyLabel(Label &label);
// The long press: the label takes focus and the edit menu shows Copy over it.
void longTouchAction(Label &label);
// Puts the label's text on the general pasteboard.
void copy(const Label &label);
bool canBecomeFirstResponder(const Label &label);
// Only the copy command.
bool canPerformAction_withSender(const Label &label, const char *action);

}  // namespace CopyPLabel
