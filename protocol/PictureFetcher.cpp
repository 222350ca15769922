#include "protocol/PictureFetcher.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>
#include <atomic>

#include "platform/Config.h"
#include "platform/Dispatch.h"
#include "platform/HttpClient.h"
#include "protocol/ImageCache.h"

namespace {

// Decoded pictures in front of the image cache files, by file path: decoding
// a PNG costs far more than drawing it, and a page asks for the same pictures
// each time it is built. It holds a picture only while its file holds it
// too, so a cleared or unwritten file is never shown from memory. Bounded
// in bytes, least recently used out first. Locked, as cachedPicture() may be
// called from any thread.
class DecodedPictureMemory {
 public:
  static DecodedPictureMemory &shared() {
    static auto *memory = new DecodedPictureMemory();
    return *memory;
  }

  QImage find(const QString &path) {
    const QMutexLocker lock(&mutex_);
    const QImage *picture = pictures_.object(path);
    return picture != nullptr ? *picture : QImage();
  }

  // Keeps the picture unless the memory was emptied since `generation`
  // (the file may be gone with it). One larger than the limit is not kept,
  // and the one kept before it is dropped.
  void keep(const QString &path, const QImage &picture, quint64 generation) {
    const qint64 limit = limitBytes();
    const QMutexLocker lock(&mutex_);
    if (generation != generation_) return;
    pictures_.setMaxCost(limit);
    pictures_.insert(path, new QImage(picture), picture.sizeInBytes());
  }

  void forget(const QString &path) {
    const QMutexLocker lock(&mutex_);
    pictures_.remove(path);
  }

  void forgetAll() {
    const QMutexLocker lock(&mutex_);
    pictures_.clear();
    ++generation_;
  }

  quint64 generation() {
    const QMutexLocker lock(&mutex_);
    return generation_;
  }

 private:
  // "images/memory_cache_bytes"; 0 keeps nothing. A typo must not turn the
  // memory off or make it unbounded.
  static qint64 limitBytes() {
    bool ok = false;
    const qint64 limit =
        Config::shared().value(QStringLiteral("images/memory_cache_bytes")).trimmed().toLongLong(&ok);
    return ok && limit >= 0 ? limit : PictureFetcher::kDefaultMemoryCacheBytes;
  }

  QMutex mutex_;
  QCache<QString, QImage> pictures_{PictureFetcher::kDefaultMemoryCacheBytes};
  quint64 generation_ = 0;
};

// One caller waiting for a picture. A caller that named no context always
// hears the answer; one that named a context only while it lives.
struct PictureFetcherWaiter {
  QPointer<QObject> context;
  bool bound = false;
  PictureFetcher::Delivery done;
  // Hears a failure too, as a null picture.
  bool answersFailure = false;
};

// Downloads in flight by address, from the request until the delivery on
// the main thread (decoding included), so that a second fetch of one
// address joins the first. Main thread only.
QHash<QString, QList<PictureFetcherWaiter>> &pictureFetcherInFlight() {
  static auto *inFlight = new QHash<QString, QList<PictureFetcherWaiter>>();
  return *inFlight;
}

std::atomic<int> pictureFetcherTimeOutSeconds{PictureFetcher::kDefaultTimeOutSeconds};

// The address as a URL when it is one we fetch: absolute http or https with a host.
QUrl pictureFetcherRemoteUrl(const QString &address) {
  const QUrl url(address);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty()) return {};
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
  return url;
}

void pictureFetcherDeliver(const QString &key, const QImage &picture) {
  const QList<PictureFetcherWaiter> waiters = pictureFetcherInFlight().take(key);
  for (const PictureFetcherWaiter &waiter : waiters) {
    if (waiter.bound && waiter.context.isNull()) continue;
    if (picture.isNull() && !waiter.answersFailure) continue;
    if (waiter.done) waiter.done(picture);
  }
}

// Off the main thread: decode, and keep only what decodes. QSaveFile writes
// beside the target and renames it into place, so a reader never sees half
// a file. The cache folder is made again when it is missing (emptied by
// hand, or a data folder copied without it): without it nothing would be
// kept, and a list that shows a picture only once per place would show the
// broken picture from then on. `written` tells whether the file now holds
// the picture.
QImage pictureFetcherDecodeAndCache(const QByteArray &bytes, const QString &cachePath, bool &written) {
  written = false;
  const QImage picture = QImage::fromData(bytes);
  if (picture.isNull()) return picture;
  QDir().mkpath(QFileInfo(cachePath).absolutePath());
  QSaveFile file(cachePath);
  written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
  return picture;
}

// On the main thread, once a download decoded: the memory follows the file.
void pictureFetcherRemember(const QString &cachePath, const QImage &picture, bool written,
                            quint64 generation) {
  if (picture.isNull()) return;
  DecodedPictureMemory &memory = DecodedPictureMemory::shared();
  if (written) {
    memory.keep(cachePath, picture, generation);
  } else {
    memory.forget(cachePath);
  }
}

using PictureFetcherStep = void (*)(const QString &address, QObject *context, PictureFetcher::Delivery done,
                                    bool answersFailure);

// Off the main thread: hands the step over to the main thread, where it runs
// while the context lives, and answers true.
bool pictureFetcherMovedToMain(PictureFetcherStep step, const QString &address, QObject *context,
                               PictureFetcher::Delivery &done, bool answersFailure) {
  if (Dispatch::isMainThread()) return false;
  QPointer<QObject> guard(context);
  const bool bound = context != nullptr;
  Dispatch::on_main(nullptr, [step, address, guard, bound, answersFailure, done = std::move(done)]() mutable {
    if (bound && guard.isNull()) return;
    step(address, guard.data(), std::move(done), answersFailure);
  });
  return true;
}

void pictureFetcherStart(const QString &address, QObject *context, PictureFetcher::Delivery done,
                         bool answersFailure) {
  if (pictureFetcherMovedToMain(&pictureFetcherStart, address, context, done, answersFailure)) return;
  const QUrl url = pictureFetcherRemoteUrl(address);
  if (url.isEmpty()) {
    if (answersFailure && done) Dispatch::async_main(context, [done] { done(QImage()); });
    return;
  }

  const QString key = QString::fromLatin1(url.toEncoded());
  auto &inFlight = pictureFetcherInFlight();
  const bool joining = inFlight.contains(key);
  inFlight[key].append({context, context != nullptr, std::move(done), answersFailure});
  if (joining) return;

  auto request = HttpRequest::getRequest(url);
  request->setTimeOutSeconds(pictureFetcherTimeOutSeconds.load());
  const QString cachePath = ImageCache::cachedImagePath(address);
  HttpRequest *raw = request.get();
  QObject::connect(raw, &HttpRequest::ended, raw, [raw, key, cachePath] {
    if (raw->failureKind() != HttpFailureKind::None || raw->responseStatusCode() != 200 ||
        raw->responseData().isEmpty()) {
      pictureFetcherDeliver(key, QImage());
      return;
    }
    // Decoding a banner takes milliseconds and a page asks for dozens of
    // pictures at once; with the file write it stays off the main thread,
    // which meanwhile turns banners and follows the finger.
    // A clearing of the caches from here on may come before or after the
    // file is written: the picture is then not remembered.
    const quint64 generation = DecodedPictureMemory::shared().generation();
    Dispatch::async_global([bytes = raw->responseData(), key, cachePath, generation] {
      bool written = false;
      const QImage picture = pictureFetcherDecodeAndCache(bytes, cachePath, written);
      Dispatch::async_main(nullptr, [key, cachePath, picture, written, generation] {
        pictureFetcherRemember(cachePath, picture, written, generation);
        pictureFetcherDeliver(key, picture);
      });
    });
  });
  request->startAsynchronous();
}

// The cached picture at once, otherwise a download.
void pictureFetcherLoad(const QString &address, QObject *context, PictureFetcher::Delivery done,
                        bool answersFailure) {
  if (pictureFetcherMovedToMain(&pictureFetcherLoad, address, context, done, answersFailure)) return;
  const QImage cached = PictureFetcher::cachedPicture(address);
  if (!cached.isNull()) {
    if (done) done(cached);
    return;
  }
  pictureFetcherStart(address, context, std::move(done), answersFailure);
}

}  // namespace

QImage PictureFetcher::cachedPicture(const QString &address) {
  if (pictureFetcherRemoteUrl(address).isEmpty()) return {};
  const QString path = ImageCache::cachedImagePath(address);
  DecodedPictureMemory &memory = DecodedPictureMemory::shared();
  const QImage remembered = memory.find(path);
  if (!remembered.isNull()) return remembered;
  const quint64 generation = memory.generation();
  if (!QFile::exists(path)) return {};
  const QImage picture(path);
  // A file that does not decode would hide the picture for good; drop it so
  // that the next load downloads it again.
  if (picture.isNull()) {
    QFile::remove(path);
  } else {
    memory.keep(path, picture, generation);
  }
  return picture;
}

void PictureFetcher::forgetDecodedPictures() { DecodedPictureMemory::shared().forgetAll(); }

void PictureFetcher::fetch(const QString &address, QObject *context, Delivery done) {
  pictureFetcherStart(address, context, std::move(done), false);
}

void PictureFetcher::load(const QString &address, QObject *context, Delivery done) {
  pictureFetcherLoad(address, context, std::move(done), false);
}

void PictureFetcher::loadAnswering(const QString &address, QObject *context, Delivery done) {
  pictureFetcherLoad(address, context, std::move(done), true);
}

bool PictureFetcher::isFetching(const QString &address) {
  const QUrl url = pictureFetcherRemoteUrl(address);
  return !url.isEmpty() && pictureFetcherInFlight().contains(QString::fromLatin1(url.toEncoded()));
}

void PictureFetcher::setTimeOutSeconds(int seconds) { pictureFetcherTimeOutSeconds = seconds; }
