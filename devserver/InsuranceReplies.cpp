/*
 * Checks a phone-insurance order and, if it passes, numbers it from a counter that all requests
 * share. A missing or empty field is refused before the IMEI is looked at, and a refusal uses up
 * no number.
 */
#include "devserver/InsuranceReplies.h"

#include <QDate>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include "devserver/RequestFields.h"

namespace devserver {

// The date is taken once, when the server starts, so codes keep that date past midnight.
InsuranceReplies::InsuranceReplies() : day_(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))) {}

std::optional<GeneratedReply> InsuranceReplies::answer(const QString &code, const QVariantMap &request) {
  if (code != bizCode() || request.isEmpty()) return std::nullopt;
  for (const QString &field :
       {QStringLiteral("custName"), QStringLiteral("custPhoneNum"), QStringLiteral("custCertNum"),
        QStringLiteral("phoneBrand"), QStringLiteral("phoneModel"), QStringLiteral("phoneImeiNum")}) {
    if (textField(request, field).value_or(QString()).isEmpty())
      return GeneratedReply{failureCode(), missingFieldMessage(), QJsonValue::Null};
  }
  static const QRegularExpression imei(QStringLiteral("^[0-9]{15}$"));
  if (!imei.match(*textField(request, QStringLiteral("phoneImeiNum"))).hasMatch())
    return GeneratedReply{failureCode(), badImeiMessage(), QJsonValue::Null};

  std::lock_guard lock(mutex_);
  // The field width is a minimum, so the first order on day 20151012 is "BX201510120001" and the
  // 10000th order gets five count digits; the lock keeps two pool threads from drawing the same
  // count.
  const QString orderCode = QStringLiteral("BX%1%2").arg(day_).arg(++ordersMade_, 4, 10, QLatin1Char('0'));
  return GeneratedReply{QStringLiteral("0000"), QStringLiteral("投保成功"),
                        QJsonObject{{QStringLiteral("orderCode"), orderCode}}};
}

}  // namespace devserver
