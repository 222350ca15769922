/*
 * Holds a fixed book of thirteen on-site orders and answers the order search from it.
 * onSiteOrderRecord turns each entry into the JSON record that the list shows. orders() builds all
 * the records; answer() filters them with onSiteOrderMatches and then cuts the requested window.
 * OnSiteCardReplies and OpeningReplies also read these records to find an order's state. The book
 * is a function-local static that is built once and never changed.
 */
#include "devserver/OnSiteOrderReplies.h"

#include <QJsonObject>

#include "devserver/RequestFields.h"

namespace devserver {

namespace {

const QString kOnSiteOrdersCode = QStringLiteral("qm0041");
const QString kOnSiteAgent = QStringLiteral("QD4401060023");

struct OnSiteOrder {
  const char *code;
  bool opened;
  const char *state;
  const char *customer;
  const char *number;
  const char *amount;  // in thousandths of a yuan, as the server counts
  const char *payType;
  const char *created;
  const char *certNum;
  const char *orderType;  // "0" agent, "1" telephone marketing, "2" centralised opening
  const char *agentId;    // the id of the order type's own field
  const char *cardType;
};

// The book is sorted newest first by creation time: eight agent orders of "QD4401060023", one of
// another agent, two telephone-marketing orders and two centralised-opening orders.
const QList<OnSiteOrder> &onSiteOrderBook() {
  static const QList<OnSiteOrder> book = {
      {"XC201512150007", false, "待开卡", "王*明", "15313716267", "50000", "现场支付", "2015-12-15 10:05:33",
       "350102199001011234", "0", "QD4401060023", "普通白卡"},
      {"XC201512150006", false, "待开卡", "林*华", "18013714186", "100000", "在线支付", "2015-12-15 09:41:20",
       "350103198805052345", "0", "QD4401060023", "4G白卡"},
      {"XC201512140005", true, "已开通", "陈*玲", "17713712105", "50000", "现场支付", "2015-12-14 16:47:02",
       "350104199203033456", "0", "QD4401060023", "普通白卡"},
      {"XC201512140004", false, "订单关闭", "黄*强", "18913710024", "30000", "货到付款",
       "2015-12-14 11:12:45", "350111198512124567", "0", "QD4401060023", "4G白卡"},
      {"XC201512130003", false, "待开卡", "吴*芳", "13313717943", "199000", "在线支付", "2015-12-13 15:30:18",
       "350121199107075678", "0", "QD4401060023", "4G白卡"},
      {"XC201512130002", true, "已开通", "郑*伟", "18913718888", "88000", "现场支付", "2015-12-13 10:02:57",
       "350122198909096789", "0", "QD4401060023", "普通白卡"},
      {"XC201512120011", false, "待开卡", "刘*军", "13313713781", "50000", "现场支付", "2015-12-12 17:20:09",
       "350181199303037890", "0", "QD4401060023", "普通白卡"},
      {"XC201512120010", true, "已开通", "张*丽", "17313711700", "100000", "在线支付", "2015-12-12 09:15:36",
       "350203198702028901", "0", "QD4401060023", "4G白卡"},
      {"XC201512110009", false, "待开卡", "杨*波", "18013719619", "50000", "现场支付", "2015-12-11 14:44:11",
       "350205199404049012", "0", "QD3502000017", "普通白卡"},
      {"XC201512110008", false, "待开卡", "何*婷", "18113717538", "30000", "货到付款", "2015-12-11 10:27:48",
       "350206199006060123", "1", "DX0051", "4G白卡"},
      {"XC201512100007", true, "已开通", "罗*平", "13313715457", "50000", "现场支付", "2015-12-10 16:05:22",
       "350211198808081234", "1", "DX0051", "普通白卡"},
      {"XC201512100006", false, "待开卡", "谢*红", "18013713376", "199000", "在线支付", "2015-12-10 11:38:03",
       "350212199212122345", "2", "GH10086", "4G白卡"},
      {"XC201512090005", false, "订单关闭", "许*东", "15313711295", "50000", "现场支付",
       "2015-12-09 09:51:40", "350213198611113456", "2", "GH10086", "普通白卡"},
  };
  return book;
}

QJsonObject onSiteOrderRecord(const OnSiteOrder &order) {
  const QString type = QString::fromLatin1(order.orderType);
  const QString agentId = QString::fromLatin1(order.agentId);
  // Every value goes out as text. "orderId" is "3001" plus the code's last three characters, so
  // "XC201512150007" gives "3001007". The number is used for both "mainNumber" and "receiveTel".
  // Of "developCode", "telePhoneOrderId" and "enterWorker", only the one for the order's type
  // holds the id and the others are empty, so a search on "developCode" "QD4401060023" finds the
  // eight agent orders of that agent.
  return {
      {QStringLiteral("orderCode"), QString::fromLatin1(order.code)},
      {QStringLiteral("orderResult"), order.opened ? QStringLiteral("0") : QStringLiteral("1")},
      {QStringLiteral("orderStatuName"), QString::fromUtf8(order.state)},
      {QStringLiteral("custName"), QString::fromUtf8(order.customer)},
      {QStringLiteral("mainNumber"), QString::fromLatin1(order.number)},
      {QStringLiteral("orderAmount"), QString::fromLatin1(order.amount)},
      {QStringLiteral("payType"), QString::fromUtf8(order.payType)},
      {QStringLiteral("createTime"), QString::fromLatin1(order.created)},
      {QStringLiteral("orderId"), QStringLiteral("3001") + QString::fromLatin1(order.code).right(3)},
      {QStringLiteral("receiveTel"), QString::fromLatin1(order.number)},
      {QStringLiteral("developAgent"), QString::fromUtf8(order.cardType)},
      {QStringLiteral("certNum"), QString::fromLatin1(order.certNum)},
      {QStringLiteral("orderTypeResult"), type},
      {QStringLiteral("developCode"), type == QLatin1String("0") ? agentId : QString("")},
      {QStringLiteral("telePhoneOrderId"), type == QLatin1String("1") ? agentId : QString("")},
      {QStringLiteral("enterWorker"), type == QLatin1String("2") ? agentId : QString("")},
  };
}

// Every condition that the search fills in must hold; an empty one holds.
bool onSiteOrderMatches(const QJsonObject &order, const QVariantMap &request) {
  const auto condition = [&request](const char *name) {
    return textField(request, QString::fromLatin1(name)).value_or(QString());
  };
  const auto field = [&order](const char *name) { return order.value(QString::fromLatin1(name)).toString(); };
  const QString phone = condition("phone");
  // The phone may match either number field; the records fill both with the same number.
  if (!phone.isEmpty() && phone != field("receiveTel") && phone != field("mainNumber")) return false;
  for (const char *name : {"orderCode", "certNum", "orderResult", "orderTypeResult", "developCode",
                           "telePhoneOrderId", "enterWorker"}) {
    const QString wanted = condition(name);
    // The comparison is exact and case-sensitive, so a partial order code or an id written
    // differently matches nothing.
    if (!wanted.isEmpty() && wanted != field(name)) return false;
  }
  return true;
}

std::optional<qint64> onSiteOrderWholeNumber(const QVariantMap &request, const char *name) {
  const auto text = textField(request, QString::fromLatin1(name));
  // A missing field, text that is not a whole number such as "5.0" or "abc", and a negative value
  // all give nothing; "0" is accepted.
  if (!text) return std::nullopt;
  bool ok = false;
  const qint64 value = text->toLongLong(&ok);
  return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

QJsonArray OnSiteOrderReplies::orders() {
  QJsonArray all;
  for (const OnSiteOrder &order : onSiteOrderBook()) all.append(onSiteOrderRecord(order));
  return all;
}

std::optional<GeneratedReply> OnSiteOrderReplies::answer(const QString &bizCode, const QVariantMap &request) {
  if (bizCode != kOnSiteOrdersCode || request.isEmpty()) return std::nullopt;
  const auto start = onSiteOrderWholeNumber(request, "start");
  const auto count = onSiteOrderWholeNumber(request, "count");
  // Both are required: a body with conditions but no paging gets the "数据错误" refusal, not the full
  // list.
  if (!start || !count)
    return GeneratedReply{QStringLiteral("0010"), QStringLiteral("数据错误"), QJsonValue::Null};

  QJsonArray matching;
  // Matching runs over the whole book before the window is cut, so "start" counts matching orders,
  // not positions in the book.
  for (const QJsonValue &order : orders()) {
    if (onSiteOrderMatches(order.toObject(), request)) matching.append(order);
  }
  QJsonArray window;
  // For example, with no conditions all 13 orders match; start 10 with count 20 returns the last
  // three, and start 13 or count 0 returns none.
  for (qint64 i = *start; i < matching.size() && i < *start + *count; ++i) window.append(matching.at(i));
  // An empty window changes only "respDesc"; the header "0000" and the body's "respCode" "1" stay
  // the same either way.
  const QString text = window.isEmpty() ? QStringLiteral("没有符合条件的订单") : QStringLiteral("查询成功");
  return GeneratedReply{QStringLiteral("0000"), QStringLiteral("成功"),
                        QJsonObject{{QStringLiteral("respCode"), QStringLiteral("1")},
                                    {QStringLiteral("respDesc"), text},
                                    {QStringLiteral("orderData"), window}}};
}

}  // namespace devserver
