/*
 * Builds a black full-screen page on which a horizontally paging scroll view holds one inner
 * scroll view per address, each with a centred picture. Order matters: loadView makes the root
 * and, through layoutV, the pager tagged kPagerTag, which viewDidLoad looks up to add the pages.
 * imageUrls must therefore be set before the view loads. Pictures come from the cache at once or
 * through LoadImage in the background, and each tap grows its picture through handleDoubleTap.
 */
#include "tools/ImageCheckVC.h"

#include <QEventLoop>
#include <QUrl>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>

#include "platform/Dispatch.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "protocol/PictureFetcher.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"

namespace {

const char *const kFirstSizeProperty = "imageCheckFirstSize";

bool isPagerWebAddress(const QString &address) {
  const QString scheme = QUrl(address).scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

ScrollView *enclosingScrollView(QWidget *widget) {
  // Starts at the parent, so the widget itself is never returned even when it is a scroll view.
  for (QWidget *parent = widget ? widget->parentWidget() : nullptr; parent; parent = parent->parentWidget()) {
    if (auto *scroll = qobject_cast<ScrollView *>(parent)) return scroll;
  }
  return nullptr;
}

}  // namespace

ImageCheckVC::ImageCheckVC(QObject *parent) : ViewController(parent) {}

void ImageCheckVC::loadView() {
  auto *root = new View(QRectF(QPointF(0, 0), QSizeF(ApplicationWindow::screenSize())));
  root->setBackgroundColor(Qt::black);
  setView(root);
  layoutV();
}

void ImageCheckVC::layoutV() {
  // The screen below the status bar.
  const QSizeF screen = ApplicationWindow::screenSize();
  auto *pager = new ScrollView(QRectF(0, kStatusBarHeight, screen.width(), screen.height() - kStatusBarHeight));
  pager->setTag(kPagerTag);
  pager->setScrollEnabled(true);
  pager->setPagingEnabled(true);
  pager->setDelegate(this);
  pager->setBackgroundColor(Qt::transparent);
  view()->addSubview(pager);
}

void ImageCheckVC::viewDidLoad() {
  auto *pager = qobject_cast<ScrollView *>(view()->viewWithTag(kPagerTag));
  if (pager == nullptr) return;
  const QSizeF page = pager->frame().size();
  for (qsizetype i = 0; i < imageUrls_.size(); ++i) {
    const QString address = imageUrls_.at(i);
    // Page i sits at i page widths: three addresses on a 375-wide pager put pages at x 0, 375 and
    // 750, and the content width becomes 1125.
    auto *inner = new ScrollView(QRectF(static_cast<double>(i) * page.width(), 0, page.width(), page.height()));
    inner->setScrollEnabled(true);
    inner->setPagingEnabled(true);
    inner->setDelegate(this);
    inner->setBackgroundColor(Qt::transparent);
    pager->addSubview(inner);
    auto *picture = new ImageView(inner->bounds());
    picture->setContentMode(ImageView::ContentMode::Center);
    picture->setUserInteractionEnabled(true);
    auto *tap = new TapGestureRecognizer;
    tap->setNumberOfTapsRequired(1);
    tap->addTarget([this](GestureRecognizer &recognizer) { handleDoubleTap(recognizer); }, this);
    picture->addGestureRecognizer(tap);
    inner->addSubview(picture);
    const QImage cached = PictureFetcher::cachedPicture(address);
    if (!cached.isNull()) {
      picture->setImage(Image(cached, 1.0));
      continue;
    }
    // Guarded pointer: if the picture view is deleted before the fetch answers, the answer is
    // dropped instead of set.
    const QPointer<ImageView> target(picture);
    ComponentsFactory::dispatch_process_with_thread_result(
        picture, [address] { return QVariant::fromValue(LoadImage({{QStringLiteral("url"), address}})); },
        [target](const QVariant &answer) {
          const QImage loaded = answer.value<QImage>();
          if (target && !loaded.isNull()) target->setImage(Image(loaded, 1.0));
        });
  }
  pager->setContentSize(QSizeF(page.width() * static_cast<double>(imageUrls_.size()), 0));
}

QImage ImageCheckVC::LoadImage(const QVariantMap &info) {
  const QString address = info.value(QStringLiteral("url")).toString();
  if (!isPagerWebAddress(address)) return QImage();
  if (Dispatch::isMainThread()) {
    QImage answer;
    bool answered = false;
    QEventLoop loop;
    PictureFetcher::loadAnswering(address, nullptr, [&](const QImage &picture) {
      answer = picture;
      answered = true;
      loop.quit();
    });
    // The nested loop waits on the main thread for the answer; the flag skips it when
    // loadAnswering answers before returning, since a quit() before exec() would not end the loop.
    if (!answered) loop.exec();
    return answer;
  }
  // The picture cache lives on the main thread: ask it there and wait.
  auto promise = std::make_shared<std::promise<QImage>>();
  // The once_flag keeps a second answer from setting the promise again, which would throw; the
  // shared pointers keep promise and flag alive if this thread stops waiting first.
  auto once = std::make_shared<std::once_flag>();
  std::future<QImage> answer = promise->get_future();
  Dispatch::async_main(nullptr, [address, promise, once] {
    PictureFetcher::loadAnswering(address, nullptr, [promise, once](const QImage &picture) {
      std::call_once(*once, [&] { promise->set_value(picture); });
    });
  });
  // The cache gives up a silent download after its time-out; a main thread
  // that stopped (the application ending) must not hold this one for ever.
  if (answer.wait_for(std::chrono::seconds(PictureFetcher::kDefaultTimeOutSeconds + 10)) !=
      std::future_status::ready) {
    return QImage();
  }
  return answer.get();
}

void ImageCheckVC::handleDoubleTap(GestureRecognizer &recognizer) {
  View *picture = recognizer.view();
  if (picture == nullptr) return;
  // The size before any tap is stored on the picture itself, so each page keeps its own limit.
  QVariant first = picture->property(kFirstSizeProperty);
  if (!first.isValid()) {
    first = picture->frame().size();
    picture->setProperty(kFirstSizeProperty, first);
  }
  const QSizeF largest = first.toSizeF() * kLargestEnlargement;
  const QSizeF doubled = picture->frame().size() * 2;
  // From a first size of 375×600, taps give 750×1200, 1500×2400 and 3000×4800, exactly eight
  // times; the next doubling would pass the limit, so later taps do nothing.
  if (doubled.width() > largest.width() || doubled.height() > largest.height()) return;
  picture->setFrame(QRectF(picture->frame().topLeft(), doubled));
  // The nearest scroll view above the picture is its own inner page, which takes the new picture
  // size as its content size.
  if (ScrollView *scroll = enclosingScrollView(picture)) scroll->setContentSize(doubled);
}

View *ImageCheckVC::viewForZoomingInScrollView(ScrollView & /*scrollView*/) { return nullptr; }
