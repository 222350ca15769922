/*
 * Masks the reader log and uploads it on background threads, and lets the application wait for
 * them. start reads the configured address and creates a thread that reads the log, passes it
 * through scrubbed and posts it. Each thread is recorded in a mutex-guarded list of guarded
 * pointers that waitForUploads shares. The first start also hooks waitForUploads to the
 * application's quit signal, so uploads get up to three seconds to end.
 */
#include "reader/ReaderLogUpload.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "protocol/UploadFile.h"

namespace {

// Shorter values (a one-letter name) would mask half the log.
constexpr qsizetype kShortestKnownValue = 2;

constexpr int kQuitWaitMs = 3000;

QMutex &readerLogUploadsLock() {
  static QMutex lock;
  return lock;
}
// Upload threads started on the main thread; an ended one deletes itself,
// which empties its pointer here.
QList<QPointer<QThread>> &readerLogUploadsRunning() {
  static QList<QPointer<QThread>> running;
  return running;
}

}  // namespace

namespace ReaderLogUpload {

QString uploadUrl() { return Config::shared().value(QStringLiteral("reader/log_upload_url")); }

QByteArray scrubbed(const QByteArray &log, const QStringList &knownValues) {
  QString text = QString::fromUtf8(log);
  QStringList values;
  for (const QString &value : knownValues) {
    // The trimmed length decides, but the untrimmed value is what gets replaced; a value with a
    // single visible character is skipped.
    if (value.trimmed().size() >= kShortestKnownValue) values << value;
  }
  // Longest first, so that a value holding another is masked whole.
  std::sort(values.begin(), values.end(),
            [](const QString &a, const QString &b) { return a.size() > b.size(); });
  for (const QString &value : std::as_const(values)) text.replace(value, Log::mask());

  // ID numbers (18 characters, the last maybe X), ICCIDs (19 or 20, maybe
  // ending in hexadecimal letters) and IMSIs (15 digits).
  static const QRegularExpression longNumber(QStringLiteral(R"(\d{15,}[0-9A-Fa-fXx]*)"));
  text.replace(longNumber, Log::mask());
  // Field redaction runs last, on text whose known values and long numbers are already masked.
  return Log::redactedFields(text).toUtf8();
}

void start(const QStringList &knownValues) {
  const QString url = uploadUrl();
  if (url.isEmpty()) {
    Log::info(QStringLiteral("reader log: no upload address configured; not sent"));
    return;
  }
  const QString path = Paths::inDocuments(QStringLiteral("dr.log"));
  // The lambda captures copies, so the thread does not depend on the caller's list; the log is
  // read only when the thread runs, and an unreadable file becomes an empty upload.
  QThread *thread = QThread::create([url, path, knownValues] {
    QFile file(path);
    const QByteArray log = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    UploadFile().uploadFileWithURL_data(url, scrubbed(log, knownValues));
  });
  // Each thread deletes itself once finished, which nulls its entry in the running list.
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  {
    QMutexLocker locker(&readerLogUploadsLock());
    // Ended entries are pruned on each start, so the list does not keep growing.
    readerLogUploadsRunning().removeIf([](const QPointer<QThread> &ended) { return ended.isNull(); });
    readerLogUploadsRunning().append(thread);
  }
  // Connected on the first start only, and only if an application object exists at that moment.
  static const bool waitsAtQuit = [] {
    if (QCoreApplication *app = QCoreApplication::instance()) {
      QObject::connect(app, &QCoreApplication::aboutToQuit, [] { waitForUploads(kQuitWaitMs); });
    }
    return true;
  }();
  Q_UNUSED(waitsAtQuit);
  thread->start();
}

bool waitForUploads(int ms) {
  // One deadline is shared by all threads, so the whole wait stays within ms rather than ms per
  // thread.
  const QDeadlineTimer deadline(ms);
  QList<QPointer<QThread>> running;
  {
    QMutexLocker locker(&readerLogUploadsLock());
    // The list is copied under the lock and waited on outside it, so the lock is not held during
    // the waits.
    running = readerLogUploadsRunning();
  }
  bool allEnded = true;
  for (const QPointer<QThread> &thread : std::as_const(running)) {
    // A null entry has already ended and been deleted, so it counts as ended.
    if (thread && !thread->wait(deadline)) allEnded = false;
  }
  return allEnded;
}

}  // namespace ReaderLogUpload
