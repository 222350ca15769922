#pragma once

#include <QApplication>
#include <QPointF>
#include <QPointer>
#include <optional>

#include "platform/ui/IndexPath.h"

// A press on a cell of a scrolling list waiting for its release: the cell
// is highlighted meanwhile, and the press is dropped once the finger moves
// far enough to scroll (or try to), or the list drops it (a drag, a reload,
// the cell leaving sight). What a tap does is the list's: TableView and
// CollectionView both select, the table's accessory button calls its
// delegate instead. `Cell` is a View with setHighlighted(bool).
template <typename Cell>
class CellTapTracker {
 public:
  struct Tap {
    Cell *cell;
    IndexPath indexPath;
    // False when the press did not highlight the cell.
    bool highlighted;
  };

  // Starts following a press at `position` (in the list's coordinates) on
  // the cell of `indexPath`, dropping the press before.
  void press(Cell *cell, const IndexPath &indexPath, const QPointF &position, bool highlight = true) {
    cancel();
    cell_ = cell;
    indexPath_ = indexPath;
    highlighted_ = highlight;
    start_ = position;
    if (highlight) cell->setHighlighted(true);
  }

  void move(const QPointF &position) {
    if (cell_ != nullptr && (position - start_).manhattanLength() >= QApplication::startDragDistance()) {
      cancel();
    }
  }

  // The press ended: the cell and index path it began on, unless it was
  // dropped (or the cell deleted) in between. The list checks the cell
  // still shows that index path.
  std::optional<Tap> release() {
    if (cell_ == nullptr) return std::nullopt;
    const Tap tap{cell_, indexPath_, highlighted_};
    cancel();
    return tap;
  }

  void cancel() {
    if (cell_ != nullptr && highlighted_) cell_->setHighlighted(false);
    cell_ = nullptr;
  }

  // The cell goes out of sight, or to another index path.
  void cellLeaving(Cell *cell) {
    if (cell == cell_) cancel();
  }

 private:
  QPointer<Cell> cell_;
  IndexPath indexPath_;
  bool highlighted_ = false;
  QPointF start_;
};
