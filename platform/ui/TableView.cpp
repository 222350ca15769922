#include "platform/ui/TableView.h"

#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSet>
#include <algorithm>

#include "platform/ui/ListScrolling.h"

namespace {
const QColor kGroupedBackground(0xef, 0xef, 0xf4);
const QColor kSeparatorColor(0xc8, 0xc7, 0xcc);
constexpr double kGroupedHeaderHeight = 28;
constexpr double kGroupedFooterHeight = 8;
// Separators start where the text of a cell does.
constexpr double kSeparatorInset = 15;

void retire(View *view) {
  if (view == nullptr) return;
  view->setHidden(true);
  view->deleteLater();
}
}  // namespace

double TableViewDelegate::tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &) {
  return tableView.rowHeight();
}

double TableViewDelegate::tableView_heightForHeaderInSection(TableView &tableView, int) {
  return tableView.sectionHeaderHeight();
}

double TableViewDelegate::tableView_heightForFooterInSection(TableView &tableView, int) {
  return tableView.sectionFooterHeight();
}

TableView::TableView(const QRectF &frame, TableViewStyle style, QWidget *parent)
    : ScrollView(frame, parent),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Grouped ? kGroupedHeaderHeight : 0),
      sectionFooterHeight_(style == TableViewStyle::Grouped ? kGroupedFooterHeight : 0),
      separatorColor_(kSeparatorColor),
      cells_([this](TableViewCell *cell) {
        taps_.cellLeaving(cell);
        cell->stopFade();
      }) {
  setBackgroundColor(style == TableViewStyle::Grouped ? kGroupedBackground : QColor(Qt::white));
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource *dataSource) {
  dataSource_ = dataSource;
  needsReload_ = true;
  if (isVisible()) reloadData();
}

void TableView::setDelegate(TableViewDelegate *delegate) {
  delegate_ = delegate;
  ScrollView::setDelegate(delegate);
  needsReload_ = true;
  if (isVisible()) reloadData();
}

void TableView::setRowHeight(double height) { rowHeight_ = height; }

void TableView::setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }

void TableView::setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }

void TableView::setTableHeaderView(View *view) { replaceEdgeView(tableHeaderView_, view); }

void TableView::setTableFooterView(View *view) { replaceEdgeView(tableFooterView_, view); }

void TableView::replaceEdgeView(QPointer<View> &slot, View *view) {
  if (view != slot) {
    retire(slot);
    slot = view;
    if (view != nullptr) {
      view->setParent(contentView());
      view->setHidden(view->hidden());
    }
  }
  if (needsReload_) return;
  updateOffsets();
  layoutRows();
}

void TableView::setSeparatorStyle(TableViewSeparatorStyle style) {
  separatorStyle_ = style;
  if (!needsReload_) layoutRows();
}

void TableView::setSeparatorColor(const QColor &color) {
  separatorColor_ = color;
  if (!needsReload_) layoutRows();
}

void TableView::setAllowsSelection(bool allows) {
  allowsSelection_ = allows;
  if (!allows) taps_.cancel();
}

void TableView::reloadIfNeeded() {
  if (needsReload_) reloadData();
}

void TableView::reloadData() {
  needsReload_ = false;
  taps_.cancel();
  cells_.clear();

  TableViewDataSource *source = dataSource_.get();
  const int count = source != nullptr ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
  std::vector<Section> former = std::move(sections_);
  sections_.assign(static_cast<size_t>(count), Section());
  for (int index = 0; index < count; ++index) measureSection(index, sections_[static_cast<size_t>(index)]);
  // Views not given again go; a screen may hand the same view back each time.
  QSet<View *> kept;
  for (const Section &section : sections_) kept << section.header.data() << section.footer.data();
  for (const Section &section : former) {
    for (View *view : {section.header.data(), section.footer.data()}) {
      if (!kept.contains(view)) retire(view);
    }
  }
  updateOffsets();
  clampOffset();
  layoutRows();
}

void TableView::measureSection(int index, Section &section) {
  TableViewDataSource *source = dataSource_.get();
  TableViewDelegate *delegate = delegate_.get();
  const int rows = source != nullptr ? std::max(0, source->tableView_numberOfRowsInSection(*this, index)) : 0;
  section.headerHeight =
      std::max(0.0, delegate != nullptr ? delegate->tableView_heightForHeaderInSection(*this, index)
                                        : sectionHeaderHeight_);
  section.footerHeight =
      std::max(0.0, delegate != nullptr ? delegate->tableView_heightForFooterInSection(*this, index)
                                        : sectionFooterHeight_);
  section.rowTops.assign(1, 0.0);
  section.rowTops.reserve(static_cast<size_t>(rows) + 1);
  double y = 0;
  for (int row = 0; row < rows; ++row) {
    const double height = delegate != nullptr ? delegate->tableView_heightForRowAtIndexPath(
                                                    *this, IndexPath::indexPathForRow_inSection(row, index))
                                              : rowHeight_;
    y += std::max(0.0, height);
    section.rowTops.push_back(y);
  }
  section.header = delegate != nullptr ? delegate->tableView_viewForHeaderInSection(*this, index) : nullptr;
  section.footer = delegate != nullptr ? delegate->tableView_viewForFooterInSection(*this, index) : nullptr;
  for (View *view : {section.header.data(), section.footer.data()}) {
    if (view != nullptr && view->parentWidget() != contentView()) view->setParent(contentView());
  }
}

void TableView::updateOffsets() {
  double y = 0;
  if (tableHeaderView_ != nullptr) {
    y = tableHeaderView_->frame().height();
    tableHeaderView_->setFrame(QRectF(0, 0, width(), y));
  }
  for (Section &section : sections_) {
    section.top = y;
    y = section.bottom();
    // Placed at their sections; layoutRows pins the header at the top.
    const auto place = [this](View *view, double top, double height) {
      if (view == nullptr) return;
      view->setFrame(QRectF(0, top, width(), height));
      view->setHidden(height <= 0);
    };
    place(section.header, section.top, section.headerHeight);
    place(section.footer, section.rowsBottom(), section.footerHeight);
  }
  if (tableFooterView_ != nullptr) {
    const double height = tableFooterView_->frame().height();
    tableFooterView_->setFrame(QRectF(0, y, width(), height));
    y += height;
  }
  QScopedValueRollback<bool> guard(laying_, true);
  setContentSize(QSizeF(width(), y));
}

void TableView::clampOffset() {
  const QPointF offset = contentOffset();
  const QPointF clamped = offsetWithinContent(*this, offset);
  if (clamped == offset) return;
  QScopedValueRollback<bool> guard(laying_, true);
  setContentOffset(clamped);
}

bool TableView::isValid(const IndexPath &indexPath) const {
  return indexPath.section() >= 0 && indexPath.section() < static_cast<int>(sections_.size()) &&
         indexPath.row() >= 0 && indexPath.row() < sections_[static_cast<size_t>(indexPath.section())].rows();
}

double TableView::rowHeightAt(const IndexPath &indexPath) const {
  const auto &tops = sections_[static_cast<size_t>(indexPath.section())].rowTops;
  const auto row = static_cast<size_t>(indexPath.row());
  return tops[row + 1] - tops[row];
}

QRectF TableView::rowRect(const IndexPath &indexPath) const {
  const Section &section = sections_[static_cast<size_t>(indexPath.section())];
  return QRectF(0, section.rowsTop() + section.rowTops[static_cast<size_t>(indexPath.row())], width(),
                rowHeightAt(indexPath));
}

void TableView::layoutSubviews() {
  // The finger took the touch from the row to scroll.
  if (isDragging()) taps_.cancel();
  if (laying_) return;
  QScopedValueRollback<bool> guard(laying_, true);
  if (needsReload_) {
    reloadData();
    return;
  }
  if (contentSize().width() != width()) updateOffsets();
  layoutRows();
}

void TableView::showEvent(QShowEvent *event) {
  ScrollView::showEvent(event);
  reloadIfNeeded();
}

void TableView::layoutRows() {
  const double top = contentOffset().y();
  const double bottom = top + height();
  std::vector<IndexPath> wanted;
  const auto firstSection = std::partition_point(
      sections_.begin(), sections_.end(), [top](const Section &section) { return section.bottom() <= top; });
  auto endSection = firstSection;
  if (height() > 0) {
    for (; endSection != sections_.end() && endSection->top < bottom; ++endSection) {
      const Section &section = *endSection;
      const int index = static_cast<int>(endSection - sections_.begin());
      const double from = top - section.rowsTop();
      const double to = bottom - section.rowsTop();
      const auto rowEnds = section.rowTops.begin() + 1;
      for (auto row = static_cast<size_t>(std::upper_bound(rowEnds, section.rowTops.end(), from) - rowEnds);
           row + 1 < section.rowTops.size() && section.rowTops[row] < to; ++row) {
        if (section.rowTops[row + 1] > section.rowTops[row]) {
          wanted.push_back(IndexPath::indexPathForRow_inSection(static_cast<int>(row), index));
        }
      }
    }
  }

  TableViewDataSource *source = dataSource_.get();
  cells_.showOnly(wanted, contentView(), [this, source](const IndexPath &path) {
    return source != nullptr ? source->tableView_cellForRowAtIndexPath(*this, path) : nullptr;
  });
  for (const auto &[path, cell] : cells_) placeCell(cell, path);
  if (style_ == TableViewStyle::Plain) {
    const auto first = static_cast<size_t>(firstSection - sections_.begin());
    const auto end = static_cast<size_t>(endSection - sections_.begin());
    const double pinAt = top + contentInset().top;
    for (size_t index = std::min(first, pinnedFirst_); index < std::max(end, pinnedEnd_); ++index) {
      if (index >= sections_.size()) break;
      Section &section = sections_[index];
      if (section.header == nullptr || section.headerHeight <= 0) continue;
      // Out of sight now: back to its place.
      const bool shown = index >= first && index < end;
      const double y = shown ? std::max(section.top, std::min(pinAt, section.bottom() - section.headerHeight))
                             : section.top;
      section.header->setFrame(QRectF(0, y, width(), section.headerHeight));
    }
    pinnedFirst_ = first;
    pinnedEnd_ = end;
  }
  cells_.trimPool();
}

void TableView::placeCell(TableViewCell *cell, const IndexPath &indexPath) {
  cell->setFrame(rowRect(indexPath));
  const bool grouped = style_ == TableViewStyle::Grouped;
  const int rows = sections_[static_cast<size_t>(indexPath.section())].rows();
  TableViewCell::Separator separator;
  separator.shown = separatorStyle_ == TableViewSeparatorStyle::SingleLine;
  separator.color = separatorColor_;
  // A grouped section is closed by full-width lines above and below.
  separator.leftInset = grouped && indexPath.row() == rows - 1 ? 0 : kSeparatorInset;
  separator.topLine = grouped && indexPath.row() == 0;
  cell->setSeparator(separator);
  cell->setHidden(false);
  cell->layoutIfNeeded();
}

TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &identifier) {
  return cells_.dequeue(identifier);
}

void TableView::reloadSections_withRowAnimation(const QList<int> &sections, TableViewRowAnimation animation) {
  if (needsReload_) {
    reloadData();
    return;
  }
  taps_.cancel();
  QSet<int> reloaded;
  std::vector<View *> former;
  for (const int index : sections) {
    if (index < 0 || index >= static_cast<int>(sections_.size()) || reloaded.contains(index)) continue;
    reloaded.insert(index);
    Section &section = sections_[static_cast<size_t>(index)];
    former.push_back(section.header);
    former.push_back(section.footer);
    measureSection(index, section);
  }
  for (View *view : former) {
    const bool kept = std::any_of(sections_.begin(), sections_.end(), [view](const Section &section) {
      return section.header == view || section.footer == view;
    });
    if (!kept) retire(view);
  }
  if (const auto &selected = cells_.selection();
      selected && reloaded.contains(selected->section()) && !isValid(*selected)) {
    cells_.clearSelection();
  }
  std::vector<IndexPath> stale;
  for (const auto &[path, cell] : cells_) {
    if (reloaded.contains(path.section())) stale.push_back(path);
  }
  updateOffsets();
  clampOffset();
  refreshRows(stale, animation);
  if (animation == TableViewRowAnimation::None) return;
  for (const auto &[path, cell] : cells_) {
    // Rows the section gained are new content too.
    if (reloaded.contains(path.section()) && !std::binary_search(stale.begin(), stale.end(), path)) {
      cell->fadeIn();
    }
  }
}

void TableView::reloadRowsAtIndexPaths_withRowAnimation(const QList<IndexPath> &indexPaths,
                                                        TableViewRowAnimation animation) {
  if (needsReload_) {
    reloadData();
    return;
  }
  taps_.cancel();
  TableViewDelegate *delegate = delegate_.get();
  std::vector<IndexPath> rows;
  bool resized = false;
  for (const IndexPath &path : indexPaths) {
    if (!isValid(path)) continue;
    rows.push_back(path);
    const double height = std::max(
        0.0, delegate != nullptr ? delegate->tableView_heightForRowAtIndexPath(*this, path) : rowHeight_);
    const double change = height - rowHeightAt(path);
    if (change == 0) continue;
    auto &tops = sections_[static_cast<size_t>(path.section())].rowTops;
    for (auto top = tops.begin() + path.row() + 1; top != tops.end(); ++top) *top += change;
    resized = true;
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (resized) {
    updateOffsets();
    clampOffset();
  }
  refreshRows(rows, animation);
}

void TableView::refreshRows(const std::vector<IndexPath> &indexPaths, TableViewRowAnimation animation) {
  cells_.renew(indexPaths);
  layoutRows();
  if (animation == TableViewRowAnimation::None) return;
  for (const IndexPath &path : indexPaths) {
    if (TableViewCell *cell = cells_.cellAt(path)) cell->fadeIn();
  }
}

int TableView::numberOfSections() {
  reloadIfNeeded();
  return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
  reloadIfNeeded();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
  return sections_[static_cast<size_t>(section)].rows();
}

TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &indexPath) {
  reloadIfNeeded();
  return cells_.cellAt(indexPath);
}

QList<TableViewCell *> TableView::visibleCells() {
  reloadIfNeeded();
  return cells_.cells();
}

QList<IndexPath> TableView::indexPathsForVisibleRows() {
  reloadIfNeeded();
  return cells_.indexPaths();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell *cell) {
  reloadIfNeeded();
  return cells_.indexPathOf(cell);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF &point) {
  reloadIfNeeded();
  const double y = point.y();
  const auto section = std::partition_point(
      sections_.begin(), sections_.end(), [y](const Section &candidate) { return candidate.bottom() <= y; });
  if (section == sections_.end() || y < section->rowsTop() || y >= section->rowsBottom()) return std::nullopt;
  const auto rowEnds = section->rowTops.begin() + 1;
  const auto row = std::upper_bound(rowEnds, section->rowTops.end(), y - section->rowsTop()) - rowEnds;
  return IndexPath::indexPathForRow_inSection(static_cast<int>(row),
                                              static_cast<int>(section - sections_.begin()));
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath &indexPath) {
  reloadIfNeeded();
  return isValid(indexPath) ? rowRect(indexPath) : QRectF();
}

void TableView::scrollToRowAtIndexPath_atScrollPosition_animated(const IndexPath &indexPath,
                                                                 TableViewScrollPosition position,
                                                                 bool animated) {
  reloadIfNeeded();
  if (!isValid(indexPath)) return;
  const QRectF row = rowRect(indexPath);
  // In the plain style the section's header covers the top of the view.
  const double covered =
      contentInset().top + (style_ == TableViewStyle::Plain
                                ? sections_[static_cast<size_t>(indexPath.section())].headerHeight
                                : 0);
  const double y = contentOffset().y();
  double target = y;
  switch (position) {
    case TableViewScrollPosition::Top:
      target = row.top() - covered;
      break;
    case TableViewScrollPosition::Middle:
      target = row.center().y() - height() / 2;
      break;
    case TableViewScrollPosition::Bottom:
      target = row.bottom() - height();
      break;
    case TableViewScrollPosition::None:
      target = leastOffsetShowing(y, row.top(), row.bottom(), height(), covered);
      break;
  }
  target = std::clamp(target, minimumContentOffset().y(), maximumContentOffset().y());
  if (target != y) setContentOffset_animated(QPointF(contentOffset().x(), target), animated);
}

void TableView::selectRowAtIndexPath_animated_scrollPosition(const IndexPath &indexPath, bool animated,
                                                             TableViewScrollPosition position) {
  reloadIfNeeded();
  if (!isValid(indexPath)) return;
  cells_.select(indexPath, [animated](TableViewCell *cell, bool selected) {
    cell->setSelected_animated(selected, animated);
  });
  if (position != TableViewScrollPosition::None) {
    scrollToRowAtIndexPath_atScrollPosition_animated(indexPath, position, animated);
  }
}

void TableView::deselectRowAtIndexPath_animated(const IndexPath &indexPath, bool animated) {
  if (cells_.selection() == indexPath) cells_.clearSelection();
  if (TableViewCell *cell = cellForRowAtIndexPath(indexPath)) cell->setSelected_animated(false, animated);
}

TableViewCell *TableView::cellAt(const QPointF &position) {
  QWidget *widget = contentView()->childAt(contentView()->mapFrom(this, position).toPoint());
  while (widget != nullptr && widget->parentWidget() != contentView()) widget = widget->parentWidget();
  auto *cell = qobject_cast<TableViewCell *>(widget);
  return cell != nullptr && indexPathForCell(cell) ? cell : nullptr;
}

// A press on a row highlights it; the release on the same row selects it,
// unless the finger moved far enough to scroll (or try to) in between. The
// accessory button is tapped apart: the row is not highlighted for it.
void TableView::mousePressEvent(QMouseEvent *event) {
  ScrollView::mousePressEvent(event);
  taps_.cancel();
  if (event->button() != Qt::LeftButton) return;
  reloadIfNeeded();
  TableViewCell *cell = cellAt(event->position());
  if (cell == nullptr) return;
  const bool onAccessory = cell->accessoryType() == TableViewCellAccessoryType::DetailDisclosureButton &&
                           cell->accessoryView() == nullptr &&
                           cell->accessoryRect().contains(cell->mapFrom(this, event->position()));
  if (!onAccessory && !allowsSelection_) return;
  taps_.press(cell, *indexPathForCell(cell), event->position(), !onAccessory);
}

void TableView::mouseMoveEvent(QMouseEvent *event) {
  ScrollView::mouseMoveEvent(event);
  taps_.move(event->position());
}

void TableView::mouseReleaseEvent(QMouseEvent *event) {
  ScrollView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const auto tap = taps_.release();
  if (!tap || cellForRowAtIndexPath(tap->indexPath) != tap->cell) return;
  // Only a press on the accessory button leaves the row unhighlighted.
  if (!tap->highlighted) {
    if (delegate_) delegate_->tableView_accessoryButtonTappedForRowWithIndexPath(*this, tap->indexPath);
    return;
  }
  selectRowByTap(tap->indexPath);
}

void TableView::selectRowByTap(const IndexPath &indexPath) {
  cells_.select(indexPath);
  if (delegate_) delegate_->tableView_didSelectRowAtIndexPath(*this, indexPath);
}
