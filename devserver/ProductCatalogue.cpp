/*
 * Builds a fixed shop catalogue from the tables below and answers product-list requests from it.
 * The constructor turns the brands and the card, accessory and broadband kinds into each module's
 * categories. It then runs the add* builders, which multiply the tables out into products_, each
 * module numbered from its own id base; one plan goes to webOnly_ instead. Listing days, sales and
 * price offsets come from mix() of a running number. answer() filters products_ by module,
 * category and search key, sorts with the product id as the tie-break, cuts out one page and adds
 * the module's category list.
 */
#include "devserver/ProductCatalogue.h"

#include <QJsonArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "devserver/FixtureStore.h"
#include "devserver/RequestFields.h"

namespace devserver {
namespace {

using Product = ProductCatalogue::Product;
using Category = ProductCatalogue::Category;

// Every product's listing day lies 0 to 299 days after this one, because numbered() adds seed %
// 300.
const QDate kFirstListing(2015, 1, 5);

// Prices the way shops write them: whole yuan ending in 9 above a hundred.
double shopPrice(double value) {
  // Below 100 the value is only rounded, e.g. 49.5 becomes 50. From 100 up the units are replaced
  // by 9, e.g. 2738 becomes 2739 and 1238.4 becomes 1239, so a price can rise by up to 9.
  if (value < 100) return std::round(value);
  return std::floor(value / 10) * 10 + 9;
}

struct Brand {
  const char *id;
  const char *name;
};
// The ids double as the category ids of phone products and as the type list of modules 1001 and
// 1004.
const std::array<Brand, 6> kBrands = {{
    {"1", "苹果"},
    {"2", "华为"},
    {"3", "三星"},
    {"4", "小米"},
    {"5", "中兴"},
    {"6", "酷派"},
}};

struct PhoneModel {
  int brand;  // index into kBrands
  const char *model;
  const char *network;
  std::array<const char *, 2> storage;
  // The larger storage costs price + storageExtra, e.g. Mate 7 32G costs 2999 + 500 = 3499.
  double price;  // of the smaller storage
  double storageExtra;
};
// Each model yields 4 contract products (2 storages × 2 plans) and 6 bare phones (2 storages × 3
// colours), 72 and 108 products in all.
const std::array<PhoneModel, 18> kPhoneModels = {{
    {0, "iPhone 6s", "全网通", {"16G", "64G"}, 5288, 1000},
    {0, "iPhone 6s Plus", "全网通", {"16G", "64G"}, 6088, 1000},
    {0, "iPhone 6", "全网通", {"16G", "64G"}, 4488, 800},
    {1, "Mate 7", "全网通", {"16G", "32G"}, 2999, 500},
    {1, "P8", "Veltra 4G", {"16G", "64G"}, 2888, 600},
    {1, "荣耀 7", "全网通", {"16G", "64G"}, 1999, 400},
    {2, "Galaxy S6", "Veltra 4G", {"32G", "64G"}, 4588, 800},
    {2, "Galaxy Note 5", "全网通", {"32G", "64G"}, 5288, 800},
    {2, "Galaxy A8", "Veltra 4G", {"16G", "32G"}, 2599, 300},
    {3, "小米 4", "Veltra 4G", {"16G", "64G"}, 1499, 500},
    {3, "小米 Note", "全网通", {"16G", "64G"}, 2299, 500},
    {3, "红米 Note 2", "Veltra 4G", {"16G", "32G"}, 799, 200},
    {4, "天机 Axon", "全网通", {"32G", "64G"}, 2499, 500},
    {4, "星星 2号", "Veltra 4G", {"8G", "16G"}, 1199, 200},
    {4, "远航 3", "Veltra 4G", {"8G", "16G"}, 999, 200},
    {5, "大神 F2", "全网通", {"8G", "16G"}, 799, 200},
    {5, "锋尚 Pro", "Veltra 4G", {"16G", "32G"}, 1299, 200},
    {5, "锋尚 2", "Veltra 4G", {"8G", "16G"}, 699, 100},
}};

struct Colour {
  const char *name;
  const char *picture;
};
const std::array<Colour, 6> kColours = {{
    {"金色", "cat_phone_gold.png"},
    {"银色", "cat_phone_silver.png"},
    {"深空灰", "cat_phone_grey.png"},
    {"白色", "cat_phone_white.png"},
    {"玫瑰金", "cat_phone_rose.png"},
    {"蓝色", "cat_phone_blue.png"},
}};

const std::array<const char *, 4> kPhoneNotes = {"顺丰包邮，七天无理由退换", "赠送一年碎屏保障",
                                                 "下单立减 100 元", "送原装充电宝"};

// The brand and the model, the brand once where the model starts with it
// ("小米 Note", not "小米 小米 Note").
QString phoneTitle(const PhoneModel &model) {
  const QString brand = QString::fromUtf8(kBrands[model.brand].name);
  const QString name = QString::fromUtf8(model.model);
  return name.startsWith(brand + QLatin1Char(' ')) ? name : brand + QLatin1Char(' ') + name;
}

// The phone's colours: three of the palette, a different three per model.
std::array<int, 3> coloursOf(int model) { return {model % 6, (model + 1) % 6, (model + 3) % 6}; }

struct Plan {
  const char *name;
  const char *desc;  // %1: the monthly fee
  // contractPrice is shopPrice(discountPrice × (1 − rebate)). E.g. a discount price of 2739 under
  // the first plan gives 1917.3, shown as 1919.
  double rebate;     // the share of the price that the contract takes off
};
const std::array<Plan, 2> kPlans = {{
    {"存费送机", "预存话费送手机，月租 %1 元起，每月 1G 国内流量", 0.3},
    {"购机送费", "购机入网，每月返还话费 %1 元，共 24 个月", 0.15},
}};

struct CardKind {
  const char *id;
  const char *category;
  const char *name;  // %1: the monthly fee
  const char *desc;  // %1: the data, %2: the minutes
  const char *picture;
};
// Four kinds × ten tiers make 40 card products, ids 12001 to 12040. A kind's id is also the
// category of its cards.
const std::array<CardKind, 4> kCardKinds = {{
    {"21", "4G套餐卡", "Veltra 4G 乐享套餐卡 %1元档", "每月 %1 国内流量，%2 分钟国内通话",
     "cat_sim_orange.png"},
    {"22", "流量卡", "Veltra 4G 流量卡 %1元档", "纯流量卡，每月 %1 国内流量", "cat_sim_blue.png"},
    {"23", "校园卡", "Veltra 飞扬 校园卡 %1元档", "校园专享，每月 %1 省内流量，%2 分钟本地通话",
     "cat_sim_green.png"},
    {"24", "靓号卡", "Veltra 4G 靓号卡 %1元档", "尾号 AABB 靓号，每月 %1 国内流量", "cat_sim_red.png"},
}};

struct CardTier {
  int fee;
  const char *data;
  int minutes;
};
// A card's price is two months' fees less 0, 10 or 20, e.g. the 19-yuan tier sells at 38, 28 or
// 18.
const std::array<CardTier, 10> kCardTiers = {{
    {19, "300M", 50},
    {29, "500M", 100},
    {39, "800M", 150},
    {49, "1G", 200},
    {59, "1.5G", 300},
    {76, "2G", 400},
    {106, "3G", 600},
    {136, "4G", 800},
    {166, "6G", 1000},
    {196, "8G", 1500},
}};

struct AccessoryKind {
  const char *id;
  const char *category;
  const char *picture;
  std::array<const char *, 4> items;
  std::array<const char *, 2> variants;
  std::array<double, 4> prices;
};
// Each kind has four items in two variants, 40 products in all. prices[i] is the price of items[i]
// in its first variant.
const std::array<AccessoryKind, 5> kAccessoryKinds = {{
    {"51",
     "手机壳",
     "cat_case.png",
     {"iPhone 6s 保护壳", "iPhone 6s Plus 保护壳", "华为 Mate 7 保护壳", "三星 Galaxy S6 保护壳"},
     {"硅胶", "真皮"},
     {49, 59, 39, 45}},
    {"52",
     "充电器",
     "cat_charger.png",
     {"原装 5V/2A 充电器", "快充 9V/2A 充电器", "双口 USB 充电器", "车载充电器"},
     {"白色", "黑色"},
     {59, 99, 69, 79}},
    {"53",
     "耳机",
     "cat_headset.png",
     {"入耳式线控耳机", "头戴式耳机", "蓝牙运动耳机", "HiFi 耳机"},
     {"白色", "黑色"},
     {79, 299, 199, 399}},
    {"54",
     "移动电源",
     "cat_powerbank.png",
     {"移动电源 5000mAh", "移动电源 10000mAh", "移动电源 13000mAh", "移动电源 20000mAh"},
     {"聚合物", "铝合金"},
     {69, 99, 129, 169}},
    {"55",
     "数据线",
     "cat_cable.png",
     {"Lightning 数据线", "Micro USB 数据线", "Type-C 数据线", "三合一数据线"},
     {"1米", "2米"},
     {49, 19, 29, 59}},
}};

struct BroadbandKind {
  const char *id;
  const char *category;
  const char *speed;
  double yearPrice;
  const char *picture;
};
// Each kind is sold for two terms and three order types, 18 products in all. yearPrice is the base
// that the term and order factors multiply.
const std::array<BroadbandKind, 3> kBroadbandKinds = {{
    {"61", "20M宽带", "20M", 600, "cat_router_white.png"},
    {"62", "50M宽带", "50M", 840, "cat_router_black.png"},
    {"63", "100M光纤", "100M", 1200, "cat_fiber.png"},
}};
const std::array<const char *, 2> kBroadbandTerms = {"包年", "两年"};
const std::array<const char *, 3> kBroadbandOrders = {"新装", "续约", "提速"};

struct FusionTier {
  int fee;
  const char *speed;
};
// The six fusion plans follow the 18 broadband products in module 1011 and are priced at a year of
// fees less 20 percent, e.g. 129 × 12 × 0.8 = 1238.4, shown as 1239.
const std::array<FusionTier, 6> kFusionTiers = {{
    {129, "20M"},
    {169, "50M"},
    {199, "50M"},
    {239, "100M"},
    {299, "100M"},
    {399, "100M"},
}};

// The fields that every product gets the same way: the running number in its
// module, and from it the listing day and sales.
Product numbered(const QString &moduleId, int idBase, int index, int salesScale) {
  // The id is idBase + index. The same number seeds mix() for the listing day and, mixed once
  // more, for the sales count, which lies from 0 to salesScale − 1. Each add* builder counts index
  // from 0, so a module's ids run on from its base without gaps.
  Product product;
  product.moduleId = moduleId;
  product.productId = QString::number(idBase + index);
  const quint32 seed = mix(static_cast<quint32>(idBase + index));
  product.listed = kFirstListing.addDays(seed % 300);
  product.sellCount = static_cast<int>(mix(seed) % static_cast<quint32>(salesScale));
  return product;
}

void addContractPhones(QList<Product> &products) {
  int index = 0;
  for (int m = 0; m < static_cast<int>(kPhoneModels.size()); ++m) {
    const PhoneModel &model = kPhoneModels[m];
    for (int s = 0; s < 2; ++s) {
      for (const Plan &plan : kPlans) {
        Product product = numbered(QStringLiteral("1001"), 11001, index++, 900);
        const double price = model.price + s * model.storageExtra;
        // E.g. model 3 with the larger storage and the first plan is named "华为 Mate 7 全网通 32G 合约机
        // 存费送机".
        product.name = QStringLiteral("%1 %2 %3 合约机 %4")
                           .arg(phoneTitle(model), QString::fromUtf8(model.network),
                                QString::fromUtf8(model.storage[s]), QString::fromUtf8(plan.name));
        // The plan's fee is 136 for phones over 3000 and 76 otherwise.
        product.desc = QString::fromUtf8(plan.desc).arg(price > 3000 ? 136 : 76);
        // The picture is the first or second of the model's three colours, chosen by storage.
        // coloursOf() gives the offsets 0, 1 and 3 from the model's index modulo 6, e.g. model 5
        // gets colours 5, 0 and 2.
        product.picture = QString::fromUtf8(kColours[coloursOf(m)[s]].picture);
        product.categoryId = QString::fromUtf8(kBrands[model.brand].id);
        product.sailPrice = price;
        // The discount is 100 to 250 below the list price in steps of 50, then shop-rounded, e.g.
        // 2999 − 150 = 2849 stays 2849.
        product.discountPrice = shopPrice(price - 100 - 50 * (mix(index) % 4));
        product.contractPrice = shopPrice(product.discountPrice * (1 - plan.rebate));
        products.append(product);
      }
    }
  }
}

void addPhones(QList<Product> &products) {
  int index = 0;
  for (int m = 0; m < static_cast<int>(kPhoneModels.size()); ++m) {
    const PhoneModel &model = kPhoneModels[m];
    for (int s = 0; s < 2; ++s) {
      for (const int colour : coloursOf(m)) {
        Product product = numbered(QStringLiteral("1004"), 14001, index++, 1500);
        const double price = model.price + s * model.storageExtra;
        product.name =
            QStringLiteral("%1 %2 %3 %4")
                .arg(phoneTitle(model), QString::fromUtf8(model.network), QString::fromUtf8(model.storage[s]),
                     QString::fromUtf8(kColours[colour].name));
        // When note % 5 is 0, desc stays unset and productObject() sends it as null. Otherwise
        // note % 4 picks one of the four notes.
        const quint32 note = mix(static_cast<quint32>(index) * 7u);
        if (note % 5 != 0) product.desc = QString::fromUtf8(kPhoneNotes[note % kPhoneNotes.size()]);
        product.picture = QString::fromUtf8(kColours[colour].picture);
        product.categoryId = QString::fromUtf8(kBrands[model.brand].id);
        // Bare phones sell at one price (see Product), a little under the
        // model's.
        product.sailPrice = shopPrice(price - 50 * (1 + mix(index + 99) % 5));
        product.discountPrice = product.sailPrice;
        product.contractPrice = product.sailPrice;
        products.append(product);
      }
    }
  }
}

void addCards(QList<Product> &products) {
  int index = 0;
  for (const CardKind &kind : kCardKinds) {
    for (const CardTier &tier : kCardTiers) {
      Product product = numbered(QStringLiteral("1002"), 12001, index++, 3000);
      product.name = QString::fromUtf8(kind.name).arg(tier.fee);
      // Not every kind names the minutes, so the markers are filled by hand.
      product.desc = QString::fromUtf8(kind.desc)
                         .replace(QStringLiteral("%1"), QString::fromUtf8(tier.data))
                         .replace(QStringLiteral("%2"), QString::number(tier.minutes));
      product.picture = QString::fromUtf8(kind.picture);
      product.categoryId = QString::fromUtf8(kind.id);
      // The card comes with two months' fees paid in advance, less a little
      // for some; at one price (see Product).
      product.sailPrice = tier.fee * 2 - 10 * (mix(index) % 3);
      product.discountPrice = product.sailPrice;
      product.contractPrice = product.sailPrice;
      products.append(product);
    }
  }
}

void addAccessories(QList<Product> &products) {
  int index = 0;
  for (const AccessoryKind &kind : kAccessoryKinds) {
    for (int i = 0; i < static_cast<int>(kind.items.size()); ++i) {
      for (int v = 0; v < static_cast<int>(kind.variants.size()); ++v) {
        Product product = numbered(QStringLiteral("1005"), 15001, index++, 600);
        product.name = QStringLiteral("Veltra 优品 %1 %2")
                           .arg(QString::fromUtf8(kind.items[i]), QString::fromUtf8(kind.variants[v]));
        // When mix(index × 13) % 3 is 0, the accessory gets no description.
        if (mix(static_cast<quint32>(index) * 13u) % 3 != 0)
          product.desc = QStringLiteral("%1正品，全国联保").arg(QString::fromUtf8(kind.category));
        product.picture = QString::fromUtf8(kind.picture);
        product.categoryId = QString::fromUtf8(kind.id);
        // The second variant adds 10 to the item's price, and the discount takes 0 to 15 off in
        // steps of 5. E.g. the HiFi headset in black lists at 409 and sells at 394 to 409.
        // contractPrice follows the discount.
        product.sailPrice = kind.prices[i] + 10 * v;
        product.discountPrice = product.sailPrice - 5 * (mix(index) % 4);
        product.contractPrice = product.discountPrice;
        products.append(product);
      }
    }
  }
}

void addBroadband(QList<Product> &products) {
  int index = 0;
  for (const BroadbandKind &kind : kBroadbandKinds) {
    for (int t = 0; t < static_cast<int>(kBroadbandTerms.size()); ++t) {
      for (int o = 0; o < static_cast<int>(kBroadbandOrders.size()); ++o) {
        Product product = numbered(QStringLiteral("1011"), 16001, index++, 400);
        product.name = QStringLiteral("Veltra 宽带 %1 %2 %3")
                           .arg(QString::fromUtf8(kind.speed), QString::fromUtf8(kBroadbandTerms[t]),
                                QString::fromUtf8(kBroadbandOrders[o]));
        product.desc =
            QStringLiteral("%1 光纤到户，上门安装，%2内不限时长")
                .arg(QString::fromUtf8(kind.speed), t == 0 ? QStringLiteral("一年") : QStringLiteral("两年"));
        product.picture = QString::fromUtf8(kind.picture);
        product.categoryId = QString::fromUtf8(kind.id);
        // One price for the term (see Product); a speed-up costs less.
        product.sailPrice = shopPrice(kind.yearPrice * (t == 0 ? 1 : 1.8) * (o == 2 ? 0.7 : 0.85));
        product.discountPrice = product.sailPrice;
        product.contractPrice = product.sailPrice;
        products.append(product);
      }
    }
  }
  // The fusion plans keep counting index, so their ids 16019 to 16024 follow the broadband ones.
  // Their category 64 is the one the constructor appends to module 1011.
  for (const FusionTier &tier : kFusionTiers) {
    Product product = numbered(QStringLiteral("1011"), 16001, index++, 400);
    product.name = QStringLiteral("Veltra 4G+ 宽带融合套餐 %1元 含 %2 宽带")
                       .arg(tier.fee)
                       .arg(QString::fromUtf8(tier.speed));
    product.desc = QStringLiteral("手机与宽带一起办，月付 %1 元").arg(tier.fee);
    product.picture = QStringLiteral("cat_fusion.png");
    product.categoryId = QStringLiteral("64");
    product.sailPrice = shopPrice(tier.fee * 12 * 0.8);
    product.discountPrice = product.sailPrice;
    product.contractPrice = product.sailPrice;
    products.append(product);
  }
}

QJsonArray typeListOf(const QList<Category> &categories) {
  // The "全部" entry comes first with an empty id, which answer() treats as no category filter.
  QJsonArray list{
      QJsonObject{{QStringLiteral("id"), QString("")}, {QStringLiteral("name"), QStringLiteral("全部")}}};
  for (const Category &category : categories)
    list.append(QJsonObject{{QStringLiteral("id"), category.id}, {QStringLiteral("name"), category.name}});
  return list;
}

// Sorts products by the order's key; products with equal keys keep the order
// of their ids, so that pages never overlap.
void sortProducts(QList<const Product *> &list, ProductCatalogue::Order order) {
  using Order = ProductCatalogue::Order;
  // All ids in products_ are distinct five-digit texts, so string comparison gives numeric order.
  // The tie-break therefore makes the comparison a strict total order for std::sort.
  const auto byId = [](const Product *a, const Product *b) { return a->productId < b->productId; };
  std::function<bool(const Product *, const Product *)> before;
  switch (order) {
    case Order::SalesAscending:
      before = [](const Product *a, const Product *b) { return a->sellCount < b->sellCount; };
      break;
    case Order::SalesDescending:
      before = [](const Product *a, const Product *b) { return a->sellCount > b->sellCount; };
      break;
    case Order::PriceAscending:
      before = [](const Product *a, const Product *b) { return a->discountPrice < b->discountPrice; };
      break;
    case Order::PriceDescending:
      before = [](const Product *a, const Product *b) { return a->discountPrice > b->discountPrice; };
      break;
    case Order::Oldest:
      before = [](const Product *a, const Product *b) { return a->listed < b->listed; };
      break;
    case Order::Newest:
      before = [](const Product *a, const Product *b) { return a->listed > b->listed; };
      break;
  }
  // Two products the key finds equal fall back to byId. E.g. two phones with the same sales count
  // come out lower id first in either sales order.
  std::sort(list.begin(), list.end(), [&](const Product *a, const Product *b) {
    if (before(a, b)) return true;
    if (before(b, a)) return false;
    return byId(a, b);
  });
}

}  // namespace

// brands_ serves both phone modules and is also the type list when the request names no known
// module.
ProductCatalogue::ProductCatalogue() {
  for (const Brand &brand : kBrands)
    brands_.append({QString::fromUtf8(brand.id), QString::fromUtf8(brand.name)});
  QList<Category> cards;
  for (const CardKind &kind : kCardKinds)
    cards.append({QString::fromUtf8(kind.id), QString::fromUtf8(kind.category)});
  QList<Category> accessories;
  for (const AccessoryKind &kind : kAccessoryKinds)
    accessories.append({QString::fromUtf8(kind.id), QString::fromUtf8(kind.category)});
  QList<Category> broadband;
  for (const BroadbandKind &kind : kBroadbandKinds)
    broadband.append({QString::fromUtf8(kind.id), QString::fromUtf8(kind.category)});
  // The fusion category is added only here, not in kBroadbandKinds, so it has no broadband kind of
  // its own.
  broadband.append({QStringLiteral("64"), QStringLiteral("融合套餐")});

  modules_ = {
      {QStringLiteral("1001"), QStringLiteral("办合约"), brands_},
      {QStringLiteral("1002"), QStringLiteral("选号卡"), cards},
      {QStringLiteral("1004"), QStringLiteral("购手机"), brands_},
      {QStringLiteral("1005"), QStringLiteral("买配件"), accessories},
      {QStringLiteral("1011"), QStringLiteral("装宽带"), broadband},
  };

  addContractPhones(products_);
  addCards(products_);
  addPhones(products_);
  addAccessories(products_);
  addBroadband(products_);

  // The mall's 56-yuan plan, sold on its web pages only.
  Product plan = numbered(QStringLiteral("1002"), 10056, 0, 3000);
  plan.name = QStringLiteral("Veltra 4G+ 畅享套餐");
  plan.desc = QStringLiteral("月租 56 元，每月 500M 国内流量");
  plan.picture = QStringLiteral("plan_56.png");
  plan.categoryId = QStringLiteral("21");
  plan.sailPrice = 56;
  plan.discountPrice = plan.sailPrice;
  plan.contractPrice = plan.sailPrice;
  // webOnly_ is kept out of products_, so answer() never lists this plan; its id is 10056.
  webOnly_.append(plan);
}

QJsonObject ProductCatalogue::answer(const QVariantMap &request) const {
  // An empty or unknown moduleId matches no module, and the search then runs over every module's
  // products.
  const QString moduleId = textField(request, QStringLiteral("moduleId")).value_or(QString());
  const auto module = std::find_if(modules_.begin(), modules_.end(),
                                   [&](const Module &candidate) { return candidate.id == moduleId; });
  const bool oneModule = module != modules_.end();
  const QString brand = textField(request, QStringLiteral("phoneBrand")).value_or(QString());
  const QString category = textField(request, QStringLiteral("speciseId")).value_or(QString());
  const QString searchKey = textField(request, QStringLiteral("searchKey")).value_or(QString());

  QList<const Product *> found;
  for (const Product &product : products_) {
    if (oneModule && product.moduleId != moduleId) continue;
    // phoneBrand and speciseId are both matched against categoryId, so a request giving two
    // different ones finds nothing.
    if (!brand.isEmpty() && product.categoryId != brand) continue;
    if (!category.isEmpty() && product.categoryId != category) continue;
    // The key is searched in the name and the description, ignoring case. A product without a
    // description is matched on its name alone.
    if (!searchKey.isEmpty() && !product.name.contains(searchKey, Qt::CaseInsensitive) &&
        !product.desc.value_or(QString()).contains(searchKey, Qt::CaseInsensitive))
      continue;
    found.append(&product);
  }

  const qint64 sortType = countField(request, QStringLiteral("sortType"), 0);
  // A sortType outside the Order range falls back to Newest.
  const Order order =
      sortType >= static_cast<int>(Order::SalesAscending) && sortType <= static_cast<int>(Order::Newest)
          ? static_cast<Order>(sortType)
          : Order::Newest;
  sortProducts(found, order);

  // The page size is capped at kMaxPageCount, and a missing pageIndex means the first page.
  const qint64 pageCount =
      std::min<qint64>(countField(request, QStringLiteral("pageCount"), kDefaultPageCount), kMaxPageCount);
  const qint64 pageIndex = countField(request, QStringLiteral("pageIndex"), 1);
  QJsonArray dataList;
  // Compared before multiplying, so that an absurd page number cannot overflow.
  if (pageIndex - 1 < (found.size() + pageCount - 1) / pageCount) {
    const qint64 first = (pageIndex - 1) * pageCount;
    for (qint64 i = first; i < std::min<qint64>(first + pageCount, found.size()); ++i)
      dataList.append(productObject(*found.at(i)));
  }

  // With a known module the type list is that module's categories; otherwise it is the brands.
  const QJsonObject productType{
      {QStringLiteral("typeList"), typeListOf(oneModule ? module->categories : brands_)}};
  return {{QStringLiteral("dataList"), dataList}, {QStringLiteral("productType"), productType}};
}

// Prices go out through money() and the sales count goes out as text. An unset desc becomes JSON
// null, and the image address is the server placeholder followed by "img/" and the picture.
QJsonObject ProductCatalogue::productObject(const Product &product) {
  return {
      {QStringLiteral("productId"), product.productId},
      {QStringLiteral("name"), product.name},
      {QStringLiteral("imgURL"),
       FixtureStore::serverPlaceholder() + QStringLiteral("img/") + product.picture},
      {QStringLiteral("desc"), product.desc ? QJsonValue(*product.desc) : QJsonValue(QJsonValue::Null)},
      {QStringLiteral("sellCount"), QString::number(product.sellCount)},
      {QStringLiteral("sailPrice"), money(product.sailPrice)},
      {QStringLiteral("discountPrice"), money(product.discountPrice)},
      {QStringLiteral("contractPrice"), money(product.contractPrice)},
      {QStringLiteral("clickUrl"), clickUrlOf(product)},
      {QStringLiteral("moduleId"), product.moduleId},
  };
}

// E.g. card 12001 gets the placeholder followed by
// "emallcardorder/numbCardDetail.do?productId=12001&moduleId=1002". Modules 1001, 1004 and 1005
// share the contract page.
QString ProductCatalogue::clickUrlOf(const Product &product) {
  // The mall's detail pages, one per kind of goods; each opens the native
  // product detail screen.
  QString page = QStringLiteral("emallorder/choiceTreatyDetail.do");
  if (product.moduleId == QLatin1String("1002")) page = QStringLiteral("emallcardorder/numbCardDetail.do");
  if (product.moduleId == QLatin1String("1011")) page = QStringLiteral("emallorder/choicebroadBandDetail.do");
  return FixtureStore::serverPlaceholder() + page + QStringLiteral("?productId=") + product.productId +
         QStringLiteral("&moduleId=") + product.moduleId;
}

}  // namespace devserver
