// The home page's module list built from a reply of 50 modules of every
// type, with every picture already in the image cache: the cost of making
// the module views and laying them out, alone and with the first paint of a
// screen, with the pictures decoded from their files (the first build after
// a launch or a cache clearing) or taken from those decoded by an earlier
// build; and the memory the process holds with the list on screen and once
// it is gone.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "platform/Paths.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "protocol/ImageCache.h"
#include "protocol/PictureFetcher.h"
#include "shell/MainView.h"

namespace {

constexpr int kModules = 50;
constexpr QSizeF kScreen(375, 667);
// Below the status bar and the home page's own bar, above the tab bar.
constexpr QRectF kListFrame(0, 64, 375, 667 - 64 - 49);

// Items per module type, as the layouts take them: a banner of three pages,
// a grid with more icons than it shows, then the picture blocks.
constexpr int kItemsOfType[] = {3, 12, 2, 3, 4, 3, 1, 3};

QString pictureAddress(int module, int item) {
  return QStringLiteral("http://127.0.0.1:8642/img/home-%1-%2.png").arg(module).arg(item);
}

// A flat picture with a band, about the size of the server's banners and icons.
QByteArray pictureBytes(int module, int item, int type) {
  const QSize size = type == 0 ? QSize(750, 200) : type == 1 ? QSize(70, 70) : QSize(375, 180);
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(QColor::fromHsv((module * 37 + item * 11) % 360, 90, 235));
  QPainter painter(&picture);
  painter.fillRect(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 6), Qt::white);
  painter.end();
  return Image::PNGRepresentation(picture);
}

// The "datas" of a home reply, its pictures written to the image cache.
QVariantList homeModules() {
  QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName()));
  QVariantList modules;
  for (int m = 0; m < kModules; ++m) {
    const int type = m % 8;
    QVariantList items;
    for (int i = 0; i < kItemsOfType[type]; ++i) {
      const QString address = pictureAddress(m, i);
      QFile file(ImageCache::cachedImagePath(address));
      if (file.open(QIODevice::WriteOnly)) file.write(pictureBytes(m, i, type));
      items.append(
          QVariantMap{{"name", QStringLiteral("模块%1 第%2项").arg(m).arg(i + 1)},
                      {"imgUrl", address},
                      {"clickUrl", QStringLiteral("http://127.0.0.1:8642/shop/item/%1/%2").arg(m).arg(i)}});
    }
    modules.append(
        QVariantMap{{"type", type}, {"name", QStringLiteral("精选专区 %1").arg(m)}, {"itemList", items}});
  }
  return modules;
}

// Resident memory of this process, from the kernel's page count, once the
// allocator has handed back what is free: what the process holds, not what
// it once did.
double residentMegabytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Fixture {
  Fixture() {
    Paths::setAppDataDirOverride(home.path());
    modules = homeModules();
  }
  QTemporaryDir home;
  QVariantList modules;
};

Fixture &fixture() {
  static Fixture shared;
  return shared;
}

// Where a round's pictures come from.
enum class Pictures { FromFiles, FromMemory };

// Makes a list on a screen-sized view, stacks the modules and handles what
// that posted (the layout). With `paint` the screen is then drawn once, as
// its first frame.
std::unique_ptr<View> showHome(bool paint, QImage &frame, double &contentHeight) {
  auto screen = std::make_unique<View>(QRectF(QPointF(0, 0), kScreen));
  auto *list = new MainView(kListFrame, screen.get());
  list->initHomeData(fixture().modules);
  QCoreApplication::sendPostedEvents();
  if (paint) screen->render(&frame);
  contentHeight = list->allScrollView()->contentSize().height();
  return screen;
}

void closeHome(std::unique_ptr<View> &screen) {
  screen.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void buildHome(benchmark::State &state, bool paint, Pictures pictures) {
  QImage frame(kScreen.toSize(), QImage::Format_ARGB32_Premultiplied);
  double contentHeight = 0;
  // Out of the time: the pictures written, the fonts and caches of a first
  // build, and for the files the decoded pictures forgotten.
  auto warmUp = showHome(paint, frame, contentHeight);
  closeHome(warmUp);
  if (pictures == Pictures::FromFiles) PictureFetcher::forgetDecodedPictures();
  for (auto _ : state) {
    auto screen = showHome(paint, frame, contentHeight);
    // The views go with the screen, out of the time.
    state.PauseTiming();
    closeHome(screen);
    if (pictures == Pictures::FromFiles) PictureFetcher::forgetDecodedPictures();
    state.ResumeTiming();
  }
  state.counters["modules"] = kModules;
  state.counters["content_height"] = contentHeight;
}

BENCHMARK_CAPTURE(buildHome, layout_from_files, false, Pictures::FromFiles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildHome, layout_from_memory, false, Pictures::FromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildHome, first_frame_from_files, true, Pictures::FromFiles)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildHome, first_frame_from_memory, true, Pictures::FromMemory)
    ->Unit(benchmark::kMillisecond);

// The memory with the list on screen, against the process before it was
// made (with no decoded picture kept), and once the list is gone: what the
// decoded pictures kept in memory hold, at most their configured limit.
void residentWithHomeShown(benchmark::State &state) {
  const QVariantList &modules = fixture().modules;
  PictureFetcher::forgetDecodedPictures();
  const double before = residentMegabytes();
  std::unique_ptr<View> screen;
  for (auto _ : state) {
    screen = std::make_unique<View>(QRectF(QPointF(0, 0), kScreen));
    auto *list = new MainView(kListFrame, screen.get());
    list->initHomeData(modules);
    screen->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(screen->grab());
  }
  state.counters["rss_mb_before"] = before;
  state.counters["rss_mb_shown"] = residentMegabytes();
  closeHome(screen);
  state.counters["rss_mb_closed"] = residentMegabytes();
}

BENCHMARK(residentWithHomeShown)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
