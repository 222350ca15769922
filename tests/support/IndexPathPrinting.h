#pragma once

#include <ostream>

#include "platform/ui/IndexPath.h"

// Failed expectations show index paths as (section, row).
inline void PrintTo(const IndexPath &path, std::ostream *out) {
  *out << '(' << path.section() << ", " << path.row() << ')';
}
