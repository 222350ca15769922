#include "platform/ui/PickerWheel.h"

#include <QMouseEvent>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>
#include <map>

#include "platform/ScreenMetrics.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {
const QColor kLineColor(0xc8, 0xc7, 0xcc);
const QColor kCenterTextColor(Qt::black);
const QColor kOtherTextColor(0x8e, 0x8e, 0x93);
constexpr double kWheelTitleFontSize = 20;
constexpr int kSettleMs = 250;
// A press that moves less than this is a click on a row.
constexpr double kDragThreshold = 4;
constexpr int kWheelNotch = 120;
}  // namespace

// A row on the wheel: a cell placed at the row, holding the delegate's view
// or the picker's own title label.
struct PickerWheel::Row {
  View *cell = nullptr;
  View *content = nullptr;
  bool isTitle = false;
};

struct PickerWheel::Component {
  View *column = nullptr;  // clips the rows to the component's slice
  QVariantAnimation *animation = nullptr;
  int rows = 0;
  double rowHeight = kDefaultRowHeight;
  double width = 0;  // asked of the delegate; 0 shares the free width
  // How far the wheel is turned: row r lies in the middle band at r * rowHeight.
  double offset = 0;
  int selected = 0;
  int restingRow = 0;  // the row the delegate last heard of, or was set
  bool settleByUser = false;
  std::map<int, Row> shown;
  std::vector<Row> spareViews;
  std::vector<Row> spareTitles;
};

PickerWheel::PickerWheel(QWidget *parent)
    : PickerWheel(QRectF(0, 0, ScreenMetrics::width(), kDefaultHeight), parent) {}

PickerWheel::PickerWheel(const QRectF &frame, QWidget *parent)
    : View(frame, parent), topLine_(new View(this)), bottomLine_(new View(this)) {
  for (View *line : {topLine_, bottomLine_}) {
    line->setBackgroundColor(kLineColor);
    line->setUserInteractionEnabled(false);
    line->setHidden(true);
  }
}

PickerWheel::~PickerWheel() {
  // The animations are children that would outlive the components.
  for (auto &component : components_) component->animation->stop();
}

void PickerWheel::setDataSource(PickerWheelDataSource *dataSource) {
  dataSource_ = dataSource;
  needsReload_ = true;
  if (isVisible()) reloadAllComponents();
}

void PickerWheel::setDelegate(PickerWheelDelegate *delegate) {
  delegate_ = delegate;
  needsReload_ = true;
  if (isVisible()) reloadAllComponents();
}

void PickerWheel::setShowsSelectionIndicator(bool shows) {
  showsSelectionIndicator_ = shows;
  layoutComponents();
}

void PickerWheel::reloadIfNeeded() {
  if (needsReload_) reloadAllComponents();
}

PickerWheel::Component *PickerWheel::component(int index) {
  reloadIfNeeded();
  if (index < 0 || index >= static_cast<int>(components_.size())) return nullptr;
  return components_[static_cast<size_t>(index)].get();
}

int PickerWheel::numberOfComponents() {
  reloadIfNeeded();
  return static_cast<int>(components_.size());
}

int PickerWheel::numberOfRowsInComponent(int index) {
  const Component *found = component(index);
  return found != nullptr ? found->rows : 0;
}

QSizeF PickerWheel::rowSizeForComponent(int index) {
  const Component *found = component(index);
  return found != nullptr ? QSizeF(found->column->frame().width(), found->rowHeight) : QSizeF();
}

int PickerWheel::selectedRowInComponent(int index) {
  const Component *found = component(index);
  return found != nullptr && found->rows > 0 ? found->selected : -1;
}

View *PickerWheel::viewForRow_forComponent(int row, int index) {
  const Component *found = component(index);
  if (found == nullptr) return nullptr;
  const auto shown = found->shown.find(row);
  return shown != found->shown.end() ? shown->second.content : nullptr;
}

void PickerWheel::reloadAllComponents() {
  needsReload_ = false;
  std::vector<int> kept;
  for (auto &old : components_) {
    kept.push_back(old->selected);
    // Later: a delegate may reload from inside the wheel's own callback.
    old->animation->disconnect(this);
    old->animation->stop();
    old->animation->deleteLater();
    old->column->setHidden(true);
    old->column->deleteLater();  // with its rows
  }
  components_.clear();
  PickerWheelDataSource *source = dataSource_.get();
  const int count = source != nullptr ? std::max(0, source->numberOfComponentsInPickerView(*this)) : 0;
  for (int index = 0; index < count; ++index) {
    auto added = std::make_unique<Component>();
    Component *component = added.get();
    component->column = new View(this);
    // The picker takes every touch on its rows itself.
    component->column->setUserInteractionEnabled(false);
    component->animation = new QVariantAnimation(this);
    component->animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(component->animation, &QVariantAnimation::valueChanged, this,
            [this, component, index](const QVariant &value) {
              component->offset = value.toDouble();
              layoutRows(index);
            });
    connect(component->animation, &QVariantAnimation::finished, this,
            [this, component, index] { finishSettle(index, component->settleByUser); });
    component->selected = index < static_cast<int>(kept.size()) ? kept[static_cast<size_t>(index)] : 0;
    components_.push_back(std::move(added));
  }
  for (int index = 0; index < count; ++index) reloadComponent(index);
}

void PickerWheel::reloadComponent(int index) {
  Component *found = component(index);
  if (found == nullptr) return;
  Component &component = *found;
  component.animation->stop();
  // Every row view goes back to the delegate for refilling.
  while (!component.shown.empty()) {
    recycle(component, component.shown.begin()->second);
    component.shown.erase(component.shown.begin());
  }
  PickerWheelDelegate *delegate = delegate_.get();
  component.rows =
      std::max(0, dataSource_ ? dataSource_->pickerView_numberOfRowsInComponent(*this, index) : 0);
  const double height = delegate != nullptr ? delegate->pickerView_rowHeightForComponent(*this, index) : 0;
  component.rowHeight = height > 0 ? height : kDefaultRowHeight;
  component.width = delegate != nullptr ? delegate->pickerView_widthForComponent(*this, index) : 0;
  component.selected = std::clamp(component.selected, 0, std::max(0, component.rows - 1));
  component.restingRow = component.selected;
  component.offset = component.selected * component.rowHeight;
  layoutComponents();
}

void PickerWheel::layoutComponents() {
  if (needsReload_) return;
  double fixedWidth = 0;
  int sharing = 0;
  for (const auto &component : components_) {
    if (component->width > 0) {
      fixedWidth += component->width;
    } else {
      ++sharing;
    }
  }
  const double sharedWidth = sharing > 0 ? std::max(0.0, (width() - fixedWidth) / sharing) : 0;
  double x = (width() - fixedWidth - sharedWidth * sharing) / 2;
  double bandHeight = components_.empty() ? kDefaultRowHeight : 0;
  for (int index = 0; index < static_cast<int>(components_.size()); ++index) {
    Component &component = *components_[static_cast<size_t>(index)];
    const double columnWidth = component.width > 0 ? component.width : sharedWidth;
    component.column->setFrame(QRectF(x, 0, columnWidth, height()));
    x += columnWidth;
    bandHeight = std::max(bandHeight, component.rowHeight);
    layoutRows(index);
  }
  const double middle = height() / 2.0;
  topLine_->setFrame(QRectF(0, std::round(middle - bandHeight / 2), width(), 1));
  bottomLine_->setFrame(QRectF(0, std::round(middle + bandHeight / 2) - 1, width(), 1));
  for (View *line : {topLine_, bottomLine_}) {
    line->setHidden(!showsSelectionIndicator_);
    line->raise();
  }
}

int PickerWheel::rowAtCenter(const Component &component) const {
  if (component.rows == 0) return 0;
  return std::clamp(static_cast<int>(std::lround(component.offset / component.rowHeight)), 0,
                    component.rows - 1);
}

void PickerWheel::layoutRows(int index) {
  Component &component = *components_[static_cast<size_t>(index)];
  const double rowHeight = component.rowHeight;
  const double columnHeight = component.column->frame().height();
  const double middle = columnHeight / 2;
  // Row r's top edge lies at middle - rowHeight / 2 + r * rowHeight - offset.
  const auto topOf = [&](int row) { return middle - rowHeight / 2 + row * rowHeight - component.offset; };
  const int first =
      std::max(0, static_cast<int>(std::floor((component.offset - middle - rowHeight / 2) / rowHeight)) + 1);
  const int last = std::min(
      component.rows - 1,
      static_cast<int>(std::ceil((columnHeight - middle + rowHeight / 2 + component.offset) / rowHeight)) -
          1);
  for (auto it = component.shown.begin(); it != component.shown.end();) {
    if (it->first < first || it->first > last) {
      recycle(component, it->second);
      it = component.shown.erase(it);
    } else {
      ++it;
    }
  }
  const int centerRow = rowAtCenter(component);
  const double columnWidth = component.column->frame().width();
  for (int row = first; row <= last; ++row) {
    auto shown = component.shown.find(row);
    if (shown == component.shown.end())
      shown = component.shown.emplace(row, makeRow(component, row, index)).first;
    const Row &placed = shown->second;
    placed.cell->setFrame(QRectF(0, topOf(row), columnWidth, rowHeight));
    if (placed.isTitle) {
      auto *label = static_cast<Label *>(placed.content);
      label->setFrame(placed.cell->bounds());
      label->setTextColor(row == centerRow ? kCenterTextColor : kOtherTextColor);
    }
  }
}

void PickerWheel::recycle(Component &component, Row row) {
  row.cell->setHidden(true);
  (row.isTitle ? component.spareTitles : component.spareViews).push_back(row);
}

PickerWheel::Row PickerWheel::makeRow(Component &component, int row, int index) {
  PickerWheelDelegate *delegate = delegate_.get();
  if (delegate != nullptr) {
    Row offered = component.spareViews.empty() ? Row{} : component.spareViews.back();
    View *view = delegate->pickerView_viewForRow_forComponent_reusingView(*this, row, index, offered.content);
    if (view != nullptr) {
      Row made = offered;
      if (made.cell != nullptr) {
        component.spareViews.pop_back();
      } else {
        made.cell = new View(component.column);
      }
      if (view != made.content) {
        delete made.content;  // the delegate made a new view instead
        made.cell->addSubview(view);
        if (view->frame().isEmpty())
          view->setFrame(QRectF(0, 0, component.column->frame().width(), component.rowHeight));
        made.content = view;
      }
      made.cell->setHidden(false);
      return made;
    }
  }
  Row made;
  if (!component.spareTitles.empty()) {
    made = component.spareTitles.back();
    component.spareTitles.pop_back();
  } else {
    made.cell = new View(component.column);
    auto *label = new Label(made.cell);
    label->setFont(Font::systemFont(kWheelTitleFontSize));
    label->setTextAlignment(Qt::AlignHCenter);
    made.content = label;
    made.isTitle = true;
  }
  static_cast<Label *>(made.content)
      ->setText(delegate != nullptr ? delegate->pickerView_titleForRow_forComponent(*this, row, index)
                                    : QString());
  made.cell->setHidden(false);
  return made;
}

void PickerWheel::selectRow_inComponent_animated(int row, int index, bool animated) {
  const Component *found = component(index);
  if (found == nullptr || row < 0 || row >= found->rows) return;
  settle(index, row, animated, false);
}

void PickerWheel::settle(int index, int row, bool animated, bool byUser) {
  Component &component = *components_[static_cast<size_t>(index)];
  component.animation->stop();
  component.selected = row;
  component.settleByUser = byUser;
  const double target = row * component.rowHeight;
  if (!animated || component.offset == target) {
    component.offset = target;
    layoutRows(index);
    finishSettle(index, byUser);
    return;
  }
  component.animation->setDuration(kSettleMs);
  component.animation->setStartValue(component.offset);
  component.animation->setEndValue(target);
  component.animation->start();
}

void PickerWheel::finishSettle(int index, bool byUser) {
  Component &component = *components_[static_cast<size_t>(index)];
  const bool moved = component.selected != component.restingRow;
  component.restingRow = component.selected;
  if (byUser && moved && delegate_)
    delegate_->pickerView_didSelectRow_inComponent(*this, component.selected, index);
}

int PickerWheel::componentAt(double x) {
  reloadIfNeeded();
  for (int index = 0; index < static_cast<int>(components_.size()); ++index) {
    const QRectF column = components_[static_cast<size_t>(index)]->column->frame();
    if (x >= column.left() && x < column.right()) return index;
  }
  return -1;
}

void PickerWheel::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  layoutComponents();
}

void PickerWheel::showEvent(QShowEvent *event) {
  View::showEvent(event);
  reloadIfNeeded();
  layoutComponents();
}

void PickerWheel::mousePressEvent(QMouseEvent *event) {
  const int index = event->button() == Qt::LeftButton ? componentAt(event->position().x()) : -1;
  if (index < 0) {
    View::mousePressEvent(event);
    return;
  }
  Component &component = *components_[static_cast<size_t>(index)];
  component.animation->stop();  // a touch holds a turning wheel
  dragComponent_ = index;
  dragStartY_ = event->position().y();
  dragStartOffset_ = component.offset;
  dragMoved_ = false;
  event->accept();
}

void PickerWheel::mouseMoveEvent(QMouseEvent *event) {
  if (dragComponent_ < 0) {
    View::mouseMoveEvent(event);
    return;
  }
  Component &component = *components_[static_cast<size_t>(dragComponent_)];
  const double moved = event->position().y() - dragStartY_;
  if (std::abs(moved) >= kDragThreshold) dragMoved_ = true;
  if (!dragMoved_) return;
  const double lastOffset = std::max(0, component.rows - 1) * component.rowHeight;
  component.offset = std::clamp(dragStartOffset_ - moved, 0.0, lastOffset);
  layoutRows(dragComponent_);
}

void PickerWheel::mouseReleaseEvent(QMouseEvent *event) {
  if (dragComponent_ < 0 || event->button() != Qt::LeftButton) {
    View::mouseReleaseEvent(event);
    return;
  }
  const int index = dragComponent_;
  dragComponent_ = -1;
  Component &component = *components_[static_cast<size_t>(index)];
  if (component.rows == 0) return;
  int row = rowAtCenter(component);
  if (!dragMoved_) {
    // A click turns the row under it into the middle band.
    const double fromMiddle = event->position().y() - component.column->frame().height() / 2;
    const int clicked =
        static_cast<int>(std::floor((component.offset + fromMiddle) / component.rowHeight + 0.5));
    if (clicked >= 0 && clicked < component.rows) row = clicked;
  }
  settle(index, row, true, true);
}

void PickerWheel::wheelEvent(QWheelEvent *event) {
  const int index = componentAt(event->position().x());
  if (index < 0 || components_[static_cast<size_t>(index)]->rows == 0) {
    View::wheelEvent(event);
    return;
  }
  event->accept();
  Component &component = *components_[static_cast<size_t>(index)];
  wheelDelta_ += event->angleDelta().y();
  const int notches = wheelDelta_ / kWheelNotch;
  wheelDelta_ -= notches * kWheelNotch;
  if (notches == 0) return;
  // Turning away from the reader (a positive delta) brings the rows above.
  const int from = component.animation->state() == QAbstractAnimation::Running ? component.selected
                                                                               : rowAtCenter(component);
  settle(index, std::clamp(from - notches, 0, component.rows - 1), true, true);
}
