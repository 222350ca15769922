/*
 * Drives the development server's web mall over real HTTP and checks its pages, redirects,
 * cookies, pictures, recorded requests and log lines. The fixture starts one server per test with
 * a logger that copies each line into a list under a mutex, so tests can read both the server's
 * recorded requests and its log. Pages are inspected with regular expressions over double-quoted
 * attribute values and anchor tags. Product pages are compared with the qm0011 detail replies and
 * with the catalogue. Tests that count recorded requests clear them before each case.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QJSEngine>
#include <QJsonArray>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/ProductCatalogue.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
using devserver::ProductCatalogue;
using namespace servertest;

namespace {

// Thirty-two hexadecimal characters used as the session id, so tests can search pages, headers and
// log lines for it.
const QString kSession = "0123456789abcdef0123456789abcdef";

class WebMallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The logger is installed before start so that no request's line is missed; a start result of
    // zero or less ends the test before any case runs.
    server.setRequestLogger([this](const QString &line) {
      QMutexLocker lock(&logMutex);
      logLines.append(line);
    });
    ASSERT_GT(server.start(), 0);
  }

  httplib::Result get(const std::string &path, const httplib::Headers &headers = {}) {
    // A fresh client per call, so no connection or cookie carries over between requests; cookies
    // are sent only through the headers argument.
    httplib::Client browser("127.0.0.1", server.port());
    return browser.Get(path, headers);
  }

  QStringList log() {
    // Returns a copy taken under the mutex, so a test can iterate over it while the server keeps
    // logging.
    QMutexLocker lock(&logMutex);
    return logLines;
  }

  // The attribute values of every `attribute="..."` in a page, with "&amp;" read back.
  static QStringList attributeValues(const std::string &page, const QString &attribute) {
    QStringList values;
    // The \b keeps the name from matching at the end of a longer word. Only double-quoted values
    // are seen, and only &amp; is read back, so &lt; stays as written.
    const QRegularExpression pattern("\\b" + attribute + "=\"([^\"]*)\"");
    for (const auto &match : pattern.globalMatch(QString::fromStdString(page)))
      values.append(match.captured(1).replace("&amp;", "&"));
    return values;
  }

  // id -> href of every link that has an id.
  static QMap<QString, QString> linksById(const std::string &page) {
    QMap<QString, QString> links;
    const QRegularExpression anchor("<a\\s[^>]*>");
    // Each opening anchor tag is read on its own. A tag with no id, or with more than one id or
    // href, is skipped, and a repeated id keeps the last href because QMap::insert replaces it.
    for (const auto &match : anchor.globalMatch(QString::fromStdString(page))) {
      const std::string tag = match.captured(0).toStdString();
      const QStringList ids = attributeValues(tag, "id");
      const QStringList hrefs = attributeValues(tag, "href");
      if (ids.size() == 1 && hrefs.size() == 1) links.insert(ids.first(), hrefs.first());
    }
    return links;
  }

  // Before the server, which may still log while it stops.
  QMutex logMutex;
  // Filled from the logger callback and read only through log().
  QStringList logLines;
  DevServer server;
};

TEST_F(WebMallTest, TheWebEntrySendsTheBrowserOnWithTheSessionAsACookie) {
  // The doubled slash and the non-ASCII name check that Location gives the destination back
  // unchanged.
  const QString destination = server.baseUrl() + "qlmapp_web//mallqlm/goods?flag=1&name=Veltra优品";
  const struct {
    const char *name;
    std::optional<QString> sessionId;  // nullopt: no such field
  } cases[] = {
      {"with a session", kSession},
      {"with an empty session", QString("")},
      {"without a session field", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared each case so the recorded list holds only this case's one request.
    server.clearRequests();
    std::string body = formField("destUrl", destination);
    // For the nullopt case the field is left out entirely, which is a different case from sending
    // it empty.
    if (c.sessionId) body += "&" + formField("sessionId", *c.sessionId);
    const auto result = post(server, "//mapp/appweb.do", body);
    ASSERT_TRUE(result);
    // 303 See Other, so the browser follows with a GET to the destination.
    EXPECT_EQ(result->status, 303);
    EXPECT_EQ(QString::fromStdString(result->get_header_value("Location")), destination);
    // Only a non-empty session sets the cookie; the empty and the missing cases must both go
    // without Set-Cookie.
    const bool withCookie = c.sessionId && !c.sessionId->isEmpty();
    EXPECT_EQ(result->has_header("Set-Cookie"), withCookie);
    if (withCookie) {
      EXPECT_EQ(result->get_header_value("Set-Cookie"),
                "mall_session=" + kSession.toStdString() + "; Path=/; HttpOnly");
    }

    const auto recorded = server.requests();
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded.first().path, "//mapp/appweb.do");
    // The raw body is kept byte for byte, while form holds the decoded pairs in the order they
    // were sent.
    EXPECT_EQ(recorded.first().rawBody, QByteArray::fromStdString(body));
    QList<QPair<QString, QString>> form = {{"destUrl", destination}};
    if (c.sessionId) form.append({"sessionId", *c.sessionId});
    EXPECT_EQ(recorded.first().form, form);
  }

  // The log names the request and its status, never what the form carried.
  const QStringList lines = log().filter("appweb");
  ASSERT_EQ(lines.size(), 3);
  for (const QString &line : lines) {
    EXPECT_TRUE(line.contains("//mapp/appweb.do") && line.contains("303")) << line.toStdString();
    EXPECT_FALSE(line.contains(kSession) || line.contains("mallqlm") || line.contains("destUrl"))
        << line.toStdString();
  }
}

TEST_F(WebMallTest, TheWebEntryRefusesADestinationOrSessionItCannotPassOn) {
  // Each body must be refused with neither a redirect nor a cookie. A destination holding CR LF
  // could start a new header line, and a session holding ';' would add attributes to the cookie.
  const struct {
    const char *name;
    std::string body;
  } cases[] = {
      {"no destination", formField("sessionId", kSession)},
      {"script address",
       formField("destUrl", "javascript:alert(1)") + "&" + formField("sessionId", kSession)},
      {"file transfer address",
       formField("destUrl", "ftp://127.0.0.1/goods") + "&" + formField("sessionId", kSession)},
      {"address without a host", formField("destUrl", "http:///goods")},
      {"header break in the address", formField("destUrl", "http://127.0.0.1/\r\nSet-Cookie: a=b")},
      {"session that would add cookie attributes",
       formField("destUrl", "http://127.0.0.1/") + "&" + formField("sessionId", "x; Domain=example.com")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    // The doubled slash sits in a different place than in the accepting test, and this spelling
    // must reach the same entry and be refused with 400.
    const auto result = post(server, "/mapp//appweb.do", c.body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400);
    EXPECT_FALSE(result->has_header("Location"));
    EXPECT_FALSE(result->has_header("Set-Cookie"));
    // Refused requests are still recorded, with their bodies unchanged.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().rawBody, QByteArray::fromStdString(c.body));
  }
}

TEST_F(WebMallTest, TheGoodsPageTellsWhetherTheVisitorIsSignedInWithoutShowingTheSession) {
  const std::string session = kSession.toStdString();
  const struct {
    const char *name;
    std::string path;
    std::string cookie;  // "" sends none
    bool signedIn;
  } cases[] = {
      {"session in the address", "/qlmapp_web//mallqlm/goods?flag=1&sessionid=" + session, "", true},
      {"empty session in the address", "/qlmapp_web//mallqlm/goods?flag=1&sessionid=", "", false},
      {"no session at all", "/qlmapp_web/mallqlm/goods", "", false},
      {"session cookie", "//qlmapp_web//mallqlm//goods", "theme=dark; mall_session=" + session, true},
      {"empty session cookie", "/qlmapp_web/mallqlm/goods", "mall_session=", false},
      {"another cookie only", "/qlmapp_web/mallqlm/goods", "session=" + session, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    httplib::Headers headers;
    if (!c.cookie.empty()) headers.emplace("Cookie", c.cookie);
    const auto result = get(c.path, headers);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    const QString page = QString::fromStdString(result->body);
    // Exactly one of the two texts appears: the first for a signed-in visitor, the second
    // otherwise.
    EXPECT_EQ(page.contains("已登录"), c.signedIn);
    EXPECT_EQ(page.contains("请先登录"), !c.signedIn);
    // The session is never echoed into the page, even for a signed-in visitor.
    EXPECT_FALSE(page.contains(kSession));
    ASSERT_EQ(server.getRequests().size(), 1);
    // Paths are recorded without the query and with their slashes as sent, so
    // "//qlmapp_web//mallqlm//goods" stays doubled.
    EXPECT_EQ(server.getRequests().first().path.toStdString(), c.path.substr(0, c.path.find('?')));
  }
  // No log line of this test may carry the session, whether it came in the query or in the cookie.
  for (const QString &line : log()) EXPECT_FALSE(line.contains(kSession)) << line.toStdString();

  // Featured goods: each card leads to the product's page and shows a picture of this server.
  const auto goods = get("/qlmapp_web/mallqlm/goods");
  // Card links are absolute on the base URL, which ends in '/' as the concatenations here show.
  const QString productPage = server.baseUrl() + "wap/emallorder/choiceTreaty.do?productId=";
  const QStringList cards = attributeValues(goods->body, "href").filter(productPage);
  EXPECT_GE(cards.size(), 4);
  EXPECT_LE(cards.size(), 6);
  for (const QString &card : cards) {
    SCOPED_TRACE(card.toStdString());
    // Each card's productId is all digits and is followed by another parameter.
    EXPECT_TRUE(QRegularExpression("productId=\\d+&").match(card).hasMatch());
    // mid(size - 1) keeps the base's trailing slash, so base + "wap/emallorder/..." becomes
    // "/wap/emallorder/..." for the local client.
    const auto product = get(card.mid(server.baseUrl().size() - 1).toStdString());
    ASSERT_TRUE(product);
    EXPECT_EQ(product->status, 200);
  }
  // Exactly one picture from the server's img/ folder per card.
  EXPECT_EQ(attributeValues(goods->body, "src").filter(server.baseUrl() + "img/").size(), cards.size());
}

// Every page is HTML for a phone screen that needs nothing from outside the
// server: its pictures are the server's own and every address it holds leads here.
TEST_F(WebMallTest, EveryMallPageIsSelfContainedHtml) {
  // Doubled slashes, /wap-test and bare /emallorder spellings are listed beside the plain ones
  // because each must be served as a full page.
  const std::vector<std::string> paths = {
      "/qlmapp_web/mallqlm/goods",
      "/qlmapp_web/userSettingqlm/toJoinOrg",
      "//qlmapp_web//userSettingqlm//toJoinOrg",
      "/wap/emallorder/choiceTreaty.do?productId=10231",
      "/wap/emallorder/choiceTreatyDetail.do?productId=10231",
      "/wap/emallorder/choicebroadBandDetail.do?productId=16013",
      "/wap/emallorder/numbCardDetail.do?productId=12026",
      "/wap/emallcardorder/choiceTreaty.do?productId=10056",  // sold on the web only
      "/wap/emallcardorder/choiceTreatyDetail.do?productId=15027",
      "/wap/emallcardorder/choicebroadBandDetail.do?productId=16007",
      "//wap//emallcardorder//numbCardDetail.do?productId=12027",
      "/wap/emallorder/choiceTreaty.do?productId=99999",                     // not sold
      "/emallorder/choicebroadBandDetail.do?productId=16013&moduleId=1011",  // the home page's links
      "/wap/markers.html",
      "/wap/zt/4gplus/index.html",
      "/wap/zt/ad618/site/index",
      "/wap/flow/index.html",
      "/wap/qlmsproduct.do?name=n&img=x&shareurl=y",
      "/wap/plain.html",
      "/wap/plain.html?page=2",
      "/wap/yiwaibao.html",  // the phones' accident insurance agreement
      "/mobilegoodsdetail/591509115054.html",
      "/wap/emalloldorder/choicemobile.do",
      "/wap-test/emalloldorder/choicemobile.do",
      "//wap-test//emalloldorder//choicemobile.do",
      "/partner/return",  // the key mode's partner pages
      "/partner/key",
      "/qlmapp_web/admin/index.html",                   // the full-screen sign-in's administration page
      "/user/userpage/",                                // the o2o site's user page
      "/wap/order-cert.html?orderCode=QL201510110015",  // the links of an order's details
      "/wap/order-logistics.html?orderCode=QL201510110015",
      "/wap/order-agreement.html?orderCode=QL201510110015",
      "//showProSimDetForApp.do?server_type=0&developId=QD4401060023",  // the quick SIM order
      "/",                                                              // the o2o site and an agent's page
      "/gz_zhangxm",
  };
  for (const std::string &path : paths) {
    SCOPED_TRACE(path);
    server.clearRequests();
    const auto result = get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const QString page = QString::fromStdString(result->body);
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(page.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(page.contains("<meta name=\"viewport\" content=\"width=device-width"));
    // No unfilled {{...}} placeholder may remain.
    EXPECT_FALSE(page.contains("{{"));
    // Chinese texts, as a branch's mall writes them.
    EXPECT_TRUE(QRegularExpression("[\\x{4e00}-\\x{9fff}]").match(page).hasMatch());
    for (const QString &href : attributeValues(result->body, "href")) {
      // Absolute http and https links must lead back to this server; relative links are not
      // checked.
      if (href.startsWith("http")) {
        EXPECT_TRUE(href.startsWith(server.baseUrl())) << href.toStdString();
      }
    }
    for (const QString &src : attributeValues(result->body, "src")) {
      SCOPED_TRACE(src.toStdString());
      // Every src attribute, on any tag, must be a picture under the server's img/ folder that
      // QImage can decode.
      ASSERT_TRUE(src.startsWith(server.baseUrl() + "img/"));
      const auto picture = get(src.mid(server.baseUrl().size() - 1).toStdString());
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture->status, 200);
      EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(picture->body)).isNull());
    }
    // Recorded and logged by path, like the pictures.
    ASSERT_FALSE(server.getRequests().isEmpty());
    // The first recorded request is the page itself, ahead of any picture fetched after it.
    EXPECT_EQ(server.getRequests().first().path.toStdString(), path.substr(0, path.find('?')));
    // A log line has the form "GET <path> -> 200" with the query dropped, e.g. "GET
    // /wap/plain.html -> 200" for "/wap/plain.html?page=2".
    EXPECT_TRUE(log().contains(QString::fromStdString("GET " + path.substr(0, path.find('?')) + " -> 200")));
  }
}

TEST_F(WebMallTest, ProductPagesNameTheirProductEscaped) {
  const struct {
    const char *name;
    std::string query;
    QString shown;
  } cases[] = {
      {"plain number", "productId=10231&moduleId=1001", "10231"},
      {"markup", "productId=%3Cb%3E10%26%22{{title}}%22", "&lt;b&gt;10&amp;&quot;{{title}}&quot;"},
      {"none", "moduleId=1001", ""},
  };
  // Every page name in both order folders gets all three cases: 2 × 4 × 3 = 24 requests.
  for (const std::string folder : {"emallorder", "emallcardorder"}) {
    for (const std::string name :
         {"choiceTreaty.do", "choiceTreatyDetail.do", "choicebroadBandDetail.do", "numbCardDetail.do"}) {
      for (const auto &c : cases) {
        SCOPED_TRACE(folder + "/" + name + " " + c.name);
        const auto result = get("/wap/" + folder + "/" + name + "?" + c.query);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_TRUE(
            QString::fromStdString(result->body).contains("<span id=\"productId\">" + c.shown + "</span>"));
        // No raw <b> may appear anywhere, so the id is never put into the page unescaped.
        EXPECT_EQ(result->body.find("<b>"), std::string::npos);
      }
    }
  }
}

// What a product page shows of its product: the heading, the price, the
// price struck through and the picture; an empty text for each it lacks.
struct ShownProduct {
  QString name;
  QString price;
  QString struck;
  QString picture;
};

// Each field is the first capture of its pattern, or an empty string when there is no match, so a
// missing <del> reads as no struck price.
ShownProduct shownProduct(const std::string &page) {
  const QString text = QString::fromStdString(page);
  const auto first = [&text](const char *pattern) {
    return QRegularExpression(pattern).match(text).captured(1);
  };
  return {first("<h1 id=\"name\">([^<]*)</h1>"), first("<span id=\"price\">([^<]*)</span>"),
          first("<del>([^<]*)</del>"), first("<img class=\"picture\" src=\"([^\"]*)\"")};
}

// Each product page shows the product it is asked for as its detail reply
// gives it: its name, its price (the sale price struck through where the
// product is discounted) and its first picture; a product sold on the web
// only as the catalogue has it.
TEST_F(WebMallTest, ProductPagesShowTheProductTheyAreAskedFor) {
  const ProductCatalogue catalogue;
  // Returns the id of the first catalogue product that fits. When none fits it records a failure
  // and returns an empty id, so the case still runs and fails visibly.
  const auto first = [&catalogue](const std::function<bool(const ProductCatalogue::Product &)> &fits) {
    for (const auto &product : catalogue.products())
      if (fits(product)) return product.productId;
    ADD_FAILURE() << "no such product";
    return QString();
  };
  // Formats a decimal-string amount: whole values lose their decimals and others keep two, so
  // "199.00" gives ¥199 and "9.9" gives ¥9.90.
  const auto yuan = [](const QJsonValue &money) {
    const double value = money.toString().toDouble();
    return "¥" +
           (value == std::floor(value) ? QString::number(value, 'f', 0) : QString::number(value, 'f', 2));
  };
  const struct {
    const char *name;
    QString productId;
    const char *page;
    const char *title;  // by the product's kind, whatever the page's address
  } cases[] = {
      {"hand-made contract phone", "10231", "/wap/emallorder/choiceTreaty.do", "合约机详情"},
      {"hand-made phone", "10245", "/emallorder/choiceTreatyDetail.do", "手机详情"},
      {"hand-made broadband with a number", "20003", "/emallorder/choiceTreaty.do", "宽带详情"},
      {"catalogue phone", first([](const auto &p) { return p.moduleId == "1004"; }),
       "/emallorder/choiceTreatyDetail.do", "手机详情"},
      {"discounted accessory",
       first([](const auto &p) { return p.moduleId == "1005" && p.sailPrice > p.discountPrice; }),
       "/wap/emallorder/choiceTreaty.do", "配件详情"},
      {"number card", first([](const auto &p) { return p.moduleId == "1002"; }),
       "/emallcardorder/numbCardDetail.do", "号卡详情"},
      {"broadband", first([](const auto &p) { return p.moduleId == "1011"; }),
       "/emallorder/choicebroadBandDetail.do", "宽带详情"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The detail comes from a qm0011 business request sent as the application sends it.
    const auto reply =
        postBody(server, "qm0011",
                 QJsonObject{{"expand", QJsonObject{{"params", QJsonObject{{"productId", c.productId}}}}},
                             {"id", c.productId}});
    ASSERT_TRUE(reply);
    const QJsonObject detail =
        decodeReply(reply->body).value("body").toObject().value("productDetail").toObject();
    // An empty detail means the reply did not decode or held no productDetail.
    ASSERT_FALSE(detail.isEmpty());
    const auto page = get(std::string(c.page) + "?productId=" + c.productId.toStdString());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    const ShownProduct shown = shownProduct(page->body);
    EXPECT_NE(page->body.find(std::string("<header>") + c.title + "</header>"), std::string::npos);
    EXPECT_EQ(shown.name, detail.value("name").toString());
    EXPECT_EQ(shown.price, yuan(detail.value("discountPrice")));
    // Struck only when the sale price is above the discount price; equal prices show no <del>.
    const bool discounted =
        detail.value("sailPrice").toString().toDouble() > detail.value("discountPrice").toString().toDouble();
    EXPECT_EQ(shown.struck, discounted ? yuan(detail.value("sailPrice")) : QString());
    // The reply's first image URL holds a {{server}}/ placeholder, which the page shows as the
    // base URL.
    EXPECT_EQ(shown.picture,
              detail.value("imgURLs").toArray().first().toString().replace("{{server}}/", server.baseUrl()));
  }
  // Contract choices only where there is a contract.
  EXPECT_NE(get("/emallorder/choiceTreaty.do?productId=10231")->body.find("合约档次"), std::string::npos);
  // Product 10245 has no contract, so the contract-choice text is absent.
  EXPECT_EQ(get("/emallorder/choiceTreaty.do?productId=10245")->body.find("合约档次"), std::string::npos);

  // Sold on the web only: no detail, the page from the catalogue.
  ASSERT_FALSE(catalogue.webOnlyProducts().isEmpty());
  for (const auto &product : catalogue.webOnlyProducts()) {
    SCOPED_TRACE(product.productId.toStdString());
    const ShownProduct shown = shownProduct(
        get("/emallcardorder/numbCardDetail.do?productId=" + product.productId.toStdString())->body);
    EXPECT_EQ(shown.name, product.name);
    // Web-only prices come straight from the catalogue's number through QString::number, not from
    // the yuan format.
    EXPECT_EQ(shown.price, "¥" + QString::number(product.discountPrice));
    EXPECT_EQ(shown.picture, server.baseUrl() + "img/" + product.picture);
  }

  // An id the mall does not sell: no picture, no price.
  const ShownProduct unknown = shownProduct(get("/emallorder/choiceTreaty.do?productId=99999")->body);
  // The heading is the same not-found text the shop link test checks for.
  EXPECT_EQ(unknown.name, "没有找到该商品");
  EXPECT_TRUE(unknown.price.isEmpty());
  EXPECT_TRUE(unknown.picture.isEmpty());
}

// The featured goods' cards name each product and its price and show its
// picture as the product's page does.
TEST_F(WebMallTest, TheGoodsCardsShowWhatTheirProductPagesShow) {
  const std::string goods = get("/qlmapp_web/mallqlm/goods")->body;
  // A card must be an anchor holding an image, a name paragraph and a price paragraph in that
  // order. A card laid out otherwise would not match, and the final count check would then fail.
  const QRegularExpression card(
      "<a class=\"card\" href=\"([^\"]*)\"><div>\\s*<img src=\"([^\"]*)\"[^>]*>\\s*"
      "<p class=\"name\">([^<]*)</p><p class=\"price\">([^<]*)</p>");
  int cards = 0;
  for (const auto &match : card.globalMatch(QString::fromStdString(goods))) {
    ++cards;
    // The href is read back from &amp; before the link is compared or fetched.
    const QString link = match.captured(1).replace("&amp;", "&");
    SCOPED_TRACE(link.toStdString());
    ASSERT_TRUE(link.startsWith(server.baseUrl()));
    const auto page = get(link.mid(server.baseUrl().size() - 1).toStdString());
    ASSERT_TRUE(page);
    const ShownProduct shown = shownProduct(page->body);
    EXPECT_EQ(match.captured(3), shown.name);
    EXPECT_EQ(match.captured(4), shown.price);
    // The card's picture must be exactly the same URL as the product page's picture.
    EXPECT_EQ(match.captured(2), shown.picture);
  }
  // Every card was read.
  EXPECT_EQ(cards, QString::fromStdString(goods).count("class=\"card\""));
}

TEST_F(WebMallTest, TheLinkPagesHoldTheIdsThatBrowserTestsClick) {
  const QString base = server.baseUrl();
  const QString shareName = QString::fromLatin1(QUrl::toPercentEncoding("Veltra 4G+ 畅享套餐"));
  // Fixes the encoding: spaces become %20 and '+' becomes %2B, so the '+' is not read back as a
  // space.
  ASSERT_EQ(shareName, "Veltra%204G%2B%20%E7%95%85%E4%BA%AB%E5%A5%97%E9%A4%90");
  // The map must equal the page's id links exactly, with no extra and no missing id.
  const QMap<QString, QString> markers = {
      {"share-product", base + "wap/qlmsproduct.do?name=" + shareName + "&img=" + base +
                            "img/p10231.png&shareurl=" + base +
                            "wap/emallorder/choiceTreaty.do?productId=10231&from=share"},
      {"vixschool", base + "wap/school.do?menuname=vixschool"},
      {"share-page", base + "wap/emallfloworder/jhllb.do?type=indexvmShareOnclick"},
      {"iphone6s", base + "wap/iphone6s.do?iphone6sISAppShow=1"},
      {"product", base + "wap/emallorder/choiceTreaty.do?productId=10231"},
      {"product-10056", base + "wap/emallorder/choiceTreaty.do?productId=10056"},
      {"plain", base + "wap/plain.html"},
  };
  EXPECT_EQ(linksById(get("/wap/markers.html")->body), markers);

  // The quick SIM order: the reads, a marker in the middle, the completion;
  // the other origin's read is put in by the page's script.
  EXPECT_EQ(linksById(get("/showProSimDetForApp.do?server_type=0&developId=x")->body),
            (QMap<QString, QString>{
                {"read-a", base + "showProSimDetForApp.do?read=a"},
                {"read-b", base + "showProSimDetForApp.do?read=b"},
                {"other-read", "#"},
                {"middle-a", base + "wap/plain.html?mode=a&page=2"},
                {"completion", base + "wap/emallcardorder/completion.do?payType=1&orderCode=M20151215001"
                                      "&orderTitle=Veltra%204G%20%E7%95%85%E4%BA%AB%E5%8D%A1"},
                {"plain", base + "wap/plain.html"},
            }));

  const std::string plain = get("/wap//plain.html")->body;
  // The plain page links on with a relative address and keeps an element with the id header, which
  // the script test below relies on.
  EXPECT_EQ(linksById(plain), (QMap<QString, QString>{{"next", "/wap/plain.html?page=2"}}));
  EXPECT_NE(plain.find("id=\"header\""), std::string::npos);
}

// The quick SIM order's completion names the order and the product it was
// for: the page's own product.
TEST_F(WebMallTest, TheQuickOrdersCompletionNamesItsProduct) {
  const std::string order = get("/showProSimDetForApp.do?server_type=0&developId=x")->body;
  // The completion link is taken from the order page, not written here, so the page and its
  // completion are checked together.
  const QString completion = linksById(order).value("completion");
  ASSERT_TRUE(completion.startsWith(server.baseUrl()));
  const auto result = get(completion.mid(server.baseUrl().size() - 1).toStdString());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  const QString page = QString::fromStdString(result->body);
  EXPECT_TRUE(page.contains("<span id=\"orderCode\">M20151215001</span>")) << result->body;
  EXPECT_TRUE(page.contains("<span id=\"orderTitle\">Veltra 4G 畅享卡</span>")) << result->body;
  // The order page's heading names the same product as the completion.
  EXPECT_NE(order.find("<h1>Veltra 4G 畅享卡 · 简易下单</h1>"), std::string::npos);
}

// The reservation's shop pages show under the application's own bar, which
// takes the agent back: they draw no bar or back link of their own.
TEST_F(WebMallTest, TheReservationShopPagesLeaveTheBarToTheApplication) {
  for (const std::string path : {"/mobilegoodsdetail/591509115054.html", "/wap/emalloldorder/choicemobile.do",
                                 "/wap-test/emalloldorder/choicemobile.do"}) {
    SCOPED_TRACE(path);
    const auto result = get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body.find("history.back"), std::string::npos);
    EXPECT_EQ(result->body.find("‹"), std::string::npos);
    // No heading, back link or back arrow of their own.
    EXPECT_EQ(result->body.find("<h1>"), std::string::npos);
    // The phones still lead to their pages.
    EXPECT_EQ(attributeValues(result->body, "href")
                  .filter(server.baseUrl() + "wap/emallorder/choiceTreaty.do?productId=")
                  .size(),
              3);
  }
}

// The o2o site's root links its pages one and two segments deep; an
// agent's page names the agent as written, escaped, and links back.
TEST_F(WebMallTest, TheO2OSiteLinksItsPagesAndNamesTheAgentEscaped) {
  const QString base = server.baseUrl();
  // The root's id links are exactly these three.
  EXPECT_EQ(linksById(get("/")->body),
            (QMap<QString, QString>{{"agent", base + "gz_zhangxm"},
                                    {"plain", base + "wap/plain.html"},
                                    {"goods", base + "qlmapp_web/mallqlm/goods"}}));
  const struct {
    const char *name;
    std::string path;
    QString shown;
  } cases[] = {
      {"plain", "/gz_zhangxm", "gz_zhangxm 的店铺"},
      {"Chinese and a space", "/gz_%E5%BC%A0%20xm", "gz_张 xm 的店铺"},
      {"markup", "/%3Cb%3Ex%26%22{{name}}", "&lt;b&gt;x&amp;&quot;{{name}} 的店铺"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = get(c.path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    const QString page = QString::fromStdString(result->body);
    EXPECT_TRUE(page.contains("<div id=\"agent-name\">" + c.shown + "</div>")) << page.toStdString();
    // Agent pages carry the hideHeader function too.
    EXPECT_TRUE(page.contains("function hideHeader()"));
    // Only home and admin links, nothing else with an id.
    EXPECT_EQ(linksById(result->body),
              (QMap<QString, QString>{{"home", base}, {"admin", base + "qlmapp_web/admin/index.html"}}));
  }
}

// The globals that the application calls on the plain page, run in a script
// engine with a stand-in for the page's header.
TEST_F(WebMallTest, ThePlainPageScriptCountsHeaderHidingAndEchoes) {
  // Non-greedy with dot matching newlines, so the first script block is taken whole even across
  // lines.
  const QRegularExpression scriptPattern("<script>(.*?)</script>",
                                         QRegularExpression::DotMatchesEverythingOption);
  const QString script =
      scriptPattern.match(QString::fromStdString(get("/wap/plain.html")->body)).captured(1);
  ASSERT_FALSE(script.isEmpty());

  QJSEngine engine;
  QJSValue global = engine.globalObject();
  // window is the global object itself, so what the script sets on window is readable by bare
  // name.
  global.setProperty("window", global);
  // A plain object with a style; getElementById returns it only for 'header' and null for any
  // other id.
  const QJSValue header = engine.evaluate("({style: {display: 'block'}})");
  global.setProperty("header", header);
  global.setProperty("document",
                     engine.evaluate("({getElementById: id => id === 'header' ? header : null})"));
  const QJSValue loaded = engine.evaluate(script);
  ASSERT_FALSE(loaded.isError()) << loaded.toString().toStdString();

  // Loading alone must not call hideHeader: the count starts at 0 and display stays block.
  EXPECT_EQ(engine.evaluate("window.hideHeaderCalls").toInt(), 0);
  EXPECT_EQ(header.property("style").property("display").toString(), "block");
  // Two calls count 2, and hiding again leaves display at none.
  engine.evaluate("hideHeader(); hideHeader();");
  EXPECT_EQ(engine.evaluate("window.hideHeaderCalls").toInt(), 2);
  EXPECT_EQ(header.property("style").property("display").toString(), "none");

  // echo returns its argument unchanged, quotes and non-ASCII included, and keeps it in
  // window.lastEcho.
  EXPECT_EQ(engine.evaluate("echo('Veltra 优品 \"4G+\"')").toString(), "Veltra 优品 \"4G+\"");
  EXPECT_EQ(engine.evaluate("window.lastEcho").toString(), "Veltra 优品 \"4G+\"");
}

TEST_F(WebMallTest, ThePaymentCodeIsABlackAndWhiteSquareOfTheServer) {
  // Doubled slashes must reach the same picture.
  for (const std::string path : {"/img/pay_qr.png", "//img//pay_qr.png"}) {
    SCOPED_TRACE(path);
    const auto result = get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
    const QImage code = QImage::fromData(QByteArray::fromStdString(result->body));
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(code.width(), code.height());
    QSet<QRgb> colours;
    for (int y = 0; y < code.height(); ++y) {
      // Alpha is masked off so only RGB counts; the set must be exactly black and white, with both
      // present.
      for (int x = 0; x < code.width(); ++x) colours.insert(code.pixel(x, y) & 0xffffff);
    }
    EXPECT_EQ(colours, (QSet<QRgb>{0x000000, 0xffffff}));
    // A light border all round, as scanners need.
    EXPECT_EQ(code.pixel(0, 0) & 0xffffff, 0xffffffu);
    EXPECT_EQ(code.pixel(code.width() - 1, code.height() - 1) & 0xffffff, 0xffffffu);
  }
}

TEST_F(WebMallTest, UnknownAddressesAreNotFound) {
  // Near misses of served paths: deeper or shorter paths, a misspelled folder, .htm for .html,
  // another goods number, a GET on the web entry and a missing picture.
  const char *paths[] = {
      "/qlmapp_web/mallqlm/nothing",
      "/qlmapp_web/mallqlm/goods/more",
      "/mallqlm/goods",
      "/wap/emallorder/unknown.do",
      "/wap/emallflworder/choiceTreaty.do",
      "/wap/markers.htm",
      "/wap/emalloldorder/choicemobile.do/extra",
      "/mobilegoodsdetail/591509115055.html",
      "/mapp/appweb.do",
      "/img/no_such_picture.png",
      "/nothing/here",  // the o2o site answers its root and one segment only
  };
  for (const char *path : paths) {
    SCOPED_TRACE(path);
    const auto result = get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
  }
}

}  // namespace
