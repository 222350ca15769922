// The product list paged through 1,000 products (50 pages of 20) in each
// layout, every picture already in the image cache: the time to append a page
// and bring its end into view, and how many rows the list made for it all
// (the distinct row views seen on screen: bounded by what fits on the
// screen, not by the products).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

#include "catalog/ProductsListVC.h"
#include "platform/Paths.h"
#include "platform/Reachability.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"
#include "protocol/ImageCache.h"

namespace {

constexpr int kPages = 50;
constexpr int kPageSize = 20;
constexpr int kPictures = 12;

QString productPicture(int n) {
  return QStringLiteral("http://127.0.0.1:8642/img/bench-product-%1.png").arg(n);
}

// A few product pictures, as the server's, written to the image cache.
void cachePictures() {
  QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName()));
  for (int n = 0; n < kPictures; ++n) {
    QImage picture(240, 240, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(n * 29 % 360, 80, 240));
    QFile file(ImageCache::cachedImagePath(productPicture(n)));
    if (file.open(QIODevice::WriteOnly)) file.write(Image::PNGRepresentation(picture));
  }
}

QVariantMap page(int index) {
  QVariantList items;
  for (int i = 0; i < kPageSize; ++i) {
    const int n = index * kPageSize + i;
    items.append(QVariantMap{{"productId", QString::number(10000 + n)},
                             {"name", QStringLiteral("华为 Mate 7 全网通 %1").arg(n)},
                             {"imgURL", productPicture(n % kPictures)},
                             {"desc", QStringLiteral("4G 双卡双待，第 %1 款").arg(n)},
                             {"sellCount", QString::number(n * 7 % 500)},
                             {"sailPrice", QStringLiteral("%1.00").arg(1999 + n)},
                             {"discountPrice", QStringLiteral("%1.00").arg(1799 + n)},
                             {"contractPrice", QStringLiteral("%1.00").arg(1599 + n)},
                             {"clickUrl", QStringLiteral("http://127.0.0.1:8642/p/%1").arg(n)},
                             {"moduleId", "1004"}});
  }
  return {{"dataList", items}};
}

struct Fixture {
  Fixture() {
    Paths::setAppDataDirOverride(home.path());
    // The page's own first request goes nowhere: the pages come from here.
    Reachability::setOverride(false);
    cachePictures();
    for (int i = 0; i < kPages; ++i) pages.append(page(i));
  }
  QTemporaryDir home;
  QList<QVariantMap> pages;
};

Fixture &fixture() {
  static Fixture shared;
  return shared;
}

// Each round opens a list page in the chosen layout and appends the 50
// pages, each followed by a scroll to the new end and the layout and paint
// that brings.
void pageThrough(benchmark::State &state, bool grid) {
  const QList<QVariantMap> &pages = fixture().pages;
  qint64 appendNs = 0;
  int rounds = 0;
  int rowsMade = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<ProductsListVC>();
    list->setParams({{"moduleId", "1004"}});
    View *screen = list->view();
    if (!grid) list->changeLayout(list->layoutButton());
    screen->show();
    QCoreApplication::processEvents();
    TableView *table = list->productsTable();
    state.ResumeTiming();

    QSet<TableViewCell *> rows;
    for (const QVariantMap &reply : pages) {
      QElapsedTimer timer;
      timer.start();
      list->appendPage(reply);
      table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
      QCoreApplication::processEvents();
      appendNs += timer.nsecsElapsed();
      for (TableViewCell *row : table->visibleCells()) rows.insert(row);
    }
    ++rounds;

    state.PauseTiming();
    rowsMade = static_cast<int>(rows.size());
    list.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.counters["products"] = kPages * kPageSize;
  state.counters["rows_made"] = rowsMade;
  state.counters["ms_per_page"] = static_cast<double>(appendNs) / 1e6 / (rounds * kPages);
}

BENCHMARK_CAPTURE(pageThrough, grid, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageThrough, rows, false)->Unit(benchmark::kMillisecond);

}  // namespace
