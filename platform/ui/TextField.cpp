#include "platform/ui/TextField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHideEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextChange.h"

namespace {

constexpr double kClearButtonSide = 22;

// A grey disc with a white cross, drawn at twice the density.
Image clearButtonImage() {
  QImage bitmap(28, 28, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  QPainter painter(&bitmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(178, 178, 178));
  painter.drawEllipse(QRectF(0, 0, 28, 28));
  painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(9, 9), QPointF(19, 19));
  painter.drawLine(QPointF(19, 9), QPointF(9, 19));
  return Image(bitmap, 2);
}

}  // namespace

TextField::TextField(QWidget *parent) : TextField(QRectF(), parent) {}

TextField::TextField(const QRectF &frame, QWidget *parent)
    : View(frame, parent), edit_(new QLineEdit(this)), clearButton_(new Button(this)) {
  edit_->setFrame(false);
  edit_->setFont(Font::systemFont(17));
  // Focus follows the first responder, never a click of its own: a click
  // asks to begin editing first (see eventFilter).
  edit_->setFocusPolicy(Qt::NoFocus);
  edit_->installEventFilter(this);
  edit_->show();
  connect(edit_, &QLineEdit::textChanged, this, &TextField::textEdited);
  clearButton_->setImage(clearButtonImage());
  clearButton_->addTarget(
      Button::Event::TouchUpInside, [this] { pressClear(); }, this);
  applyStyle();
  layoutParts();
}

TextField::~TextField() { setDelegate(nullptr); }

// While the delegate is asked about an edit, the text is still the one before it.
QString TextField::text() const { return acceptedText_; }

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
  if (type == KeyboardType::ASCIICapable) hints = Qt::ImhLatinOnly;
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
  delegate_ = delegate;
  acceptedText_ = edit_->text();
}

bool TextField::becomeFirstResponder() {
  if (editing_) return true;
  if (delegate_ && !delegate_->textFieldShouldBeginEditing(*this)) return false;
  if (!takeFirstResponder(*this)) return false;
  editing_ = true;
  edit_->setFocus(Qt::OtherFocusReason);
  layoutParts();
  if (delegate_) delegate_->textFieldDidBeginEditing(*this);
  Keyboard::show();
  return true;
}

bool TextField::resignFirstResponder() {
  if (!editing_) return true;
  if (delegate_ && !delegate_->textFieldShouldEndEditing(*this)) return false;
  finishEditing();
  return true;
}

void TextField::forceResignFirstResponder() {
  if (editing_) finishEditing();
}

void TextField::finishEditing() {
  editing_ = false;  // before the focus goes, so its focus-out is ours
  edit_->clearFocus();
  layoutParts();
  if (delegate_) delegate_->textFieldDidEndEditing(*this);
  releaseFirstResponder();
}

void TextField::textEdited(const QString &now) {
  if (delegate_ && now != acceptedText_) {
    const QString before = acceptedText_;
    const TextChange change = TextChange::between(before, now, edit_->cursorPosition());
    const bool allowed = delegate_->textField_shouldChangeCharactersInRange_replacementString(
        *this, change.location, change.length, change.replacement);
    if (acceptedText_ != before) {
      // The delegate set a text of its own meanwhile (shown already); an
      // allowed edit applies to that text.
      if (allowed) {
        setText(change.appliedTo(acceptedText_));
        edit_->setCursorPosition(change.location + static_cast<int>(change.replacement.size()));
      }
      return;
    }
    if (!allowed) {
      const QSignalBlocker blocker(edit_);
      edit_->setText(acceptedText_);
      edit_->setCursorPosition(change.location + change.length);
      return;
    }
  }
  acceptedText_ = now;
  layoutParts();
  emit textChanged(now);
}

void TextField::pressReturn() {
  if (delegate_) delegate_->textFieldShouldReturn(*this);
}

void TextField::pressClear() {
  if (delegate_ && !delegate_->textFieldShouldClear(*this)) return;
  acceptedText_.clear();
  edit_->clear();
}

bool TextField::canType(const QString &text) const {
  const auto all = [&text](auto typable) { return std::all_of(text.begin(), text.end(), typable); };
  const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  switch (keyboardType_) {
    case KeyboardType::NumberPad:
      return all(digit);
    case KeyboardType::DecimalPad:
      return all([&](QChar c) { return digit(c) || c == QLatin1Char('.'); });
    case KeyboardType::PhonePad:
      return all([&](QChar c) { return digit(c) || QStringLiteral("+*#").contains(c); });
    case KeyboardType::ASCIICapable:
      return all([](QChar c) { return c.unicode() < 128; });
    default:
      return true;
  }
}

bool TextField::eventFilter(QObject *watched, QEvent *event) {
  if (watched != edit_) return View::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // As on the phone, a tap (not a touch) begins editing: a drag that
      // starts on the field scrolls what lies beneath and leaves it alone.
      if (editing_) return false;
      pressedAt_ = static_cast<QMouseEvent *>(event)->position();
      return true;
    case QEvent::MouseButtonRelease:
      if (editing_ || !pressedAt_) return false;
      if ((static_cast<QMouseEvent *>(event)->position() - *pressedAt_).manhattanLength() <
          QApplication::startDragDistance()) {
        becomeFirstResponder();
      }
      pressedAt_.reset();
      return true;
    case QEvent::FocusIn:
      // Focus given to the line edit directly (not by us) begins editing too.
      if (!editing_ && !becomeFirstResponder()) edit_->clearFocus();
      break;
    case QEvent::FocusOut: {
      // Another widget took the keys: editing ends without asking. A window
      // that merely lost activation keeps its field editing.
      const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
      if (editing_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        finishEditing();
      break;
    }
    case QEvent::KeyPress: {
      auto *key = static_cast<QKeyEvent *>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        pressReturn();
        return true;
      }
      const QString typed = key->text();
      if (!typed.isEmpty() && typed.front().isPrint() && !canType(typed)) return true;
      break;
    }
    case QEvent::InputMethod: {
      const QString committed = static_cast<QInputMethodEvent *>(event)->commitString();
      if (!committed.isEmpty() && !canType(committed)) return true;
      break;
    }
    default:
      break;
  }
  return false;
}

void TextField::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  layoutParts();
}

void TextField::hideEvent(QHideEvent *event) {
  View::hideEvent(event);
  // Spontaneous: the window was minimised, the screen is still there.
  if (editing_ && !event->spontaneous() && !isHidden()) forceResignFirstResponder();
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
  const bool showClear = clearButtonShown();
  clearButton_->setHidden(!showClear);
  if (showClear) {
    const double side = std::min(kClearButtonSide, bounds().height());
    clearButton_->setFrame(QRectF(area.right() - side, (height() - side) / 2, side, side));
    area.setRight(area.right() - side);
  }
  edit_->setGeometry(area.toRect());
}
