#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <optional>

#include "platform/WeakRef.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

class Button;
class QLineEdit;
class TextField;

// What a screen may answer for its text fields. Every operation is optional:
// the defaults allow everything and do nothing.
class TextFieldDelegate : public virtual Trackable {
 public:
  ~TextFieldDelegate() override = default;
  virtual bool textFieldShouldBeginEditing(TextField &) { return true; }
  virtual void textFieldDidBeginEditing(TextField &) {}
  // False keeps the field editing (and the keyboard up), unless the editing
  // is ended by force.
  virtual bool textFieldShouldEndEditing(TextField &) { return true; }
  virtual void textFieldDidEndEditing(TextField &) {}
  // Replacing `length` characters at `location` by `replacement`; false
  // refuses the edit. The delegate may also set a text of its own here (a
  // length limit cutting the text): an allowed edit then applies to that
  // text, a refused one leaves it.
  virtual bool textField_shouldChangeCharactersInRange_replacementString(TextField &, int /*location*/,
                                                                         int /*length*/,
                                                                         const QString & /*replacement*/) {
    return true;
  }
  // The clear button was tapped; false keeps the text.
  virtual bool textFieldShouldClear(TextField &) { return true; }
  virtual bool textFieldShouldReturn(TextField &) { return true; }
};

// A one-line text input. It edits while first responder: a click into it
// asks to begin editing; the return key goes to the delegate's should-return.
class TextField : public View, public Responder {
  Q_OBJECT

 public:
  enum class BorderStyle { None, Line, Bezel, RoundedRect };
  enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };
  enum class ReturnKeyType { Default, Go, Search, Send, Next, Done };
  // The desktop has a full keyboard, so a keyboard type takes away the keys
  // the phone's keypad of that type lacks: NumberPad types digits only,
  // DecimalPad digits and ".", PhonePad digits and "+*#", ASCIICapable
  // nothing beyond ASCII. The others switch to letters on the phone too and
  // take everything. Pasted text is not filtered, as on the phone.
  enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad
  };

  explicit TextField(QWidget *parent = nullptr);
  explicit TextField(const QRectF &frame, QWidget *parent = nullptr);
  ~TextField() override;

  QString text() const;
  void setText(const QString &text);
  QString placeholder() const;
  void setPlaceholder(const QString &placeholder);
  QFont font() const;
  void setFont(const QFont &font);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor &color);
  Qt::Alignment textAlignment() const;
  void setTextAlignment(Qt::Alignment alignment);

  BorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(BorderStyle style);
  ViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(ViewMode mode);
  // Whether the clear button shows now.
  bool clearButtonShown() const;
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType type);
  bool secureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool secure);
  bool autocorrection() const { return autocorrection_; }
  void setAutocorrection(bool enabled) { autocorrection_ = enabled; }

  // A view at the left of the text, owned by the field.
  QWidget *leftView() const { return leftView_; }
  void setLeftView(QWidget *view);
  ViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(ViewMode mode);

  TextFieldDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(TextFieldDelegate *delegate);

  bool isEditing() const { return editing_; }
  // Asks the delegate's should-begin, then the current first responder to
  // resign; the keyboard shows.
  bool becomeFirstResponder() override;
  // Asks the delegate's should-end; the keyboard hides.
  bool resignFirstResponder() override;

  // The return key, as the keyboard sends it.
  void pressReturn();
  // The clear button, as a tap on it.
  void pressClear();

  QLineEdit *lineEdit() const { return edit_; }
  // The clear button; shown as clearButtonMode says.
  Button *clearButton() const { return clearButton_; }

 signals:
  void textChanged(const QString &text);

 protected:
  void resizeEvent(QResizeEvent *event) override;
  // A field whose screen leaves the window (a screen pushed over it) stops
  // editing, as on the phone; hiding the field itself does not.
  void hideEvent(QHideEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void forceResignFirstResponder() override;

 private:
  void applyStyle();
  void layoutParts();
  void textEdited(const QString &now);
  void finishEditing();
  // Whether the keypad of the keyboard type has every character of `text`.
  bool canType(const QString &text) const;

  QLineEdit *edit_;
  Button *clearButton_;
  QColor textColor_ = Qt::black;
  BorderStyle borderStyle_ = BorderStyle::None;
  ViewMode clearButtonMode_ = ViewMode::Never;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  KeyboardType keyboardType_ = KeyboardType::Default;
  bool secure_ = false;
  bool autocorrection_ = true;
  QPointer<QWidget> leftView_;
  // Where a press outside editing began; a release near it begins editing.
  std::optional<QPointF> pressedAt_;
  ViewMode leftViewMode_ = ViewMode::Never;
  WeakRef<TextFieldDelegate> delegate_;
  bool editing_ = false;
  QString acceptedText_;
};
