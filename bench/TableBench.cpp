// A screen-high list of 1,000 product rows (picture, name and price line)
// scrolled from top to bottom a screen at a time: the cost of a step with the
// rows' layout alone and as a whole frame with the window's repaint, and how
// many cells the table made for it all.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

constexpr int kRows = 1000;
constexpr QSizeF kScreen(375, 667);

class ProductRows : public TableViewDataSource {
 public:
  int tableView_numberOfRowsInSection(TableView &, int) override { return kRows; }
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override {
    TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(QStringLiteral("product"));
    if (cell == nullptr) {
      cell = new TableViewCell(TableViewCellStyle::Subtitle, QStringLiteral("product"));
      cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
      ++made;
    }
    cell->imageView()->setImage(picture_);
    cell->textLabel()->setText(QStringLiteral("Product %1").arg(indexPath.row()));
    cell->detailTextLabel()->setText(
        QStringLiteral("Item %1 - %2.00 each").arg(indexPath.row()).arg(indexPath.row() % 97 + 3));
    return cell;
  }

  int made = 0;

 private:
  Image picture_ = Image::named(QStringLiteral("icon_navbar_home"));
};

// Each step moves the offset a screen down (the table lays out its rows at
// once) and then handles what the step posted, the window's repaint among it:
// timed with `frame`, left out of the time without.
void scrollByScreens(benchmark::State &state, bool frame) {
  ProductRows rows;
  View screen(QRectF(QPointF(0, 0), kScreen));
  auto *table = new TableView(screen.bounds(), TableViewStyle::Plain, &screen);
  table->setRowHeight(60);
  table->setDataSource(&rows);
  screen.show();
  QCoreApplication::processEvents();
  const double last = table->maximumContentOffset().y();
  double y = 0;
  for (auto _ : state) {
    // Top to bottom, then back to the top in one step.
    y = y >= last ? 0 : std::min(y + kScreen.height(), last);
    table->setContentOffset(QPointF(0, y));
    if (frame) {
      QCoreApplication::sendPostedEvents();
    } else {
      state.PauseTiming();
      QCoreApplication::sendPostedEvents();
      state.ResumeTiming();
    }
  }
  state.counters["cells_made"] = rows.made;
  state.counters["rows_in_sight"] = static_cast<double>(table->visibleCells().size());
  state.counters["steps_per_pass"] = std::ceil(last / kScreen.height()) + 1;
}

BENCHMARK_CAPTURE(scrollByScreens, layout, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scrollByScreens, frame, true)->Unit(benchmark::kMicrosecond);

}  // namespace
