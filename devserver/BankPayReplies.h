#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "devserver/ReplyParts.h"

namespace devserver {

// The bank-card payment and the scan-to-pay request. The envelope always
// succeeds; the body's "respCode" tells the outcome:
// - "qm0050" asks for an SMS code ("type" "1": "00" when a phone is given)
//   or confirms one ("type" "2": "05" for the stand-in's SMS code, "04"
//   for any other);
// - "qm0049" charges the card: "00" when the order, card and phone are
//   there;
// - "qm0051" answers an order code with the address of a QR picture that
//   this server serves.
// Anything else is refused with "01" and the reason. An empty request body
// gets nothing here, so the server answers with the code's fixture.
class BankPayReplies {
 public:
  static QString codeRequestCode() { return QStringLiteral("qm0050"); }
  static QString payCode() { return QStringLiteral("qm0049"); }
  static QString scanPayCode() { return QStringLiteral("qm0051"); }
  // Where the scan-to-pay picture lies, before the server puts in its own address.
  static QString scanPictureUrl() { return QStringLiteral("{{server}}/img/pay_qr.png"); }

  // `smsCode`: the code the stand-in "sends" for every request.
  explicit BankPayReplies(QString smsCode) : smsCode_(std::move(smsCode)) {}

  std::optional<GeneratedReply> answer(const QString &bizCode, const QVariantMap &request) const;

 private:
  GeneratedReply codeRequest(const QVariantMap &request) const;
  static GeneratedReply pay(const QVariantMap &request);
  static GeneratedReply scanPay(const QVariantMap &request);

  QString smsCode_;
};

}  // namespace devserver
