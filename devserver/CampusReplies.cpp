/*
 * Answers the campus customer checks and the converged-package code from a fixed customer table.
 * answer routes by business code, and customerCheck looks the number up in the table before
 * reading methodType. Every reply goes through campusReply, which puts the outcome into the body
 * while the envelope succeeds.
 */
#include "devserver/CampusReplies.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include "devserver/RequestFields.h"

namespace devserver {

namespace {

// One fixed customer; its text fields are C strings converted when a reply is built.
struct CampusCustomer {
  const char *number;
  const char *localName;  // nullptr: the reply names no place
  const char *areaCode;
  const char *localNet;
  const char *product;
  const char *netType;
  const char *productId;  // nullptr: JSON null
  const char *skuId;      // nullptr: JSON null
  const char *idNumber;
};

const QList<CampusCustomer> &campusCustomers() {
  static const QList<CampusCustomer> list = {
      {"13959100001", "福州市", "350100", "0591", "P4G58", "4G", "30671", "SKU059101", "110101198506150019"},
      {"13959200002", nullptr, "350200", "0592", "P4G98", "4G", nullptr, nullptr, "350203199512120021"},
      {"13959500003", "泉州市", "350500", "0595", "P2G18", "2G", "30672", "SKU059503", "350503200001015678"},
      {"13959100004", "福州市", "350100", "0591", "P4G58", "4G", "30671", "SKU059101", "440106199003070132"},
  };
  return list;
}

// Matches the whole number exactly; when none matches, the result is nullptr.
const CampusCustomer *campusCustomerOf(const QString &number) {
  for (const CampusCustomer &customer : campusCustomers()) {
    if (number == QLatin1String(customer.number)) return &customer;
  }
  return nullptr;
}

// Lets a missing product or SKU id appear as JSON null instead of being left out.
QJsonValue campusTextOrNull(const char *text) {
  return text == nullptr ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromUtf8(text));
}

GeneratedReply campusReply(bool passed, const QString &description, QJsonObject more = {}) {
  // The outcome is the string "1" or "0", not a number.
  more.insert(QStringLiteral("respCode"), passed ? QStringLiteral("1") : QStringLiteral("0"));
  more.insert(QStringLiteral("respDesc"), description);
  return {QStringLiteral("0000"), QStringLiteral("成功"), more};
}

}  // namespace

std::optional<GeneratedReply> CampusReplies::answer(const QString &bizCode, const QVariantMap &request) const {
  if (request.isEmpty()) return std::nullopt;
  if (bizCode == QLatin1String("qm0042")) return customerCheck(request);
  if (bizCode == QLatin1String("qm0046")) return convergedCode(request);
  return std::nullopt;
}

GeneratedReply CampusReplies::customerCheck(const QVariantMap &request) const {
  const QString number = textField(request, QStringLiteral("svcNum")).value_or(QString());
  const QString method = textField(request, QStringLiteral("methodType")).value_or(QString());
  const CampusCustomer *customer = campusCustomerOf(number);
  // An unknown number is refused whatever the methodType, even an unknown one.
  if (customer == nullptr) return campusReply(false, QStringLiteral("该号码不是校园宽带可办理用户"));
  const QJsonObject ids{{QStringLiteral("productId"), campusTextOrNull(customer->productId)},
                        {QStringLiteral("skuId"), campusTextOrNull(customer->skuId)}};
  // Method 1 returns the ids and the number's properties; localname is added only when the
  // customer has one.
  if (method == QLatin1String("1")) {
    QJsonObject property{{QStringLiteral("product"), QString::fromLatin1(customer->product)},
                         {QStringLiteral("areaCode"), QString::fromLatin1(customer->areaCode)},
                         {QStringLiteral("local_net"), QString::fromLatin1(customer->localNet)},
                         {QStringLiteral("net_type"), QString::fromLatin1(customer->netType)}};
    if (customer->localName != nullptr)
      property.insert(QStringLiteral("localname"), QString::fromUtf8(customer->localName));
    QJsonObject body = ids;
    body.insert(QStringLiteral("svcNumProperty"), property);
    return campusReply(true, QStringLiteral("号码校验通过"), body);
  }
  // Methods 1 to 3 carry productId and skuId; method 4 carries neither.
  if (method == QLatin1String("2")) return campusReply(true, QStringLiteral("验证码已发送，请注意查收"), ids);
  if (method == QLatin1String("3")) {
    // The typed yzCode must equal the configured SMS code.
    const bool right = textField(request, QStringLiteral("yzCode")).value_or(QString()) == smsCode_;
    return campusReply(right, right ? QStringLiteral("验证成功") : QStringLiteral("验证码错误"), ids);
  }
  if (method == QLatin1String("4")) {
    // The typed ID is upper-cased before the comparison, so letter case in what was typed does not
    // matter against upper-case letters in the table.
    const bool owner = textField(request, QStringLiteral("cDCardId")).value_or(QString()).toUpper() ==
                       QLatin1String(customer->idNumber);
    return campusReply(owner, owner ? QStringLiteral("校验通过") : QStringLiteral("身份证号码与手机号码不匹配"));
  }
  return campusReply(false, QStringLiteral("未知的校验方式"));
}

GeneratedReply CampusReplies::convergedCode(const QVariantMap &request) {
  const QString package = textField(request, QStringLiteral("netEssPkgId")).value_or(QString());
  const QString phonePackage = textField(request, QStringLiteral("phoneEssPkgId")).value_or(QString());
  // net_type is taken from the request, not from the customer table, so the caller must pass the
  // number's type.
  const QString netType = textField(request, QStringLiteral("net_type")).value_or(QString());
  if (package.isEmpty() || phonePackage.isEmpty())
    return campusReply(false, QStringLiteral("缺少套餐信息，无法办理融合宽带"));
  // Only exactly "4G" passes; "2G" or "4g" is refused.
  if (netType != QLatin1String("4G")) return campusReply(false, QStringLiteral("该号码套餐不能办理融合宽带"));
  // The code joins both package ids after "RH": netEssPkgId "N100" with phoneEssPkgId "P4G58"
  // gives "RHN100P4G58".
  return campusReply(true, QStringLiteral("成功"),
                     {{QStringLiteral("rhPackegeCode"), QStringLiteral("RH%1%2").arg(package, phonePackage)}});
}

}  // namespace devserver
