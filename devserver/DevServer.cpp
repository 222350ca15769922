#include "devserver/DevServer.h"

#include <sys/socket.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "devserver/AccountBook.h"
#include "devserver/AreaReplies.h"
#include "devserver/ChooserReplies.h"
#include "devserver/FixtureStore.h"
#include "devserver/FormEncoding.h"
#include "devserver/HeadCapturingServer.h"
#include "devserver/OnSiteCardReplies.h"
#include "devserver/OnSiteOrderReplies.h"
#include "devserver/OpeningReplies.h"
#include "devserver/OrderReplies.h"
#include "devserver/ProductCatalogue.h"
#include "devserver/ProductDetails.h"
#include "devserver/WireFormat.h"
#include "protocol/ZlibCodec.h"

namespace devserver {
namespace {

using Clock = std::chrono::steady_clock;

// Enough pool threads that a few hanging requests never hold up the others.
constexpr int kWorkerThreads = 32;
constexpr time_t kSocketTimeoutSeconds = 5;
constexpr size_t kMaxBodyBytes = 64 * 1024 * 1024;

const QString kAnyKey = QStringLiteral("*");
const QString kPhotoField = QStringLiteral("imgBase64");
const QStringList kEnvelopeFields = {QStringLiteral("msg"), QStringLiteral("xmlmsg")};
const QStringList kSignInCodes = {QStringLiteral("c0003"), QStringLiteral("q0011")};
const QString kSuccess = QStringLiteral("0000");
const QByteArray kPlainText = "text/plain";
const QByteArray kPlainUtf8 = "text/plain; charset=utf-8";
const QString kPicturesFolder = QStringLiteral("img");
const QString kDefaultStorePage = QStringLiteral("http://127.0.0.1:8642/store/app");
const QString kPagesFolder = QStringLiteral("web");
const QByteArray kHtmlUtf8 = "text/html; charset=utf-8";
const QString kMallSessionCookie = QStringLiteral("mall_session");
const QString kPhotoDecodingPath = QStringLiteral("/unpackwlt");
const QString kPrepayIdField = QStringLiteral("prepayid");
const QString kOutcomeField = QStringLiteral("outcome");
const QString kProductListCode = QStringLiteral("qm0010");
const QString kProductDetailCode = QStringLiteral("qm0011");
const QString kEvaluationsCode = QStringLiteral("qm0030");
const QString kEvaluateCode = QStringLiteral("qm0031");

// What goes back for one request.
struct Answer {
  int status = 200;
  QByteArray body;
  QByteArray contentType = kPlainUtf8;
  QString outcome;  // for the request log: a reply code or "HTTP n"
  bool httpGzip = false;
};

Answer plainAnswer(int status, const QByteArray &text, const QString &outcome) {
  return {status, text, kPlainUtf8, outcome};
}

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
  readContent([&record](const char *data, size_t length) {
    record.rawBody.append(data, static_cast<qsizetype>(length));
    return true;
  });
  record.form = FormEncoding::parse(record.rawBody);
}

// The first value of the form field `name`; "" when the form has none.
QString firstFormValue(const RecordedRequest &record, const QString &name) {
  for (const auto &[field, value] : record.form) {
    if (field == name) return value;
  }
  return QString();
}

QJsonObject replyObject(const QString &respCode, const QString &respMsg, const QString &identityId,
                        const QJsonValue &body) {
  QJsonObject header{{QStringLiteral("respCode"), respCode},
                     {QStringLiteral("respMsg"), respMsg},
                     {QStringLiteral("identityId"), identityId}};
  return {{QStringLiteral("header"), header}, {QStringLiteral("body"), body}};
}

QString newIdentityId() {
  QByteArray bytes(16, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
  return QString::fromLatin1(bytes.toHex());
}

// A picture name is one plain file name of the pictures folder: no folder
// part, and no leading dot (so neither "." nor "..").
bool isPlainPictureName(const QString &name) {
  if (name.isEmpty() || name.size() > 128 || name.startsWith(QLatin1Char('.'))) return false;
  for (const QChar c : name) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                       c == u'_' || c == u'.' || c == u'-';
    if (!plain) return false;
  }
  return true;
}

QByteArray pictureContentType(const QString &name) {
  const QString extension = name.section(QLatin1Char('.'), -1).toLower();
  if (extension == QLatin1String("png")) return "image/png";
  if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) return "image/jpeg";
  if (extension == QLatin1String("gif")) return "image/gif";
  return "application/octet-stream";
}

// Where the web entry may send the browser: an http or https address with a
// host, and nothing that could break out of the Location header.
bool isWebAddress(const QString &text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  }
  const QUrl url(text);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

// A cookie value as a browser keeps it: no blank, quote, comma, semicolon or
// backslash, so that the session cannot add attributes of its own.
bool isCookieValue(const QString &text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u <= 0x20 || u >= 0x7f || u == u'"' || u == u',' || u == u';' || u == u'\\') return false;
  }
  return true;
}

bool hasMallSession(const httplib::Request &request) {
  const auto [begin, end] = request.headers.equal_range("Cookie");
  for (auto header = begin; header != end; ++header) {
    for (const QString &pair : QString::fromStdString(header->second).split(QLatin1Char(';'))) {
      const QString name = pair.section(QLatin1Char('='), 0, 0).trimmed();
      if (name == kMallSessionCookie && !pair.section(QLatin1Char('='), 1).trimmed().isEmpty()) return true;
    }
  }
  return false;
}

// The heading of a mall product page, by the page's name.
QString productPageTitle(const QString &page) {
  if (page == QLatin1String("choiceTreatyDetail.do")) return QStringLiteral("合约机详情");
  if (page == QLatin1String("choicebroadBandDetail.do")) return QStringLiteral("宽带详情");
  if (page == QLatin1String("numbCardDetail.do")) return QStringLiteral("号卡详情");
  return QStringLiteral("合约机");
}

// The stand-in agents of accounts/book.json; an empty book when it is missing.
AccountBook accountBookOf(const QString &fixturesDir) {
  QFile file(QDir(fixturesDir).filePath(QStringLiteral("accounts/book.json")));
  if (!file.open(QIODevice::ReadOnly)) return AccountBook(QJsonObject());
  return AccountBook(QJsonDocument::fromJson(file.readAll()).object());
}

QString storedPhotoId(const QString &photoBase64) {
  const QByteArray digest = QCryptographicHash::hash(photoBase64.toUtf8(), QCryptographicHash::Sha256);
  return QStringLiteral("IMG") + QString::fromLatin1(digest.toHex().left(16).toUpper());
}

}  // namespace

struct DevServer::Impl {
  explicit Impl(const QString &fixturesDir)
      : fixtures(fixturesDir),
        accounts(accountBookOf(fixturesDir)),
        details(catalogue, fixturesDir),
        choosers([this](const QString &productId) { return details.productOf(productId); }) {}

  const FixtureStore fixtures;
  AccountBook accounts;
  const ProductCatalogue catalogue;
  ProductDetails details;  // keeps posted evaluations
  const ChooserReplies choosers;
  OrderReplies orders;  // counts the orders made and keeps the payment outcome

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
  bool stopping = false;
  bool heldReleased = false;
  int port = -1;
  RequestLogger logger;

  void servePost(const httplib::Request &request, httplib::Response &response,
                 const httplib::ContentReader &readContent);
  void serveWebEntry(httplib::Response &response, const httplib::ContentReader &readContent);
  void servePhotoDecoding(httplib::Response &response, const httplib::ContentReader &readContent);
  void servePaymentReport(httplib::Response &response, const httplib::ContentReader &readContent);
  void serveGet(const httplib::Request &request, httplib::Response &response,
                const std::function<Answer(const httplib::Request &)> &answerNormally);
  Answer answerPicture(const httplib::Request &request);
  Answer answerStoreLookup(const httplib::Request &request);
  // A page of the web folder with "{{server}}/" and then each `fills` key replaced.
  Answer answerPage(const QString &fileName, const QList<QPair<QString, QString>> &fills = {});
  Answer answerGoodsPage(const httplib::Request &request);
  Answer answerProductPage(const httplib::Request &request);
  Answer answerPictureTextPage(const httplib::Request &request);
  // A page of the web folder whose "{{key}}"s are filled in one pass with
  // html-escaped `values`, after "{{server}}/".
  Answer answerEscapedPage(const QString &fileName, const QMap<QString, QString> &values);
  Answer answerPaymentPage(const httplib::Request &request);
  Answer answerCompletionPage(const httplib::Request &request);
  Answer answerAgreementPage(const httplib::Request &request);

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
    for (const auto &[name, value] : std::as_const(record.form)) {
      if (!kEnvelopeFields.contains(name)) continue;
      isEnvelope = true;
      if (const auto text = WireFormat::decodeEnvelopeField(value)) {
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
        record.envelopeText = *text;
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
    rememberPost(record);
    answer = isEnvelope ? answerEnvelope(record, decoded) : answerBareForm(record);
  }

  putAnswer(response, answer);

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
  const std::optional<ReplyOverride> replyOverride = ownOverride(kPhotoDecodingPath);
  Answer answer;
  if (replyOverride && !waitAsAsked(*replyOverride)) {
    answer = plainAnswer(503, "server stopping", QStringLiteral("HTTP 503"));
  } else if (replyOverride && replyOverride->rawBody) {
    answer = plainAnswer(replyOverride->httpStatus, *replyOverride->rawBody,
                         QStringLiteral("raw HTTP %1").arg(replyOverride->httpStatus));
  } else {
    const auto photo =
        QByteArray::fromBase64Encoding(record.rawBody, QByteArray::AbortOnBase64DecodingErrors);
    QFile portrait(QDir(fixtures.folder()).filePath(kPicturesFolder + QStringLiteral("/id_portrait.png")));
    if (!photo || photo.decoded.isEmpty()) {
      answer = plainAnswer(400, "照片数据不是Base64文本", QStringLiteral("HTTP 400"));
    } else if (!portrait.open(QIODevice::ReadOnly)) {
      answer = plainAnswer(500, "no portrait picture", QStringLiteral("HTTP 500"));
    } else {
      answer = plainAnswer(200, portrait.readAll().toBase64(), QStringLiteral("200"));
    }
    if (replyOverride && replyOverride->httpStatus != 200) {
      answer.status = replyOverride->httpStatus;
      answer.outcome = QStringLiteral("HTTP %1").arg(answer.status);
    }
  }
  putAnswer(response, answer);
  log(QStringLiteral("POST %1 -> %2").arg(record.path, answer.outcome));
}

// The chat app's word on how the person answered a pay request, as its
// servers tell the seller's: the form's "prepayid", as handed out with the
// pay request, and "outcome" ("paid", "cancelled" or "failed"). The order's
// result queries tell the outcome from then on.
void DevServer::Impl::servePaymentReport(httplib::Response &response,
                                         const httplib::ContentReader &readContent) {
  RecordedRequest record = recordOfCurrentHead();
  readFormBody(record, readContent);
  rememberPost(record);
  Answer answer;
  switch (
      orders.reportPayment(firstFormValue(record, kPrepayIdField), firstFormValue(record, kOutcomeField))) {
    case OrderReplies::Report::Taken:
      answer = plainAnswer(200, "ok", QStringLiteral("200"));
      break;
    case OrderReplies::Report::UnknownPayRequest:
      answer = plainAnswer(404, "no pay request of this prepayid", QStringLiteral("HTTP 404"));
      break;
    case OrderReplies::Report::UnknownOutcome:
      answer = plainAnswer(400, "outcome must be paid, cancelled or failed", QStringLiteral("HTTP 400"));
      break;
  }
  putAnswer(response, answer);
  log(QStringLiteral("POST %1 -> %2").arg(record.path, answer.outcome));
}

// The way from the application into its web site: the browser posts where it
// wants to go and the session it holds, and is sent on with the session as a
// cookie of the mall.
void DevServer::Impl::serveWebEntry(httplib::Response &response, const httplib::ContentReader &readContent) {
  RecordedRequest record = recordOfCurrentHead();
  readFormBody(record, readContent);
  rememberPost(record);

  std::optional<QString> destination;
  QString sessionId;
  for (const auto &[name, value] : std::as_const(record.form)) {
    if (name == QLatin1String("destUrl") && !destination) destination = value;
    if (name == QLatin1String("sessionId") && sessionId.isEmpty()) sessionId = value;
  }
  Answer answer;
  if (!destination || !isWebAddress(*destination)) {
    answer = plainAnswer(400, "destUrl must be an http or https address", QStringLiteral("HTTP 400"));
  } else if (!isCookieValue(sessionId)) {
    answer = plainAnswer(400, "sessionId is not a cookie value", QStringLiteral("HTTP 400"));
  } else {
    answer = plainAnswer(303, "See Other", QStringLiteral("303"));
    response.set_header("Location", destination->toStdString());
    if (!sessionId.isEmpty()) {
      response.set_header("Set-Cookie", (kMallSessionCookie + QLatin1Char('=') + sessionId +
                                         QStringLiteral("; Path=/; HttpOnly"))
                                            .toStdString());
    }
  }
  putAnswer(response, answer);
  log(QStringLiteral("POST %1 -> %2").arg(record.path, answer.outcome));
}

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
  answer.httpGzip = replyOverride && replyOverride->httpGzip;
  if (replyOverride && answer.status == 200) {
    answer.status = replyOverride->httpStatus;
    if (answer.status != 200) answer.outcome += QStringLiteral(" HTTP %1").arg(answer.status);
  }
  return answer;
}

Answer DevServer::Impl::businessReply(const RecordedRequest &record, bool zlibWrapper) {
  const QString &bizCode = record.bizCode;
  const QString cookie = record.headers.value(QStringLiteral("cookie"));
  const FixtureStore::Fixture fixture = fixtures.load(bizCode);
  if (fixture.status == FixtureStore::Status::Invalid) {
    log(QStringLiteral("fixture %1.json is unusable: %2").arg(bizCode, fixture.error));
    return plainAnswer(500, "broken fixture", QStringLiteral("HTTP 500"));
  }

  QJsonObject reply;
  if (fixture.status == FixtureStore::Status::Missing) {
    reply = replyObject(QStringLiteral("0008"), QStringLiteral("业务不存在"), QString(""), QJsonValue::Null);
  } else if (!kSignInCodes.contains(bizCode) && !cookie.isEmpty() && !knownSession(cookie)) {
    reply =
        replyObject(QStringLiteral("0009"), QStringLiteral("SessionID过期"), QString(""), QJsonValue::Null);
  } else {
    const QJsonObject header = fixture.reply.value(QStringLiteral("header")).toObject();
    QString respCode = header.value(QStringLiteral("respCode")).toString();
    QString respMsg = header.value(QStringLiteral("respMsg")).toString();
    QJsonValue body = fixture.reply.value(QStringLiteral("body"));
    // The product list pages through the catalogue; its fixture gives only the header.
    if (bizCode == kProductListCode) {
      body = catalogue.answer(record.envelope.value(QStringLiteral("body")).toMap());
    }
    // Product details and evaluations answer per product; a request naming
    // none gets the fixture's sample.
    const QVariantMap requestBody = record.envelope.value(QStringLiteral("body")).toMap();
    std::optional<ProductDetails::Reply> perProduct;
    if (bizCode == kProductDetailCode) perProduct = details.detail(requestBody, currentBaseUrl());
    if (bizCode == kEvaluationsCode) perProduct = details.evaluations(requestBody);
    if (bizCode == kEvaluateCode) perProduct = details.postEvaluation(requestBody);
    // The order choosers' numbers, packages and addresses, made up per request.
    if (const auto chosen = choosers.answer(bizCode, requestBody))
      perProduct = ProductDetails::Reply{chosen->respCode, chosen->respMsg, chosen->body};
    if (const auto areas = AreaReplies::answer(bizCode, requestBody))
      perProduct = ProductDetails::Reply{areas->respCode, areas->respMsg, areas->body};
    // Orders get codes of their own; payments answer for the order they name.
    if (const auto order = orders.answer(bizCode, requestBody))
      perProduct = ProductDetails::Reply{order->respCode, order->respMsg, order->body};
    // On-site orders show how far their opening has come.
    if (const auto opening = OpeningReplies::answer(bizCode, requestBody))
      perProduct = ProductDetails::Reply{opening->respCode, opening->respMsg, opening->body};
    // The on-site orders the agent searches.
    if (const auto onSite = OnSiteOrderReplies::answer(bizCode, requestBody))
      perProduct = ProductDetails::Reply{onSite->respCode, onSite->respMsg, onSite->body};
    // Opening an on-site order's line on the spot: its customer, the commit, the card's write.
    if (const auto card = OnSiteCardReplies::answer(bizCode, requestBody))
      perProduct = ProductDetails::Reply{card->respCode, card->respMsg, card->body};
    if (perProduct) {
      respCode = perProduct->respCode;
      respMsg = perProduct->respMsg;
      body = perProduct->body;
    }
    // The account book decides sign-ins, SMS codes, registration, recovery
    // and rights; its fields go over the fixture's.
    const auto decided = accounts.answer(bizCode, record.envelope.value(QStringLiteral("body")).toMap(),
                                         [this](const QString &session) { return knownSession(session); });
    if (decided) {
      respCode = decided->respCode;
      respMsg = decided->respMsg;
      if (decided->body) {
        QJsonObject merged = body.toObject();
        for (auto field = decided->body->begin(); field != decided->body->end(); ++field) {
          merged[field.key()] = field.value();
        }
        body = merged;
      } else {
        body = QJsonValue::Null;
      }
    }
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
    body = FixtureStore::withServerAddress(body, currentBaseUrl());
    reply = replyObject(respCode, respMsg, identityId, body);
  }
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

QString DevServer::Impl::signInSessionFor(const QString &bizCode, const QString &respCode) {
  if (!kSignInCodes.contains(bizCode) || respCode != kSuccess) return QString("");
  const QString id = newIdentityId();
  std::lock_guard lock(mutex);
  sessionList.append(id);
  sessionSet.insert(id);
  return id;
}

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
  const int status = replyOverride ? replyOverride->httpStatus : 200;
  return plainAnswer(status, text.toUtf8(),
                     status == 200 ? QStringLiteral("text") : QStringLiteral("HTTP %1").arg(status));
}

Answer DevServer::Impl::answerUpload(const RecordedRequest &record) {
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

Answer DevServer::Impl::answerPicture(const httplib::Request &request) {
  const QString name = QString::fromStdString(request.matches[1].str());
  if (!isPlainPictureName(name)) return plainAnswer(404, "no such picture", QStringLiteral("HTTP 404"));
  QFile file(QDir(fixtures.folder()).filePath(kPicturesFolder + QLatin1Char('/') + name));
  if (!file.open(QIODevice::ReadOnly)) return plainAnswer(404, "no such picture", QStringLiteral("HTTP 404"));
  return {200, file.readAll(), pictureContentType(name), QStringLiteral("200")};
}

Answer DevServer::Impl::answerStoreLookup(const httplib::Request &request) {
  if (request.get_param_value("id").empty()) {
    return plainAnswer(400, "the lookup wants an id", QStringLiteral("HTTP 400"));
  }
  QString version;
  QString page;
  {
    std::lock_guard lock(mutex);
    version = storeVersion;
    page = storePage;
  }
  const QJsonObject release{{QStringLiteral("version"), version}, {QStringLiteral("trackViewUrl"), page}};
  const QJsonObject lookup{{QStringLiteral("resultCount"), 1},
                           {QStringLiteral("results"), QJsonArray{release}}};
  return {200, QJsonDocument(lookup).toJson(QJsonDocument::Compact), "application/json; charset=utf-8",
          QStringLiteral("200")};
}

Answer DevServer::Impl::answerPage(const QString &fileName, const QList<QPair<QString, QString>> &fills) {
  QFile file(QDir(fixtures.folder()).filePath(kPagesFolder + QLatin1Char('/') + fileName));
  if (!file.open(QIODevice::ReadOnly)) {
    log(QStringLiteral("page %1 is missing").arg(fileName));
    return plainAnswer(500, "missing page", QStringLiteral("HTTP 500"));
  }
  // The address first, so that a filled-in value is never taken for it.
  QString page =
      FixtureStore::withServerAddress(QString::fromUtf8(file.readAll()), currentBaseUrl()).toString();
  for (const auto &[key, value] : fills) page.replace(key, value);
  return {200, page.toUtf8(), kHtmlUtf8, QStringLiteral("200")};
}

Answer DevServer::Impl::answerGoodsPage(const httplib::Request &request) {
  // Only whether there is a session: the page never shows the session itself.
  const bool signedIn = !request.get_param_value("sessionid").empty() || hasMallSession(request);
  return answerPage(
      QStringLiteral("goods.html"),
      {{QStringLiteral("{{login}}"), signedIn ? QStringLiteral("已登录") : QStringLiteral("请先登录")}});
}

Answer DevServer::Impl::answerProductPage(const httplib::Request &request) {
  const QString productId = QString::fromStdString(request.get_param_value("productId")).toHtmlEscaped();
  // The product last: its text may look like another key.
  return answerPage(
      QStringLiteral("product.html"),
      {{QStringLiteral("{{title}}"), productPageTitle(QString::fromStdString(request.matches[1].str()))},
       {QStringLiteral("{{productId}}"), productId}});
}

// A product's picture-and-text page: its name, description and large pictures.
Answer DevServer::Impl::answerPictureTextPage(const httplib::Request &request) {
  const auto content = details.pageContentOf(QString::fromStdString(request.matches[1].str()));
  if (!content) return plainAnswer(404, "no such product", QStringLiteral("HTTP 404"));
  QStringList pictures = content->pictures;
  while (pictures.size() < 3) pictures.append(pictures.first());
  // The name and description last: their text may look like another key.
  return answerPage(QStringLiteral("productdetail.html"),
                    {{QStringLiteral("{{picture1}}"), pictures.at(0)},
                     {QStringLiteral("{{picture2}}"), pictures.at(1)},
                     {QStringLiteral("{{picture3}}"), pictures.at(2)},
                     {QStringLiteral("{{desc}}"), content->desc.toHtmlEscaped()},
                     {QStringLiteral("{{name}}"), content->name.toHtmlEscaped()}});
}

Answer DevServer::Impl::answerEscapedPage(const QString &fileName, const QMap<QString, QString> &values) {
  Answer answer = answerPage(fileName);
  if (answer.status != 200) return answer;
  QMap<QString, QString> escaped;
  for (auto value = values.begin(); value != values.end(); ++value)
    escaped.insert(value.key(), value.value().toHtmlEscaped());
  answer.body = OrderReplies::fillIn(QString::fromUtf8(answer.body), escaped).toUtf8();
  return answer;
}

// Where the web payment's address leads: a page naming the order.
Answer DevServer::Impl::answerPaymentPage(const httplib::Request &request) {
  return answerEscapedPage(
      QStringLiteral("payment.html"),
      {{QStringLiteral("orderCode"), QString::fromStdString(request.get_param_value("orderCode"))}});
}

// The mall's page after an order paid on delivery.
Answer DevServer::Impl::answerCompletionPage(const httplib::Request &request) {
  const auto param = [&request](const char *name) {
    return QString::fromStdString(request.get_param_value(name));
  };
  return answerEscapedPage(QStringLiteral("completion.html"),
                           {{QStringLiteral("orderCode"), param("orderCode")},
                            {QStringLiteral("orderTitle"), param("orderTitle")}});
}

// The network-access agreement for the customer, number and package chosen.
Answer DevServer::Impl::answerAgreementPage(const httplib::Request &request) {
  const auto param = [&request](const char *name) {
    const QString value = QString::fromStdString(request.get_param_value(name)).trimmed();
    return value.isEmpty() ? QStringLiteral("——") : value;
  };
  return answerEscapedPage(QStringLiteral("agreement.html"),
                           {{QStringLiteral("userName"), param("userName")},
                            {QStringLiteral("cardNum"), param("cardNum")},
                            {QStringLiteral("basicName"), param("basicName")},
                            {QStringLiteral("period"), param("period")}});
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

QString DevServer::defaultFixturesDir() {
  const QString fromEnvironment = qEnvironmentVariable("SALESAPP_FIXTURES");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return QStringLiteral(":/fixtures");
}

int DevServer::start(int port) {
  std::lock_guard life(d->lifecycle);
  if (d->http) return this->port();

  auto http = std::make_unique<HeadCapturingServer>();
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
  // The payment gateway's page for the address that a payment-address form got.
  http->Get("/+pay/+gateway", [impl](const httplib::Request &request, httplib::Response &response) {
    impl->serveGet(request, response,
                   [impl](const httplib::Request &r) { return impl->answerPaymentPage(r); });
  });
  http->Get("/+img/+(.*)", [impl](const httplib::Request &request, httplib::Response &response) {
    impl->serveGet(request, response, [impl](const httplib::Request &r) { return impl->answerPicture(r); });
  });
  http->Get("/cn/lookup", [impl](const httplib::Request &request, httplib::Response &response) {
    impl->serveGet(request, response,
                   [impl](const httplib::Request &r) { return impl->answerStoreLookup(r); });
  });
  // The web mall.
  const auto page = [server = http.get(), impl](const char *pattern,
                                                std::function<Answer(const httplib::Request &)> answer) {
    server->Get(pattern, [impl, answer = std::move(answer)](const httplib::Request &request,
                                                            httplib::Response &response) {
      impl->serveGet(request, response, answer);
    });
  };
  const auto file = [impl](const QString &fileName) {
    return [impl, fileName](const httplib::Request &) { return impl->answerPage(fileName); };
  };
  page("/+qlmapp_web/+mallqlm/+goods",
       [impl](const httplib::Request &r) { return impl->answerGoodsPage(r); });
  page("/+qlmapp_web/+userSettingqlm/+toJoinOrg", file(QStringLiteral("joinorg.html")));
  // The page the mine tab shows after a sign-in ("loadUrl" of the sign-in reply).
  page("/+qlmapp_web/+mine/+index\\.html", file(QStringLiteral("mine.html")));
  page(
      "/+(?:wap/+)?emall(?:card)?order/"
      "+(choiceTreaty\\.do|choiceTreatyDetail\\.do|choicebroadBandDetail\\.do|"
      "numbCardDetail\\.do)",
      [impl](const httplib::Request &r) { return impl->answerProductPage(r); });
  page("/+wap/+markers\\.html", file(QStringLiteral("markers.html")));
  // The activity list inside a frame, under links that open new windows.
  page("/+wap/+framed\\.html", file(QStringLiteral("framed.html")));
  // The mall base address of the orders is "<server>/wap/".
  page("/+(?:wap/+)?emallcardorder/+completion\\.do",
       [impl](const httplib::Request &r) { return impl->answerCompletionPage(r); });
  page("/+mapp/+getProtocal", [impl](const httplib::Request &r) { return impl->answerAgreementPage(r); });
  // The products' picture-and-text pages ("allDetailUrl" of the detail reply).
  page("/+emallorder/+productDetail/+([0-9A-Za-z_]+)\\.html",
       [impl](const httplib::Request &r) { return impl->answerPictureTextPage(r); });
  // The home page's activity links lead to the mall's activity list, and so
  // does a product's share link once the application has shared it.
  page("/+wap/+(?:zt/.+|flow/+index\\.html|recharge/+index\\.html|qlmsproduct\\.do)",
       file(QStringLiteral("markers.html")));
  page("/+wap/+plain\\.html", file(QStringLiteral("plain.html")));
  // The pages that the application shows full screen.
  page("/+(?:mobilegoodsdetail/+591509115054\\.html|wap(?:-test)?/+emalloldorder/+choicemobile\\.do)",
       file(QStringLiteral("choicemobile.html")));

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

void DevServer::stop() {
  std::lock_guard life(d->lifecycle);
  if (!d->http) return;
  {
    std::lock_guard lock(d->mutex);
    d->stopping = true;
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

void DevServer::clearRequests() {
  std::lock_guard lock(d->mutex);
  d->recorded.clear();
  d->recordedGets.clear();
}

QList<RecordedRequest> DevServer::getRequests() const {
  std::lock_guard lock(d->mutex);
  return d->recordedGets;
}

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

void DevServer::setOverride(const QString &key, const ReplyOverride &reply) {
  std::lock_guard lock(d->mutex);
  d->overrides.insert(key, reply);
  if (reply.held) d->heldReleased = false;
}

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

void DevServer::setTradeState(const QString &state) { d->orders.setTradeState(state); }

void DevServer::setRequestLogger(RequestLogger logger) {
  std::lock_guard lock(d->mutex);
  d->logger = std::move(logger);
}

}  // namespace devserver
