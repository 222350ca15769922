#include "devserver/ProductDetails.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cmath>

#include "devserver/ChooserReplies.h"
#include "devserver/FixtureStore.h"
#include "devserver/ReplyParts.h"
#include "devserver/RequestFields.h"

namespace devserver {
namespace {

using Product = ProductCatalogue::Product;
using Reply = ProductDetails::Reply;

// Catalogue module ids. 1021 is no catalogue module: broadband products in category 64 are
// answered as module 1021, with both a package and the address chooser.
const QString kPhones = QStringLiteral("1004");
const QString kContracts = QStringLiteral("1001");
const QString kCards = QStringLiteral("1002");
const QString kAccessories = QStringLiteral("1005");
const QString kBroadband = QStringLiteral("1011");
const QString kFusion = QStringLiteral("1021");
const QString kFusionCategory = QStringLiteral("64");
// The one failure message for every detail request whose product cannot be answered, whatever the
// reason.
const QString kNoProduct = QStringLiteral("没有找到产品信息！");

// Addresses are written against FixtureStore's server placeholder rather than a host; in this file
// only shareLinkOf puts baseUrl in its place.
QString server(const QString &path) { return FixtureStore::serverPlaceholder() + path; }
QString picture(const QString &name) { return server(QStringLiteral("img/") + name); }

// The phone accident insurance agreement, for the phones that offer it.
QString insuranceAgreement() { return server(QStringLiteral("wap/yiwaibao.html")); }

// Failures still produce a reply, with a null body; the public methods return nullopt only for an
// empty request.
Reply failure(const QString &message) { return {ProductDetails::failureCode(), message, QJsonValue::Null}; }

// Product ids name files of the details folder, so only plain ones count.
bool isPlainId(const QString &id) {
  // The id becomes part of a file path in handMadeBody, so it is capped at 32 characters and must
  // pass isPlainCode; an empty id is refused outright.
  return !id.isEmpty() && id.size() <= 32 && FixtureStore::isPlainCode(id);
}

// ---- the detail's parts ----

QJsonObject option(const QString &value, int id) {
  // Ids are sent as strings. Colours use 101 and up, sizes 201 and up, and accessory variants 301
  // and up; each SKU's propertyList points back to these ids.
  return {{QStringLiteral("propertyValue"), value}, {QStringLiteral("propertyValueId"), QString::number(id)}};
}

QJsonObject property(const QString &name, const QJsonArray &values) {
  return {{QStringLiteral("propertyName"), name}, {QStringLiteral("propertyValueList"), values}};
}

// Units in stock: mostly plenty, now and then a few, sometimes none.
QString inventoryOf(const QString &skuId) {
  // roll is 0 to 9. Rolls 0 and 1 give "0", rolls 2 and 3 give "3" and "4", and the other six give
  // 10 to 99 from a second roll. For example, a roll of 3 gives "4".
  const quint32 roll = mix(seedOf(skuId)) % 10;
  if (roll < 2) return QStringLiteral("0");
  if (roll < 4) return QString::number(1 + roll);
  return QString::number(10 + mix(seedOf(skuId) + 1) % 90);
}

// The premium depends on the sale price: 3000 or more gives "99", 1000 up to 3000 gives "59", and
// a cheaper product gets null. A 2499 phone gets "59".
QJsonValue premiumOf(double price) {
  if (price >= 3000) return QStringLiteral("99");
  if (price >= 1000) return QStringLiteral("59");
  return QJsonValue::Null;
}

// Prices come from the product passed in. Bare phone SKUs therefore carry each sibling's own
// prices, while a contract's SKUs all carry the contract product's prices.
QJsonObject sku(const QString &skuId, const QList<int> &propertyIds, const Product &priced) {
  QJsonArray properties;
  for (const int id : propertyIds)
    properties.append(QJsonObject{{QStringLiteral("propertyId"), QString::number(id)}});
  return {{QStringLiteral("skuId"), skuId},
          {QStringLiteral("propertyList"), properties},
          {QStringLiteral("inventory"), inventoryOf(skuId)},
          {QStringLiteral("discountPrice"), money(priced.discountPrice)},
          {QStringLiteral("sailPrice"), money(priced.sailPrice)},
          {QStringLiteral("ginsengPremium"), premiumOf(priced.sailPrice)}};
}

QJsonObject phoneDetail(const QJsonArray &properties, const QJsonArray &skus) {
  return {{QStringLiteral("propertyList"), properties}, {QStringLiteral("skuList"), skus}};
}

// Pay types keep the order given, which is the order the client lists them in.
QJsonObject delivery(const QString &name, const QString &id, const QList<QPair<QString, QString>> &payTypes) {
  QJsonArray list;
  for (const auto &[payName, payId] : payTypes)
    list.append(QJsonObject{{QStringLiteral("payTypeName"), payName}, {QStringLiteral("payTypeId"), payId}});
  return {{QStringLiteral("deliveryName"), name},
          {QStringLiteral("deliveryid"), id},
          {QStringLiteral("payTypeList"), list}};
}

// Broadband and fusion offer home installation only, listing online payment before cash. Every
// other module offers mail (cash first) and counter pickup, where only online payment is offered.
QJsonObject moduleDetailOf(const QString &moduleId) {
  const QPair<QString, QString> cash{QStringLiteral("货到付款"), QStringLiteral("1")};
  const QPair<QString, QString> online{QStringLiteral("网上支付"), QStringLiteral("2")};
  QJsonArray deliveries;
  if (moduleId == kBroadband || moduleId == kFusion) {
    deliveries.append(delivery(QStringLiteral("上门安装"), QStringLiteral("3"), {online, cash}));
  } else {
    deliveries.append(delivery(QStringLiteral("邮寄快递"), QStringLiteral("1"), {cash, online}));
    deliveries.append(delivery(QStringLiteral("营业厅自提"), QStringLiteral("2"), {online}));
  }
  return {{QStringLiteral("deliveryList"), deliveries}};
}

// A number card's monthly fee, data and minutes, read back from its catalogue texts.
struct CardTerms {
  int fee = 0;
  QString data;
  int minutes = 0;
};

// Regex misses leave 0 or an empty string. The fee is the first digit run before 元 in the name.
// The data is the token after "每月 " in the description, up to the next space. The minutes are the
// number before " 分钟". A product without a description yields only the fee.
CardTerms cardTermsOf(const Product &card) {
  CardTerms terms;
  terms.fee = QRegularExpression(QStringLiteral("(\\d+)元")).match(card.name).captured(1).toInt();
  const QString desc = card.desc.value_or(QString());
  terms.data = QRegularExpression(QStringLiteral("每月 (\\S+) ")).match(desc).captured(1);
  terms.minutes = QRegularExpression(QStringLiteral("(\\d+) 分钟")).match(desc).captured(1).toInt();
  return terms;
}

QJsonObject package(const QString &name, const QString &voice, const QString &flow, const QString &messages,
                    const QString &pkgId, const QString &skuId, double price) {
  return {{QStringLiteral("packageName"), name},
          {QStringLiteral("packageInlandVoice"), voice},
          {QStringLiteral("packageInlandFlow"), flow},
          {QStringLiteral("packageInlandMessage"), messages},
          {QStringLiteral("pkgId"), pkgId},
          {QStringLiteral("skuId"), skuId},
          {QStringLiteral("sailPrice"), money(price)},
          {QStringLiteral("period"), QStringLiteral("12")},
          {QStringLiteral("packageModes"), packageModes()}};
}

// Cards with a fee of 76 or more get 200 messages and cheaper ones 100. The package id is "P" plus
// the product id, and the SKU id is the product id plus "01".
QJsonObject cardPackage(const Product &card) {
  const CardTerms terms = cardTermsOf(card);
  return package(QStringLiteral("乐享%1元套餐").arg(terms.fee), QStringLiteral("%1分钟").arg(terms.minutes),
                 terms.data, QStringLiteral("%1条").arg(terms.fee >= 76 ? 200 : 100),
                 QStringLiteral("P") + card.productId, card.productId + QStringLiteral("01"), card.sailPrice);
}

QJsonObject simDetail(const QJsonArray &packages) {
  // The client looks for the package list under bsuiPkg.packageType.
  return {{QStringLiteral("bsuiPkg"), QJsonObject{{QStringLiteral("packageType"), packages}}}};
}

// The cities where broadband can be installed, for the address chooser.
QJsonObject netDetail(const QString &skuId) {
  // Every broadband product gets the same city list; only the SKU id differs.
  const QJsonArray cities = ChooserReplies::broadbandCities();
  return {{QStringLiteral("skuId"), skuId}, {QStringLiteral("cardOrderKeyValuelist"), cities}};
}

// Gifts by module; which of the four ways a product gets is fixed by its id:
// none (null), an empty list, described gifts, or described gifts among
// records without a description.
QJsonValue giftsOf(const Product &product) {
  // Broadband, and any module not named above, gets the installation gifts.
  QStringList texts;
  if (product.moduleId == kPhones || product.moduleId == kContracts)
    texts = {QStringLiteral("原装保护壳一个"), QStringLiteral("钢化玻璃膜一张"),
             QStringLiteral("省内流量 1GB/月（3个月）")};
  else if (product.moduleId == kCards)
    texts = {QStringLiteral("首月免月租"), QStringLiteral("充 100 送 50 话费")};
  else if (product.moduleId == kAccessories)
    texts = {QStringLiteral("收纳袋一个")};
  else
    texts = {QStringLiteral("免费上门安装"), QStringLiteral("赠送无线路由器一台")};
  // Offset 7 is used here and offset 11 in giftHeadingOf, so the gift form and the heading are
  // drawn from different values of the product's seed.
  switch (mix(seedOf(product.productId) + 7) % 4) {
    case 0:
      return QJsonValue::Null;
    case 1:
      return QJsonArray();
    case 2: {
      QJsonArray gifts;
      for (const QString &text : texts) gifts.append(QJsonObject{{QStringLiteral("giftDetail"), text}});
      return gifts;
    }
    default:
      // texts.first() is safe, because every branch above gives at least one text. The extra
      // records carry a null, an empty and an absent giftDetail.
      return QJsonArray{QJsonObject{{QStringLiteral("giftDetail"), texts.first()}},
                        QJsonObject{{QStringLiteral("giftDetail"), QJsonValue::Null}},
                        QJsonObject{{QStringLiteral("giftDetail"), QString("")}}, QJsonObject{}};
  }
}

QJsonValue giftHeadingOf(const Product &product) {
  // The four outcomes are null, an empty string, a generic heading, or a module-specific one:
  // broadband gets the installation heading and every other module the purchase notes.
  switch (mix(seedOf(product.productId) + 11) % 4) {
    case 0:
      return QJsonValue::Null;
    case 1:
      return QString("");
    case 2:
      return QStringLiteral("赠品");
    default:
      return product.moduleId == kBroadband ? QStringLiteral("安装说明") : QStringLiteral("购买须知");
  }
}

// The large pictures drawn for detail pages, by kind of goods.
QStringList detailPicturesOf(const QString &moduleId, const QString &categoryId) {
  // The fusion category is checked only after the phone, card and accessory modules, so category
  // 64 changes the pictures only for the remaining modules. pageContentOf relies on this by
  // passing broadband with 64 for a 1021 file.
  if (moduleId == kPhones || moduleId == kContracts)
    return {QStringLiteral("detail_phone_front.jpg"), QStringLiteral("detail_phone_back.jpg"),
            QStringLiteral("detail_phone_box.jpg")};
  if (moduleId == kCards) return {QStringLiteral("detail_card.jpg")};
  if (moduleId == kAccessories) return {QStringLiteral("detail_accessory.jpg")};
  if (categoryId == kFusionCategory)
    return {QStringLiteral("detail_router.jpg"), QStringLiteral("detail_card.jpg")};
  return {QStringLiteral("detail_router.jpg")};
}

// Empty runs are dropped, so a doubled space cannot add an empty word and break the word-count
// matching below.
QStringList words(const QString &name) { return name.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The product's share link: the product's name, picture and its page, the
// page last since its own query runs to the end.
QString shareLinkOf(const Product &product, const QString &baseUrl) {
  // clickUrlOf is still written against the placeholder, so it is swapped for baseUrl before
  // encoding. Each part is percent-encoded so that its own & and = stay inside its value. Paths
  // are appended straight after baseUrl, so baseUrl must end with a slash.
  const QString page =
      QString(ProductCatalogue::clickUrlOf(product)).replace(FixtureStore::serverPlaceholder(), baseUrl);
  return baseUrl + QStringLiteral("wap/qlmsproduct.do?name=") +
         QString::fromLatin1(QUrl::toPercentEncoding(product.name)) + QStringLiteral("&img=") +
         QString::fromLatin1(QUrl::toPercentEncoding(baseUrl + QStringLiteral("img/") + product.picture)) +
         QStringLiteral("&shareurl=") + QString::fromLatin1(QUrl::toPercentEncoding(page));
}

// ---- made-up evaluations ----

struct Wording {
  // One piece of made-up wording, with the shop's reply when there is one.
  const char *content;
  const char *reply;  // may be null
};
const std::array<Wording, 6> kGoodWords = {{
    {"手机很流畅，物流也快，营业员服务很好。", "感谢您的支持！"},
    {"包装完好，是正品，和描述的一样。", nullptr},
    {"办理很方便，营业员上门帮忙激活，点赞。", "感谢您的认可，欢迎再次光临！"},
    {"Good value, works as described.", nullptr},
    {"性价比很高，推荐购买。", nullptr},
    {"第二次在这里买了，一如既往的好。", nullptr},
}};
const std::array<Wording, 3> kNeutralWords = {{
    {"东西还行，就是发货慢了两天。", "抱歉让您久等了，我们会改进配送。"},
    {"一般般吧，没有想象中好。", nullptr},
    {"价格可以再便宜一点。", nullptr},
}};
const std::array<Wording, 3> kBadWords = {{
    {"用了一周就出问题了，售后还在处理。", "非常抱歉，售后人员会尽快与您联系。"},
    {"和描述不符，不太满意。", nullptr},
    {"等了很久才送到。", nullptr},
}};
// One of the names is empty, so some made-up records show a blank user without being null.
const std::array<const char *, 8> kUsers = {"李先生", "王女士", "张**",   "",
                                            "陈**",   "刘先生", "赵女士", "周**"};

// A fixed anchor, so made-up times do not depend on the clock or the day of the request.
const QDateTime kNewestEvaluation(QDate(2015, 11, 20), QTime(21, 30, 0));

QJsonObject evaluationRecord(const QString &productId, int serial, int category) {
  // The seed depends on both product and serial, so records of the same product differ while each
  // serial always gets the same wording.
  const quint32 seed = mix(seedOf(productId) + static_cast<quint32>(serial) * 31u);
  const Wording *wording = nullptr;
  QString stars;
  // The category picks the table and the stars. Good gives 5, or 4 when seed % 3 is 0. Neutral
  // always gives 3. Bad gives 1 when the seed is even and 2 when it is odd.
  if (category == 1) {
    wording = &kGoodWords[seed % kGoodWords.size()];
    stars = seed % 3 == 0 ? QStringLiteral("4") : QStringLiteral("5");
  } else if (category == 2) {
    wording = &kNeutralWords[seed % kNeutralWords.size()];
    stars = QStringLiteral("3");
  } else {
    wording = &kBadWords[seed % kBadWords.size()];
    stars = seed % 2 == 0 ? QStringLiteral("1") : QStringLiteral("2");
  }
  // Bits above the fourth choose the user, so the choice does not simply follow the wording index.
  const char *user = kUsers[(seed >> 4) % kUsers.size()];
  const bool replied = wording->reply != nullptr;
  // Each serial is 7 hours further back, minus up to 2999 seconds of jitter. Jitter under an hour
  // cannot undo a 7-hour step, so times always fall as the serial rises. Serial 2, for example, is
  // 14 hours and seed % 3000 seconds before the anchor. One seed in nine gives a null user.
  return {{QStringLiteral("evaluateId"), QStringLiteral("E%1-%2").arg(productId).arg(serial)},
          {QStringLiteral("evaluateContent"), QString::fromUtf8(wording->content)},
          {QStringLiteral("evaluatesType"), QString::number(category)},
          {QStringLiteral("evaluatesStar"), stars},
          {QStringLiteral("evaluateUser"),
           (seed >> 8) % 9 == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromUtf8(user))},
          {QStringLiteral("evalateTime"),
           kNewestEvaluation.addSecs(-static_cast<qint64>(serial) * 7 * 3600 - (seed % 3000))
               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
          {QStringLiteral("replyContent"),
           replied ? QJsonValue(QString::fromUtf8(wording->reply)) : QJsonValue(QJsonValue::Null)},
          {QStringLiteral("replyName"),
           replied ? QJsonValue(QStringLiteral("客服小维")) : QJsonValue(QJsonValue::Null)}};
}

// Made-up counts: about one product in eight has none; the rest up to a
// hundred, mostly good.
ProductDetails::Counts madeUpCounts(const QString &productId) {
  // One seed in eight returns a default Counts. Otherwise total runs from 3 to 100, bad from 0 to
  // 7 percent and neutral from 5 to 16 percent, both rounded down, and good is the rest. For
  // example, with total 50, (seed>>8)%8 = 4 and (seed>>12)%12 = 5: bad is 2, neutral is 50*10/100
  // = 5, and good is 43.
  const quint32 seed = mix(seedOf(productId) + 3);
  if (seed % 8 == 0) return {};
  const int total = 3 + static_cast<int>(seed % 98);
  const int bad = static_cast<int>(total * ((seed >> 8) % 8) / 100);
  const int neutral = static_cast<int>(total * (5 + (seed >> 12) % 12) / 100);
  return {total - bad - neutral, neutral, bad};
}

}  // namespace

// The map holds pointers into catalogue_.products(), so that list must stay unchanged for as long
// as this object is used.
ProductDetails::ProductDetails(const ProductCatalogue &catalogue, QString fixturesFolder)
    : catalogue_(catalogue), folder_(std::move(fixturesFolder)) {
  for (const Product &product : catalogue_.products()) byId_.insert(product.productId, &product);
}

const Product *ProductDetails::catalogueProduct(const QString &productId) const {
  // Gives nullptr for an id the catalogue lacks; web-only goods are not in the map.
  return byId_.value(productId);
}

// Reads the file afresh on every call, with nothing cached. A missing or unreadable file, or JSON
// that is not an object, gives nullopt.
std::optional<QJsonObject> ProductDetails::handMadeBody(const QString &productId) const {
  if (!isPlainId(productId)) return std::nullopt;
  QFile file(QDir(folder_).filePath(QStringLiteral("details/") + productId + QStringLiteral(".json")));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  if (!document.isObject()) return std::nullopt;
  return document.object();
}

std::optional<Product> ProductDetails::productOf(const QString &productId) const {
  if (const Product *product = catalogueProduct(productId)) return *product;
  const std::optional<QJsonObject> body = handMadeBody(productId);
  if (!body) return std::nullopt;
  const QJsonObject detail = body->value(QStringLiteral("productDetail")).toObject();
  Product made;
  made.productId = productId;
  made.moduleId = body->value(QStringLiteral("moduleId")).toString();
  made.name = detail.value(QStringLiteral("name")).toString();
  made.sailPrice = detail.value(QStringLiteral("sailPrice")).toString().toDouble();
  made.discountPrice = detail.value(QStringLiteral("discountPrice")).toString().toDouble();
  made.contractPrice = made.discountPrice;
  const QString firstImage = detail.value(QStringLiteral("imgURLs")).toArray().at(0).toString();
  const QString imageFolder = server(QStringLiteral("img/"));
  if (firstImage.startsWith(imageFolder)) made.picture = firstImage.mid(imageFolder.size());
  return made;
}

std::optional<Product> ProductDetails::pageProductOf(const QString &productId) const {
  // Falls back to web-only goods, which detail never answers, so pages can still be drawn for
  // them.
  if (auto product = productOf(productId)) return product;
  for (const Product &product : catalogue_.webOnlyProducts())
    if (product.productId == productId) return product;
  return std::nullopt;
}

bool ProductDetails::exists(const QString &productId) const {
  // Web-only goods do not count, so neither evaluations nor posting accept them.
  return catalogueProduct(productId) != nullptr || handMadeBody(productId).has_value();
}

std::optional<ProductDetails::Reply> ProductDetails::detail(const QVariantMap &request,
                                                            const QString &baseUrl) const {
  // An empty request gets no reply at all, which the caller tells apart from a failure reply.
  if (request.isEmpty()) return std::nullopt;
  // The list's link parameters arrive nested under expand.params. Each step of toMap gives an
  // empty map when the field is missing, so link is simply empty then.
  const QVariantMap link =
      request.value(QStringLiteral("expand")).toMap().value(QStringLiteral("params")).toMap();
  // A top-level "id" wins; the link's productId is used only when "id" is missing or empty.
  QString productId = textField(request, QStringLiteral("id")).value_or(QString());
  if (productId.isEmpty()) productId = textField(link, QStringLiteral("productId")).value_or(QString());
  if (!isPlainId(productId)) return failure(kNoProduct);

  QJsonObject body;
  // A file takes precedence over the catalogue product of the same id, and it skips the module
  // check below.
  if (const auto handMade = handMadeBody(productId)) {
    body = *handMade;
  } else if (const Product *product = catalogueProduct(productId)) {
    // A link from another module's list does not lead to this product.
    const QString moduleId = textField(link, QStringLiteral("moduleId")).value_or(QString());
    // The check applies only when the link names a module. Without one, any catalogue product is
    // answered.
    if (!moduleId.isEmpty() && moduleId != product->moduleId) return failure(kNoProduct);
    body = generatedBody(*product, baseUrl);
  } else {
    return failure(kNoProduct);
  }
  // A body without an object productDetail is returned as it is. Otherwise the summary always
  // replaces any in the body, while imgURL is filled in only when absent.
  if (body.value(QStringLiteral("productDetail")).isObject()) {
    QJsonObject detail = body.value(QStringLiteral("productDetail")).toObject();
    detail[QStringLiteral("evaluateResult")] = summaryOf(productId);
    // The one picture of the older detail page: the first of the list, unless
    // the body names its own.
    if (!detail.contains(QStringLiteral("imgURL"))) {
      const QJsonArray images = detail.value(QStringLiteral("imgURLs")).toArray();
      detail[QStringLiteral("imgURL")] = images.isEmpty() ? QJsonValue(QJsonValue::Null) : images.first();
    }
    body[QStringLiteral("productDetail")] = detail;
  }
  return Reply{QStringLiteral("0000"), QStringLiteral("成功"), body};
}

QJsonObject ProductDetails::generatedBody(const Product &product, const QString &baseUrl) const {
  const QString &moduleId = product.moduleId;
  // Only broadband category 64 is fusion. It keeps going through the branches below, but is
  // reported as module 1021.
  const bool fusion = moduleId == kBroadband && product.categoryId == kFusionCategory;
  const QStringList name = words(product.name);

  QJsonValue phone = QJsonValue::Null;
  QJsonValue sim = QJsonValue::Null;
  QJsonValue net = QJsonValue::Null;

  // Bare phones whose names have fewer than three words fall through every branch, so phoneDetail
  // stays null.
  if (moduleId == kPhones && name.size() >= 3) {
    // The same model in every colour and size: "<model> <size> <colour>".
    const QString model = name.mid(0, name.size() - 2).join(QLatin1Char(' '));
    QStringList colours;
    QStringList sizes;
    QList<const Product *> siblings;
    for (const Product &other : catalogue_.products()) {
      const QStringList otherWords = words(other.name);
      // A sibling must have the same word count and model, and the product itself always
      // qualifies. Colours and sizes are kept once each, in catalogue order.
      if (other.moduleId != kPhones || otherWords.size() != name.size() ||
          otherWords.mid(0, otherWords.size() - 2).join(QLatin1Char(' ')) != model)
        continue;
      if (!colours.contains(otherWords.last())) colours.append(otherWords.last());
      if (!sizes.contains(otherWords.at(otherWords.size() - 2)))
        sizes.append(otherWords.at(otherWords.size() - 2));
      siblings.append(&other);
    }
    QJsonArray colourValues;
    QJsonArray sizeValues;
    for (int i = 0; i < colours.size(); ++i) colourValues.append(option(colours.at(i), 101 + i));
    for (int i = 0; i < sizes.size(); ++i) sizeValues.append(option(sizes.at(i), 201 + i));
    QJsonArray skus;
    // Each sibling becomes one SKU pointing at its colour and size ids. A colour and size pair
    // that no sibling has gets no SKU.
    for (const Product *other : std::as_const(siblings)) {
      const QStringList otherWords = words(other->name);
      skus.append(sku(other->productId + QStringLiteral("01"),
                      {101 + static_cast<int>(colours.indexOf(otherWords.last())),
                       201 + static_cast<int>(sizes.indexOf(otherWords.at(otherWords.size() - 2)))},
                      *other));
    }
    phone = phoneDetail(
        {property(QStringLiteral("颜色"), colourValues), property(QStringLiteral("内存"), sizeValues)}, skus);
  } else if (moduleId == kContracts) {
    // "<model> <size> 合约机 <plan>": the colours of the same phone sold bare, one size.
    const qsizetype mark = name.indexOf(QStringLiteral("合约机"));
    const QString modelAndSize = mark > 0 ? name.mid(0, mark).join(QLatin1Char(' ')) : product.name;
    const QString size = mark > 0 ? name.at(mark - 1) : QString();
    QJsonArray colourValues;
    QJsonArray skus;
    for (const Product &other : catalogue_.products()) {
      // Bare phones whose names start with the model and size plus a space provide the colours.
      // The SKU ids are this contract's id plus the colour id, such as id + "101", all at the
      // contract's prices and the one size 201. No match leaves both lists empty.
      if (other.moduleId != kPhones || !other.name.startsWith(modelAndSize + QLatin1Char(' '))) continue;
      const int id = 101 + static_cast<int>(colourValues.size());
      colourValues.append(option(words(other.name).last(), id));
      skus.append(sku(product.productId + QString::number(id), {id, 201}, product));
    }
    phone = phoneDetail({property(QStringLiteral("颜色"), colourValues),
                         property(QStringLiteral("内存"), {option(size, 201)})},
                        skus);
  } else if (moduleId == kAccessories && name.size() >= 2) {
    // "<item> <variant>": the variants of the same item.
    const QString item = name.mid(0, name.size() - 1).join(QLatin1Char(' '));
    const QString variant = name.last();
    QJsonArray values;
    QJsonArray skus;
    for (const Product &other : catalogue_.products()) {
      if (other.moduleId != kAccessories || !other.name.startsWith(item + QLatin1Char(' '))) continue;
      const int id = 301 + static_cast<int>(values.size());
      values.append(option(words(other.name).last(), id));
      skus.append(sku(other.productId + QStringLiteral("01"), {id}, other));
    }
    // A variant ending in 色 is titled as a colour, and anything else as a specification.
    const QString title =
        variant.endsWith(QStringLiteral("色")) ? QStringLiteral("颜色") : QStringLiteral("规格");
    phone = phoneDetail({property(title, values)}, skus);
  } else if (moduleId == kCards) {
    // Flow and number cards offer the next tiers of their kind as well;
    // the others come with their one package.
    QJsonArray packages{cardPackage(product)};
    // Products whose ids are not numbers compare as 0 through toInt. Cards of the same category
    // with larger ids are added in catalogue order until three packages are held.
    if (product.categoryId == QLatin1String("22") || product.categoryId == QLatin1String("24")) {
      for (const Product &other : catalogue_.products()) {
        if (packages.size() == 3) break;
        if (other.moduleId == kCards && other.categoryId == product.categoryId &&
            other.productId.toInt() > product.productId.toInt())
          packages.append(cardPackage(other));
      }
    }
    sim = simDetail(packages);
  } else if (fusion) {
    // For a fee of 129: 387 minutes and 129/50+1 = 3 G of data. A name without a fee gives 0
    // minutes and 1 G.
    const int fee = QRegularExpression(QStringLiteral("(\\d+)元")).match(product.name).captured(1).toInt();
    sim = simDetail({package(QStringLiteral("融合套餐%1元").arg(fee), QStringLiteral("%1分钟").arg(fee * 3),
                             QStringLiteral("%1G").arg(fee / 50 + 1), QStringLiteral("200条"),
                             QStringLiteral("P") + product.productId,
                             product.productId + QStringLiteral("01"), product.sailPrice)});
    net = netDetail(product.productId + QStringLiteral("01"));
  } else if (moduleId == kBroadband) {
    net = netDetail(product.productId + QStringLiteral("01"));
  }

  // The list picture always comes first. Four products in five also get the large pictures for
  // their kind.
  QJsonArray images{picture(product.picture)};
  const QStringList large = detailPicturesOf(moduleId, product.categoryId);
  // Some products show only their list picture.
  if (mix(seedOf(product.productId) + 5) % 5 != 0)
    for (const QString &file : large) images.append(picture(file));

  // Neighbours in the same module, as recommendations; some products have none.
  QJsonValue liked = QJsonValue::Null;
  // Five products in six get recommendations. Their neighbours are the same module's products in
  // catalogue order, and the product is found by pointer, which works because the caller passes
  // the catalogue's own element.
  if (mix(seedOf(product.productId) + 13) % 6 != 0) {
    QList<const Product *> module;
    for (const Product &other : catalogue_.products())
      if (other.moduleId == moduleId) module.append(&other);
    const qsizetype at = module.indexOf(&product);
    // 3 to 6 picks, each three places on, wrapping around and skipping the product itself. In a
    // module of 10 with the product at 8 and a count of 4, the picks are 1, 4, 7 and 0. A
    // one-product module yields an empty array rather than null.
    const int count = 3 + static_cast<int>(mix(seedOf(product.productId) + 17) % 4);
    QJsonArray list;
    for (int step = 1; step <= count && step < module.size(); ++step) {
      const Product *other = module.at((at + step * 3) % module.size());
      if (other == &product) continue;
      list.append(QJsonObject{{QStringLiteral("maybeYourLikerName"), other->name},
                              {QStringLiteral("maybeYourLikerPrice"), money(other->discountPrice)},
                              {QStringLiteral("maybeYourLikerImgUrl"), picture(other->picture)},
                              {QStringLiteral("clickUrl"), ProductCatalogue::clickUrlOf(*other)}});
    }
    liked = list;
  }

  const QJsonObject detail{
      {QStringLiteral("name"), product.name},
      {QStringLiteral("desc"), product.desc ? QJsonValue(*product.desc) : QJsonValue(QJsonValue::Null)},
      {QStringLiteral("imgURLs"), images},
      {QStringLiteral("sailPrice"), money(product.sailPrice)},
      {QStringLiteral("discountPrice"), money(product.discountPrice)},
      {QStringLiteral("gifts"), giftsOf(product)},
      {QStringLiteral("maybeYourLiker"), liked},
      {QStringLiteral("allDetailUrl"),
       server(QStringLiteral("emallorder/productDetail/%1.html").arg(product.productId))},
      {QStringLiteral("productUrl"), shareLinkOf(product, baseUrl)},
      {QStringLiteral("yiWaiBaoLink"), moduleId == kPhones || moduleId == kContracts
                                           ? QJsonValue(insuranceAgreement())
                                           : QJsonValue(QJsonValue::Null)},
  };
  // Fusion is reported as 1021 both in moduleId and in its delivery choices.
  return {{QStringLiteral("moduleId"), fusion ? kFusion : moduleId},
          {QStringLiteral("productDetail"), detail},
          {QStringLiteral("phoneDetail"), phone},
          {QStringLiteral("simDetail"), sim},
          {QStringLiteral("netDetail"), net},
          {QStringLiteral("moduleDetail"), moduleDetailOf(fusion ? kFusion : moduleId)},
          {QStringLiteral("giftOrInstruction"), giftHeadingOf(product)}};
}

std::optional<ProductDetails::PageContent> ProductDetails::pageContentOf(const QString &productId) const {
  // A file wins here, as it does in detail. Its 1021 is mapped back to broadband with the fusion
  // category so the pictures match a generated fusion detail. A missing description becomes an
  // empty string.
  if (const auto handMade = handMadeBody(productId)) {
    const QJsonObject detail = handMade->value(QStringLiteral("productDetail")).toObject();
    const QString moduleId = handMade->value(QStringLiteral("moduleId")).toString();
    return PageContent{detail.value(QStringLiteral("name")).toString(),
                       detail.value(QStringLiteral("desc")).toString(),
                       detailPicturesOf(moduleId == kFusion ? kBroadband : moduleId,
                                        moduleId == kFusion ? kFusionCategory : QString())};
  }
  if (const Product *product = catalogueProduct(productId))
    return PageContent{product->name, product->desc.value_or(QString()),
                       detailPicturesOf(product->moduleId, product->categoryId)};
  return std::nullopt;
}

// ---- evaluations ----

std::optional<ProductDetails::Counts> ProductDetails::countsOf(const QString &productId) const {
  // Unknown products get nullopt. The posted evaluations are counted under the lock because
  // postEvaluation may add to them at the same time.
  if (!exists(productId)) return std::nullopt;
  Counts counts = madeUpCounts(productId);
  std::lock_guard lock(mutex_);
  for (const Posted &posted : posted_.value(productId)) {
    if (posted.category == 1) ++counts.good;
    if (posted.category == 2) ++counts.neutral;
    if (posted.category == 3) ++counts.bad;
  }
  return counts;
}

QJsonObject ProductDetails::summaryOf(const QString &productId) const {
  // An unknown product gets a summary of zeros rather than a failure. The counts are sent as
  // strings.
  const Counts counts = countsOf(productId).value_or(Counts{});
  return {{QStringLiteral("evaluateCount"), QString::number(counts.total())},
          {QStringLiteral("evaluateNiceCount"), QString::number(counts.good)},
          {QStringLiteral("evaluateNeutralCoun"), QString::number(counts.neutral)},
          {QStringLiteral("evaluateNegativeCoun"), QString::number(counts.bad)}};
}

QList<QJsonObject> ProductDetails::madeUpEvaluations(const QString &productId, int category) const {
  const Counts counts = madeUpCounts(productId);
  // The categories of the records, newest first: mixed in a fixed order.
  QList<std::pair<quint32, int>> kinds;
  const quint32 seed = seedOf(productId);
  for (int i = 0; i < counts.total(); ++i) {
    const int kind = i < counts.good ? 1 : i < counts.good + counts.neutral ? 2 : 3;
    kinds.append({mix(seed + static_cast<quint32>(i) * 2654435761u), kind});
  }
  // A record's serial is its place after sorting, and the category filter comes after. A record
  // therefore keeps the same id, wording and time whichever category is asked for.
  std::sort(kinds.begin(), kinds.end());
  QList<QJsonObject> list;
  for (int serial = 0; serial < kinds.size(); ++serial) {
    const int kind = kinds.at(serial).second;
    if (category == 0 || kind == category) list.append(evaluationRecord(productId, serial, kind));
  }
  return list;
}

std::optional<ProductDetails::Reply> ProductDetails::evaluations(const QVariantMap &request) const {
  if (request.isEmpty()) return std::nullopt;
  const QString productId = textField(request, QStringLiteral("productId")).value_or(QString());
  if (!isPlainId(productId) || !exists(productId)) return failure(QStringLiteral("没有找到该商品的评价"));
  // "1" good, "2" neutral, "3" bad; anything else every kind.
  const QString type = textField(request, QStringLiteral("productType")).value_or(QString());
  const int category = type == QLatin1String("1")   ? 1
                       : type == QLatin1String("2") ? 2
                       : type == QLatin1String("3") ? 3
                                                    : 0;

  QList<QJsonObject> list;
  {
    std::lock_guard lock(mutex_);
    for (const Posted &posted : posted_.value(productId))
      if (category == 0 || posted.category == category) list.append(posted.record);
  }
  list.append(madeUpEvaluations(productId, category));

  // pageCount defaults to kDefaultPageCount and is capped at kMaxPageCount; pageIndex starts at 1.
  const qint64 pageCount =
      std::min<qint64>(countField(request, QStringLiteral("pageCount"), kDefaultPageCount), kMaxPageCount);
  const qint64 pageIndex = countField(request, QStringLiteral("pageIndex"), 1);
  QJsonArray page;
  // Compared before multiplying, so that an absurd page number cannot overflow.
  if (pageIndex - 1 < (list.size() + pageCount - 1) / pageCount) {
    const qint64 first = (pageIndex - 1) * pageCount;
    for (qint64 i = first; i < std::min<qint64>(first + pageCount, list.size()); ++i) page.append(list.at(i));
  }
  return Reply{QStringLiteral("0000"), QStringLiteral("成功"),
               QJsonObject{{QStringLiteral("evaluates"), page}}};
}

std::optional<ProductDetails::Reply> ProductDetails::postEvaluation(const QVariantMap &request) {
  if (request.isEmpty()) return std::nullopt;
  const QString productId = textField(request, QStringLiteral("productId")).value_or(QString());
  // The checks run in order (product, content, stars), and the first failure decides the message.
  if (!isPlainId(productId) || !exists(productId)) return failure(QStringLiteral("没有找到该商品"));
  const QString content = textField(request, QStringLiteral("evaluateContent")).value_or(QString());
  if (content.isEmpty()) return failure(QStringLiteral("请填写评价内容"));
  // The length counts UTF-16 code units, which is how QString::size measures.
  if (content.size() > kMaxCommentLength) return failure(QStringLiteral("评价内容过长"));
  bool ok = false;
  // The stars must parse as a whole number from 1 to 5, so "4.5" or an empty field is refused.
  const int stars = textField(request, QStringLiteral("evaluatesStar")).value_or(QString()).toInt(&ok);
  if (!ok || stars < 1 || stars > 5) return failure(QStringLiteral("请选择满意度评分"));

  Posted posted;
  // 4 or 5 stars count as good, 3 as neutral, and 1 or 2 as bad, matching how countsOf tallies
  // them.
  posted.category = stars >= 4 ? 1 : stars == 3 ? 2 : 3;
  {
    std::lock_guard lock(mutex_);
    // The serial rises under the lock, so ids N1, N2 and so on are unique across all products for
    // the life of this object.
    const int serial = ++postedSerial_;
    posted.record = {{QStringLiteral("evaluateId"), QStringLiteral("N%1").arg(serial)},
                     {QStringLiteral("evaluateContent"), content},
                     {QStringLiteral("evaluatesType"), QString::number(posted.category)},
                     {QStringLiteral("evaluatesStar"), QString::number(stars)},
                     // Posted by the agent's app: shown without a name.
                     {QStringLiteral("evaluateUser"), QString("")},
                     {QStringLiteral("evalateTime"),
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                     {QStringLiteral("replyContent"), QJsonValue::Null},
                     {QStringLiteral("replyName"), QJsonValue::Null}};
    // Prepending keeps the newest first for evaluations. Posts live only in this object's memory.
    posted_[productId].prepend(posted);
  }
  // The reply carries the updated summary, which already counts this post.
  return Reply{QStringLiteral("0000"), QStringLiteral("评价成功"),
               QJsonObject{{QStringLiteral("assess"), summaryOf(productId)}}};
}

}  // namespace devserver
