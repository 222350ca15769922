/*
 * Implements a single process-wide overlay picker that shows either a date wheel or a one-column
 * list wheel above a dimmed backdrop. sharedPickerView creates it once under a mutex, attaches it
 * to the key window and hides it on every call. The caller then fills the list or dates and calls
 * ShowPickerView_cover. The list wheel takes its rows from tableNameList_ and records the chosen
 * row in selTableIndex_. buttonAction sends that row, or the date, to the delegate only for the
 * sure button, and hides the picker for either button.
 */
#include "tools/PickerView.h"

#include <QLocale>
#include <QMutex>
#include <QPointer>
#include <QTimeZone>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerWheel.h"

namespace {

// Fixed y positions for the bar, its buttons and the wheels. The wheels are as tall as the bounds
// minus kPickerViewWheelHeightLess: a 480-high picker gets a 240-high wheel at y 220.
constexpr double kPickerViewBarY = 436;
constexpr double kPickerViewButtonY = 440;
constexpr double kPickerViewWheelY = 220;
constexpr double kPickerViewWheelHeightLess = 240;

QMutex &pickerViewLock() {
  // A function-local static is created once, in a thread-safe way, on first use; it guards
  // creation of the shared instance.
  static QMutex lock;
  return lock;
}

// The one instance; cleared when its window deletes it.
QPointer<PickerView> &pickerViewShared() {
  // QPointer becomes null when the window deletes the view, so the next sharedPickerView call
  // builds a fresh one.
  static QPointer<PickerView> shared;
  return shared;
}

// Where either wheel lies in the picker's bounds.
QRectF pickerViewWheelFrame(const QRectF &bounds) {
  return QRectF(0, kPickerViewWheelY, bounds.width(), bounds.height() - kPickerViewWheelHeightLess);
}

Button *pickerViewBarButton(const QString &title, double x, int tag, View *parent) {
  auto *button = new Button(QRectF(x, kPickerViewButtonY, 60, 36), parent);
  button->setTitle(title);
  button->setTitleColor(Qt::white);
  button->setTitleFont(Font::boldSystemFont(15));
  button->setTag(tag);
  return button;
}

}  // namespace

PickerView *PickerView::sharedPickerView(const QRectF &frame) {
  QPointer<PickerView> &shared = pickerViewShared();
  {
    // The lock covers only the check-and-create, so two first callers cannot both make an
    // instance.
    const QMutexLocker locker(&pickerViewLock());
    if (shared.isNull()) {
      auto *view = new PickerView(frame);
      view->setParent(&ApplicationWindow::keyWindow());
      shared = view;
    }
  }
  // Each call hides the picker; nothing shows until ShowPickerView_cover.
  shared->HiddenPickerView();
  return shared;
}

PickerView::PickerView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  const double width = frame.width();
  // Created first, so the wheels, bar and buttons made after it are stacked above it.
  auto *backdrop = new View(QRectF(0, 0, width, frame.height()), this);
  backdrop->setBackgroundColor(Qt::black);
  backdrop->setAlpha(0.4);

  layoutDatePicker();
  layoutTableListPickerView();

  // The bar is 320 wide whatever the frame's width.
  auto *bar = new View(QRectF(0, kPickerViewBarY, 320, 44), this);
  bar->setBackgroundColor(Qt::black);
  bar->setAlpha(0.8);

  sureButton_ = pickerViewBarButton(QStringLiteral("确定"), 40, kSureButtonTag, this);
  sureButton_->setBackgroundImage(Image::named(QStringLiteral("button2.png")));
  cancelButton_ = pickerViewBarButton(QStringLiteral("取消"), 220, kCancelButtonTag, this);
  cancelButton_->setBackgroundImage(Image::named(QStringLiteral("button.png")), Button::Normal);
  cancelButton_->setBackgroundImage(Image::named(QStringLiteral("button2.png")), Button::Highlighted);
  // Each tag is copied into its lambda, so one buttonAction handles both buttons.
  for (Button *button : {sureButton_, cancelButton_}) {
    const int tag = button->tag();
    button->addTarget(
        Button::Event::TouchUpInside, [this, tag] { buttonAction(tag); }, this);
  }
}

PickerView::~PickerView() = default;

void PickerView::layoutDatePicker() {
  const QRectF frame = pickerViewWheelFrame(bounds());
  // Laid out again (after minDate is set), the wheel and cover are reused.
  if (datePicker_ == nullptr) datePicker_ = new DatePicker(frame, this);
  datePicker_->setFrame(frame);
  datePicker_->setTag(kDatePickerTag);
  datePicker_->setBackgroundColor(Qt::black);
  datePicker_->setTimeZone(QTimeZone(QByteArrayLiteral("GMT")));
  // Without minDate_, the floor is midnight on 2010-01-01 at UTC offset 0.
  datePicker_->setMinimumDate(minDate_ ? *minDate_ : QDateTime(QDate(2010, 1, 1), QTime(0, 0), QTimeZone(0)));

  if (coverView_ == nullptr) coverView_ = new View(this);
  // The cover is 100 wide from x 220, over the right part of the date wheel, and starts hidden.
  coverView_->setFrame(QRectF(220, kPickerViewWheelY, 100, frame.height()));
  coverView_->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.4f));
  coverView_->setHidden(true);
}

void PickerView::layoutTableListPickerView() {
  const QRectF frame = pickerViewWheelFrame(bounds());
  if (tableListPickerView_ == nullptr) tableListPickerView_ = new PickerWheel(frame, this);
  tableListPickerView_->setFrame(frame);
  tableListPickerView_->setBackgroundColor(Qt::black);
  tableListPickerView_->setShowsSelectionIndicator(true);
  tableListPickerView_->setDataSource(this);
  tableListPickerView_->setDelegate(this);
}

void PickerView::ShowPickerView_cover(int type, bool cover) {
  type_ = type;
  // Any type other than 0 or 1 leaves both wheels as they were, but still stores the type and
  // shows the picker.
  if (type == 1) {
    datePicker_->setHidden(true);
    coverView_->setHidden(true);
    tableListPickerView_->setHidden(false);
    // A row kept from another list may be gone.
    if (selTableIndex_ < 0 || selTableIndex_ >= tableNameList_.size()) selTableIndex_ = 0;
    tableListPickerView_->reloadAllComponents();
    // Reloads first so the row count matches the current tableNameList_ before selecting.
    tableListPickerView_->selectRow_inComponent_animated(static_cast<int>(selTableIndex_), 0, true);
  } else if (type == 0) {
    datePicker_->setHidden(false);
    tableListPickerView_->setHidden(true);
    coverView_->setHidden(!(QLocale().name() == QStringLiteral("zh_CN") && cover));
    // Starts the wheel at the chosen date, or at the current time when none is set.
    datePicker_->setDate(selDate_ ? *selDate_ : Clock::now());
  }
  setHidden(false);
  // Brings the picker to the front of its siblings on the window.
  raise();
}

void PickerView::HiddenPickerView() { setHidden(true); }

void PickerView::buttonAction(int tag) {
  // Only the sure button reports; cancel, and sure with no delegate, just hide. An empty list
  // reports nothing for type 1.
  if (tag == kSureButtonTag) {
    if (UIPickerViewHiddenDelegate *delegate = delegate_.get()) {
      if (type_ == 0) {
        delegate->getSelectDate(datePicker_->date());
      } else if (type_ == 1 && !tableNameList_.isEmpty()) {
        delegate->getSelectTable(selTableIndex_);
      }
    }
  }
  HiddenPickerView();
}

int PickerView::numberOfComponentsInPickerView(PickerWheel & /*picker*/) { return 1; }

int PickerView::pickerView_numberOfRowsInComponent(PickerWheel &picker, int component) {
  // The date wheel and any other component get no rows; only component 0 of the list wheel uses
  // the names.
  if (&picker != tableListPickerView_ || component != 0) return 0;
  return static_cast<int>(tableNameList_.size());
}

View *PickerView::pickerView_viewForRow_forComponent_reusingView(PickerWheel &picker, int row, int component,
                                                                 View *view) {
  // A view handed back for reuse is restyled if it is a Label; otherwise a new label is made at x
  // 16, sized to the wheel's row.
  auto *label = qobject_cast<Label *>(view);
  if (label == nullptr) {
    const QSizeF size = picker.rowSizeForComponent(component);
    label = new Label(QRectF(16, 0, size.width(), size.height()));
  }
  label->setText(pickerView_titleForRow_forComponent(picker, row, component));
  label->setLineBreakMode(LineBreakMode::TruncateMiddle);
  label->setFont(Font::boldSystemFont(24));
  label->setTextAlignment(Qt::AlignCenter);
  label->setBackgroundColor(Qt::transparent);
  // Light on the black wheel, or the rows would not read.
  label->setTextColor(Qt::white);
  return label;
}

QString PickerView::pickerView_titleForRow_forComponent(PickerWheel &picker, int row, int /*component*/) {
  if (&picker != tableListPickerView_) return QStringLiteral("-");
  // QStringList::value gives an empty string for a row out of range.
  return tableNameList_.value(row);
}

void PickerView::pickerView_didSelectRow_inComponent(PickerWheel & /*picker*/, int row, int /*component*/) {
  // The row is only stored; the delegate hears of it when the sure button is pressed.
  selTableIndex_ = row;
}
