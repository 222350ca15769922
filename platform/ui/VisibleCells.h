#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusePool.h"

// The cells of a scrolling list's index paths in sight, the pool the others
// wait in, and the selected index path, whose cell shows it whenever it is
// in sight. TableView and CollectionView keep their cells alike and differ
// only in which index paths are in sight and where a cell goes, so both
// hold one of these. `Cell` is a View with reuseIdentifier(),
// setSelected(bool) and prepareForReuse(). The list owns the cells.
template <typename Cell>
class VisibleCells {
 public:
  // Cells the pool keeps beyond the number in sight; the rest are deleted.
  static constexpr qsizetype kSpareCells = 4;

  // `leavingSight` sees every cell just before it goes into the pool, for
  // the list to drop a touch on it or stop what it plays.
  explicit VisibleCells(std::function<void(Cell *)> leavingSight) : leavingSight_(std::move(leavingSight)) {}

  // In index path order.
  auto begin() const { return cells_.begin(); }
  auto end() const { return cells_.end(); }
  size_t size() const { return cells_.size(); }

  Cell *cellAt(const IndexPath &indexPath) const {
    const auto shown = cells_.find(indexPath);
    return shown != cells_.end() ? shown->second : nullptr;
  }
  std::optional<IndexPath> indexPathOf(const Cell *cell) const {
    for (const auto &[path, shown] : cells_) {
      if (shown == cell) return path;
    }
    return std::nullopt;
  }
  QList<Cell *> cells() const {
    QList<Cell *> cells;
    for (const auto &[path, cell] : cells_) cells.append(cell);
    return cells;
  }
  QList<IndexPath> indexPaths() const {
    QList<IndexPath> paths;
    for (const auto &[path, cell] : cells_) paths.append(path);
    return paths;
  }

  // A cell of the identifier that went out of sight, made ready to refill;
  // nothing when none waits.
  Cell *dequeue(const QString &identifier) {
    // Only this list's own cells go into its pool.
    auto *cell = static_cast<Cell *>(pool_.dequeue(identifier));
    if (cell != nullptr) cell->prepareForReuse();
    return cell;
  }

  // Makes the cells in sight those of `wanted` (sorted). `cellFor` gives the
  // cell of an index path coming into sight, or nothing; a cell new to
  // `container` goes into it below its other children (section headers).
  // The caller places the cells afterwards.
  template <typename CellFor>
  void showOnly(const std::vector<IndexPath> &wanted, QWidget *container, CellFor &&cellFor) {
    // Out of sight first, so the index paths coming in can take their cells.
    for (auto it = cells_.begin(); it != cells_.end();) {
      if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
        ++it;
      } else {
        putInPool(it->second);
        it = cells_.erase(it);
      }
    }
    for (const IndexPath &path : wanted) {
      if (cells_.contains(path)) continue;
      Cell *cell = cellFor(path);
      if (cell == nullptr) continue;
      // A screen may keep a cell and hand it out again while it waits in the pool.
      pool_.remove(cell, cell->reuseIdentifier());
      if (cell->parentWidget() != container) {
        cell->setParent(container);
        cell->lower();
      }
      cell->setSelected(selected_ == path);
      cells_.emplace(path, cell);
    }
  }

  // These index paths' cells go into the pool, for the next showOnly to ask
  // for them again.
  template <typename IndexPaths>
  void renew(const IndexPaths &indexPaths) {
    for (const IndexPath &path : indexPaths) {
      const auto shown = cells_.find(path);
      if (shown == cells_.end()) continue;
      putInPool(shown->second);
      cells_.erase(shown);
    }
  }

  // Every cell into the pool and nothing selected: the content is new.
  void clear() {
    for (const auto &[path, cell] : cells_) putInPool(cell);
    cells_.clear();
    selected_.reset();
  }

  // Deletes what the pool holds beyond a few spare cells per identifier.
  void trimPool() { pool_.trim(static_cast<qsizetype>(cells_.size()) + kSpareCells); }

  const std::optional<IndexPath> &selection() const { return selected_; }
  // Moves the selection to `indexPath`; `show(cell, selected)` tells the
  // cells in sight that lose and gain it.
  template <typename Show>
  void select(const IndexPath &indexPath, Show &&show) {
    if (selected_ && *selected_ != indexPath) {
      if (Cell *former = cellAt(*selected_)) show(former, false);
    }
    selected_ = indexPath;
    if (Cell *cell = cellAt(indexPath)) show(cell, true);
  }
  void select(const IndexPath &indexPath) {
    select(indexPath, [](Cell *cell, bool selected) { cell->setSelected(selected); });
  }
  // The cells are left as they are.
  void clearSelection() { selected_.reset(); }

 private:
  void putInPool(Cell *cell) {
    leavingSight_(cell);
    // A cell without an identifier is not reused; it stays, hidden, in case
    // the screen hands it out again.
    pool_.enqueue(cell, cell->reuseIdentifier());
  }

  std::function<void(Cell *)> leavingSight_;
  std::map<IndexPath, Cell *> cells_;
  ReusePool pool_;
  std::optional<IndexPath> selected_;
};
