#include "devserver/OrderReplies.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <utility>

#include "devserver/RequestFields.h"

namespace devserver {

namespace {

const QString kOrderRepliesCreateCode = QStringLiteral("qm0026");
const QString kOrderRepliesPaymentCode = QStringLiteral("qm0053");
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

}  // namespace

OrderReplies::OrderReplies(ProductLookup productOf)
    : productOf_(std::move(productOf)), day_(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))) {}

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
  // The product as its pages show it: contract phones and accessories at
  // their discount price, the others at their one price.
  Ordered ordered;
  const QString productId =
      textField(request.value(QStringLiteral("productInfo")).toMap(), QStringLiteral("productId"))
          .value_or(QString());
  if (const auto product = productOf_ && !productId.isEmpty() ? productOf_(productId) : std::nullopt) {
    const bool discounted =
        product->moduleId == QLatin1String("1001") || product->moduleId == QLatin1String("1005");
    ordered = {product->name, discounted ? product->discountPrice : product->sailPrice};
  }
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
