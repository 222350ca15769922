#include "platform/ui/PopoverListView.h"

#include <QMouseEvent>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {
const QColor kPopoverSeparatorColor(0xe0, 0xe0, 0xe0);
const QColor kPopoverPressedColor(0xd9, 0xd9, 0xd9);
const QColor kPopoverButtonTitleColor(0x00, 0x7a, 0xff);
const QColor kPopoverBackdropColor(0, 0, 0, 102);
constexpr double kPopoverCornerRadius = 8;
constexpr double kPopoverImageLeft = 12;
constexpr double kPopoverImageSide = 22;
constexpr double kPopoverTextLeft = 44;

// A plain colour for a button state's background.
Image popoverFill(const QColor &color) {
  QImage bitmap(1, 1, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(color);
  return Image(bitmap, 1.0);
}

// The dimmed window under the box: a tap anywhere on it closes the box, and
// no touch reaches the screen beneath.
class PopoverBackdrop : public View {
 public:
  PopoverBackdrop(QWidget *window, PopoverListView *list)
      : View(QRectF(window->rect()), window), list_(list) {
    setBackgroundColor(kPopoverBackdropColor);
  }

 protected:
  void mousePressEvent(QMouseEvent *event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent *event) override {
    event->accept();
    if (list_ != nullptr && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
      list_->dismiss();
  }

 private:
  QPointer<PopoverListView> list_;
};
}  // namespace

PopoverListCell::PopoverListCell(const QRectF &frame, QWidget *parent)
    : View(frame, parent),
      tapArea_(new Button(this)),
      imageView_(new ImageView(this)),
      textLabel_(new Label(this)),
      separator_(new View(this)) {
  tapArea_->setBackgroundImage(popoverFill(kPopoverPressedColor), Button::Highlighted);
  imageView_->setContentMode(ImageView::ContentMode::ScaleAspectFit);
  textLabel_->setFont(Font::systemFont(16));
  separator_->setBackgroundColor(kPopoverSeparatorColor);
  separator_->setUserInteractionEnabled(false);
  layoutContent();
}

void PopoverListCell::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  layoutContent();
}

void PopoverListCell::layoutContent() {
  const QRectF area = bounds();
  tapArea_->setFrame(area);
  imageView_->setFrame(QRectF(kPopoverImageLeft, (area.height() - kPopoverImageSide) / 2, kPopoverImageSide,
                              kPopoverImageSide));
  textLabel_->setFrame(
      QRectF(kPopoverTextLeft, 2, std::max(0.0, area.width() - kPopoverTextLeft - 10), area.height() - 4));
  separator_->setFrame(QRectF(kPopoverImageLeft, area.height() - 1, area.width() - kPopoverImageLeft, 1));
}

PopoverListView::PopoverListView(const QSizeF &size)
    : View(QRectF(QPointF(0, 0), size), &ApplicationWindow::keyWindow()),
      titleLabel_(new Label(this)),
      titleSeparator_(new View(this)),
      table_(new ScrollView(this)),
      buttonSeparator_(new View(this)),
      buttonDivider_(new View(this)) {
  setHidden(true);
  setBackgroundColor(Qt::white);
  setCornerRadius(kPopoverCornerRadius);
  titleLabel_->setFont(Font::boldSystemFont(17));
  titleLabel_->setTextAlignment(Qt::AlignHCenter);
  for (View *line : {titleSeparator_, buttonSeparator_, buttonDivider_}) {
    line->setBackgroundColor(kPopoverSeparatorColor);
    line->setUserInteractionEnabled(false);
  }
  table_->setShowsHorizontalScrollIndicator(false);
  layoutBox();
}

PopoverListView::~PopoverListView() { delete backdrop_; }

void PopoverListView::setCancelButtonTitle(const QString &title) {
  if (title.isEmpty()) {
    delete cancelButton_;
    cancelButton_ = nullptr;
  } else {
    if (cancelButton_ == nullptr) {
      cancelButton_ = new Button(this);
      cancelButton_->setTitleColor(kPopoverButtonTitleColor);
      cancelButton_->setTitleFont(Font::systemFont(17));
      cancelButton_->setBackgroundImage(popoverFill(kPopoverPressedColor), Button::Highlighted);
      cancelButton_->addTarget(
          Button::Event::TouchUpInside, [this] { dismiss(); }, this);
    }
    cancelButton_->setTitle(title);
  }
  layoutBox();
}

void PopoverListView::setDoneButtonTitle(const QString &title) {
  if (title.isEmpty()) {
    delete doneButton_;
    doneButton_ = nullptr;
  } else {
    if (doneButton_ == nullptr) {
      doneButton_ = new Button(this);
      doneButton_->setTitleColor(kPopoverButtonTitleColor);
      doneButton_->setTitleFont(Font::boldSystemFont(17));
      doneButton_->setBackgroundImage(popoverFill(kPopoverPressedColor), Button::Highlighted);
      doneButton_->addTarget(
          Button::Event::TouchUpInside,
          [this] {
            if (auto *delegate = delegate_.get()) delegate->popoverListView_doneButtonPressed(*this);
          },
          this);
    }
    doneButton_->setTitle(title);
  }
  layoutBox();
}

void PopoverListView::layoutBox() {
  const QRectF box = bounds();
  titleLabel_->setFrame(QRectF(10, 0, std::max(0.0, box.width() - 20), kTitleHeight - 1));
  titleSeparator_->setFrame(QRectF(0, kTitleHeight - 1, box.width(), 1));
  QList<Button *> buttons;
  for (Button *button : {cancelButton_, doneButton_}) {
    if (button != nullptr) buttons.append(button);
  }
  const double buttonsHeight = buttons.isEmpty() ? 0 : kButtonHeight;
  table_->setFrame(
      QRectF(0, kTitleHeight, box.width(), std::max(0.0, box.height() - kTitleHeight - buttonsHeight)));
  const double buttonsTop = box.height() - buttonsHeight;
  const double buttonWidth = buttons.isEmpty() ? 0 : box.width() / static_cast<double>(buttons.size());
  for (int index = 0; index < buttons.size(); ++index) {
    buttons[index]->setFrame(QRectF(index * buttonWidth, buttonsTop, buttonWidth, buttonsHeight));
  }
  buttonSeparator_->setHidden(buttons.isEmpty());
  buttonSeparator_->setFrame(QRectF(0, buttonsTop, box.width(), 1));
  buttonSeparator_->raise();
  buttonDivider_->setHidden(buttons.size() < 2);
  buttonDivider_->setFrame(QRectF(buttonWidth, buttonsTop, 1, buttonsHeight));
  buttonDivider_->raise();
}

void PopoverListView::reloadData() {
  // Later: the tap that led here may still be under way in an old cell.
  for (PopoverListCell *old : cells_) {
    old->setHidden(true);
    old->deleteLater();
  }
  cells_.clear();
  selectedRow_ = -1;
  PopoverListDataSource *source = dataSource_.get();
  const int rows = source != nullptr ? std::max(0, source->popoverListView_numberOfRows(*this)) : 0;
  const double width = table_->frame().width();
  for (int row = 0; row < rows; ++row) {
    auto *cell = new PopoverListCell(QRectF(0, row * kRowHeight, width, kRowHeight));
    cell->separator_->setHidden(row == rows - 1);
    cell->tapArea_->addTarget(
        Button::Event::TouchUpInside, [this, row] { rowTapped(row); }, this);
    table_->addSubview(cell);
    cells_.append(cell);
  }
  table_->setContentSize(QSizeF(width, rows * kRowHeight));
  table_->setContentOffset(QPointF(0, 0));
  // Filled once every cell is in place: the data source may ask for any.
  for (int row = 0; row < rows; ++row) {
    if ((source = dataSource_.get()) == nullptr) break;
    source->popoverListView_configureCell_forRow(*this, *cells_[row], row);
  }
}

PopoverListCell *PopoverListView::cellForRow(int row) const {
  return row >= 0 && row < cells_.size() ? cells_[row] : nullptr;
}

void PopoverListView::show() {
  if (shown_ || dismissed_) return;
  shown_ = true;
  QWidget *window = parentWidget();
  backdrop_ = new PopoverBackdrop(window, this);
  backdrop_->raise();
  QRectF box = frame();
  box.moveCenter(QRectF(window->rect()).center());
  setFrame(box);
  layoutBox();
  reloadData();
  raise();
  setHidden(false);
}

void PopoverListView::dismiss() {
  if (dismissed_) return;
  dismissed_ = true;
  setHidden(true);
  if (backdrop_ != nullptr) {
    backdrop_->setHidden(true);
    backdrop_->deleteLater();
  }
  deleteLater();
}

void PopoverListView::rowTapped(int row) {
  const int previous = selectedRow_;
  selectedRow_ = row;
  if (previous >= 0 && previous != row) {
    if (auto *delegate = delegate_.get()) delegate->popoverListView_didDeselectRow(*this, previous);
  }
  if (auto *delegate = delegate_.get()) delegate->popoverListView_didSelectRow(*this, row);
}
