#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

// The local stand-in for the sales server. It answers business requests from
// fixture files on loopback, hands out sessions at sign-in, keeps a book of
// agents (fixtures/accounts/book.json: who signs in with which password, SMS
// codes, registration, password recovery and menu rights; see AccountBook), answers the bare
// photo-upload and payment-address forms with plain text, and records every
// request so that tests can check what the application sent. Orders get a new
// code each and pay at the server's own "pay" address; the chat-app payment's
// result is what the chat app reported for the order (POST /chatapp/payreport
// with "prepayid" and "outcome"), else the trade state set by setTradeState()
// (see OrderReplies). It also serves
// the pictures that the home reply names (GET /img/<name>) and stands in for
// the application store's lookup service (GET /cn/lookup?id=...), and for the
// card reader's photo decoding service (POST /unpackwlt). On-site orders'
// lines open on the spot: customer data, commit and card-write report (see
// OnSiteCardReplies).
//
// It stands in for the web site as well: the web entry (POST
// .../mapp/appweb.do with "destUrl" and "sessionId") sends the browser on to
// destUrl with the session as the "mall_session" cookie, and the mall's pages
// (featured goods, joining an organisation, product pages, the full-screen
// phone choice pages, the payment gateway's page of an order (GET
// /pay/gateway?orderCode=...), the completion page of an order and the
// network-access agreement, and link pages for browser tests) come from the
// fixtures' web folder.
//
// In fixture replies and pages the text "{{server}}/" stands for the server's
// own base address, so that addresses reach it on whatever port it runs.
namespace devserver {

// One part of a multipart upload (the card reader's log upload).
struct UploadedPart {
  QString name;
  QString fileName;
  QString contentType;
  QByteArray content;
};

struct RecordedRequest {
  // The request path as it came, e.g. "//mapp/json.do" (Qt's client folds the
  // doubled slash and sends "/mapp/json.do").
  QString path;
  QString query;                        // the request target after "?", undecoded; "" when none
  QMap<QString, QString> headers;       // lower-cased names; "" when sent empty; absent headers are not here
  QByteArray rawBody;                   // the form body exactly as received
  QList<QPair<QString, QString>> form;  // decoded form fields, in order
  QString envelopeText;                 // decoded "msg"/"xmlmsg"; empty when none or undecodable
  QVariantMap envelope;                 // envelopeText as a JSON object (empty if not one)
  QString bizCode;                      // envelope header "bizCode" ("" for bare-form requests)
  QList<UploadedPart> parts;            // a multipart upload's parts, in order (rawBody stays empty)
};

struct ReplyOverride {
  int httpStatus = 200;
  // Answer these bytes as they are, instead of the encoded reply.
  std::optional<QByteArray> rawBody = std::nullopt;
  // The reply object {"header":{...},"body":...} to encode instead of the fixture.
  std::optional<QVariantMap> reply = std::nullopt;
  int delayMs = 0;           // wait before answering
  bool hang = false;         // never answer (until stop())
  bool held = false;         // answer once releaseHeld() is called (or at stop())
  bool zlibWrapper = false;  // compress the reply with the zlib wrapper instead of gzip
  bool httpGzip = false;     // gzip the HTTP body too, declared by Content-Encoding
};

class DevServer {
 public:
  // One line per answered request, without any form value, cookie or other secret.
  using RequestLogger = std::function<void(const QString &line)>;

  explicit DevServer(const QString &fixturesDir = defaultFixturesDir());
  ~DevServer();
  DevServer(const DevServer &) = delete;
  DevServer &operator=(const DevServer &) = delete;

  // $SALESAPP_FIXTURES when set, else the fixtures folder of the source tree.
  static QString defaultFixturesDir();

  // Binds 127.0.0.1 (0 = a free port) and serves on threads of its own.
  // Returns the bound port, or -1 when the port cannot be bound.
  int start(int port = 0);
  // Wakes hanging and delayed requests and returns once the server is down.
  // Safe to call twice.
  void stop();
  // The bound port while serving, -1 otherwise.
  int port() const;
  QString baseUrl() const;  // "http://127.0.0.1:<port>/"

  QList<RecordedRequest> requests() const;  // POST requests, in arrival order
  void clearRequests();                     // both lists
  // GET requests of pictures, store lookups and web pages, in arrival order,
  // apart from the POST requests above.
  QList<RecordedRequest> getRequests() const;
  // True once at least `count` requests were recorded. On a thread with a Qt
  // event loop the loop keeps running meanwhile, so requests that the caller's
  // own thread still has to send can go out.
  bool waitForRequests(int count, int timeoutMs) const;

  // key: a business code, a bare-form field name, the first part name of a
  // multipart upload ("logfile"), "/unpackwlt" for the photo decoding
  // service, or "*" for every POST request;
  // a specific key beats "*". A GET is overridden by its path only
  // ("/img/banner1.jpg", "/cn/lookup"), never by "*": there only
  // httpStatus, rawBody, delayMs and hang apply.
  void setOverride(const QString &key, const ReplyOverride &reply);
  void clearOverrides();
  // Lets the held requests answer, those waiting and those to come, until an
  // override that holds is set again: a test orders two replies so.
  void releaseHeld();

  QStringList sessions() const;  // identityIds handed out so far

  // What the store lookup reports as the latest release: its version text
  // and the address of its store page. By default the version this build
  // installs, so that a demo run sees no upgrade offer.
  void setStoreRelease(const QString &version, const QString &pageUrl);
  static QString defaultStoreVersion();
  static QString defaultStorePage();  // "http://127.0.0.1:8642/store/app"

  // The "trade_state" that queries of a payment's result ("qm0053" with a
  // "type") get from now on for orders the chat app reported nothing of:
  // "SUCCESS" until set, and any text as given ("NOTPAY", "CLOSED", ... or
  // one the application does not know). Any thread.
  void setTradeState(const QString &state);

  void setRequestLogger(RequestLogger logger);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace devserver
