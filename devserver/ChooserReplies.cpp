/*
 * Produces the chooser replies from fixed tables: four cities with their districts and streets,
 * nice number tails, number prefixes and broadband speeds. Numbers, addresses and broadband offers
 * are computed from textHash and mix of product ids, street names and address codes rather than
 * stored. answer() routes a business code to one of four chooser methods. Each returns nothing for
 * an empty request and a failure reply for what it cannot find. numberPrice, contractPrice and
 * broadbandPackage rebuild the same pools and offers to find again what a chooser handed out.
 */
#include "devserver/ChooserReplies.h"

#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

#include "devserver/ReplyParts.h"
#include "devserver/RequestFields.h"

namespace devserver {

namespace {

using ChooserReply = ChooserReplies::Reply;

// Reply code of every successful chooser reply; refusals use ChooserReplies::failureCode()
// instead.
const QString kChooserSuccess = QStringLiteral("0000");

// code is what requests send as areaId or cityCode, resCode goes into the broadband tablepkgId,
// and each street seeds four addresses of the address book.
struct City {
  const char *name;
  const char *code;
  const char *resCode;
  QList<std::pair<const char *, const char *>> streets;  // district, street
};

// Built once on first use. Index 0 is the default area of the numbers chooser, and an Address
// stores its city as an index into this list, so reordering it changes both.
const QList<City> &cities() {
  static const QList<City> list = {
      {"福州市",
       "350100",
       "0591",
       {{"鼓楼区", "五四路"},
        {"鼓楼区", "东街"},
        {"台江区", "八一七中路"},
        {"仓山区", "浦上大道"},
        {"晋安区", "福新中路"}}},
      {"厦门市",
       "350200",
       "0592",
       {{"思明区", "中山路"}, {"思明区", "厦禾路"}, {"湖里区", "仙岳路"}, {"集美区", "杏林湾路"}}},
      {"莆田市", "350300", "0594", {{"城厢区", "梅园东路"}, {"荔城区", "荔园中路"}, {"涵江区", "涵华西路"}}},
      {"泉州市", "350500", "0595", {{"丰泽区", "田安路"}, {"鲤城区", "中山中路"}, {"晋江市", "世纪大道"}}},
  };
  return list;
}

ChooserReply chooserSuccess(const QJsonObject &body) {
  return {kChooserSuccess, QStringLiteral("成功"), body};
}
ChooserReply chooserFailure(const QString &message) {
  // Refusals carry a null body.
  return {ChooserReplies::failureCode(), message, QJsonValue::Null};
}

// A field textField yields nothing for reads as an empty string, which every chooser treats as not
// given.
QString text(const QVariantMap &request, const QString &name) {
  return textField(request, name).value_or(QString());
}

// True for an empty value as well, so an empty phoneNum matches every number.
bool allDigits(const QString &value) {
  return std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// ---- phone numbers

struct NiceTail {
  const char *digits;
  int price;
};
// Every eighth number of a pool (i % 8 == 5) takes one of these tails and its price; all other
// numbers cost 0.
constexpr std::array<NiceTail, 8> kNiceTails = {{{"8888", 1000},
                                                 {"6666", 800},
                                                 {"9999", 1000},
                                                 {"1314", 300},
                                                 {"5201", 300},
                                                 {"1688", 200},
                                                 {"2580", 100},
                                                 {"1234", 200}}};
constexpr std::array<const char *, 7> kPrefixes = {"133", "153", "173", "177", "180", "181", "189"};

struct Number {
  QString digits;
  int price = 0;
  bool nice = false;
};

// The numbers a product offers in one area, in the order the server pages them.
QList<Number> numberPool(const QString &productId, int area) {
  // The area shifts the seed, so each city gets its own pool for the same product.
  const quint32 seed = textHash(productId) * 31u + static_cast<quint32>(area);
  QList<Number> pool;
  QSet<QString> taken;
  for (int i = 0; i < ChooserReplies::kNumbersPerArea; ++i) {
    // The prefix varies with each i, while the four-digit block (1000 to 9999) changes only every
    // 25 numbers.
    const QString prefix = QString::fromLatin1(kPrefixes[mix(seed + i) % kPrefixes.size()]);
    const QString block = QString::number(1000 + mix(seed * 7u + i / 25) % 9000);
    Number number;
    // Ordinary tails step by 7919 from a seeded offset, modulo 10000, which spreads neighbouring
    // numbers apart.
    quint32 tail = (static_cast<quint32>(i) * 7919u + mix(seed)) % 10000;
    // In area 0, i = 5 takes kNiceTails[0] ("8888", price 1000) and i = 13 the next tail; the area
    // rotates the starting tail.
    if (i % 8 == 5) {
      const NiceTail &nice = kNiceTails[(i / 8 + area) % kNiceTails.size()];
      tail = QString::fromLatin1(nice.digits).toUInt();
      number.price = nice.price;
      number.nice = true;
    }
    // Tail zero-padded to four digits, so every number has 3 + 4 + 4 = 11 digits.
    number.digits = prefix + block + QStringLiteral("%1").arg(tail, 4, 10, QLatin1Char('0'));
    // Keep numbers unique: an ordinary number steps aside for a taken one.
    while (taken.contains(number.digits) && !number.nice) {
      tail = (tail + 1) % 10000;
      number.digits = prefix + block + QStringLiteral("%1").arg(tail, 4, 10, QLatin1Char('0'));
    }
    // A nice number that collides is dropped rather than moved, so a pool can hold fewer than
    // kNumbersPerArea numbers.
    if (taken.contains(number.digits)) continue;
    taken.insert(number.digits);
    pool.append(number);
  }
  return pool;
}

// typeId "1" and "2" match the numType a number carries (nice and ordinary); the empty id matches
// any number, as numbers() ignores an empty numType.
QJsonArray numberTypes() {
  return {QJsonObject{{QStringLiteral("typeId"), QString("")},
                      {QStringLiteral("typeName"), QStringLiteral("全部")}},
          QJsonObject{{QStringLiteral("typeId"), QStringLiteral("1")},
                      {QStringLiteral("typeName"), QStringLiteral("靓号")}},
          QJsonObject{{QStringLiteral("typeId"), QStringLiteral("2")},
                      {QStringLiteral("typeName"), QStringLiteral("普通号")}}};
}

// These area codes are the ones numbers() accepts as areaId.
QJsonArray numberAreas() {
  QJsonArray areas;
  for (const City &city : cities())
    areas.append(QJsonObject{{QStringLiteral("areaCode"), QString::fromLatin1(city.code)},
                             {QStringLiteral("areaName"), QString::fromUtf8(city.name)}});
  return areas;
}

// ---- contract packages

QList<int> tiersOf(const ProductCatalogue::Product &product) {
  // A sailPrice under 1500 gives three tiers, any other four. The first tier is the default of
  // contractPackages(), and the last gets the reduced offer.
  if (product.sailPrice < 1500) return {59, 99, 129};
  return {99, 129, 199, 299};
}

// pkgId is what contractPrice() searches for; media messages are half the message count, rounded
// down.
QJsonObject contractPackage(const QString &name, const QString &pkgId, int minutes, int gigabytes,
                            int messages) {
  return {{QStringLiteral("packageName"), name},
          {QStringLiteral("pkgId"), pkgId},
          {QStringLiteral("packageModes"), packageModes()},
          {QStringLiteral("packageInlandVoice"), QStringLiteral("%1分钟").arg(minutes)},
          {QStringLiteral("packageInlandFlow"), QStringLiteral("%1GB").arg(gigabytes)},
          {QStringLiteral("packageInlandMessage"), QStringLiteral("%1条").arg(messages)},
          {QStringLiteral("packageInlandMediaMessage"), QStringLiteral("%1条").arg(messages / 2)},
          {QStringLiteral("beyondFee"), QStringLiteral("国内通话0.15元/分钟，国内流量0.0003元/KB")}};
}

// prepaid is half of tier times months, and monthly spreads prepaid less one tier over the
// remaining months. For tier 99 over 24 months, prepaid is 1188, monthly is round(1089 / 23) = 47
// and rangePrice is sailPrice + 1188. Only 12 and 24 months are passed here.
QJsonObject period(const ProductCatalogue::Product &product, int tier, int months) {
  // Some of the contract is paid in advance and returned month by month.
  const int prepaid = tier * months / 2;
  const int monthly = static_cast<int>(std::lround(double(prepaid - tier) / (months - 1)));
  return {{QStringLiteral("period"), QString::number(months)},
          {QStringLiteral("rangePrice"), money(product.sailPrice + prepaid)},
          {QStringLiteral("thawmon"), QStringLiteral("%1元").arg(monthly)},
          {QStringLiteral("innetrtnfee"), QStringLiteral("%1元").arg(tier)}};
}

// The packages and periods a phone's contract offers at one tier.
struct ContractOffer {
  QJsonArray packages;
  QJsonArray periods;
};

// Every tier gets an LX package and a 24-month period. Any tier but the last adds an FY package
// and a 12-month period, and the first tier also a C package. Minutes round to a multiple of 50:
// tier 99 gives (495 + 25) / 50 * 50 = 500 minutes and 99 / 40 + 1 = 3 GB.
ContractOffer contractOffer(const ProductCatalogue::Product &phone, int tier) {
  const QList<int> tiers = tiersOf(phone);
  ContractOffer offer;
  offer.packages.append(contractPackage(QStringLiteral("乐享4G %1元套餐").arg(tier),
                                        QStringLiteral("LX%1").arg(tier), (tier * 5 + 25) / 50 * 50,
                                        tier / 40 + 1, tier >= 129 ? 200 : 100));
  offer.periods.append(period(phone, tier, 24));
  // The top tier comes with its one package and one period.
  if (tier != tiers.last()) {
    offer.packages.append(contractPackage(QStringLiteral("飞扬 %1元套餐").arg(tier),
                                          QStringLiteral("FY%1").arg(tier), (tier * 3 + 25) / 50 * 50,
                                          tier / 25 + 1, 100));
    if (tier == tiers.first())
      offer.packages.append(contractPackage(QStringLiteral("C套餐"), QStringLiteral("C%1").arg(tier),
                                            tier * 4, tier / 50 + 1, 100));
    offer.periods.append(period(phone, tier, 12));
  }
  return offer;
}

// ---- broadband

struct Address {
  QString name;
  QString code;
  int city = 0;
};

// Rebuilt on every call. Each street gives four addresses, with house numbers in 10–79, 90–159,
// 170–239 and 250–319 (10 + k * 80 + seed % 70). Codes number a city's addresses from 0001 in
// street order, for example ADDR3501000001 for the first street of the first city.
QList<Address> addressBook() {
  static const QStringList buildings = {QString(""), QStringLiteral("A座"), QStringLiteral("B座"),
                                        QStringLiteral("3号楼"), QStringLiteral("花园1栋")};
  QList<Address> book;
  for (int c = 0; c < cities().size(); ++c) {
    const City &city = cities().at(c);
    int serial = 0;
    for (const auto &[district, street] : city.streets) {
      for (int k = 0; k < 4; ++k) {
        const quint32 seed = mix(textHash(QString::fromUtf8(street)) + k);
        const int houseNumber = 10 + k * 80 + seed % 70;
        Address address;
        address.name = QString::fromUtf8(city.name) + QString::fromUtf8(district) +
                       QString::fromUtf8(street) + QString::number(houseNumber) + QStringLiteral("号") +
                       buildings.at(mix(seed) % buildings.size());
        address.code = QStringLiteral("ADDR%1%2")
                           .arg(QString::fromLatin1(city.code))
                           .arg(++serial, 4, 10, QLatin1Char('0'));
        address.city = c;
        book.append(address);
      }
    }
  }
  return book;
}

struct Speed {
  int megabits;
  int yearlyCost;
};
// Ordered from slowest to fastest, because broadbandOffer() takes a leading part of this list.
constexpr std::array<Speed, 4> kSpeeds = {{{50, 960}, {100, 1320}, {200, 1680}, {500, 2280}}};

QJsonObject broadbandPackageOf(const Speed &speed) {
  return {{QStringLiteral("packDesc"),
           QStringLiteral("%1M光宽带 包年 %2元").arg(speed.megabits).arg(speed.yearlyCost)},
          {QStringLiteral("packCode"), QStringLiteral("BB%1M12").arg(speed.megabits)},
          {QStringLiteral("packCost"), QString::number(speed.yearlyCost)}};
}

QJsonArray broadbandOffer(const Address &address) {
  // Some addresses have no fibre yet; the others reach 100M, 200M or 500M.
  const quint32 roll = mix(textHash(address.code)) % 6;
  // roll 0 gives no packages, 1–2 the first two speeds, 3–4 three and 5 all four; an address's
  // offer is fixed by its code alone.
  const int count = roll == 0 ? 0 : roll <= 2 ? 2 : roll <= 4 ? 3 : 4;
  QJsonArray offer;
  for (int i = 0; i < count; ++i) {
    const Speed &speed = kSpeeds[i];
    QJsonObject package = broadbandPackageOf(speed);
    package.insert(QStringLiteral("tablepkgId"),
                   QStringLiteral("TP%1%2").arg(speed.megabits).arg(cities().at(address.city).resCode));
    offer.append(package);
  }
  return offer;
}

}  // namespace

ChooserReplies::ChooserReplies(ProductLookup lookup) : lookup_(std::move(lookup)) {}

// Any other business code gives nullopt.
std::optional<ChooserReply> ChooserReplies::answer(const QString &bizCode, const QVariantMap &request) const {
  if (bizCode == QLatin1String("qm0025")) return numbers(request);
  if (bizCode == QLatin1String("qm0024")) return contractPackages(request);
  if (bizCode == QLatin1String("qm0029")) return addresses(request);
  if (bizCode == QLatin1String("qm0035")) return broadbandPackages(request);
  return std::nullopt;
}

// An empty productId counts as no product without calling the lookup.
std::optional<ProductCatalogue::Product> ChooserReplies::product(const QVariantMap &request) const {
  const QString productId = text(request, QStringLiteral("productId"));
  if (productId.isEmpty()) return std::nullopt;
  return lookup_(productId);
}

std::optional<ChooserReply> ChooserReplies::numbers(const QVariantMap &request) const {
  // An empty body returns nothing so the server falls back to its fixture; an unknown product is
  // refused with a failure reply.
  if (request.isEmpty()) return std::nullopt;
  if (!product(request)) return chooserFailure(QStringLiteral("商品不存在"));

  QJsonObject body{{QStringLiteral("types"), numberTypes()}, {QStringLiteral("areas"), numberAreas()}};
  const QString areaId = text(request, QStringLiteral("areaId"));
  int area = 0;  // the branch's own city unless one is asked for
  // An areaId that matches no city leaves area at -1, which yields an empty number list rather
  // than a refusal.
  if (!areaId.isEmpty()) {
    area = -1;
    for (int i = 0; i < cities().size(); ++i)
      if (QString::fromLatin1(cities().at(i).code) == areaId) area = i;
  }
  const QString digits = text(request, QStringLiteral("phoneNum"));
  const QString numType = text(request, QStringLiteral("numType"));

  QList<Number> matching;
  // A phoneNum containing any non-digit also yields an empty list; otherwise its digits may match
  // anywhere in a number.
  if (area >= 0 && allDigits(digits)) {
    for (const Number &number : numberPool(text(request, QStringLiteral("productId")), area)) {
      if (!number.digits.contains(digits)) continue;
      if (!numType.isEmpty() && numType != (number.nice ? QLatin1String("1") : QLatin1String("2"))) continue;
      matching.append(number);
    }
  }
  // A pageCount above kMaxPageCount becomes kMaxPageCount; pages are counted from 1.
  const qint64 pageCount =
      std::min<qint64>(countField(request, QStringLiteral("pageCount"), kDefaultPageCount), kMaxPageCount);
  const qint64 pageIndex = countField(request, QStringLiteral("pageIndex"), 1);
  QJsonArray page;
  // Beyond the last page the list is empty; nothing marks the last one.
  if (pageIndex <= (matching.size() + pageCount - 1) / pageCount) {
    // With 45 matches and 20 per page there are (45 + 19) / 20 = 3 pages, and page 3 covers
    // indices 40 to 44.
    const qint64 first = (pageIndex - 1) * pageCount;
    for (qint64 i = first; i < std::min<qint64>(first + pageCount, matching.size()); ++i) {
      const Number &number = matching.at(i);
      page.append(
          QJsonObject{{QStringLiteral("phoneNum"), number.digits},
                      {QStringLiteral("phoneNumPrice"), QString::number(number.price)},
                      {QStringLiteral("numType"), number.nice ? QStringLiteral("1") : QStringLiteral("2")}});
    }
  }
  body[QStringLiteral("phoneNumObject")] = page;
  return chooserSuccess(body);
}

std::optional<ChooserReply> ChooserReplies::contractPackages(const QVariantMap &request) const {
  if (request.isEmpty()) return std::nullopt;
  const std::optional<ProductCatalogue::Product> phone = product(request);
  if (!phone) return chooserFailure(QStringLiteral("商品不存在"));
  // Only the presence of skuId is checked; its value plays no part in the offer.
  if (text(request, QStringLiteral("skuId")).isEmpty())
    return chooserFailure(QStringLiteral("请先选择商品属性"));

  const QList<int> tiers = tiersOf(*phone);
  const QString lowCost = text(request, QStringLiteral("lowCost"));
  // lowCost chooses the tier. A text that toInt cannot read becomes 0, which no tier list holds,
  // so it is refused.
  const int tier = lowCost.isEmpty() ? tiers.first() : lowCost.toInt();
  if (!tiers.contains(tier)) return chooserFailure(QStringLiteral("无效的套餐档位"));

  const ContractOffer offer = contractOffer(*phone, tier);
  QJsonArray validLowCost;
  for (const int each : tiers) validLowCost.append(QString::number(each));
  return chooserSuccess({{QStringLiteral("packageType"), offer.packages},
                         {QStringLiteral("paMonthData"), offer.periods},
                         {QStringLiteral("validLowCost"), validLowCost}});
}

std::optional<ChooserReply> ChooserReplies::addresses(const QVariantMap &request) const {
  if (request.isEmpty()) return std::nullopt;
  // A request with nothing typed gets an empty address list, not a refusal.
  const QString typed = text(request, QStringLiteral("addrInfo"));
  const QString cityName = text(request, QStringLiteral("city"));
  const qint64 maxRows =
      std::min<qint64>(countField(request, QStringLiteral("maxRows"), kDefaultMaxRows), kMaxPageCount);

  QJsonArray found;
  if (!typed.isEmpty()) {
    for (const Address &address : addressBook()) {
      // Stops at maxRows (10 by default, at most kMaxPageCount) in address-book order.
      if (found.size() >= maxRows) break;
      // Without a city the whole branch is searched.
      if (!cityName.isEmpty() && QString::fromUtf8(cities().at(address.city).name) != cityName) continue;
      // Case-insensitive substring match on the full address name, city and district included.
      if (!address.name.contains(typed, Qt::CaseInsensitive)) continue;
      found.append(QJsonObject{{QStringLiteral("areaName"), address.name},
                               {QStringLiteral("areaCode"), address.code}});
    }
  }
  return chooserSuccess({{QStringLiteral("addrs"), found}});
}

std::optional<ChooserReply> ChooserReplies::broadbandPackages(const QVariantMap &request) const {
  if (request.isEmpty()) return std::nullopt;
  const QString addrId = text(request, QStringLiteral("addrId"));
  const QString cityCode = text(request, QStringLiteral("cityCode"));
  // The address book is rebuilt and searched by exact code; a cityCode naming a different city
  // than the address's is refused.
  for (const Address &address : addressBook()) {
    if (address.code != addrId) continue;
    const City &city = cities().at(address.city);
    if (!cityCode.isEmpty() && cityCode != QString::fromLatin1(city.code))
      return chooserFailure(QStringLiteral("地址不在所选城市"));
    return chooserSuccess({{QStringLiteral("broadbandPackage"),
                            QJsonObject{{QStringLiteral("broadBandPkg"), broadbandOffer(address)},
                                        {QStringLiteral("addrId"), address.code},
                                        {QStringLiteral("usertypeId"), QStringLiteral("1")},
                                        {QStringLiteral("bssProductId"),
                                         QStringLiteral("BSS%1").arg(QString::fromLatin1(city.code))},
                                        {QStringLiteral("alTypeId"), QStringLiteral("2")}}}});
  }
  return chooserFailure(QStringLiteral("地址不存在"));
}

// Searches the pools of every area, so a number chosen in any city is found; an ordinary number's
// price text is "0".
std::optional<QString> ChooserReplies::numberPrice(const QString &productId, const QString &number) const {
  if (productId.isEmpty() || !lookup_(productId)) return std::nullopt;
  for (int area = 0; area < cities().size(); ++area) {
    for (const Number &offered : numberPool(productId, area)) {
      if (offered.digits == number) return QString::number(offered.price);
    }
  }
  return std::nullopt;
}

// Uses the first tier whose offer lists pkgId and looks for the period only there. Because each
// pkgId embeds its tier (LX99, FY99, C59), at most one tier can match. The top tier has no
// 12-month period, so asking for one gives nothing.
std::optional<QString> ChooserReplies::contractPrice(const QString &productId, const QString &pkgId,
                                                     const QString &period) const {
  const std::optional<ProductCatalogue::Product> phone =
      productId.isEmpty() ? std::nullopt : lookup_(productId);
  if (!phone) return std::nullopt;
  for (const int tier : tiersOf(*phone)) {
    const ContractOffer offer = contractOffer(*phone, tier);
    const bool offered =
        std::any_of(offer.packages.begin(), offer.packages.end(), [&](const QJsonValue &each) {
          return each.toObject().value(QStringLiteral("pkgId")).toString() == pkgId;
        });
    if (!offered) continue;
    for (const QJsonValue &each : offer.periods) {
      if (each.toObject().value(QStringLiteral("period")).toString() == period)
        return each.toObject().value(QStringLiteral("rangePrice")).toString();
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// Matches only the four fixed speeds; the per-address tablepkgId is not part of this record.
std::optional<QJsonObject> ChooserReplies::broadbandPackage(const QString &packCode) {
  for (const Speed &speed : kSpeeds) {
    const QJsonObject package = broadbandPackageOf(speed);
    if (package.value(QStringLiteral("packCode")).toString() == packCode) return package;
  }
  return std::nullopt;
}

// One entry per city, in the order of cities().
QJsonArray ChooserReplies::broadbandCities() {
  QJsonArray list;
  for (const City &city : cities())
    list.append(QJsonObject{{QStringLiteral("areaName"), QString::fromUtf8(city.name)},
                            {QStringLiteral("areaCode"), QString::fromLatin1(city.code)},
                            {QStringLiteral("resAreaCode"), QString::fromLatin1(city.resCode)}});
  return list;
}

}  // namespace devserver
