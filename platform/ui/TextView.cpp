#include "platform/ui/TextView.h"

#include <QFocusEvent>
#include <QHideEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextChange.h"

TextView::TextView(QWidget *parent) : TextView(QRectF(), parent) {}

TextView::TextView(const QRectF &frame, QWidget *parent)
    : View(frame, parent), edit_(new QPlainTextEdit(this)) {
  edit_->setFrameShape(QFrame::NoFrame);
  // Lines wrap at the width and the text scrolls under the finger or the
  // wheel, without the desktop's scroll bars.
  edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setFont(Font::systemFont(12));
  edit_->viewport()->setAutoFillBackground(false);
  edit_->setGeometry(rect());
  // Focus follows the first responder, never a click of its own.
  edit_->setFocusPolicy(Qt::NoFocus);
  edit_->installEventFilter(this);
  edit_->viewport()->installEventFilter(this);
  edit_->show();
  connect(edit_, &QPlainTextEdit::textChanged, this, &TextView::textEdited);
  setTextColor(textColor_);
}

// While the delegate is asked about an edit, the text is still the one before it.
QString TextView::text() const { return acceptedText_; }

void TextView::setText(const QString &text) {
  acceptedText_ = text;
  edit_->setPlainText(text);
}

QFont TextView::font() const { return edit_->font(); }
void TextView::setFont(const QFont &font) { edit_->setFont(font); }
bool TextView::editable() const { return !edit_->isReadOnly(); }
void TextView::setEditable(bool editable) { edit_->setReadOnly(!editable); }

void TextView::setTextColor(const QColor &color) {
  textColor_ = color;
  QPalette palette = edit_->palette();
  palette.setColor(QPalette::Text, color);
  palette.setColor(QPalette::Base, Qt::transparent);
  edit_->setPalette(palette);
}

bool TextView::becomeFirstResponder() {
  if (editing_) return true;
  if (!editable()) return false;
  if (delegate_ && !delegate_->textViewShouldBeginEditing(*this)) return false;
  if (!takeFirstResponder(*this)) return false;
  editing_ = true;
  edit_->setFocus(Qt::OtherFocusReason);
  if (delegate_) delegate_->textViewDidBeginEditing(*this);
  Keyboard::show();
  return true;
}

bool TextView::resignFirstResponder() {
  if (!editing_) return true;
  editing_ = false;  // before the focus goes, so its focus-out is ours
  edit_->clearFocus();
  if (delegate_) delegate_->textViewDidEndEditing(*this);
  releaseFirstResponder();
  return true;
}

void TextView::textEdited() {
  const QString now = edit_->toPlainText();
  if (now == acceptedText_) return;
  if (!delegate_) {
    acceptedText_ = now;
    return;
  }
  const QString before = acceptedText_;
  const TextChange change = TextChange::between(before, now, edit_->textCursor().position());
  const bool allowed = delegate_->textView_shouldChangeTextInRange_replacementText(
      *this, change.location, change.length, change.replacement);
  if (acceptedText_ != before) return;  // the delegate set a text of its own meanwhile
  if (!allowed) {
    // Put back what the edit replaced.
    const QSignalBlocker blocker(edit_);
    QTextCursor cursor(edit_->document());
    cursor.setPosition(change.location);
    cursor.setPosition(change.location + static_cast<int>(change.replacement.size()),
                       QTextCursor::KeepAnchor);
    cursor.insertText(before.mid(change.location, change.length));
    edit_->setTextCursor(cursor);
    return;
  }
  acceptedText_ = now;
  if (delegate_) delegate_->textViewDidChange(*this);
}

bool TextView::eventFilter(QObject *watched, QEvent *event) {
  if (watched == edit_->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    // A click into the view asks to begin editing; refused, a read-only
    // view still lets its text be selected.
    if (!editing_ && !becomeFirstResponder()) return editable();
  } else if (watched == edit_ && event->type() == QEvent::FocusIn) {
    if (!editing_ && !becomeFirstResponder()) edit_->clearFocus();
  } else if (watched == edit_ && event->type() == QEvent::FocusOut) {
    // Another widget took the keys; a window that merely lost activation
    // keeps its view editing.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (editing_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      resignFirstResponder();
  }
  return View::eventFilter(watched, event);
}

void TextView::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  edit_->setGeometry(rect());
}

void TextView::hideEvent(QHideEvent *event) {
  View::hideEvent(event);
  // Spontaneous: the window was minimised, the screen is still there.
  if (editing_ && !event->spontaneous() && !isHidden()) forceResignFirstResponder();
}
