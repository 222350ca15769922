#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

// Remote pictures for every screen that shows them: read from the image disk
// cache when there, otherwise fetched with an HTTP GET in the background and
// kept in the cache for the next time. Pictures once decoded stay in memory
// too, up to a number of bytes ("images/memory_cache_bytes" in the
// configuration), so a page built again does not decode its files again.
//
// Only http and https addresses are fetched. Only a picture that decodes
// from a successful reply (status 200) is cached, written to a temporary file
// and renamed into place, so a failed or garbled download never blanks a slot
// for good and two downloads of one address cannot leave a torn file.
// Answers arrive on the main thread, and only while `context` lives (a null
// context means the application itself: the answer always comes).
class PictureFetcher {
 public:
  using Delivery = std::function<void(const QImage &picture)>;

  // The cached picture of the address, or a null image when the cache holds
  // none that decodes (a file that does not decode is removed). From memory
  // when decoded before.
  static QImage cachedPicture(const QString &address);

  // Drops the pictures held in memory, for when the cache files go: the next
  // cachedPicture() reads the files again.
  static void forgetDecodedPictures();

  // The memory's limit when the configuration sets none.
  static constexpr qint64 kDefaultMemoryCacheBytes = 64 * 1024 * 1024;

  // Downloads the address and hands the picture to `done`. Nothing is
  // delivered when the address is not http(s), the download fails, the
  // reply is not a picture, or `context` is gone by then. Several fetches of
  // one address while it is in flight share one download.
  static void fetch(const QString &address, QObject *context, Delivery done);

  // The cached picture at once (before returning) when there is one,
  // otherwise fetch().
  static void load(const QString &address, QObject *context, Delivery done);

  // As load(), but `done` hears every outcome: with a null image when there
  // is no picture (not http(s), failed, not a picture), on a later turn of
  // the event loop. For callers that go on either way.
  static void loadAnswering(const QString &address, QObject *context, Delivery done);

  // Whether a download of the address is under way (from the request until
  // its answer is handed out, or dropped). Main thread only.
  static bool isFetching(const QString &address);

  // How long a download may stay silent before it is given up.
  static constexpr int kDefaultTimeOutSeconds = 30;
  static void setTimeOutSeconds(int seconds);
};
