#include "protocol/PictureFetcher.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>
#include <atomic>

#include "platform/Dispatch.h"
#include "platform/HttpClient.h"
#include "protocol/ImageCache.h"

namespace {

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
// a file. A missing cache folder makes the write fail, silently: the folder
// is made at the first launch and by the cache clearing, not here.
QImage pictureFetcherDecodeAndCache(const QByteArray &bytes, const QString &cachePath) {
  const QImage picture = QImage::fromData(bytes);
  if (picture.isNull()) return picture;
  QSaveFile file(cachePath);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) file.commit();
  return picture;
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
    Dispatch::async_global([bytes = raw->responseData(), key, cachePath] {
      const QImage picture = pictureFetcherDecodeAndCache(bytes, cachePath);
      Dispatch::async_main(nullptr, [key, picture] { pictureFetcherDeliver(key, picture); });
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
  if (!QFile::exists(path)) return {};
  const QImage picture(path);
  // A file that does not decode would hide the picture for good; drop it so
  // that the next load downloads it again.
  if (picture.isNull()) QFile::remove(path);
  return picture;
}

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
