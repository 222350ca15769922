#include "devserver/WebMallPages.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QUrl>
#include <cmath>
#include <optional>
#include <utility>

#include "devserver/FixtureStore.h"
#include "devserver/OrderReplies.h"

namespace devserver {
namespace {

const QString kPagesFolder = QStringLiteral("web");
const QByteArray kHtmlUtf8 = "text/html; charset=utf-8";
const QString kMallSessionCookie = QStringLiteral("mall_session");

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

// The heading of a mall product page: by the product's module, or by the
// page's name when the mall does not sell the product.
QString productPageTitle(const QString &page, const std::optional<ProductCatalogue::Product> &product) {
  if (product) {
    const QString &module = product->moduleId;
    if (module == QLatin1String("1001")) return QStringLiteral("合约机详情");
    if (module == QLatin1String("1002")) return QStringLiteral("号卡详情");
    if (module == QLatin1String("1004")) return QStringLiteral("手机详情");
    if (module == QLatin1String("1005")) return QStringLiteral("配件详情");
    if (module == QLatin1String("1010") || module == QLatin1String("1011") || module == QLatin1String("1021"))
      return QStringLiteral("宽带详情");
  }
  if (page == QLatin1String("choiceTreatyDetail.do")) return QStringLiteral("合约机详情");
  if (page == QLatin1String("choicebroadBandDetail.do")) return QStringLiteral("宽带详情");
  if (page == QLatin1String("numbCardDetail.do")) return QStringLiteral("号卡详情");
  return QStringLiteral("合约机");
}

// A price as the mall's pages write it: whole yuan without decimals.
QString mallPriceText(double price) {
  return QStringLiteral("¥") +
         (price == std::floor(price) ? QString::number(price, 'f', 0) : QString::number(price, 'f', 2));
}

// The price block of a product page: the price it sells at and, where that
// is a discount, the sale price struck through, as the detail screen shows them.
QString mallPriceHtml(const ProductCatalogue::Product &product) {
  QString html = QStringLiteral("<span id=\"price\">%1</span>").arg(mallPriceText(product.discountPrice));
  if (product.sailPrice > product.discountPrice)
    html += QStringLiteral(" <del>%1</del>").arg(mallPriceText(product.sailPrice));
  return html;
}

// The contract choices, which only contract phones offer.
const QString kContractOptions = QStringLiteral(
    "<section class=\"options\">\n<p>合约档次</p>\n<span class=\"chosen\">129元/月 24个月</span>"
    "<span>169元/月 24个月</span><span>裸机</span>\n</section>");

}  // namespace

WebMallPages::WebMallPages(QString fixturesFolder, const ProductDetails &details,
                           std::function<QString()> baseUrl, std::function<void(const QString &)> log)
    : folder_(std::move(fixturesFolder)),
      details_(details),
      baseUrl_(std::move(baseUrl)),
      log_(std::move(log)) {}

QList<WebMallPages::Route> WebMallPages::routes() const {
  const auto made = [this](Answer (WebMallPages::*answer)(const httplib::Request &) const) -> PageAnswer {
    return [this, answer](const httplib::Request &r) { return (this->*answer)(r); };
  };
  const auto file = [this](const QString &fileName) -> PageAnswer {
    return [this, fileName](const httplib::Request &) { return page(fileName); };
  };
  return {
      // The payment gateway's page for the address that a payment-address form got.
      {"/+pay/+gateway", made(&WebMallPages::paymentPage)},
      {"/+qlmapp_web/+mallqlm/+goods", made(&WebMallPages::goodsPage)},
      {"/+qlmapp_web/+userSettingqlm/+toJoinOrg", file(QStringLiteral("joinorg.html"))},
      // The page the mine tab shows after a sign-in ("loadUrl" of the sign-in reply).
      {"/+qlmapp_web/+mine/+index\\.html", file(QStringLiteral("mine.html"))},
      // The agent's administration page ("adminUrl" of the full-screen sign-in).
      {"/+qlmapp_web/+admin/+index\\.html", file(QStringLiteral("admin.html"))},
      // The o2o site's user page.
      {"/+user/+userpage/*", file(QStringLiteral("userpage.html"))},
      {"/+(?:wap/+)?emall(?:card)?order/"
       "+(choiceTreaty\\.do|choiceTreatyDetail\\.do|choicebroadBandDetail\\.do|"
       "numbCardDetail\\.do)",
       made(&WebMallPages::productPage)},
      {"/+wap/+markers\\.html", file(QStringLiteral("markers.html"))},
      // The activity list inside a frame, under links that open new windows.
      {"/+wap/+framed\\.html", file(QStringLiteral("framed.html"))},
      // The mall base address of the orders is "<server>/wap/".
      {"/+(?:wap/+)?emallcardorder/+completion\\.do", made(&WebMallPages::completionPage)},
      {"/+mapp/+getProtocal", made(&WebMallPages::agreementPage)},
      // The products' picture-and-text pages ("allDetailUrl" of the detail reply).
      {"/+emallorder/+productDetail/+([0-9A-Za-z_]+)\\.html", made(&WebMallPages::pictureTextPage)},
      // The home page's activity links lead to the mall's activity list, and so
      // does a product's share link once the application has shared it.
      {"/+wap/+(?:zt/.+|flow/+index\\.html|recharge/+index\\.html|qlmsproduct\\.do)",
       file(QStringLiteral("markers.html"))},
      {"/+wap/+plain\\.html", file(QStringLiteral("plain.html"))},
      // The quick order of SIM products, filled with the customer read from the ID card.
      {"/+showProSimDetForApp\\.do", file(QStringLiteral("simorder.html"))},
      // The pages an order's details link to ("qm0021").
      {"/+wap/+order-cert\\.html", file(QStringLiteral("order-cert.html"))},
      {"/+wap/+order-logistics\\.html", file(QStringLiteral("order-logistics.html"))},
      {"/+wap/+order-agreement\\.html", file(QStringLiteral("order-agreement.html"))},
      // The phone accident insurance agreement ("yiWaiBaoLink" of the phone details).
      {"/+wap/+yiwaibao\\.html", file(QStringLiteral("yiwaibao.html"))},
      // The partner platform's pages of the key mode: where a sign-in sends the
      // agent back to, and the key page of the key-mode home page's button.
      {"/+partner/+return", file(QStringLiteral("partner-return.html"))},
      {"/+partner/+key", file(QStringLiteral("partner-key.html"))},
      // The pages that the application shows full screen.
      {"/+(?:mobilegoodsdetail/+591509115054\\.html|wap(?:-test)?/+emalloldorder/+choicemobile\\.do)",
       file(QStringLiteral("choicemobile.html"))},
      // The branch's o2o site at the root, and an agent's page one segment
      // under it; last, so that every other page keeps its own route.
      {"/+", file(QStringLiteral("o2o-home.html"))},
      {"/+([^/]+)", made(&WebMallPages::agentPage)},
  };
}

// The way from the application into its web site: the browser posts where it
// wants to go and the session it holds, and is sent on with the session as a
// cookie of the mall.
Answer WebMallPages::entry(const RecordedRequest &record, httplib::Response &response) const {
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
  return answer;
}

Answer WebMallPages::page(const QString &fileName, const QList<QPair<QString, QString>> &fills) const {
  QFile file(QDir(folder_).filePath(kPagesFolder + QLatin1Char('/') + fileName));
  if (!file.open(QIODevice::ReadOnly)) {
    log_(QStringLiteral("page %1 is missing").arg(fileName));
    return plainAnswer(500, "missing page", QStringLiteral("HTTP 500"));
  }
  // The address first, so that a filled-in value is never taken for it.
  QString text = FixtureStore::withServerAddress(QString::fromUtf8(file.readAll()), baseUrl_()).toString();
  for (const auto &[key, value] : fills) text.replace(key, value);
  return {200, text.toUtf8(), kHtmlUtf8, QStringLiteral("200")};
}

Answer WebMallPages::goodsPage(const httplib::Request &request) const {
  // Only whether there is a session: the page never shows the session itself.
  const bool signedIn = !request.get_param_value("sessionid").empty() || hasMallSession(request);
  return page(
      QStringLiteral("goods.html"),
      {{QStringLiteral("{{login}}"), signedIn ? QStringLiteral("已登录") : QStringLiteral("请先登录")}});
}

// A product's page: the product the address names, with its name, picture
// and price; an id the mall does not sell shows only the id.
Answer WebMallPages::productPage(const httplib::Request &request) const {
  const QString productId = QString::fromStdString(request.get_param_value("productId"));
  const std::optional<ProductCatalogue::Product> product = details_.pageProductOf(productId);
  QString picture;
  if (product && !product->picture.isEmpty())
    picture = QStringLiteral("<img class=\"picture\" src=\"%1img/%2\" alt=\"商品图片\">")
                  .arg(baseUrl_(), product->picture.toHtmlEscaped());
  // The product's texts and id last: they may look like another key.
  return page(QStringLiteral("product.html"),
              {{QStringLiteral("{{title}}"),
                productPageTitle(QString::fromStdString(request.matches[1].str()), product)},
               {QStringLiteral("{{options}}"),
                product && product->moduleId == QLatin1String("1001") ? kContractOptions : QString()},
               {QStringLiteral("{{picture}}"), picture},
               {QStringLiteral("{{price}}"), product ? mallPriceHtml(*product) : QString()},
               {QStringLiteral("{{name}}"),
                product ? product->name.toHtmlEscaped() : QStringLiteral("没有找到该商品")},
               {QStringLiteral("{{productId}}"), productId.toHtmlEscaped()}});
}

// A product's picture-and-text page: its name, description and large pictures.
Answer WebMallPages::pictureTextPage(const httplib::Request &request) const {
  const auto content = details_.pageContentOf(QString::fromStdString(request.matches[1].str()));
  if (!content) return plainAnswer(404, "no such product", QStringLiteral("HTTP 404"));
  QStringList pictures = content->pictures;
  while (pictures.size() < 3) pictures.append(pictures.first());
  // The name and description last: their text may look like another key.
  return page(QStringLiteral("productdetail.html"),
              {{QStringLiteral("{{picture1}}"), pictures.at(0)},
               {QStringLiteral("{{picture2}}"), pictures.at(1)},
               {QStringLiteral("{{picture3}}"), pictures.at(2)},
               {QStringLiteral("{{desc}}"), content->desc.toHtmlEscaped()},
               {QStringLiteral("{{name}}"), content->name.toHtmlEscaped()}});
}

Answer WebMallPages::escapedPage(const QString &fileName, const QMap<QString, QString> &values) const {
  Answer answer = page(fileName);
  if (answer.status != 200) return answer;
  QMap<QString, QString> escaped;
  for (auto value = values.begin(); value != values.end(); ++value)
    escaped.insert(value.key(), value.value().toHtmlEscaped());
  answer.body = OrderReplies::fillIn(QString::fromUtf8(answer.body), escaped).toUtf8();
  return answer;
}

// The o2o site's page of the agent named by the path's one segment.
Answer WebMallPages::agentPage(const httplib::Request &request) const {
  const QString name = QUrl::fromPercentEncoding(QByteArray::fromStdString(request.matches[1].str()));
  return escapedPage(QStringLiteral("o2o-agent.html"), {{QStringLiteral("name"), name}});
}

// Where the web payment's address leads: a page naming the order.
Answer WebMallPages::paymentPage(const httplib::Request &request) const {
  return escapedPage(
      QStringLiteral("payment.html"),
      {{QStringLiteral("orderCode"), QString::fromStdString(request.get_param_value("orderCode"))}});
}

// The mall's page after an order paid on delivery.
Answer WebMallPages::completionPage(const httplib::Request &request) const {
  const auto param = [&request](const char *name) {
    return QString::fromStdString(request.get_param_value(name));
  };
  return escapedPage(QStringLiteral("completion.html"),
                     {{QStringLiteral("orderCode"), param("orderCode")},
                      {QStringLiteral("orderTitle"), param("orderTitle")}});
}

// The network-access agreement for the customer, number and package chosen.
Answer WebMallPages::agreementPage(const httplib::Request &request) const {
  const auto param = [&request](const char *name) {
    const QString value = QString::fromStdString(request.get_param_value(name)).trimmed();
    return value.isEmpty() ? QStringLiteral("——") : value;
  };
  return escapedPage(QStringLiteral("agreement.html"), {{QStringLiteral("userName"), param("userName")},
                                                        {QStringLiteral("cardNum"), param("cardNum")},
                                                        {QStringLiteral("basicName"), param("basicName")},
                                                        {QStringLiteral("period"), param("period")}});
}

}  // namespace devserver
