/*
 * Answers the three steps of opening an on-site order's card: reading the customer data,
 * committing the opening, and reporting the card write. Each step finds the order through
 * onSiteCardOrder, which knows the fixture's two orders and every record of
 * OnSiteOrderReplies::orders(). The data step reports an unknown order in the header; the commit
 * and report steps keep header "0000" and put their result in the body's "respCode" and
 * "respDesc". The IMSI depends on the order code alone.
 */
#include "devserver/OnSiteCardReplies.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "devserver/OnSiteOrderReplies.h"
#include "devserver/RequestFields.h"

namespace devserver {

namespace {

const QString kOnSiteCardDataCode = QStringLiteral("qm0048");
const QString kOnSiteCardCommitCode = QStringLiteral("qm0043");
const QString kOnSiteCardReportCode = QStringLiteral("qm0044");

// What the openings need to know of an order of the on-site list.
struct OnSiteCardOrder {
  bool opened = false;
  bool closed = false;
  // For book orders this is true when the order was paid online; only then does the data reply
  // fill in the name, number and address.
  bool identityStored = false;
  QString maskedName;
  QString certNum;
};

std::optional<OnSiteCardOrder> onSiteCardOrder(const QString &orderCode) {
  // The two orders of the list's fixture, then the book the search answers from.
  if (orderCode == QStringLiteral("XC201510120003"))
    return OnSiteCardOrder{false, false, false, QStringLiteral("王*明"), QString()};
  if (orderCode == QStringLiteral("XC201510110021"))
    return OnSiteCardOrder{true, false, true, QStringLiteral("陈*玲"), QStringLiteral("350102198810114321")};
  for (const QJsonValue &order : OnSiteOrderReplies::orders()) {
    if (order[QStringLiteral("orderCode")].toString() != orderCode) continue;
    // The book's record maps as follows: opened when "orderResult" is "0", closed when the state
    // is the closed text, identity stored when paid online; the name stays masked, as the list
    // shows it.
    return OnSiteCardOrder{order[QStringLiteral("orderResult")].toString() == QLatin1String("0"),
                           order[QStringLiteral("orderStatuName")].toString() == QStringLiteral("订单关闭"),
                           order[QStringLiteral("payType")].toString() == QStringLiteral("在线支付"),
                           order[QStringLiteral("custName")].toString(),
                           order[QStringLiteral("certNum")].toString()};
  }
  return std::nullopt;
}

QString onSiteCardText(const QVariantMap &request, const char *name) {
  return textField(request, QString::fromLatin1(name)).value_or(QString());
}

GeneratedReply onSiteCardSuccess(const QJsonObject &body) {
  return GeneratedReply{QStringLiteral("0000"), QStringLiteral("成功"), body};
}

GeneratedReply onSiteCardData(const QString &orderCode) {
  const auto order = onSiteCardOrder(orderCode);
  if (!order) return GeneratedReply{QStringLiteral("0010"), QStringLiteral("订单不存在"), QJsonValue::Null};
  QJsonObject body{{QStringLiteral("orderCode"), orderCode},
                   {QStringLiteral("isRealName"), QStringLiteral("1")},
                   {QStringLiteral("custName"), QString("")},
                   {QStringLiteral("custNo"), QString("")},
                   {QStringLiteral("custAddr"), QString("")}};
  if (order->identityStored) {
    // The list shows the name masked; the order keeps it whole.
    QString fullName = order->maskedName;
    // Each "*" becomes one character, so "陈*玲" becomes "陈小玲"; the address number runs from 1 to
    // 200 and depends on the order code's seed.
    fullName.replace(QLatin1Char('*'), QStringLiteral("小"));
    body[QStringLiteral("isRealName")] = QStringLiteral("0");
    body[QStringLiteral("custName")] = fullName;
    body[QStringLiteral("custNo")] = order->certNum;
    body[QStringLiteral("custAddr")] =
        QStringLiteral("福建省福州市鼓楼区示例路%1号").arg(seedOf(orderCode) % 200 + 1);
  }
  return onSiteCardSuccess(body);
}

GeneratedReply onSiteCardCommit(const QVariantMap &request) {
  const auto result = [](const char *code, const QString &text, std::optional<QString> imsi = std::nullopt) {
    QJsonObject body{{QStringLiteral("respCode"), QString::fromLatin1(code)},
                     {QStringLiteral("respDesc"), text}};
    if (imsi) body[QStringLiteral("imsi")] = *imsi;
    return onSiteCardSuccess(body);
  };
  const QString orderCode = onSiteCardText(request, "orderCode");
  const auto order = onSiteCardOrder(orderCode);
  // The checks run in this order: unknown, closed, already opened, then the submitted data; closed
  // is tested before opened.
  if (!order) return result("1", QStringLiteral("订单不存在"));
  if (order->closed) return result("1", QStringLiteral("订单已关闭，不能开户"));
  // An opened line gets an "imsi" field that is empty rather than left out.
  if (order->opened) return result("2", QStringLiteral("该号码已开户，卡已写好"), QString(""));

  // A card's ICCID: 19 or 20 digits, the last ones possibly hex padding.
  static const QRegularExpression iccidPattern(QStringLiteral("^[0-9A-Fa-f]{19,20}$"));
  bool complete = iccidPattern.match(onSiteCardText(request, "iccid")).hasMatch();
  // The three texts must each be non-empty once the ICCID matches; every failure gives the same
  // reason and names no field.
  for (const char *name : {"custName", "custNo", "custAddr"})
    complete = complete && !onSiteCardText(request, name).isEmpty();
  if (!complete) return result("1", QStringLiteral("开户资料不全"));
  // Nothing is stored, so committing the same order again hands out the same IMSI.
  return result("0", QStringLiteral("提交成功，请写卡"), OnSiteCardReplies::imsiFor(orderCode));
}

GeneratedReply onSiteCardReport(const QVariantMap &request) {
  const auto result = [](const char *code, const QString &text) {
    return onSiteCardSuccess(QJsonObject{{QStringLiteral("respCode"), QString::fromLatin1(code)},
                                         {QStringLiteral("respDesc"), text}});
  };
  const QString status = onSiteCardText(request, "status");
  static const QRegularExpression failedWrite(QStringLiteral("^1\\d+$"));
  // The ICCID is checked before the status, so a report without it is refused even with status
  // "0". A failed write needs "1" and at least one more digit: "12" is recorded, while a bare "1",
  // an empty status or other text falls through to the incomplete-report reply.
  if (onSiteCardText(request, "iccid").isEmpty()) return result("1", QStringLiteral("上报信息不全"));
  if (status == QLatin1String("0")) return result("0", QStringLiteral("开户成功"));
  if (failedWrite.match(status).hasMatch())
    return result("1", QStringLiteral("写卡失败，已记录（状态%1）").arg(status));
  return result("1", QStringLiteral("上报信息不全"));
}

}  // namespace

QString OnSiteCardReplies::imsiFor(const QString &orderCode) {
  // Ten digits hold every 32-bit seed.
  return QStringLiteral("46011%1").arg(seedOf(orderCode), 10, 10, QLatin1Char('0'));
}

std::optional<GeneratedReply> OnSiteCardReplies::answer(const QString &bizCode, const QVariantMap &request) {
  // This is checked before the code, so an empty body on any of the three codes falls back to the
  // fixture; a data request without "orderCode" looks up the empty code and gets "订单不存在".
  if (request.isEmpty()) return std::nullopt;
  if (bizCode == kOnSiteCardDataCode) return onSiteCardData(onSiteCardText(request, "orderCode"));
  if (bizCode == kOnSiteCardCommitCode) return onSiteCardCommit(request);
  if (bizCode == kOnSiteCardReportCode) return onSiteCardReport(request);
  return std::nullopt;
}

}  // namespace devserver
