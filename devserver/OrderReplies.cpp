#include "devserver/OrderReplies.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>
#include <utility>

#include "devserver/RequestFields.h"

namespace devserver {

namespace {

const QString kOrderRepliesCreateCode = QStringLiteral("qm0026");
const QString kOrderRepliesPaymentCode = QStringLiteral("qm0053");
const QString kOrderRepliesCampusModule = QStringLiteral("1018");
const QString kOrderRepliesSuccess = QStringLiteral("0000");
const QString kOrderRepliesAppId = QStringLiteral("wxdemo0000000000");
const QString kOrderRepliesPartnerId = QStringLiteral("1230000109");
const QString kOrderRepliesPackage = QStringLiteral("Sign=WXPay");
// The merchant key the made-up signatures are made with.
const QByteArray kOrderRepliesSigningKey = "salesappdemokey0000000000000000";

OrderReplies::Reply orderRepliesRefusal(const QString &message) {
  return {OrderReplies::failureCode(), message, QJsonValue::Null};
}

// Letters and digits of `text` only, so that made-up ids stay well formed
// whatever code the client sent.
QString orderRepliesAlphanumeric(const QString &text) {
  QString kept;
  for (const QChar c : text) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) kept.append(c);
  }
  return kept;
}

QString orderRepliesPrepayId(const QString &orderCode) {
  return QStringLiteral("wx") + orderRepliesAlphanumeric(orderCode);
}

// 32 capitals and digits, the same for the same order on every run.
QString orderRepliesNonce(const QString &orderCode) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  quint32 state = seedOf(orderCode);
  QString nonce;
  for (int i = 0; i < 32; ++i) {
    state = mix(state + static_cast<quint32>(i));
    nonce.append(QLatin1Char(alphabet[state % (sizeof alphabet - 1)]));
  }
  return nonce;
}

// A reply's text or number as text; "" for anything else.
QString orderRepliesText(const QJsonValue &value) {
  return value.isDouble() ? QString::number(value.toDouble()) : value.toString();
}

// A price text as the product page reads it: a 32-bit float, 0 when it is none.
float orderRepliesFigure(const QJsonValue &value) { return orderRepliesText(value).toFloat(); }

// The record of `list` whose `key` is `value`; nothing for an empty value.
std::optional<QJsonObject> orderRepliesRecordIn(const QJsonValue &list, const QString &key,
                                                const QString &value) {
  if (value.isEmpty()) return std::nullopt;
  for (const QJsonValue &each : list.toArray()) {
    if (orderRepliesText(each.toObject().value(key)) == value) return each.toObject();
  }
  return std::nullopt;
}

}  // namespace

OrderReplies::OrderReplies(const ProductDetails &details, const ChooserReplies &choosers)
    : details_(details),
      choosers_(choosers),
      day_(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))) {}

std::optional<OrderReplies::Reply> OrderReplies::answer(const QString &bizCode, const QVariantMap &request) {
  if (request.isEmpty()) return std::nullopt;
  if (bizCode == kOrderRepliesCreateCode) return createOrder(request);
  if (bizCode == kOrderRepliesPaymentCode) return payment(request);
  return std::nullopt;
}

OrderReplies::Reply OrderReplies::createOrder(const QVariantMap &request) {
  for (const QString &block :
       {QStringLiteral("addrInfo"), QStringLiteral("payInfo"), QStringLiteral("productInfo")}) {
    if (request.value(block).typeId() != QMetaType::QVariantMap)
      return orderRepliesRefusal(QStringLiteral("数据错误"));
  }
  const Ordered ordered = orderedOf(request);
  QString orderCode;
  {
    std::lock_guard lock(mutex_);
    orderCode = QStringLiteral("QL%1%2").arg(day_).arg(++ordersMade_, 4, 10, QLatin1Char('0'));
    ordered_.insert(orderCode, ordered);
  }
  // The same for either pay type: the form picks the next step from its own choice.
  const QJsonObject body{{QStringLiteral("orderCode"), orderCode},
                         {QStringLiteral("postData"), QStringLiteral("orderCode=") + orderCode},
                         {QStringLiteral("postUrl"), paymentPostUrl()},
                         {QStringLiteral("expand"), QJsonValue::Null}};
  return {kOrderRepliesSuccess, QStringLiteral("下单成功"), body};
}

// Added up as the product page added up the "Price" it handed to the order
// form: each number text read as a 32-bit float, summed left to right.
OrderReplies::Ordered OrderReplies::orderedOf(const QVariantMap &request) const {
  const QVariantMap product = request.value(QStringLiteral("productInfo")).toMap();
  const auto field = [&product](const char *name) {
    return textField(product, QLatin1String(name)).value_or(QString());
  };
  const QString moduleId = field("moduleId");
  const QString productId = field("productId");
  const QString pkgId = field("pkgId");

  // The campus order's pkgId names the customer's own product: it pays for
  // the broadband package it chose; the fee its form shows is not charged.
  if (moduleId == kOrderRepliesCampusModule) {
    const QVariantMap broadband =
        request.value(QStringLiteral("expand")).toMap().value(QStringLiteral("broadbrand")).toMap();
    const auto package = ChooserReplies::broadbandPackage(
        textField(broadband, QStringLiteral("essPkgId")).value_or(QString()));
    if (!package) return {};
    return {package->value(QStringLiteral("packDesc")).toString(),
            orderRepliesText(package->value(QStringLiteral("packCost"))).toDouble()};
  }

  Ordered ordered;
  const auto known = productId.isEmpty() ? std::nullopt : details_.productOf(productId);
  if (known) ordered.productName = known->name;

  // The SKUs and SIM packages as the product's page had them.
  const std::optional<GeneratedReply> detail =
      details_.detail({{QStringLiteral("id"), productId}}, QString());
  const QJsonObject page = detail ? detail->body.toObject() : QJsonObject();
  const std::optional<QJsonObject> sku = orderRepliesRecordIn(
      page.value(QStringLiteral("phoneDetail")).toObject().value(QStringLiteral("skuList")),
      QStringLiteral("skuId"), field("skuId"));
  // Insured orders add the SKU's premium; without the SKU it is unknown.
  std::optional<float> premium = 0.0f;
  if (field("vixDrennicFlag") == QLatin1String("1"))
    premium =
        sku ? std::optional(orderRepliesFigure(sku->value(QStringLiteral("ginsengPremium")))) : std::nullopt;

  if (moduleId == QLatin1String("1001") || (moduleId == QLatin1String("1004") && !pkgId.isEmpty())) {
    const std::optional<QString> package = choosers_.contractPrice(productId, pkgId, field("period"));
    const QString cardNum = field("cardNum");
    const std::optional<QString> number =
        cardNum.isEmpty() ? std::optional(QStringLiteral("0")) : choosers_.numberPrice(productId, cardNum);
    if (package && number && premium) ordered.price = package->toFloat() + number->toFloat() + *premium;
  } else if (moduleId == QLatin1String("1004")) {
    if (sku && premium)
      ordered.price = orderRepliesFigure(sku->value(QStringLiteral("discountPrice"))) + *premium;
  } else if (moduleId == QLatin1String("1002")) {
    const QJsonValue packages = page.value(QStringLiteral("simDetail"))
                                    .toObject()
                                    .value(QStringLiteral("bsuiPkg"))
                                    .toObject()
                                    .value(QStringLiteral("packageType"));
    if (const auto package = orderRepliesRecordIn(packages, QStringLiteral("pkgId"), pkgId))
      ordered.price = orderRepliesText(package->value(QStringLiteral("sailPrice"))).toDouble();
  } else if (moduleId == QLatin1String("1005")) {
    if (sku) ordered.price = orderRepliesText(sku->value(QStringLiteral("discountPrice"))).toDouble();
  } else if (moduleId == QLatin1String("1011")) {
    if (const auto package = ChooserReplies::broadbandPackage(pkgId))
      ordered.price = orderRepliesText(package->value(QStringLiteral("packCost"))).toDouble();
  }
  // The page hands other modules' orders over without a price.
  return ordered;
}

OrderReplies::Reply OrderReplies::payment(const QVariantMap &request) {
  const QString orderCode = textField(request, QStringLiteral("orderCode")).value_or(QString());
  if (orderCode.isEmpty()) return orderRepliesRefusal(QStringLiteral("订单编号不能为空"));
  std::lock_guard lock(mutex_);
  // Asking for the result carries "type"; the pay request does not.
  if (request.contains(QStringLiteral("type"))) {
    return {kOrderRepliesSuccess, QStringLiteral("成功"),
            QJsonObject{{QStringLiteral("trade_state"), reportedStates_.value(orderCode, tradeState_)}}};
  }
  payRequestOrders_.insert(orderRepliesPrepayId(orderCode), orderCode);
  return {kOrderRepliesSuccess, QStringLiteral("成功"), payRequest(orderCode)};
}

OrderReplies::Report OrderReplies::reportPayment(const QString &prepayId, const QString &outcome) {
  static const QMap<QString, QString> states = {{QStringLiteral("paid"), QStringLiteral("SUCCESS")},
                                                {QStringLiteral("cancelled"), QStringLiteral("NOTPAY")},
                                                {QStringLiteral("failed"), QStringLiteral("PAYERROR")}};
  const auto state = states.constFind(outcome);
  if (state == states.constEnd()) return Report::UnknownOutcome;
  std::lock_guard lock(mutex_);
  const auto order = payRequestOrders_.constFind(prepayId);
  if (order == payRequestOrders_.constEnd()) return Report::UnknownPayRequest;
  reportedStates_.insert(*order, *state);
  return Report::Taken;
}

std::optional<OrderReplies::PayDetails> OrderReplies::payDetails(const QString &prepayId) const {
  std::lock_guard lock(mutex_);
  const auto order = payRequestOrders_.constFind(prepayId);
  if (order == payRequestOrders_.constEnd()) return std::nullopt;
  // An order of another server run, or not created here, names no product.
  const Ordered ordered = ordered_.value(*order);
  return PayDetails{*order, ordered.productName, ordered.price, payee()};
}

QJsonObject OrderReplies::payRequest(const QString &orderCode) {
  const QString prepayId = orderRepliesPrepayId(orderCode);
  const QString nonce = orderRepliesNonce(orderCode);
  const QString timestamp = QString::number(QDateTime::currentSecsSinceEpoch());
  // Signed as the chat app's payments are: the fields in name order, then the key.
  const QString signedText =
      QStringLiteral("appid=%1&noncestr=%2&package=%3&partnerid=%4&prepayid=%5&timestamp=%6")
          .arg(kOrderRepliesAppId, nonce, kOrderRepliesPackage, kOrderRepliesPartnerId, prepayId, timestamp);
  const QByteArray sign = QCryptographicHash::hash(signedText.toUtf8() + "&key=" + kOrderRepliesSigningKey,
                                                   QCryptographicHash::Md5)
                              .toHex()
                              .toUpper();
  return {{QStringLiteral("appid"), kOrderRepliesAppId},
          {QStringLiteral("partnerid"), kOrderRepliesPartnerId},
          {QStringLiteral("prepayid"), prepayId},
          {QStringLiteral("packageArg"), kOrderRepliesPackage},
          {QStringLiteral("noncestr"), nonce},
          {QStringLiteral("timestamp"), timestamp},
          {QStringLiteral("sign"), QString::fromLatin1(sign)}};
}

void OrderReplies::setTradeState(const QString &state) {
  std::lock_guard lock(mutex_);
  tradeState_ = state;
}

QString OrderReplies::tradeState() const {
  std::lock_guard lock(mutex_);
  return tradeState_;
}

QString OrderReplies::fillIn(const QString &page, const QMap<QString, QString> &values) {
  static const QRegularExpression key(QStringLiteral("\\{\\{([A-Za-z0-9_]+)\\}\\}"));
  QString filled;
  qsizetype done = 0;
  for (const QRegularExpressionMatch &match : key.globalMatch(page)) {
    const auto value = values.constFind(match.captured(1));
    if (value == values.constEnd()) continue;
    filled += QStringView(page).mid(done, match.capturedStart() - done);
    filled += *value;
    done = match.capturedEnd();
  }
  filled += QStringView(page).mid(done);
  return filled;
}

}  // namespace devserver
