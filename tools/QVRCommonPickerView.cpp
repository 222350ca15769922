/*
 * Builds a one-column choice sheet over the whole screen: a dimmed backdrop button, a toolbar with
 * cancel, title and done items, and a wheel fed from rows_. show() attaches it to the key window
 * and unfolds it. The first of done, cancel or a backdrop tap calls its block and plays the exit
 * animation, which takes the sheet off the window. DataDictionary_back_cart_item supplies the
 * rows, built from maps or from plain names.
 */
#include "tools/QVRCommonPickerView.h"

#include <QPointer>
#include <utility>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/Transform.h"

namespace {

// Gap between the toolbar's edge and its outer items.
constexpr double kQVRPickerBarMargin = 8;
// With the 43-point toolbar this leaves (43 - 30) / 2 = 6.5 points above each item.
constexpr double kQVRPickerBarButtonHeight = 30;
// Row labels start 12 points in and are made narrower by the same amount.
constexpr double kQVRPickerRowInset = 12;

// A half-transparent dark colour dims the screen behind the sheet.
QColor qvrPickerBackdropColor() { return QColor::fromRgbF(0.16f, 0.17f, 0.21f, 0.5f); }

// A bar item drawn the way the black translucent toolbar shows it: white
// text in a rounded box, the done item filled.
Button *qvrPickerBarItem(const QString &title, double x, bool done, View *bar) {
  const double y = (QVRCommonPickerView::kToolbarHeight - kQVRPickerBarButtonHeight) / 2;
  auto *item = new Button(QRectF(x, y, QVRCommonPickerView::kBarItemWidth, kQVRPickerBarButtonHeight), bar);
  item->setTitle(title);
  item->setTitleColor(Qt::white);
  // The highlighted title is half-transparent white, so a press shows on the dark bar.
  item->setTitleColor(QColor(255, 255, 255, 128), Button::Highlighted);
  item->setTitleFont(done ? Font::boldSystemFont(15) : Font::systemFont(15));
  item->setCornerRadius(5);
  item->setBorderWidth(1);
  item->setBorderColor(QColor(255, 255, 255, 70));
  // The done item is filled blue; cancel gets only a faint white fill.
  item->setBackgroundColor(done ? QColor(38, 110, 220) : QColor(255, 255, 255, 30));
  return item;
}

}  // namespace

DataDictionary_back_cart_item DataDictionary_back_cart_item::initWithDataItem(const QVariantMap &item) {
  DataDictionary_back_cart_item row;
  // A missing key gives a null string; a present value is converted with toString.
  const auto take = [&item](const char *key) {
    const auto found = item.constFind(QLatin1String(key));
    return found == item.constEnd() ? QString() : found->toString();
  };
  row.code_ = take("ITEM_CODE");
  row.name_ = take("ITEM_NAME");
  row.url_ = take("ITEM_URL");
  return row;
}

// Codes are positions as text; for example, {"A", "B"} gives codes "0" and "1".
QList<DataDictionary_back_cart_item> DataDictionary_back_cart_item::rowsNumbered(const QStringList &names) {
  QList<DataDictionary_back_cart_item> rows;
  for (int i = 0; i < names.size(); ++i) {
    DataDictionary_back_cart_item row;
    row.setITEM_CODE(QString::number(i));
    row.setITEM_NAME(names.at(i));
    rows.append(row);
  }
  return rows;
}

QVRCommonPickerView::QVRCommonPickerView(const QString &title, bool includeAll,
                                         const QList<DataDictionary_back_cart_item> &rows,
                                         qint64 selectedIndexPath, const QString &firstRow,
                                         std::function<void()> cancel, std::function<void(qint64)> makeSure)
    : View(QRectF(QPointF(0, 0), QSizeF(ApplicationWindow::screenSize()))),
      cancelButtonBlock_(std::move(cancel)),
      makeSureButtonBlock_(std::move(makeSure)) {
  // Stays hidden until show().
  setHidden(true);
  const QRectF screen = bounds();

  // The leading row shifts every given row down by one, so selectedIndexPath and the confirmed
  // index count it too.
  if (includeAll) {
    DataDictionary_back_cart_item leading;
    leading.setITEM_CODE(QStringLiteral(""));
    leading.setITEM_NAME(firstRow);
    rows_.append(leading);
  }
  rows_.append(rows);

  // A backdrop tap anywhere outside the toolbar and wheel counts as a cancel.
  mainControl_ = new Button(screen, this);
  mainControl_->setBackgroundColor(qvrPickerBackdropColor());
  mainControl_->addTarget(
      Button::Event::TouchUpInside, [this] { touchForDismissSelf(); }, this);

  // On a 568-point-high screen the toolbar starts at 313 and the wheel at 353, so they overlap by
  // 3 points. The wheel is added last and is drawn on top.
  mainToobar_ =
      new View(QRectF(0, screen.height() - kToolbarBottomOffset, kToolbarWidth, kToolbarHeight), this);
  mainToobar_->setBackgroundColor(QColor(0, 0, 0, 200));
  mainToobar_->setAlpha(1);
  buildToolbar(title);

  mainPickerView_ =
      new PickerWheel(QRectF(0, screen.height() - kWheelBottomOffset, screen.width(), kWheelHeight));
  mainPickerView_->setBackgroundColor(Qt::white);
  mainPickerView_->setDataSource(this);
  mainPickerView_->setDelegate(this);
  mainPickerView_->setShowsSelectionIndicator(true);
  mainPickerView_->setAlpha(1);
  // An index outside the rows leaves the wheel on row 0.
  if (selectedIndexPath >= 0 && selectedIndexPath < rows_.size())
    mainPickerView_->selectRow_inComponent_animated(static_cast<int>(selectedIndexPath), 0, true);
  addSubview(mainPickerView_);
}

QVRCommonPickerView::~QVRCommonPickerView() = default;

void QVRCommonPickerView::buildToolbar(const QString &title) {
  // Cancel sits at x = 8; done sits at 320 - 8 - 60 = 252.
  btnItemDismiss_ = qvrPickerBarItem(QStringLiteral("取消"), kQVRPickerBarMargin, false, mainToobar_);
  btnItemDismiss_->addTarget(
      Button::Event::TouchUpInside, [this] { cancelButtonClicked(); }, this);

  // Flexible spaces on both sides centre the title between the two items.
  titleLabel_ =
      new Label(QRectF((kToolbarWidth - kTitleWidth) / 2, 0, kTitleWidth, kToolbarHeight), mainToobar_);
  titleLabel_->setBackgroundColor(Qt::transparent);
  titleLabel_->setTextAlignment(Qt::AlignCenter);
  titleLabel_->setTextColor(Qt::white);
  titleLabel_->setFont(Font::boldSystemFont(19));
  titleLabel_->setText(title);

  btnItemMakeSure_ = qvrPickerBarItem(QStringLiteral("确定"),
                                      kToolbarWidth - kQVRPickerBarMargin - kBarItemWidth, true, mainToobar_);
  btnItemMakeSure_->addTarget(
      Button::Event::TouchUpInside, [this] { makeSureButtonClicked(); }, this);
}

void QVRCommonPickerView::show() {
  ApplicationWindow &window = ApplicationWindow::keyWindow();
  // Attached to the key window and raised, so it covers the current screen.
  setParent(&window);
  setHidden(false);
  raise();
  animatedIn();
}

void QVRCommonPickerView::makeSureButtonClicked() {
  // std::exchange returns the old flag, so a second outcome, such as a backdrop tap after done, is
  // ignored.
  if (std::exchange(answered_, true)) return;
  if (makeSureButtonBlock_) {
    // Reads the wheel's current row at confirm time instead of relying on the last didSelect, and
    // only when a block is set.
    selectedIndex_ = mainPickerView_->selectedRowInComponent(0);
    makeSureButtonBlock_(selectedIndex_);
  }
  // The sheet animates out even when no block is set.
  animatedOut();
}

void QVRCommonPickerView::cancelButtonClicked() {
  if (std::exchange(answered_, true)) return;
  if (cancelButtonBlock_) cancelButtonBlock_();
  animatedOut();
}

void QVRCommonPickerView::touchForDismissSelf() { disMiss(); }

// Backdrop taps end up on the cancel path, including its block.
void QVRCommonPickerView::disMiss() { cancelButtonClicked(); }

void QVRCommonPickerView::animatedIn() {
  // A vertical scale of 0 makes the sheet open from its middle line.
  setTransform(Transform::makeScale(1.0, 0.0));
  setAlpha(0);
  View::animateWithDuration_animations(kAnimationSeconds, [this] {
    setAlpha(1.0);
    setTransform(Transform::makeScale(1.0, 1.0));
  });
}

void QVRCommonPickerView::animatedOut() {
  QPointer<QVRCommonPickerView> self(this);
  View::animateWithDuration_animations_completion(
      kAnimationSeconds,
      [this] {
        // The sheet grows to 130% while it fades out.
        setTransform(Transform::makeScale(1.3, 1.3));
        setAlpha(0);
      },
      [self](bool finished) {
        // If the animation is interrupted, the sheet stays on the window, invisible.
        if (!finished || self.isNull()) return;
        if (self->mainControl_ != nullptr) self->mainControl_->removeFromSuperview();
        self->removeFromSuperview();
      });
}

QColor QVRCommonPickerView::createColorByHex(const QString &hex) const {
  if (hex.isEmpty()) return {};
  // Reads two hex digits at positions 1, 3 and 5; for example, "#ff8000" gives 1.0, about 0.502
  // and 0.0. A pair that cannot be read counts as 0.
  const auto channel = [&hex](int from) { return hex.mid(from, 2).toInt(nullptr, 16) / 255.0; };
  return QColor::fromRgbF(static_cast<float>(channel(1)), static_cast<float>(channel(3)),
                          static_cast<float>(channel(5)), 1.0f);
}

int QVRCommonPickerView::numberOfComponentsInPickerView(PickerWheel & /*picker*/) { return 1; }

int QVRCommonPickerView::pickerView_numberOfRowsInComponent(PickerWheel & /*picker*/, int /*component*/) {
  return static_cast<int>(rows_.size());
}

View *QVRCommonPickerView::pickerView_viewForRow_forComponent_reusingView(PickerWheel &picker, int row,
                                                                          int component, View *view) {
  // A reused view is kept if it is a Label; otherwise a new one is sized to the wheel's row.
  auto *label = qobject_cast<Label *>(view);
  if (label == nullptr) {
    const QSizeF size = picker.rowSizeForComponent(component);
    label = new Label(QRectF(kQVRPickerRowInset, 0, size.width() - kQVRPickerRowInset, size.height()));
  }
  label->setFont(Font::boldSystemFont(18));
  label->setBackgroundColor(Qt::transparent);
  label->setTextAlignment(Qt::AlignCenter);
  // QList::value returns an empty item for a row out of range, so nothing is shown.
  label->setText(rows_.value(row).ITEM_NAME());
  return label;
}

QString QVRCommonPickerView::pickerView_titleForRow_forComponent(PickerWheel & /*picker*/, int row,
                                                                 int /*component*/) {
  return rows_.value(row).ITEM_NAME();
}

void QVRCommonPickerView::pickerView_didSelectRow_inComponent(PickerWheel & /*picker*/, int row,
                                                              int /*component*/) {
  // Only records the row; confirm reads the wheel again anyway.
  selectedIndex_ = row;
}
