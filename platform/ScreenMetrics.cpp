#include "platform/ScreenMetrics.h"

namespace ScreenMetrics {
namespace {
QSizeF &current() {
  static QSizeF points(375, 667);
  return points;
}
}  // namespace

QSizeF size() { return current(); }
double width() { return current().width(); }
double height() { return current().height(); }
void setSize(const QSizeF &points) { current() = points; }
int scale() { return static_cast<int>(width()) >= 414 ? 3 : 2; }

}  // namespace ScreenMetrics
