/*
 * Drives the dev server through the order flow. qm0026 creates orders, whose postData and postUrl
 * lead to a payment address and a gateway page. qm0053 serves pay requests and, when a type key is
 * sent, result queries; a test sets their trade state, or a report to /chatapp/payreport decides
 * it. Completion and agreement pages are fetched directly or through the mapp/appweb.do web entry
 * and checked for escaping. The fixture collects log lines under a mutex, and its server keeps
 * state across a test's steps: the order-code counter, trade state, overrides, recorded requests
 * and which orders were handed a pay request. fillIn is tested alone.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "devserver/DevServer.h"
#include "devserver/OrderReplies.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
using devserver::OrderReplies;
using devserver::ReplyOverride;
using namespace servertest;

namespace {

// One value carrying a script tag, quotes, an ampersand and a {{orderCode}} placeholder, so a
// single case checks both HTML escaping and that a filled-in value is not filled in a second time.
const QString kHostile = "<script>alert('x')</script>\"&{{orderCode}}";

class OrderRepliesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The logger is installed before start and appends under logMutex, because the server may call
    // it from its own threads while the test reads logLines through log().
    server.setRequestLogger([this](const QString &line) {
      QMutexLocker lock(&logMutex);
      logLines.append(line);
    });
    ASSERT_GT(server.start(), 0);
  }

  QJsonObject ask(const QString &code, const QJsonValue &body) {
    // Every reply, accepted or refused, is expected with HTTP 200; the business result lives in
    // the decoded envelope's header, which is why the whole envelope is returned.
    const auto result = postBody(server, code, body);
    EXPECT_TRUE(result);
    if (!result) return {};
    EXPECT_EQ(result->status, 200);
    return decodeReply(result->body);
  }

  // The create-order body as the order form writes it.
  static QJsonObject orderRequest(const QString &payType, const QString &payWay) {
    // Mirrors the form's nested blocks, each with its @class tag; only payType and payWay vary
    // here, and later tests overwrite productInfo fields or drop whole blocks.
    const QJsonObject addrInfo{{"name", "Test Receiver"},
                               {"phoneNum", "13800000000"},
                               {"cityId", "591"},
                               {"cityName", "福州市"},
                               {"countryId", "350102"},
                               {"countryName", "鼓楼区"},
                               {"address", "福州市鼓楼区五四路1号"},
                               {"@class", "com.tkrz.app.mapp.model.req.QM0026Request$AddrInfo"}};
    const QJsonObject payInfo{{"@class", "com.tkrz.app.mapp.model.req.QM0026Request$PayInfo"},
                              {"expand", QJsonValue::Null},
                              {"payType", payType},
                              {"payWay", payWay}};
    const QJsonObject productInfo{{"@class", "com.tkrz.app.mapp.model.req.QM0026Request$ProductInfo"},
                                  {"fileId", QJsonValue::Null},
                                  {"vixDrennicFlag", QJsonValue::Null},
                                  {"invoiceInfo", ""},
                                  {"certName", QJsonValue::Null},
                                  {"certNum", QJsonValue::Null},
                                  {"remark", ""},
                                  {"moduleId", "1001"},
                                  {"modeCode", "02"},
                                  {"period", "24"},
                                  {"pkgId", "P1"},
                                  {"productId", "10231"},
                                  {"cardNum", "13900000000"},
                                  {"seckillFlag", QJsonValue::Null},
                                  {"skuId", "S1"},
                                  {"custType", QJsonValue::Null}};
    return {{"@class", "com.tkrz.app.mapp.model.req.QM0026Request"},
            {"expand", QJsonValue::Null},
            {"addrInfo", addrInfo},
            {"deliveryType", "1004"},
            {"payInfo", payInfo},
            {"productInfo", productInfo}};
  }

  // The body of a created order; fails the test when the order is refused.
  QJsonObject createOrder(const QString &payType = "1", const QString &payWay = "1") {
    // Defaults to online web payment; each accepted order advances the server's counter, so the
    // first one on a fresh server gets a code ending in 0001.
    const QJsonObject reply = ask("qm0026", orderRequest(payType, payWay));
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    return reply.value("body").toObject();
  }

  httplib::Result get(const std::string &path) {
    // A new client per call, to the loopback address and the server's port; the returned Result is
    // falsy when no connection could be made.
    httplib::Client browser("127.0.0.1", server.port());
    return browser.Get(path);
  }

  // The HTML page at `path`, as the web view gets it: answered 200 as UTF-8
  // HTML; nothing when the server does not answer.
  std::optional<QString> htmlPage(const QString &path) {
    const auto page = get(path.toStdString());
    EXPECT_TRUE(page);
    if (!page) return std::nullopt;
    EXPECT_EQ(page->status, 200);
    // Compared as an exact string, so any other spelling of the type or charset fails.
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    return QString::fromStdString(page->body);
  }

  // The HTML page at `path` fetched on its own from a cleared request log;
  // the server records exactly that one GET, of that path.
  std::optional<QString> htmlPageAlone(const QString &path) {
    // The log is cleared first so the single recorded GET is this one. Its path is compared with
    // the part before '?', e.g. "/mapp/getProtocal?userName=x" gives "/mapp/getProtocal", so the
    // server keeps the query apart and the path as sent, doubled slashes included.
    server.clearRequests();
    const std::optional<QString> html = htmlPage(path);
    EXPECT_EQ(server.getRequests().size(), 1);
    if (!server.getRequests().isEmpty()) {
      EXPECT_EQ(server.getRequests().first().path, path.section('?', 0, 0));
    }
    return html;
  }

  // The page the browser ends on after the web entry sends it on to `destination`.
  QString throughWebEntry(const QString &destination) {
    // reply is declared after network and so destroyed before it; qWaitFor spins the event loop
    // for up to ten seconds until the form POST of destUrl and sessionId has finished and its
    // final page can be read.
    QNetworkAccessManager network;
    // baseUrl is joined without a separator here and in the pay address, so it ends in a slash;
    // the agreement test's destination therefore has a doubled slash, which the server must
    // accept.
    QNetworkRequest request(QUrl(server.baseUrl() + "mapp/appweb.do"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    const QByteArray form = QByteArray::fromStdString(formField("destUrl", destination) + "&" +
                                                      formField("sessionId", "0123456789abcdef"));
    std::unique_ptr<QNetworkReply> reply(network.post(request, form));
    EXPECT_TRUE(QTest::qWaitFor([&reply] { return reply->isFinished(); }, 10000));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), "text/html; charset=utf-8");
    return QString::fromUtf8(reply->readAll());
  }

  // The text of the element with this id; nothing when the page has none.
  static std::optional<QString> elementText(const QString &page, const QString &id) {
    // The id goes into the pattern unescaped, so only plain ids work; the capture stops at the
    // first '<', and because escaped text holds none it returns the escaped form, e.g.
    // "&lt;b&gt;".
    const QRegularExpression element("<span id=\"" + id + "\">([^<]*)</span>");
    const auto match = element.match(page);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1);
  }

  QStringList log() {
    // Returns a copy taken under the lock, so callers iterate without holding it while the server
    // may still append.
    QMutexLocker lock(&logMutex);
    return logLines;
  }

  // Before the server, which may still log while it stops.
  QMutex logMutex;
  QStringList logLines;
  DevServer server;
};

TEST_F(OrderRepliesTest, EachCreatedOrderGetsANewCodeAndTheServersPaymentAddress) {
  const struct {
    const char *name;
    QString payType;
    QString payWay;
  } cases[] = {
      {"online, web payment", "1", "1"},
      {"online, chat app", "1", "2"},
      {"on delivery", "2", "2"},
      {"on delivery after a web payment choice", "2", "1"},
      {"again online, web payment", "1", "1"},
  };
  QSet<QString> codes;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = ask("qm0026", orderRequest(c.payType, c.payWay));
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    EXPECT_EQ(headerOf(reply).value("respMsg"), "下单成功");
    const QJsonObject body = reply.value("body").toObject();
    const QString code = body.value("orderCode").toString();
    // Codes are QL followed by at least twelve digits; the body is compared whole, so postData
    // must be exactly "orderCode=" plus the code and postUrl the server's own base plus "pay".
    EXPECT_TRUE(QRegularExpression("^QL\\d{12,}$").match(code).hasMatch()) << code.toStdString();
    EXPECT_EQ(body, (QJsonObject{{"orderCode", code},
                                 {"postData", "orderCode=" + code},
                                 {"postUrl", server.baseUrl() + "pay"},
                                 {"expand", QJsonValue::Null}}));
    codes.insert(code);
  }
  // Five accepted orders, two of them with identical choices, must give five distinct codes.
  EXPECT_EQ(codes.size(), std::size(cases));

  // Another server hands out codes of its own run, from the start again.
  DevServer other;
  ASSERT_GT(other.start(), 0);
  // The counter belongs to each DevServer: a second instance starts again, so its first code ends
  // in 0001 while this fixture's server has already handed out five.
  const QJsonObject first =
      decodeReply(postBody(other, "qm0026", orderRequest("1", "1"))->body).value("body").toObject();
  EXPECT_EQ(first.value("postUrl"), other.baseUrl() + "pay");
  EXPECT_TRUE(first.value("orderCode").toString().endsWith("0001"));
}

TEST_F(OrderRepliesTest, AnOrderWithoutTheFormsBlocksIsRefusedAsWrongData) {
  // An undefined value removes the key, and any other value replaces it, so a block can go
  // missing, be null or take the wrong JSON type.
  const auto without = [](const QString &key, const QJsonValue &value) {
    QJsonObject body = orderRequest("1", "1");
    if (value.isUndefined()) {
      body.remove(key);
    } else {
      body[key] = value;
    }
    return body;
  };
  const struct {
    const char *name;
    QJsonObject body;
  } cases[] = {
      {"no address block", without("addrInfo", QJsonValue::Undefined)},
      {"no pay block", without("payInfo", QJsonValue::Undefined)},
      {"no product block", without("productInfo", QJsonValue::Undefined)},
      {"null address block", without("addrInfo", QJsonValue::Null)},
      {"pay block as text", without("payInfo", "payType=1")},
      {"product block as a list", without("productInfo", QJsonArray{"10231"})},
      {"only the class", QJsonObject{{"@class", "com.tkrz.app.mapp.model.req.QM0026Request"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = ask("qm0026", c.body);
    EXPECT_EQ(headerOf(reply).value("respCode"), OrderReplies::failureCode());
    EXPECT_EQ(headerOf(reply).value("respMsg"), "数据错误");
    // A refusal carries failureCode, the fixed message and a null body, never a partial order.
    EXPECT_TRUE(reply.value("body").isNull());
  }
  // Refusals use up no code.
  EXPECT_TRUE(createOrder().value("orderCode").toString().endsWith("0001"));

  // Any other failure comes from an override.
  ReplyOverride failed;
  // The override's map is sent as the whole envelope, header and body, and stays set on qm0026 for
  // the rest of the test.
  failed.reply = QVariantMap{{"header", QVariantMap{{"respCode", "0006"}, {"respMsg", "库存不足"}}},
                             {"body", QVariant()}};
  server.setOverride("qm0026", failed);
  const QJsonObject reply = ask("qm0026", orderRequest("1", "1"));
  EXPECT_EQ(headerOf(reply).value("respCode"), "0006");
  EXPECT_EQ(headerOf(reply).value("respMsg"), "库存不足");
}

// The web payment: the order's "postData" posted as one form field to its
// "postUrl" gives the payment page's address, and that page names the order.
TEST_F(OrderRepliesTest, TheCreatedOrdersPostDataLeadsToItsPaymentPage) {
  const QString kGateway = "/pay/gateway?orderCode=";
  const QJsonObject order = createOrder();
  const QString code = order.value("orderCode").toString();
  // Splitting on '=' must give exactly two parts, the field name and the code, which the first
  // case posts back unchanged.
  const QStringList postData = order.value("postData").toString().split('=');
  ASSERT_EQ(postData.size(), 2);
  const QString postUrl = order.value("postUrl").toString();
  ASSERT_TRUE(postUrl.startsWith(server.baseUrl()));
  // Only the path of postUrl is used; its host is this server, as checked above.
  const std::string payPath = QUrl(postUrl).path().toStdString();

  // The third case traces escaping: "QL 1/<b>&" comes back in the address percent-encoded as
  // "QL%201%2F%3Cb%3E%26" and on the page HTML-escaped as "QL 1/&lt;b&gt;&amp;". The second case
  // shows the field is also matched under the name order_code.
  const struct {
    const char *name;
    QString field;
    QString value;
    QString pagePath;  // percent-encoded, as the address gives it
    QString shown;     // the order as the page shows it
  } cases[] = {
      {"the created order", postData.at(0), postData.at(1), kGateway + code, code},
      {"the field named as the payment request names it", "order_code", code, kGateway + code, code},
      {"a code that needs escaping", "orderCode", "QL 1/<b>&", kGateway + "QL%201%2F%3Cb%3E%26",
       "QL 1/&lt;b&gt;&amp;"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    const auto address = post(server, payPath, formField(c.field, c.value));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->status, 200);
    // The POST answers with the absolute gateway address: the base URL plus pagePath without its
    // leading slash, since the base already ends in one.
    EXPECT_EQ(QString::fromStdString(address->body), server.baseUrl() + c.pagePath.mid(1));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().path, "/pay");
    // The POST is recorded under "/pay" with its one decoded form pair and an empty business code.
    EXPECT_EQ(server.requests().first().form, (QList<QPair<QString, QString>>{{c.field, c.value}}));
    EXPECT_TRUE(server.requests().first().bizCode.isEmpty());

    const std::optional<QString> page = htmlPage(c.pagePath);
    ASSERT_TRUE(page);
    const QString html = *page;
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("<title>订单支付</title>"));
    EXPECT_EQ(elementText(html, "orderCode"), c.shown);
    ASSERT_EQ(server.getRequests().size(), 1);
    const devserver::RecordedRequest shown = server.getRequests().first();
    // Joining the recorded path and query with '?' must give back the percent-encoded address, so
    // the query is recorded as sent, not decoded.
    EXPECT_EQ(shown.path + "?" + shown.query, c.pagePath);
  }

  // The address and the page fail when a test asks them to.
  server.clearRequests();
  ReplyOverride empty;
  empty.rawBody = QByteArray();
  // This override is keyed by the form field's name, postData.at(0), and its empty rawBody makes
  // the address come back as an empty body.
  server.setOverride(postData.at(0), empty);
  const auto address = post(server, payPath, order.value("postData").toString().toStdString());
  ASSERT_TRUE(address);
  EXPECT_EQ(address->body, "");
  ReplyOverride gone;
  gone.httpStatus = 404;
  server.setOverride("/pay/gateway", gone);
  EXPECT_EQ(get((kGateway + code).toStdString())->status, 404);
  // getRequests holds only the gateway GET, not the pay POST made after the clear, and the
  // overridden GET is still recorded.
  EXPECT_EQ(server.getRequests().size(), 1);
}

TEST_F(OrderRepliesTest, TheCompletionPageNamesTheOrderAndItsTitleEscaped) {
  // The page takes its values from the query, as the hostile case shows by naming a code that was
  // never created.
  const QString code = createOrder("2", "2").value("orderCode").toString();
  const QString title = "选号卡";
  const QString encodedTitle = QUrl::toPercentEncoding(title);
  // The hostile title appends "&amp;", so an existing entity must be escaped again to "&amp;amp;";
  // with no query at all, both spans are still present and empty.
  const struct {
    const char *name;
    QString path;
    QString code;
    QString title;
  } cases[] = {
      {"as the mall address gives it",
       "/wap/emallcardorder/completion.do?payType=2&orderCode=" + code + "&orderTitle=" + encodedTitle, code,
       title},
      {"doubled slashes",
       "//wap//emallcardorder//completion.do?payType=2&orderCode=" + code + "&orderTitle=" + encodedTitle,
       code, title},
      {"hostile values",
       "/wap/emallcardorder/completion.do?payType=2&orderCode=" + QUrl::toPercentEncoding(kHostile) +
           "&orderTitle=" + QUrl::toPercentEncoding(kHostile + "&amp;"),
       kHostile.toHtmlEscaped(), (kHostile + "&amp;").toHtmlEscaped()},
      {"no values", "/wap/emallcardorder/completion.do", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<QString> page = htmlPageAlone(c.path);
    ASSERT_TRUE(page);
    const QString html = *page;
    EXPECT_TRUE(html.contains("<h1>订单提交成功</h1>"));
    EXPECT_EQ(elementText(html, "orderCode"), c.code);
    EXPECT_EQ(elementText(html, "orderTitle"), c.title);
    // Neither a raw script tag nor the unescaped hostile text may appear anywhere in the page, not
    // only inside the two spans.
    EXPECT_FALSE(html.contains("<script") || html.contains(kHostile));
  }

  // The form opens it through the web entry, with the title as it writes it.
  server.clearRequests();
  // The title goes raw into destUrl, as the form writes it; the recorded query must still decode
  // back to it.
  const QString html =
      throughWebEntry(server.baseUrl() + "wap/emallcardorder/completion.do?payType=2&orderCode=" + code +
                      "&orderTitle=" + title);
  EXPECT_EQ(elementText(html, "orderCode"), code);
  EXPECT_EQ(elementText(html, "orderTitle"), title);
  ASSERT_EQ(server.getRequests().size(), 1);
  EXPECT_EQ(QUrlQuery(server.getRequests().first().query).queryItemValue("orderTitle", QUrl::FullyDecoded),
            title);
}

TEST_F(OrderRepliesTest, TheAgreementNamesTheCustomerNumberAndPackageAndEscapesTheQuery) {
  const QStringList keys = {"skuId",     "pkgId",     "moduleId",    "userName", "period", "cardNum",
                            "basicName", "productId", "presentDesc", "FROM_ID",  "pkgMode"};
  // Builds a query with all eleven keys; a key missing from values gets "1", or "app" for FROM_ID,
  // and each value is percent-encoded before it is added.
  const auto query = [&keys](const QMap<QString, QString> &values) {
    QUrlQuery items;
    for (const QString &key : keys) {
      items.addQueryItem(key, QUrl::toPercentEncoding(values.value(key, key == "FROM_ID" ? "app" : "1")));
    }
    return items.toString(QUrl::FullyEncoded);
  };
  const QMap<QString, QString> customer{
      {"userName", "李四"}, {"cardNum", "13912345678"}, {"basicName", "畅享套餐129元"}, {"period", "24"}};
  QMap<QString, QString> hostile;
  // Each key gets kHostile plus its own name, so a span filled from the wrong key would show a
  // different value.
  for (const QString &key : keys) hostile.insert(key, kHostile + key);

  const struct {
    const char *name;
    QString path;
    QMap<QString, QString> shown;
  } cases[] = {
      {"as the detail page asks", "/mapp/getProtocal?" + query(customer), customer},
      {"doubled slash", "//mapp/getProtocal?" + query(customer), customer},
      {"hostile values", "/mapp/getProtocal?" + query(hostile), hostile},
      {"no values",
       "/mapp/getProtocal",
       {{"userName", "——"}, {"cardNum", "——"}, {"basicName", "——"}, {"period", "——"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<QString> page = htmlPageAlone(c.path);
    ASSERT_TRUE(page);
    const QString html = *page;
    EXPECT_TRUE(html.contains("<title>Veltra移动用户入网协议</title>"));
    // At least five paragraphs of agreement text; only the four spans are checked, and with no
    // query each shows the placeholder "——".
    EXPECT_GE(html.count("<p>"), 5);
    for (const QString field : {"userName", "cardNum", "basicName", "period"})
      EXPECT_EQ(elementText(html, field), c.shown.value(field).toHtmlEscaped()) << field.toStdString();
    EXPECT_FALSE(html.contains("<script") || html.contains(kHostile)) << html.toStdString();
  }

  // Through the web entry, as the detail page opens it.
  const QString html = throughWebEntry(server.baseUrl() + "/mapp/getProtocal?" + query(customer));
  // baseUrl already ends in a slash, so this destination carries the doubled slash that the second
  // case shows the server accepts.
  EXPECT_EQ(elementText(html, "userName"), customer.value("userName"));
  EXPECT_EQ(elementText(html, "cardNum"), customer.value("cardNum"));

  // The log names the page, never the customer.
  for (const QString &line : log()) {
    // Covers every request of the test, the web entry's too, whose destUrl carries the customer's
    // name and number.
    EXPECT_FALSE(line.contains(customer.value("userName")) || line.contains(customer.value("cardNum")))
        << line.toStdString();
  }
}

TEST_F(OrderRepliesTest, ThePayRequestIsAWellFormedChatAppRequestForTheOrder) {
  const QString code = createOrder("1", "2").value("orderCode").toString();
  // The prepay id is "wx" plus only the code's letters and digits: "QL 2015/10-<1>" loses its
  // space, slash, dash and angle brackets to give "wxQL2015101", and the numeric code 20151012 is
  // written as its digits.
  const struct {
    const char *name;
    QJsonValue orderCode;
    QString prepayId;
  } cases[] = {
      {"the created order", code, "wx" + code},
      {"a code with other characters", "QL 2015/10-<1>", "wxQL2015101"},
      {"a code sent as a number", 20151012, "wx20151012"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply =
        ask("qm0053",
            QJsonObject{{"@class", "com.tkrz.app.mapp.model.req.QM0053Request"}, {"orderCode", c.orderCode}});
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    const QJsonObject body = reply.value("body").toObject();
    const QStringList keys = body.keys();
    EXPECT_EQ(
        QSet<QString>(keys.begin(), keys.end()),
        (QSet<QString>{"appid", "partnerid", "prepayid", "packageArg", "noncestr", "timestamp", "sign"}));
    // All seven values are strings, even the timestamp, which must parse as an int above
    // 1400000000.
    for (const QString &key : keys) EXPECT_TRUE(body.value(key).isString()) << key.toStdString();
    EXPECT_EQ(body.value("prepayid"), c.prepayId);
    EXPECT_TRUE(QRegularExpression("^wx[0-9a-z]+$").match(body.value("appid").toString()).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d{10}$").match(body.value("partnerid").toString()).hasMatch());
    EXPECT_EQ(body.value("packageArg"), "Sign=WXPay");
    EXPECT_TRUE(QRegularExpression("^[0-9A-Z]{32}$").match(body.value("noncestr").toString()).hasMatch());
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(body.value("sign").toString()).hasMatch());
    bool fits = false;
    const int timestamp = body.value("timestamp").toString().toInt(&fits);
    EXPECT_TRUE(fits && timestamp > 1400000000) << body.value("timestamp").toString().toStdString();
  }
}

TEST_F(OrderRepliesTest, TheResultQueryReportsTheTradeStateThatWasSet) {
  const QString code = createOrder().value("orderCode").toString();
  const auto query = [&](const QJsonValue &type) {
    return ask("qm0053", QJsonObject{{"orderCode", code}, {"type", type}});
  };
  // A fresh server reports SUCCESS before any state is set; a body with a type key is a result
  // query rather than a pay request.
  EXPECT_EQ(query("1").value("body"), QJsonObject({{"trade_state", "SUCCESS"}}));

  const struct {
    const char *name;
    QString state;
    QJsonValue type;
  } cases[] = {
      {"not paid", "NOTPAY", "1"},    {"payment error", "PAYERROR", "1"},
      {"closed", "CLOSED", "1"},      {"refund", "REFUND", "1"},
      {"revoked", "REVOKED", "1"},    {"paying", "USERPAYING", "1"},
      {"unknown state", "LOST", "1"}, {"type sent as null", "CLOSED", QJsonValue::Null},
      {"paid again", "SUCCESS", "1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Any string is echoed back, "LOST" included, and a type sent as null still makes a query.
    server.setTradeState(c.state);
    const QJsonObject reply = query(c.type);
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    EXPECT_EQ(reply.value("body"), QJsonObject({{"trade_state", c.state}}));
  }

  // Set from another thread, as a test's helper may.
  std::thread([this] { server.setTradeState("REVOKED"); }).join();
  // A state set on another thread and joined is seen by the next query, so setTradeState must work
  // off the server's own threads.
  EXPECT_EQ(query("1").value("body"), QJsonObject({{"trade_state", "REVOKED"}}));
  // The pay request is not a query, whatever the state.
  EXPECT_FALSE(
      ask("qm0053", QJsonObject{{"orderCode", code}}).value("body").toObject().contains("trade_state"));
}

// The chat app reports how the person answered a pay request; that order's
// result query tells it from then on, and the others keep the set state.
TEST_F(OrderRepliesTest, AReportedAnswerDecidesThatOrdersResultQuery) {
  // The pay request both yields the prepay id and marks the order as handed one, which a report
  // needs before it is accepted.
  const auto prepayIdOf = [&](const QString &orderCode) {
    return ask("qm0053", QJsonObject{{"orderCode", orderCode}})
        .value("body")
        .toObject()
        .value("prepayid")
        .toString();
  };
  const auto report = [&](const QString &prepayId, const QString &outcome) {
    // The report is a form POST of prepayid and outcome, not a JSON business request.
    const auto result = post(server, "/chatapp/payreport",
                             formField("prepayid", prepayId) + "&" + formField("outcome", outcome));
    EXPECT_TRUE(result);
    // Returns the HTTP status, or 0 when the server did not answer.
    return result ? result->status : 0;
  };
  const auto stateOf = [&](const QString &orderCode) {
    return ask("qm0053", QJsonObject{{"orderCode", orderCode}, {"type", "1"}})
        .value("body")
        .toObject()
        .value("trade_state")
        .toString();
  };
  const QString order = createOrder().value("orderCode").toString();
  const QString other = createOrder().value("orderCode").toString();
  const QString prepayId = prepayIdOf(order);
  prepayIdOf(other);
  // Both orders got a pay request before the state was set, so only the reported one should leave
  // CLOSED.
  server.setTradeState("CLOSED");

  const struct {
    const char *outcome;
    const char *state;
  } taken[] = {{"cancelled", "NOTPAY"}, {"paid", "SUCCESS"}, {"failed", "PAYERROR"}};
  // Outcomes map cancelled to NOTPAY, paid to SUCCESS and failed to PAYERROR; each report replaces
  // the last, and the other order keeps the set state.
  for (const auto &c : taken) {
    SCOPED_TRACE(c.outcome);
    EXPECT_EQ(report(prepayId, c.outcome), 200);
    EXPECT_EQ(stateOf(order), c.state);
    EXPECT_EQ(stateOf(other), "CLOSED");
  }
  // The set state no longer reaches a reported order.
  server.setTradeState("REVOKED");
  // The last report, failed, holds the order at PAYERROR after REVOKED is set, while the
  // unreported order follows the set state.
  EXPECT_EQ(stateOf(order), "PAYERROR");
  EXPECT_EQ(stateOf(other), "REVOKED");

  const QString unpaid = createOrder().value("orderCode").toString();
  const struct {
    const char *name;
    QString prepayId;
    QString outcome;
    int status;
  } refused[] = {
      {"no such pay request", "wxQL000000000000", "paid", 404},
      {"an order never handed a pay request", "wx" + unpaid, "cancelled", 404},
      {"the order code instead of the prepay id", order, "paid", 404},
      {"an outcome of another spelling", prepayId, "PAID", 400},
      {"a trade state as the outcome", prepayId, "SUCCESS", 400},
      {"no outcome", prepayId, "", 400},
  };
  // Unknown prepay ids answer 404, including "wx" plus a code that was never handed a pay request
  // and the bare order code; a known id with any outcome other than the three lowercase words
  // answers 400.
  for (const auto &c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(report(c.prepayId, c.outcome), c.status);
  }
  // Refused reports change nothing: the order stays at its last reported state and the unpaid
  // order follows REVOKED.
  EXPECT_EQ(stateOf(order), "PAYERROR");
  EXPECT_EQ(stateOf(unpaid), "REVOKED");

  // Every report is recorded, and the log names none of its values.
  int reports = 0;
  for (const devserver::RecordedRequest &request : server.requests())
    reports += request.path == "/chatapp/payreport" ? 1 : 0;
  // Three accepted reports plus six refused ones, all recorded whatever their status.
  EXPECT_EQ(reports, 3 + 6);
  const QStringList lines = log().filter("/chatapp/payreport");
  // Accepted reports log "-> 200" and refusals "-> HTTP" followed by the status, three of each
  // kind; no line may carry the prepay id.
  EXPECT_EQ(lines.filter("-> 200").size(), 3);
  EXPECT_EQ(lines.filter("-> HTTP 404").size(), 3);
  EXPECT_EQ(lines.filter("-> HTTP 400").size(), 3);
  for (const QString &line : lines) EXPECT_FALSE(line.contains(prepayId)) << line.toStdString();
}

// The chat app shows what a pay request is for: the order, the product it
// was created for, its amount and the payee.
TEST_F(OrderRepliesTest, TheChatAppLearnsWhatAPayRequestIsFor) {
  const auto payInfoOf = [&](const QString &prepayId) {
    return get("/chatapp/payinfo?prepayid=" + QUrl::toPercentEncoding(prepayId).toStdString());
  };
  const struct {
    const char *name;
    QJsonValue productId;
    QString productName;
    QJsonValue price;
  } cases[] = {
      {"a contract phone whose package the choosers never offered", "10231", "iPhone 6s 16G 合约机",
       QJsonValue::Null},
      {"a product the server does not know", "999999", "", QJsonValue::Null},
      {"no product", QJsonValue::Null, "", QJsonValue::Null},
  };
  // All three cases get a null price: the first because its form package, P1 for 24 months with
  // number 13900000000, was never offered. Unknown or missing products also get an empty name.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QJsonObject request = orderRequest("1", "2");
    QJsonObject productInfo = request.value("productInfo").toObject();
    productInfo["productId"] = c.productId;
    request["productInfo"] = productInfo;
    const QString code = ask("qm0026", request).value("body").toObject().value("orderCode").toString();
    ASSERT_FALSE(code.isEmpty());
    // Only once the order was handed a pay request.
    EXPECT_EQ(payInfoOf("wx" + code)->status, 404);
    // Pay details exist only after qm0053 hands out the id; the same "wx" plus code answered 404
    // just before.
    const QString prepayId =
        ask("qm0053", QJsonObject{{"orderCode", code}}).value("body").toObject().value("prepayid").toString();
    const auto result = payInfoOf(prepayId);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
    // The details are JSON with exactly these five keys; the payee is fixed, while name and price
    // come from the order's product.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object(),
              (QJsonObject{{"prepayid", prepayId},
                           {"orderCode", code},
                           {"productName", c.productName},
                           {"price", c.price},
                           {"payee", "Veltra 网上营业厅"}}));
  }
  // An unknown id and a missing prepayid parameter both answer 404.
  for (const std::string path : {"/chatapp/payinfo?prepayid=wxQL000000000000", "/chatapp/payinfo"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(get(path)->status, 404);
  }
}

// The request carries no amount: the chat app charges what the order form
// showed, added up from the choices the order names as the product page did.
TEST_F(OrderRepliesTest, ThePayDetailsChargeWhatTheOrderFormShowed) {
  // A number with a price of its own, as the number chooser offers it.
  const auto pricedNumber = [this](const QString &productId) {
    // Takes the first number offered under numType "1" for a product; its phoneNumPrice is a
    // string and must be above zero, so the sums below prove it was added.
    const QJsonArray numbers = ask("qm0025", QJsonObject{{"productId", productId}, {"numType", "1"}})
                                   .value("body")
                                   .toObject()
                                   .value("phoneNumObject")
                                   .toArray();
    EXPECT_FALSE(numbers.isEmpty());
    return numbers.first().toObject();
  };
  const QJsonObject contractNumber = pricedNumber("10231");
  const QJsonObject phoneNumber = pricedNumber("10245");
  const double contractNumberPrice = contractNumber.value("phoneNumPrice").toString().toDouble();
  const double phoneNumberPrice = phoneNumber.value("phoneNumPrice").toString().toDouble();
  ASSERT_GT(contractNumberPrice, 0);
  ASSERT_GT(phoneNumberPrice, 0);
  // Formats a sum with two decimals, e.g. 6476 plus 99 plus the number's price, the way the
  // details report prices.
  const auto money = [](double value) { return QJsonValue(QString::number(value, 'f', 2)); };

  // A null price marks a combination the pages never priced: an unpriced module, a number not
  // offered, a period the package does not run for, a SKU of another product, or a campus order
  // naming no package, which also gets an empty name.
  const struct {
    const char *name;
    QJsonObject productInfo;  // over the form's fields
    QJsonValue expand;
    QString productName;
    QJsonValue price;
  } cases[] = {
      // 5288 for the phone and 99 x 24 / 2 paid in advance.
      {"a contract phone: package, number and insurance",
       {{"moduleId", "1001"},
        {"productId", "10231"},
        {"skuId", "1023101"},
        {"pkgId", "LX99"},
        {"period", "24"},
        {"cardNum", contractNumber.value("phoneNum")},
        {"vixDrennicFlag", "1"}},
       QJsonValue::Null,
       "iPhone 6s 16G 合约机",
       money(6476 + contractNumberPrice + 99)},
      {"a contract phone without insurance",
       {{"moduleId", "1001"},
        {"productId", "10231"},
        {"skuId", "1023101"},
        {"pkgId", "LX99"},
        {"period", "24"},
        {"cardNum", contractNumber.value("phoneNum")}},
       QJsonValue::Null,
       "iPhone 6s 16G 合约机",
       money(6476 + contractNumberPrice)},
      // 2999 for the phone and 129 x 12 / 2.
      {"a phone bought with a contract",
       {{"moduleId", "1004"},
        {"productId", "10245"},
        {"skuId", "1024501"},
        {"pkgId", "FY129"},
        {"period", "12"},
        {"cardNum", phoneNumber.value("phoneNum")},
        {"vixDrennicFlag", "1"}},
       QJsonValue::Null,
       "华为 Mate 7 全网通",
       money(3773 + phoneNumberPrice + 59)},
      {"a bare phone with 参加意外保险 ticked",
       {{"moduleId", "1004"}, {"productId", "20007"}, {"skuId", "2000701"}, {"vixDrennicFlag", "1"}},
       QJsonValue::Null,
       "Veltra 优选 4G 手机",
       "1558.50"},
      {"a bare phone",
       {{"moduleId", "1004"}, {"productId", "10245"}, {"skuId", "1024502"}},
       QJsonValue::Null,
       "华为 Mate 7 全网通",
       "3499.00"},
      {"a number card's SIM package",
       {{"moduleId", "1002"},
        {"productId", "20001"},
        {"skuId", "2000102"},
        {"pkgId", "P2000102"},
        {"cardNum", "13300000000"}},
       QJsonValue::Null,
       "Veltra 4G 畅享号卡",
       "152.00"},
      {"an insured accessory at its discount price",
       {{"moduleId", "1005"}, {"productId", "20006"}, {"skuId", "2000601"}, {"vixDrennicFlag", "1"}},
       QJsonValue::Null,
       "Veltra 车载快充 双口",
       "99.00"},
      {"a broadband package",
       {{"moduleId", "1011"}, {"productId", "20008"}, {"skuId", "2000801"}, {"pkgId", "BB100M12"}},
       QJsonObject{{"broadbrand", QJsonObject{{"bssAddr_Id", "ADDR3501000001"}}}},
       "Veltra 宽带 20M 体验装",
       "1320.00"},
      {"a campus order: the package it chose, not the customer's product",
       {{"moduleId", "1018"}, {"productId", "30671"}, {"skuId", "SKU059101"}, {"pkgId", "P4G58"}},
       QJsonObject{{"broadbrand", QJsonObject{{"essPkgId", "BB200M12"}, {"isNewUser", "2"}}}},
       "200M光宽带 包年 1680元",
       "1680.00"},
      {"a module the page prices nothing for",
       {{"moduleId", "1021"}, {"productId", "20003"}},
       QJsonValue::Null,
       "Veltra 光宽带 100M 新装",
       QJsonValue::Null},
      {"a number the chooser never offered",
       {{"moduleId", "1001"},
        {"productId", "10231"},
        {"skuId", "1023101"},
        {"pkgId", "LX99"},
        {"period", "24"},
        {"cardNum", "10000000000"}},
       QJsonValue::Null,
       "iPhone 6s 16G 合约机",
       QJsonValue::Null},
      {"a period the package does not run for",
       {{"moduleId", "1001"},
        {"productId", "10231"},
        {"skuId", "1023101"},
        {"pkgId", "LX299"},
        {"period", "12"},
        {"cardNum", contractNumber.value("phoneNum")}},
       QJsonValue::Null,
       "iPhone 6s 16G 合约机",
       QJsonValue::Null},
      {"insured with a SKU of another product",
       {{"moduleId", "1004"}, {"productId", "20007"}, {"skuId", "1024501"}, {"vixDrennicFlag", "1"}},
       QJsonValue::Null,
       "Veltra 优选 4G 手机",
       QJsonValue::Null},
      {"a campus order without a package",
       {{"moduleId", "1018"}, {"productId", "30671"}, {"pkgId", "P4G58"}},
       QJsonObject{{"broadbrand", QJsonObject{{"isNewUser", "2"}}}},
       "",
       QJsonValue::Null},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QJsonObject request = orderRequest("1", "2");
    QJsonObject productInfo = request.value("productInfo").toObject();
    // The form's own values for these five keys are nulled first, so a case carries only the
    // fields it sets, and the default package P1 or number 13900000000 cannot reach the sum.
    for (const char *key : {"vixDrennicFlag", "period", "pkgId", "cardNum", "skuId"})
      productInfo[key] = QJsonValue::Null;
    for (auto field = c.productInfo.begin(); field != c.productInfo.end(); ++field)
      productInfo[field.key()] = field.value();
    request["productInfo"] = productInfo;
    // expand carries the broadband block; for the campus cases its essPkgId, not the productId,
    // names and prices the order, as "BB200M12" gives the 1680 package.
    request["expand"] = c.expand;
    const QString code = ask("qm0026", request).value("body").toObject().value("orderCode").toString();
    const QString prepayId =
        ask("qm0053", QJsonObject{{"orderCode", code}}).value("body").toObject().value("prepayid").toString();
    const auto result = get("/chatapp/payinfo?prepayid=" + QUrl::toPercentEncoding(prepayId).toStdString());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    const QJsonObject details = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
    EXPECT_EQ(details.value("productName"), c.productName);
    EXPECT_EQ(details.value("price"), c.price);
  }
}

TEST_F(OrderRepliesTest, APaymentRequestWithoutAnOrderIsRefused) {
  const struct {
    const char *name;
    QJsonObject body;
  } cases[] = {
      {"query without the order", {{"type", "1"}}},
      {"pay request with a null order", {{"orderCode", QJsonValue::Null}}},
      {"query with an empty order", {{"orderCode", ""}, {"type", "1"}}},
      {"blank order", {{"orderCode", "   "}}},
      {"order as an object", {{"orderCode", QJsonObject{{"code", "QL1"}}}}},
      {"order as a list", {{"orderCode", QJsonArray{"QL1"}}, {"type", "1"}}},
  };
  // Missing, null, empty, blank, object and list order codes are refused alike for pay requests
  // and queries, unlike the number accepted in the pay request test.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = ask("qm0053", c.body);
    EXPECT_EQ(headerOf(reply).value("respCode"), OrderReplies::failureCode());
    EXPECT_FALSE(headerOf(reply).value("respMsg").toString().isEmpty());
    EXPECT_TRUE(reply.value("body").isNull());
  }

  ReplyOverride busy;
  busy.reply = QVariantMap{{"header", QVariantMap{{"respCode", "0005"}, {"respMsg", "系统繁忙"}}}};
  // An override with only a header still replaces the reply, so the code 0005 reaches the client
  // even for a well-formed query.
  server.setOverride("qm0053", busy);
  EXPECT_EQ(headerOf(ask("qm0053", QJsonObject{{"orderCode", "QL1"}, {"type", "1"}})).value("respCode"),
            "0005");
}

TEST(OrderRepliesFillIn, FillsEachKeyOnceAndLeavesUnknownKeys) {
  const struct {
    const char *name;
    QString page;
    QMap<QString, QString> values;
    QString expected;
  } cases[] = {
      {"two keys", "<a>{{x}}</a><b>{{y}}</b>", {{"x", "1"}, {"y", "2"}}, "<a>1</a><b>2</b>"},
      {"a value that looks like a key", "{{x}}{{y}}", {{"x", "{{y}}"}, {"y", "2"}}, "{{y}}2"},
      {"the same key twice", "{{x}}-{{x}}", {{"x", "a"}}, "a-a"},
      {"unknown key kept", "{{x}}{{z}}", {{"x", "a"}}, "a{{z}}"},
      {"no keys", "plain", {{"x", "a"}}, "plain"},
      {"broken braces", "{{x}{{x}}}", {{"x", "a"}}, "{{x}a}"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Replacement is one pass over the page: a value that looks like a key stays as written,
    // unknown keys stay, and in "{{x}{{x}}}" only the inner complete "{{x}}" matches, giving
    // "{{x}a}".
    EXPECT_EQ(OrderReplies::fillIn(c.page, c.values), c.expected);
  }
}

}  // namespace
