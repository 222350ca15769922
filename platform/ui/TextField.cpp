#include "platform/ui/TextField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/Font.h"

TextFieldDelegate::~TextFieldDelegate() {
  for (const QPointer<TextField> &field : fields_) {
    if (field && field->delegate_ == this) field->delegate_ = nullptr;
  }
}

TextField::TextField(QWidget *parent) : TextField(QRectF(), parent) {}

TextField::TextField(const QRectF &frame, QWidget *parent) : View(frame, parent), edit_(new QLineEdit(this)) {
  edit_->setFrame(false);
  edit_->setFont(Font::systemFont(17));
  edit_->installEventFilter(this);
  edit_->show();
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString &now) {
    // The delegate may refuse a change: compare with the text it last accepted.
    if (delegate_ != nullptr && now != acceptedText_) {
      int start = 0;
      while (start < now.size() && start < acceptedText_.size() && now[start] == acceptedText_[start])
        ++start;
      int tail = 0;
      while (tail < now.size() - start && tail < acceptedText_.size() - start &&
             now[now.size() - 1 - tail] == acceptedText_[acceptedText_.size() - 1 - tail]) {
        ++tail;
      }
      const QString replacement = now.mid(start, now.size() - start - tail);
      const int length = static_cast<int>(acceptedText_.size()) - start - tail;
      if (!delegate_->textField_shouldChangeCharactersInRange_replacementString(*this, start, length,
                                                                                replacement)) {
        const QSignalBlocker blocker(edit_);
        edit_->setText(acceptedText_);
        edit_->setCursorPosition(start);
        return;
      }
    }
    acceptedText_ = now;
    layoutParts();
    emit textChanged(now);
  });
  applyStyle();
  layoutParts();
}

TextField::~TextField() { setDelegate(nullptr); }

QString TextField::text() const { return edit_->text(); }

void TextField::setText(const QString &text) {
  acceptedText_ = text;
  edit_->setText(text);
}

QString TextField::placeholder() const { return edit_->placeholderText(); }
void TextField::setPlaceholder(const QString &placeholder) { edit_->setPlaceholderText(placeholder); }
QFont TextField::font() const { return edit_->font(); }
void TextField::setFont(const QFont &font) { edit_->setFont(font); }

void TextField::setTextColor(const QColor &color) {
  textColor_ = color;
  applyStyle();
}

Qt::Alignment TextField::textAlignment() const { return edit_->alignment() & Qt::AlignHorizontal_Mask; }
void TextField::setTextAlignment(Qt::Alignment alignment) {
  edit_->setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

void TextField::setBorderStyle(BorderStyle style) {
  borderStyle_ = style;
  switch (style) {
    case BorderStyle::None:
      setBorderWidth(0);
      break;
    case BorderStyle::Line:
    case BorderStyle::Bezel:
      setBorderWidth(1);
      setBorderColor(Qt::black);
      setCornerRadius(0);
      break;
    case BorderStyle::RoundedRect:
      setBorderWidth(1);
      setBorderColor(QColor(204, 204, 204));
      setCornerRadius(5);
      if (!backgroundColor().isValid()) setBackgroundColor(Qt::white);
      break;
  }
  layoutParts();
}

void TextField::setClearButtonMode(ViewMode mode) {
  clearButtonMode_ = mode;
  layoutParts();
}

bool TextField::clearButtonShown() const {
  if (edit_->text().isEmpty()) return false;
  switch (clearButtonMode_) {
    case ViewMode::Never:
      return false;
    case ViewMode::WhileEditing:
      return editing_;
    case ViewMode::UnlessEditing:
      return !editing_;
    case ViewMode::Always:
      return true;
  }
  return false;
}

void TextField::setKeyboardType(KeyboardType type) {
  keyboardType_ = type;
  Qt::InputMethodHints hints = Qt::ImhNone;
  if (type == KeyboardType::NumberPad) hints = Qt::ImhDigitsOnly;
  if (type == KeyboardType::DecimalPad) hints = Qt::ImhFormattedNumbersOnly;
  if (type == KeyboardType::PhonePad) hints = Qt::ImhDialableCharactersOnly;
  if (type == KeyboardType::EmailAddress) hints = Qt::ImhEmailCharactersOnly;
  if (secure_) hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
  edit_->setInputMethodHints(hints);
}

void TextField::setSecureTextEntry(bool secure) {
  secure_ = secure;
  edit_->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
  setKeyboardType(keyboardType_);
}

void TextField::setLeftView(QWidget *view) {
  if (leftView_ != nullptr && leftView_ != view) leftView_->deleteLater();
  leftView_ = view;
  if (view != nullptr) view->setParent(this);
  layoutParts();
}

void TextField::setLeftViewMode(ViewMode mode) {
  leftViewMode_ = mode;
  layoutParts();
}

void TextField::setDelegate(TextFieldDelegate *delegate) {
  if (delegate_ != nullptr) delegate_->fields_.removeAll(QPointer<TextField>(this));
  delegate_ = delegate;
  acceptedText_ = edit_->text();
  if (delegate_ != nullptr) delegate_->fields_.append(QPointer<TextField>(this));
}

bool TextField::isFirstResponder() const { return editing_; }

bool TextField::becomeFirstResponder() {
  if (editing_) return true;
  if (delegate_ != nullptr && !delegate_->textFieldShouldBeginEditing(*this)) return false;
  setEditing(true);
  edit_->setFocus(Qt::OtherFocusReason);
  return true;
}

bool TextField::resignFirstResponder() {
  if (!editing_) return true;
  setEditing(false);
  edit_->clearFocus();
  return true;
}

void TextField::setEditing(bool editing) {
  if (editing_ == editing) return;
  editing_ = editing;
  layoutParts();
  if (delegate_ == nullptr) return;
  if (editing) {
    delegate_->textFieldDidBeginEditing(*this);
  } else {
    delegate_->textFieldDidEndEditing(*this);
  }
}

void TextField::pressReturn() {
  if (delegate_ != nullptr) delegate_->textFieldShouldReturn(*this);
}

void TextField::pressClear() {
  if (delegate_ != nullptr && !delegate_->textFieldShouldClear(*this)) return;
  acceptedText_.clear();
  edit_->clear();
}

bool TextField::eventFilter(QObject *watched, QEvent *event) {
  if (watched == edit_) {
    if (event->type() == QEvent::FocusIn && !editing_) {
      if (delegate_ != nullptr && !delegate_->textFieldShouldBeginEditing(*this)) {
        edit_->clearFocus();
        return true;
      }
      setEditing(true);
    } else if (event->type() == QEvent::FocusOut && editing_) {
      setEditing(false);
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent *>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        pressReturn();
        return true;
      }
    }
  }
  return View::eventFilter(watched, event);
}

void TextField::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  layoutParts();
}

void TextField::applyStyle() {
  QPalette palette = edit_->palette();
  palette.setColor(QPalette::Text, textColor_);
  palette.setColor(QPalette::Base, Qt::transparent);
  palette.setColor(QPalette::Window, Qt::transparent);
  edit_->setPalette(palette);
  edit_->setAttribute(Qt::WA_TranslucentBackground);
  edit_->setAutoFillBackground(false);
}

void TextField::layoutParts() {
  const bool showLeft = leftView_ != nullptr && (leftViewMode_ == ViewMode::Always ||
                                                 (leftViewMode_ == ViewMode::WhileEditing && editing_) ||
                                                 (leftViewMode_ == ViewMode::UnlessEditing && !editing_));
  QRectF area = bounds();
  if (borderStyle_ != BorderStyle::None) area = EdgeInsets{0, 7, 0, 7}.inset(area);
  if (leftView_ != nullptr) {
    leftView_->setVisible(showLeft);
    if (showLeft) {
      const QSize leftSize = leftView_->size();
      leftView_->move(0, static_cast<int>((height() - leftSize.height()) / 2));
      area.setLeft(std::max(area.left(), static_cast<double>(leftSize.width())));
    }
  }
  edit_->setClearButtonEnabled(clearButtonShown());
  edit_->setGeometry(area.toRect());
}
