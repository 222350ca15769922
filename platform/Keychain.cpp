/*
 * Each Keychain call checks two test switches first: the unreachable one refuses everything, and
 * the memory one serves a process-wide map. Otherwise it probes the session bus for a Secret
 * Service on every call and, when one answers, runs a QtKeychain job under serviceName(). Blocking
 * calls go through runJob, which waits at most timeoutMs. readItemLater instead answers through
 * the context's event loop, from whichever comes first: the job's end or a timer.
 */
#include "platform/Keychain.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMap>
#include <QTimer>
#include <memory>
#include <utility>

#include "platform/RunLoop.h"

namespace {
constexpr int kProbeTimeoutMs = 2000;
// Bounds each store job's wait; setTimeoutMs changes it for calls made afterwards.
int timeoutMs = 10000;
bool inMemory = false;
bool unreachableStore = false;

// Made on first use and shared by the whole process; useMemoryStore clears it.
QMap<QString, QString> &memoryItems() {
  static QMap<QString, QString> items;
  return items;
}

// finished stays false when the wait timed out, which callers treat as a failure.
struct JobOutcome {
  bool finished = false;
  QKeychain::Error error = QKeychain::OtherError;
  QString text;
};

// Runs the job and waits for it. A job that outlives the time-out deletes
// itself when it ends; its result is dropped then.
std::shared_ptr<JobOutcome> runJob(QKeychain::Job *job, bool readsText) {
  auto outcome = std::make_shared<JobOutcome>();
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  // The lambda keeps its own reference to outcome, so a job that ends after the time-out still
  // writes into a live object that no caller reads any more.
  QObject::connect(job, &QKeychain::Job::finished, [outcome, readsText](QKeychain::Job *done) {
    outcome->finished = true;
    outcome->error = done->error();
    if (readsText) outcome->text = static_cast<QKeychain::ReadPasswordJob *>(done)->textData();
  });
  job->start();
  RunLoop::waitUntil([outcome] { return outcome->finished; }, timeoutMs);
  return outcome;
}
}  // namespace

bool Keychain::isAvailable() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  // Asked with a short time-out: a bus without a secret store must not stall us.
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  ask << QStringLiteral("org.freedesktop.secrets");
  const QDBusMessage answer = bus.call(ask, QDBus::Block, kProbeTimeoutMs);
  return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
         answer.arguments().first().toBool();
}

std::optional<QString> Keychain::readItem(const QString &item) {
  // The unreachable switch is checked first, so it wins over the memory store.
  if (unreachableStore) return std::nullopt;
  if (inMemory) {
    const auto it = memoryItems().constFind(item);
    return it == memoryItems().constEnd() ? std::nullopt : std::optional<QString>(*it);
  }
  if (!isAvailable()) return std::nullopt;
  auto *job = new QKeychain::ReadPasswordJob(serviceName());
  job->setKey(item);
  const auto outcome = runJob(job, true);
  if (!outcome->finished || outcome->error != QKeychain::NoError) return std::nullopt;
  return outcome->text;
}

void Keychain::readItemLater(const QString &item, QObject *context, ReadAnswer answer) {
  // Even without a job, the answer is posted through a zero-delay timer on context, so the
  // callback never runs inside this call; only the memory store can yield a value.
  if (unreachableStore || inMemory || !isAvailable()) {
    const std::optional<QString> value = inMemory ? readItem(item) : std::nullopt;
    QTimer::singleShot(0, context, [answer = std::move(answer), value] { answer(value); });
    return;
  }
  auto *job = new QKeychain::ReadPasswordJob(serviceName());
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  job->setKey(item);
  // Whichever comes first, the job's end or the time-out, answers.
  auto answered = std::make_shared<bool>(false);
  auto once = [answered, answer = std::move(answer)](std::optional<QString> value) {
    // std::exchange sets the flag and returns its old value, so whichever of the job's end and the
    // time-out comes second is ignored.
    if (std::exchange(*answered, true)) return;
    answer(std::move(value));
  };
  // With context as receiver, this connection goes away when context is destroyed, and so does the
  // timer below.
  QObject::connect(job, &QKeychain::Job::finished, context, [once](QKeychain::Job *done) {
    if (done->error() != QKeychain::NoError) return once(std::nullopt);
    once(static_cast<QKeychain::ReadPasswordJob *>(done)->textData());
  });
  QTimer::singleShot(timeoutMs, context, [once] { once(std::nullopt); });
  job->start();
}

bool Keychain::writeItem(const QString &item, const QString &value) {
  if (unreachableStore) return false;
  if (inMemory) {
    memoryItems().insert(item, value);
    return true;
  }
  if (!isAvailable()) return false;
  auto *job = new QKeychain::WritePasswordJob(serviceName());
  job->setKey(item);
  job->setTextData(value);
  const auto outcome = runJob(job, false);
  return outcome->finished && outcome->error == QKeychain::NoError;
}

bool Keychain::removeItem(const QString &item) {
  if (unreachableStore) return false;
  // Unlike the system store, removing an item that is absent from memory reports false.
  if (inMemory) return memoryItems().remove(item) > 0;
  if (!isAvailable()) return false;
  auto *job = new QKeychain::DeletePasswordJob(serviceName());
  job->setKey(item);
  const auto outcome = runJob(job, false);
  return outcome->finished &&
         (outcome->error == QKeychain::NoError || outcome->error == QKeychain::EntryNotFound);
}

void Keychain::useMemoryStore(bool memory) {
  // Switching in either direction empties the map, so each test starts without items.
  inMemory = memory;
  memoryItems().clear();
}

void Keychain::useUnreachableStore(bool unreachable) { unreachableStore = unreachable; }

void Keychain::setTimeoutMs(int ms) { timeoutMs = ms; }
