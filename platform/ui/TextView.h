#pragma once

#include <QFont>

#include "platform/WeakRef.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

class QPlainTextEdit;
class TextView;

// What a screen may answer for its text views. Every operation is optional:
// the defaults allow everything and do nothing.
class TextViewDelegate : public virtual Trackable {
 public:
  virtual ~TextViewDelegate() = default;
  virtual bool textViewShouldBeginEditing(TextView &) { return true; }
  virtual void textViewDidBeginEditing(TextView &) {}
  virtual void textViewDidEndEditing(TextView &) {}
  // Replacing `length` characters at `location` by `text` (a typed line
  // break is "\n"); false refuses the edit.
  virtual bool textView_shouldChangeTextInRange_replacementText(TextView &, int /*location*/, int /*length*/,
                                                                const QString & /*text*/) {
    return true;
  }
  // After every edit the user made (not after setText).
  virtual void textViewDidChange(TextView &) {}
};

// A scrolling text area of several lines. It edits while first responder:
// a click into an editable one asks to begin editing.
class TextView : public View, public Responder {
  Q_OBJECT

 public:
  explicit TextView(QWidget *parent = nullptr);
  explicit TextView(const QRectF &frame, QWidget *parent = nullptr);

  QString text() const;
  void setText(const QString &text);
  QFont font() const;
  void setFont(const QFont &font);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor &color);
  bool editable() const;
  void setEditable(bool editable);

  // Not owned; forgotten when it goes away.
  TextViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(TextViewDelegate *delegate) { delegate_ = delegate; }

  bool isEditing() const { return editing_; }
  // An editable view asks the delegate's should-begin, then the current first
  // responder to resign; the keyboard shows.
  bool becomeFirstResponder() override;
  // The keyboard hides.
  bool resignFirstResponder() override;

  QPlainTextEdit *editor() const { return edit_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;
  // A view whose screen leaves the window (a screen pushed over it) stops
  // editing, as on the phone; hiding the view itself does not.
  void hideEvent(QHideEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void forceResignFirstResponder() override { resignFirstResponder(); }

 private:
  void textEdited();

  QPlainTextEdit *edit_;
  QColor textColor_ = Qt::black;
  WeakRef<TextViewDelegate> delegate_;
  bool editing_ = false;
  QString acceptedText_;
};
