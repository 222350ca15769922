#include "devserver/DevServer.h"

#include <sys/socket.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "devserver/Answer.h"
#include "devserver/FixtureStore.h"
#include "devserver/FormEncoding.h"
#include "devserver/HeadCapturingServer.h"
#include "devserver/ReplyAreas.h"
#include "devserver/SideServices.h"
#include "devserver/WebMallPages.h"
#include "devserver/WireFormat.h"
#include "protocol/ZlibCodec.h"

namespace devserver {
namespace {

using Clock = std::chrono::steady_clock;

// Enough pool threads that a few hanging requests never hold up the others.
constexpr int kWorkerThreads = 32;
// Applied to every connection's reads and writes.
constexpr time_t kSocketTimeoutSeconds = 5;
// Bodies above 64 MiB are not accepted.
constexpr size_t kMaxBodyBytes = 64 * 1024 * 1024;

// Override key that envelope, bare-form and upload requests fall back to when their own key has
// none; GET routes and photo decoding never use it.
const QString kAnyKey = QStringLiteral("*");
const QString kPhotoField = QStringLiteral("imgBase64");
// Form fields that mark a POST as an envelope; only the first one present is decoded.
const QStringList kEnvelopeFields = {QStringLiteral("msg"), QStringLiteral("xmlmsg")};
// Business codes whose successful reply opens a new session.
const QStringList kSignInCodes = {QStringLiteral("c0003"), QStringLiteral("q0011")};
const QString kSuccess = QStringLiteral("0000");
const QByteArray kPlainText = "text/plain";
const QString kDefaultStorePage = QStringLiteral("http://127.0.0.1:8642/store/app");
const QString kPhotoDecodingPath = QStringLiteral("/unpackwlt");

// With httpGzip set the body is compressed here and the Content-Encoding header added.
void putAnswer(httplib::Response &response, Answer answer) {
  response.status = answer.status;
  if (answer.httpGzip) {
    answer.body = ZlibCodec::gzip(answer.body);
    response.set_header("Content-Encoding", "gzip");
  }
  response.set_content(answer.body.toStdString(), answer.contentType.toStdString());
}

// A form POST's body as it came, and its fields.
void readFormBody(RecordedRequest &record, const httplib::ContentReader &readContent) {
  // The whole body is read into rawBody before the form is parsed from it.
  readContent([&record](const char *data, size_t length) {
    record.rawBody.append(data, static_cast<qsizetype>(length));
    return true;
  });
  record.form = FormEncoding::parse(record.rawBody);
}

QJsonObject replyObject(const QString &respCode, const QJsonValue &respMsg, const QString &identityId,
                        const QJsonValue &body) {
  QJsonObject header{{QStringLiteral("respCode"), respCode},
                     {QStringLiteral("respMsg"), respMsg},
                     {QStringLiteral("identityId"), identityId}};
  return {{QStringLiteral("header"), header}, {QStringLiteral("body"), body}};
}

// 16 random bytes written as four quint32 values, giving 32 lowercase hex characters.
QString newIdentityId() {
  QByteArray bytes(16, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
  return QString::fromLatin1(bytes.toHex());
}

// The same photo text always gives the same id: IMG followed by the first 16 hex digits of its
// SHA-256, upper-cased.
QString storedPhotoId(const QString &photoBase64) {
  const QByteArray digest = QCryptographicHash::hash(photoBase64.toUtf8(), QCryptographicHash::Sha256);
  return QStringLiteral("IMG") + QString::fromLatin1(digest.toHex().left(16).toUpper());
}

}  // namespace

// Members are built in declaration order: areas after fixtures, and pages from areas.details(), so
// these three must keep their order.
struct DevServer::Impl {
  explicit Impl(const QString &fixturesDir)
      : fixtures(fixturesDir),
        areas(fixturesDir, [this](const QString &session) { return knownSession(session); }),
        pages(
            fixturesDir, areas.details(), [this] { return currentBaseUrl(); },
            [this](const QString &line) { log(line); }) {}

  const FixtureStore fixtures;
  ReplyAreas areas;
  const WebMallPages pages;

  std::mutex lifecycle;  // start() and stop()
  std::unique_ptr<HeadCapturingServer> http;
  std::thread listener;

  mutable std::mutex mutex;  // everything below
  mutable std::condition_variable changed;
  QList<RecordedRequest> recorded;
  QList<RecordedRequest> recordedGets;
  QMap<QString, ReplyOverride> overrides;
  QString storeVersion = DevServer::defaultStoreVersion();
  QString storePage = kDefaultStorePage;
  QStringList sessionList;
  QSet<QString> sessionSet;
  // Set by stop() and cleared by start(); waitAsAsked() wakes on it.
  bool stopping = false;
  // Cleared whenever a held override is set and set by releaseHeld(), so one release frees every
  // reply held since the last held override.
  bool heldReleased = false;
  // -1 while the server is stopped; currentBaseUrl() uses it as it is.
  int port = -1;
  RequestLogger logger;

  void servePost(const httplib::Request &request, httplib::Response &response,
                 const httplib::ContentReader &readContent);
  void serveWebEntry(httplib::Response &response, const httplib::ContentReader &readContent);
  void servePhotoDecoding(httplib::Response &response, const httplib::ContentReader &readContent);
  void servePaymentReport(httplib::Response &response, const httplib::ContentReader &readContent);
  void serveGet(const httplib::Request &request, httplib::Response &response,
                const std::function<Answer(const httplib::Request &)> &answerNormally);
  Answer answerStoreLookup(const httplib::Request &request);

  Answer answerEnvelope(const RecordedRequest &record, bool decoded);
  Answer answerBareForm(const RecordedRequest &record);
  Answer answerUpload(const RecordedRequest &record);
  Answer businessReply(const RecordedRequest &record, bool zlibWrapper);
  Answer overrideReply(const QString &bizCode, const ReplyOverride &replyOverride);
  QString signInSessionFor(const QString &bizCode, const QString &respCode);

  static RecordedRequest recordOfCurrentHead();
  void rememberPost(const RecordedRequest &record);
  std::optional<ReplyOverride> overrideFor(const QString &key) const;
  // The key's own override, never the one for "*".
  std::optional<ReplyOverride> ownOverride(const QString &key) const;
  // False when the server stops while waiting.
  bool waitAsAsked(const ReplyOverride &replyOverride);
  bool knownSession(const QString &id) const;
  void endSession(const QString &id);
  QString currentBaseUrl() const;
  void log(const QString &line) const;
};

// ---- requests ----

void DevServer::Impl::servePost(const httplib::Request &request, httplib::Response &response,
                                const httplib::ContentReader &readContent) {
  // Path, query and headers come from the captured head before the body is read.
  RecordedRequest record = recordOfCurrentHead();
  Answer answer;
  if (request.is_multipart_form_data()) {
    // The log upload: its parts are kept for the tests and answered with a short text.
    readContent(
        [&record](const httplib::MultipartFormData &part) {
          record.parts.append({QString::fromStdString(part.name), QString::fromStdString(part.filename),
                               QString::fromStdString(part.content_type), QByteArray()});
          return true;
        },
        [&record](const char *data, size_t length) {
          if (!record.parts.isEmpty())
            record.parts.last().content.append(data, static_cast<qsizetype>(length));
          return true;
        });
    rememberPost(record);
    answer = answerUpload(record);
  } else {
    readFormBody(record, readContent);

    bool isEnvelope = false;
    bool decoded = false;
    // A value that does not decode leaves isEnvelope set but decoded false, which answerEnvelope()
    // turns into a 400 unless an override answers first.
    for (const auto &[name, value] : std::as_const(record.form)) {
      if (!kEnvelopeFields.contains(name)) continue;
      isEnvelope = true;
      if (const auto text = WireFormat::decodeEnvelopeField(value)) {
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
        record.envelopeText = *text;
        // Decoded text that is not a JSON object still counts as undecoded and leaves an empty
        // envelope and bizCode.
        decoded = document.isObject();
        record.envelope = document.object().toVariantMap();
        record.bizCode = document.object()
                             .value(QStringLiteral("header"))
                             .toObject()
                             .value(QStringLiteral("bizCode"))
                             .toString();
      }
      break;
    }
    // Recorded before answering, so a test waiting in waitForRequests() sees the request even
    // while its reply is held.
    rememberPost(record);
    answer = isEnvelope ? answerEnvelope(record, decoded) : answerBareForm(record);
  }

  putAnswer(response, answer);

  // The log key is the bizCode, else "[field]" of a one-field form, else "<name>" of the first
  // upload part, else "-".
  QString key = record.bizCode;
  if (key.isEmpty() && record.form.size() == 1)
    key = QLatin1Char('[') + record.form.first().first + QLatin1Char(']');
  if (key.isEmpty() && !record.parts.isEmpty())
    key = QLatin1Char('<') + record.parts.first().name + QLatin1Char('>');
  if (key.isEmpty()) key = QStringLiteral("-");
  log(QStringLiteral("POST %1 %2 -> %3").arg(record.path, key, answer.outcome));
}

// The photo decoding service: the body is the Base64 text of an ID card's
// compressed photo; a readable one is answered with the Base64 text of a
// portrait picture. The path's override (ReplyOverride::httpStatus, rawBody,
// delayMs, hang) stands in for a failing or silent service.
void DevServer::Impl::servePhotoDecoding(httplib::Response &response,
                                         const httplib::ContentReader &readContent) {
  RecordedRequest record = recordOfCurrentHead();
  readContent([&record](const char *data, size_t length) {
    record.rawBody.append(data, static_cast<qsizetype>(length));
    return true;
  });
  rememberPost(record);
  // Only this path's own override applies. A status set with it replaces the service's status
  // while the service's body is kept.
  const std::optional<ReplyOverride> replyOverride = ownOverride(kPhotoDecodingPath);
  Answer answer;
  if (replyOverride && !waitAsAsked(*replyOverride)) {
    answer = plainAnswer(503, "server stopping", QStringLiteral("HTTP 503"));
  } else if (replyOverride && replyOverride->rawBody) {
    answer = plainAnswer(replyOverride->httpStatus, *replyOverride->rawBody,
                         QStringLiteral("raw HTTP %1").arg(replyOverride->httpStatus));
  } else {
    answer = SideServices::photoDecoding(fixtures.folder(), record.rawBody);
    if (replyOverride && replyOverride->httpStatus != 200) {
      answer.status = replyOverride->httpStatus;
      answer.outcome = QStringLiteral("HTTP %1").arg(answer.status);
    }
  }
  putAnswer(response, answer);
  log(QStringLiteral("POST %1 -> %2").arg(record.path, answer.outcome));
}

// The chat app's word on how the person answered a pay request (see SideServices).
void DevServer::Impl::servePaymentReport(httplib::Response &response,
                                         const httplib::ContentReader &readContent) {
  RecordedRequest record = recordOfCurrentHead();
  readFormBody(record, readContent);
  rememberPost(record);
  const Answer answer = SideServices::paymentReport(areas.orders(), record);
  putAnswer(response, answer);
  log(QStringLiteral("POST %1 -> %2").arg(record.path, answer.outcome));
}

// The way from the application into its web site (see WebMallPages::entry()).
void DevServer::Impl::serveWebEntry(httplib::Response &response, const httplib::ContentReader &readContent) {
  RecordedRequest record = recordOfCurrentHead();
  readFormBody(record, readContent);
  rememberPost(record);
  const Answer answer = pages.entry(record, response);
  putAnswer(response, answer);
  log(QStringLiteral("POST %1 -> %2").arg(record.path, answer.outcome));
}

// The order is: wait or hang, then a raw body, then an override reply, then the 400 for an
// undecoded envelope, then the business reply. An override's status only replaces a 200, so the
// 500 for a broken fixture stays as it is.
Answer DevServer::Impl::answerEnvelope(const RecordedRequest &record, bool decoded) {
  const auto replyOverride = overrideFor(record.bizCode);
  if (replyOverride && !waitAsAsked(*replyOverride))
    return plainAnswer(503, "server stopping", QStringLiteral("HTTP 503"));
  if (replyOverride && replyOverride->rawBody) {
    return {replyOverride->httpStatus, *replyOverride->rawBody, kPlainText,
            QStringLiteral("raw HTTP %1").arg(replyOverride->httpStatus)};
  }

  Answer answer;
  if (replyOverride && replyOverride->reply) {
    answer = overrideReply(record.bizCode, *replyOverride);
  } else if (!decoded) {
    return plainAnswer(400, "the msg field is not Base64 of compressed UTF-8 JSON",
                       QStringLiteral("HTTP 400"));
  } else {
    answer = businessReply(record, replyOverride && replyOverride->zlibWrapper);
  }
  // Only an override can gzip the HTTP body.
  answer.httpGzip = replyOverride && replyOverride->httpGzip;
  if (replyOverride && answer.status == 200) {
    answer.status = replyOverride->httpStatus;
    if (answer.status != 200) answer.outcome += QStringLiteral(" HTTP %1").arg(answer.status);
  }
  return answer;
}

Answer DevServer::Impl::businessReply(const RecordedRequest &record, bool zlibWrapper) {
  const QString &bizCode = record.bizCode;
  // The cookie is not checked: the application keeps sending the session it
  // stored after a sign-out or a restart of this server. Requests that depend
  // on the agent carry the session in their body and refuse there.
  const FixtureStore::Fixture fixture = fixtures.load(bizCode);
  if (fixture.status == FixtureStore::Status::Invalid) {
    log(QStringLiteral("fixture %1.json is unusable: %2").arg(bizCode, fixture.error));
    return plainAnswer(500, "broken fixture", QStringLiteral("HTTP 500"));
  }

  QJsonObject reply;
  if (fixture.status == FixtureStore::Status::Missing) {
    // A code without a fixture gets reply code 0008 with a null body and an empty identityId.
    reply = replyObject(QStringLiteral("0008"), QStringLiteral("业务不存在"), QString(""), QJsonValue::Null);
  } else {
    // The stand-in's own replies go over the fixture's, area by area.
    const QJsonObject header = fixture.reply.value(QStringLiteral("header")).toObject();
    // ReplyAreas gets the business code, the envelope's body and the base URL, along with the
    // fixture's respCode, respMsg and body to fall back on.
    const GeneratedReply made = areas.answer(
        {bizCode, record.envelope.value(QStringLiteral("body")).toMap(), currentBaseUrl()},
        {header.value(QStringLiteral("respCode")).toString(),
         header.value(QStringLiteral("respMsg")).toString(), fixture.reply.value(QStringLiteral("body"))});
    const QString &respCode = made.respCode;
    const QString &respMsg = made.respMsg;
    QJsonValue body = made.body;
    // Empty unless this is a successful sign-in, in which case a new session has just been
    // recorded.
    const QString identityId = signInSessionFor(bizCode, respCode);
    // A sign-in fixture leaves "sessionId" empty for the session it opens.
    if (!identityId.isEmpty() && body.isObject() && body[QStringLiteral("sessionId")] == QStringLiteral("")) {
      QJsonObject filled = body.toObject();
      filled[QStringLiteral("sessionId")] = identityId;
      body = filled;
    }
    // Signing out ends the session it names.
    if (bizCode == QLatin1String("q0015") && respCode == kSuccess) {
      endSession(record.envelope.value(QStringLiteral("body"))
                     .toMap()
                     .value(QStringLiteral("sessionId"))
                     .toString());
    }
    // Server addresses are filled in after the session id, so they apply to the final body.
    body = FixtureStore::withServerAddress(body, currentBaseUrl());
    // nullMessage sends respMsg as JSON null instead of the text.
    reply = replyObject(respCode, made.nullMessage ? QJsonValue(QJsonValue::Null) : QJsonValue(respMsg),
                        identityId, body);
  }
  // The logged outcome is the reply code actually sent.
  const QString code =
      reply.value(QStringLiteral("header")).toObject().value(QStringLiteral("respCode")).toString();
  return {200, WireFormat::encodeReply(reply, zlibWrapper), kPlainText, code};
}

void DevServer::Impl::endSession(const QString &id) {
  std::lock_guard lock(mutex);
  sessionSet.remove(id);
}

Answer DevServer::Impl::overrideReply(const QString &bizCode, const ReplyOverride &replyOverride) {
  // Encoded as given, so that tests can send malformed headers on purpose; only
  // a successful sign-in without an identity of its own gets a new session.
  QJsonObject reply = QJsonObject::fromVariantMap(*replyOverride.reply);
  QJsonObject header = reply.value(QStringLiteral("header")).toObject();
  const QString respCode = header.value(QStringLiteral("respCode")).toString();
  // An override that sets identityId keeps it, even when it is empty.
  if (!header.contains(QStringLiteral("identityId"))) {
    const QString identityId = signInSessionFor(bizCode, respCode);
    if (!identityId.isEmpty()) {
      header[QStringLiteral("identityId")] = identityId;
      reply[QStringLiteral("header")] = header;
    }
  }
  return {200, WireFormat::encodeReply(reply, replyOverride.zlibWrapper), kPlainText,
          respCode.isEmpty() ? QStringLiteral("(no respCode)") : respCode};
}

// Returns an empty string for other codes or an unsuccessful reply. Each success appends the id to
// sessionList, which keeps the order for sessions(), and to sessionSet, which knownSession()
// checks and signing out shrinks.
QString DevServer::Impl::signInSessionFor(const QString &bizCode, const QString &respCode) {
  if (!kSignInCodes.contains(bizCode) || respCode != kSuccess) return QString("");
  const QString id = newIdentityId();
  std::lock_guard lock(mutex);
  sessionList.append(id);
  sessionSet.insert(id);
  return id;
}

// The override key is the single field's name; a form with no field or several looks up the empty
// key, then "*".
Answer DevServer::Impl::answerBareForm(const RecordedRequest &record) {
  const QString field = record.form.size() == 1 ? record.form.first().first : QString();
  const auto replyOverride = overrideFor(field);
  if (replyOverride && !waitAsAsked(*replyOverride))
    return plainAnswer(503, "server stopping", QStringLiteral("HTTP 503"));
  if (replyOverride && replyOverride->rawBody) {
    return {replyOverride->httpStatus, *replyOverride->rawBody, kPlainText,
            QStringLiteral("raw HTTP %1").arg(replyOverride->httpStatus)};
  }
  if (replyOverride && replyOverride->reply) {
    Answer answer = overrideReply(QString(), *replyOverride);
    answer.status = replyOverride->httpStatus;
    return answer;
  }
  if (record.form.size() != 1) {
    return plainAnswer(400, "a plain form request carries exactly one field", QStringLiteral("HTTP 400"));
  }

  const QString value = record.form.first().second;
  const QString text = field == kPhotoField ? storedPhotoId(value)
                                            : currentBaseUrl() + QStringLiteral("pay/gateway?orderCode=") +
                                                  FormEncoding::percentEncode(value);
  // An override that sets only a status still changes the status of the normal text.
  const int status = replyOverride ? replyOverride->httpStatus : 200;
  return plainAnswer(status, text.toUtf8(),
                     status == 200 ? QStringLiteral("text") : QStringLiteral("HTTP %1").arg(status));
}

Answer DevServer::Impl::answerUpload(const RecordedRequest &record) {
  // Keyed by the first part's name; an upload with no parts looks up the empty key, then "*".
  const auto override = overrideFor(record.parts.isEmpty() ? QString() : record.parts.first().name);
  if (override && !waitAsAsked(*override))
    return plainAnswer(503, "server stopping", QStringLiteral("HTTP 503"));
  if (override && override->rawBody) {
    return {override->httpStatus, *override->rawBody, kPlainText,
            QStringLiteral("raw HTTP %1").arg(override->httpStatus)};
  }
  const int status = override ? override->httpStatus : 200;
  return plainAnswer(status, "ok",
                     status == 200 ? QStringLiteral("upload") : QStringLiteral("HTTP %1").arg(status));
}

void DevServer::Impl::serveGet(const httplib::Request &request, httplib::Response &response,
                               const std::function<Answer(const httplib::Request &)> &answerNormally) {
  // GETs go to their own list; waitForRequests() counts only POSTs.
  const RecordedRequest record = recordOfCurrentHead();
  {
    std::lock_guard lock(mutex);
    recordedGets.append(record);
    changed.notify_all();
  }

  // Only the path's own override: "*" stays with the business requests.
  const std::optional<ReplyOverride> replyOverride = ownOverride(record.path);
  Answer answer;
  if (replyOverride && !waitAsAsked(*replyOverride)) {
    answer = plainAnswer(503, "server stopping", QStringLiteral("HTTP 503"));
  } else if (replyOverride && replyOverride->rawBody) {
    answer = {replyOverride->httpStatus, *replyOverride->rawBody, "application/octet-stream",
              QStringLiteral("raw HTTP %1").arg(replyOverride->httpStatus)};
  } else {
    answer = answerNormally(request);
    if (replyOverride && replyOverride->httpStatus != 200) {
      answer.status = replyOverride->httpStatus;
      answer.outcome = QStringLiteral("HTTP %1").arg(answer.status);
    }
  }
  putAnswer(response, answer);
  log(QStringLiteral("GET %1 -> %2").arg(record.path, answer.outcome));
}

// Version and page are copied under the lock, so setStoreRelease() can change them while a lookup
// is answered.
Answer DevServer::Impl::answerStoreLookup(const httplib::Request &request) {
  QString version;
  QString page;
  {
    std::lock_guard lock(mutex);
    version = storeVersion;
    page = storePage;
  }
  return SideServices::storeLookup(QString::fromStdString(request.get_param_value("id")), version, page);
}

// ---- helpers ----

RecordedRequest DevServer::Impl::recordOfCurrentHead() {
  const RawRequestHead &head = HeadCapturingServer::currentHead();
  RecordedRequest record;
  record.path = head.path;
  record.query = head.query;
  record.headers = head.headers;
  return record;
}

void DevServer::Impl::rememberPost(const RecordedRequest &record) {
  std::lock_guard lock(mutex);
  recorded.append(record);
  changed.notify_all();
}

// The exact key first, then "*".
std::optional<ReplyOverride> DevServer::Impl::overrideFor(const QString &key) const {
  std::lock_guard lock(mutex);
  auto found = overrides.constFind(key);
  if (found == overrides.constEnd()) found = overrides.constFind(kAnyKey);
  if (found == overrides.constEnd()) return std::nullopt;
  return *found;
}

std::optional<ReplyOverride> DevServer::Impl::ownOverride(const QString &key) const {
  std::lock_guard lock(mutex);
  const auto found = overrides.constFind(key);
  if (found == overrides.constEnd()) return std::nullopt;
  return *found;
}

// hang waits for stop and always returns false. held waits for stop or release. A delay then waits
// up to delayMs, ending early on stop. held and a delay can both apply, in that order. The result
// is false if the server is stopping when the waits end.
bool DevServer::Impl::waitAsAsked(const ReplyOverride &replyOverride) {
  std::unique_lock lock(mutex);
  if (replyOverride.hang) {
    changed.wait(lock, [this] { return stopping; });
    return false;
  }
  if (replyOverride.held) changed.wait(lock, [this] { return stopping || heldReleased; });
  if (replyOverride.delayMs > 0) {
    changed.wait_for(lock, std::chrono::milliseconds(replyOverride.delayMs), [this] { return stopping; });
  }
  return !stopping;
}

bool DevServer::Impl::knownSession(const QString &id) const {
  std::lock_guard lock(mutex);
  return sessionSet.contains(id);
}

QString DevServer::Impl::currentBaseUrl() const {
  std::lock_guard lock(mutex);
  return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

// The logger is copied under the lock and called outside it, so a logger may call back into the
// server without blocking on the mutex.
void DevServer::Impl::log(const QString &line) const {
  RequestLogger copy;
  {
    std::lock_guard lock(mutex);
    copy = logger;
  }
  if (copy) copy(line);
}

// ---- public interface ----

DevServer::DevServer(const QString &fixturesDir) : d(std::make_unique<Impl>(fixturesDir)) {}

DevServer::~DevServer() { stop(); }

// SALESAPP_FIXTURES, when set and not empty, takes the place of the built-in resource folder.
QString DevServer::defaultFixturesDir() {
  const QString fromEnvironment = qEnvironmentVariable("SALESAPP_FIXTURES");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return QStringLiteral(":/fixtures");
}

// Calling start() while running returns the current port. Port 0 binds any free port. A failed
// bind returns -1 and leaves the server stopped.
int DevServer::start(int port) {
  std::lock_guard life(d->lifecycle);
  if (d->http) return this->port();

  auto http = std::make_unique<HeadCapturingServer>();
  // Each connection runs on a pool of kWorkerThreads threads, and held or hanging replies each
  // occupy one of them.
  http->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  http->set_read_timeout(kSocketTimeoutSeconds, 0);
  http->set_write_timeout(kSocketTimeoutSeconds, 0);
  http->set_payload_max_length(kMaxBodyBytes);
  // Address reuse only: with the library's default port sharing a second
  // server could bind the same port and take half of the connections.
  http->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  Impl *impl = d.get();
  // Routes match in the order they are added: the web entry before the
  // catch-all for business requests. Browsers keep a doubled "/" in an
  // address as it is, so the web's routes take any run of them.
  http->Post("/+mapp/+appweb\\.do", [impl](const httplib::Request &, httplib::Response &response,
                                           const httplib::ContentReader &readContent) {
    impl->serveWebEntry(response, readContent);
  });
  http->Post("/+unpackwlt", [impl](const httplib::Request &, httplib::Response &response,
                                   const httplib::ContentReader &readContent) {
    impl->servePhotoDecoding(response, readContent);
  });
  http->Post("/+chatapp/+payreport", [impl](const httplib::Request &, httplib::Response &response,
                                            const httplib::ContentReader &readContent) {
    impl->servePaymentReport(response, readContent);
  });
  http->Post(".*", [impl](const httplib::Request &request, httplib::Response &response,
                          const httplib::ContentReader &readContent) {
    impl->servePost(request, response, readContent);
  });
  http->Get("/+img/+(.*)", [impl](const httplib::Request &request, httplib::Response &response) {
    impl->serveGet(request, response, [impl](const httplib::Request &r) {
      return SideServices::picture(impl->fixtures.folder(), QString::fromStdString(r.matches[1].str()));
    });
  });
  http->Get("/+chatapp/+payinfo", [impl](const httplib::Request &request, httplib::Response &response) {
    impl->serveGet(request, response, [impl](const httplib::Request &r) {
      return SideServices::payDetails(impl->areas.orders(),
                                      QString::fromStdString(r.get_param_value("prepayid")));
    });
  });
  http->Get("/cn/lookup", [impl](const httplib::Request &request, httplib::Response &response) {
    impl->serveGet(request, response,
                   [impl](const httplib::Request &r) { return impl->answerStoreLookup(r); });
  });
  // The web site: the mall's pages and the payment gateway's.
  for (const WebMallPages::Route &route : impl->pages.routes()) {
    http->Get(route.pattern,
              [impl, answer = route.answer](const httplib::Request &request, httplib::Response &response) {
                impl->serveGet(request, response, answer);
              });
  }

  int bound = -1;
  if (port == 0) {
    bound = http->bind_to_any_port("127.0.0.1");
  } else if (http->bind_to_port("127.0.0.1", port)) {
    bound = port;
  }
  if (bound <= 0) return -1;

  {
    std::lock_guard lock(d->mutex);
    d->stopping = false;
    d->port = bound;
  }
  // Set when listen_after_bind() returns, so the wait below also ends if listening fails at once.
  auto listenerDone = std::make_shared<std::atomic<bool>>(false);
  HeadCapturingServer *server = http.get();
  d->listener = std::thread([server, listenerDone] {
    server->listen_after_bind();
    *listenerDone = true;
  });
  // stop() can only end the accept loop once it runs.
  while (!server->is_running() && !*listenerDone) std::this_thread::yield();
  d->http = std::move(http);
  return bound;
}

// stopping is set and waiters are notified before the HTTP server stops, so held, hanging and
// delayed replies wake and answer 503.
void DevServer::stop() {
  std::lock_guard life(d->lifecycle);
  if (!d->http) return;
  {
    std::lock_guard lock(d->mutex);
    d->stopping = true;
    // From here baseUrl() reports port -1 until the next start().
    d->port = -1;
  }
  d->changed.notify_all();
  d->http->stop();
  if (d->listener.joinable()) d->listener.join();
  d->http.reset();
}

int DevServer::port() const {
  std::lock_guard lock(d->mutex);
  return d->port;
}

QString DevServer::baseUrl() const { return d->currentBaseUrl(); }

QList<RecordedRequest> DevServer::requests() const {
  std::lock_guard lock(d->mutex);
  return d->recorded;
}

// Clears the POST and GET records; overrides and sessions are kept.
void DevServer::clearRequests() {
  std::lock_guard lock(d->mutex);
  d->recorded.clear();
  d->recordedGets.clear();
}

QList<RecordedRequest> DevServer::getRequests() const {
  std::lock_guard lock(d->mutex);
  return d->recordedGets;
}

// Counts recorded POSTs only. When a Qt application and event dispatcher exist, it processes
// events for up to 10 ms, then waits up to 5 ms, repeating until the deadline. Otherwise it only
// waits on the condition variable.
bool DevServer::waitForRequests(int count, int timeoutMs) const {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const bool runEventLoop = QCoreApplication::instance() && QAbstractEventDispatcher::instance();
  std::unique_lock lock(d->mutex);
  for (;;) {
    if (d->recorded.size() >= count) return true;
    if (Clock::now() >= deadline) return false;
    if (!runEventLoop) {
      d->changed.wait_until(lock, deadline);
      continue;
    }
    lock.unlock();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    lock.lock();
    d->changed.wait_until(lock, std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
  }
}

// Replaces any override for the key; a held one re-arms the hold for every held reply.
void DevServer::setOverride(const QString &key, const ReplyOverride &reply) {
  std::lock_guard lock(d->mutex);
  d->overrides.insert(key, reply);
  if (reply.held) d->heldReleased = false;
}

// Frees each reply waiting on a hold, and any held later, until a held override is set again.
void DevServer::releaseHeld() {
  {
    std::lock_guard lock(d->mutex);
    d->heldReleased = true;
  }
  d->changed.notify_all();
}

void DevServer::clearOverrides() {
  std::lock_guard lock(d->mutex);
  d->overrides.clear();
}

QStringList DevServer::sessions() const {
  std::lock_guard lock(d->mutex);
  return d->sessionList;
}

void DevServer::setStoreRelease(const QString &version, const QString &pageUrl) {
  std::lock_guard lock(d->mutex);
  d->storeVersion = version;
  d->storePage = pageUrl;
}

QString DevServer::defaultStoreVersion() { return QStringLiteral(SALESAPP_BUILD_VERSION); }

QString DevServer::defaultStorePage() { return kDefaultStorePage; }

// Forwarded to the orders area without taking this server's mutex.
void DevServer::setTradeState(const QString &state) { d->areas.orders().setTradeState(state); }

void DevServer::setRequestLogger(RequestLogger logger) {
  std::lock_guard lock(d->mutex);
  d->logger = std::move(logger);
}

}  // namespace devserver
