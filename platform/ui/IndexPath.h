#pragma once

#include <QDebug>
#include <QHashFunctions>
#include <compare>

// A row of a table or an item of a collection view: its section and its
// place within the section. Ordered by section, then row, so it sorts as
// the rows are shown and serves as a key.
class IndexPath {
 public:
  constexpr IndexPath() = default;

  static constexpr IndexPath indexPathForRow_inSection(int row, int section) {
    return IndexPath(section, row);
  }
  static constexpr IndexPath indexPathForItem_inSection(int item, int section) {
    return IndexPath(section, item);
  }

  constexpr int section() const { return section_; }
  constexpr int row() const { return row_; }
  constexpr int item() const { return row_; }

  constexpr auto operator<=>(const IndexPath &) const = default;

 private:
  constexpr IndexPath(int section, int row) : section_(section), row_(row) {}

  int section_ = 0;
  int row_ = 0;
};

inline size_t qHash(const IndexPath &path, size_t seed = 0) {
  return qHashMulti(seed, path.section(), path.row());
}

inline QDebug operator<<(QDebug debug, const IndexPath &path) {
  QDebugStateSaver saver(debug);
  debug.nospace() << "IndexPath(" << path.section() << ", " << path.row() << ')';
  return debug;
}
