/*
 * Answers the area request from a fixed table. Without a city code it returns the broadband
 * choosers' city list; with one it returns the counties stored under that code. Each entry is an
 * areaName/areaCode object inside an "areas" array.
 */
#include "devserver/AreaReplies.h"

#include <QJsonObject>
#include <QList>
#include <utility>

#include "devserver/RequestFields.h"

namespace devserver {

namespace {

// The only business code answered here; every other code gets nothing.
const QString kAreaRepliesCode = QStringLiteral("qm0034");

struct AreaRepliesCity {
  const char *code;
  QList<std::pair<const char *, const char *>> counties;  // name, code
};

// Keyed by the city codes of ChooserReplies::broadbandCities().
const QList<AreaRepliesCity> &areaRepliesCounties() {
  // Built once on first use. Names are UTF-8 literals and codes plain ASCII, and counties converts
  // each accordingly.
  static const QList<AreaRepliesCity> list = {
      {"350100",
       {{"鼓楼区", "350102"},
        {"台江区", "350103"},
        {"仓山区", "350104"},
        {"马尾区", "350105"},
        {"晋安区", "350111"},
        {"长乐区", "350112"},
        {"闽侯县", "350121"},
        {"连江县", "350122"},
        {"罗源县", "350123"},
        {"闽清县", "350124"},
        {"永泰县", "350125"},
        {"平潭县", "350128"},
        {"福清市", "350181"}}},
      {"350200",
       {{"思明区", "350203"},
        {"海沧区", "350205"},
        {"湖里区", "350206"},
        {"集美区", "350211"},
        {"同安区", "350212"},
        {"翔安区", "350213"}}},
      {"350300",
       {{"城厢区", "350302"},
        {"涵江区", "350303"},
        {"荔城区", "350304"},
        {"秀屿区", "350305"},
        {"仙游县", "350322"}}},
      {"350500",
       {{"鲤城区", "350502"},
        {"丰泽区", "350503"},
        {"洛江区", "350504"},
        {"泉港区", "350505"},
        {"惠安县", "350521"},
        {"安溪县", "350524"},
        {"永春县", "350525"},
        {"德化县", "350526"},
        {"石狮市", "350581"},
        {"晋江市", "350582"},
        {"南安市", "350583"}}},
  };
  return list;
}

QJsonObject areaRepliesEntry(const QString &name, const QString &code) {
  return QJsonObject{{QStringLiteral("areaName"), name}, {QStringLiteral("areaCode"), code}};
}

}  // namespace

std::optional<ChooserReplies::Reply> AreaReplies::answer(const QString &bizCode, const QVariantMap &request) {
  if (bizCode != kAreaRepliesCode || request.isEmpty()) return std::nullopt;
  // A missing cityCode reads as empty, so both cases select the city list rather than a county
  // list.
  const QString cityCode = textField(request, QStringLiteral("cityCode")).value_or(QString());
  const QJsonArray areas = cityCode.isEmpty() ? cities() : counties(cityCode);
  // The reply is always a success, even when the list is empty.
  return ChooserReplies::Reply{QStringLiteral("0000"), QStringLiteral("成功"),
                               QJsonObject{{QStringLiteral("areas"), areas}}};
}

QJsonArray AreaReplies::cities() {
  // As the broadband choosers offer them, with the resource area code the
  // campus order sends.
  return ChooserReplies::broadbandCities();
}

QJsonArray AreaReplies::counties(const QString &cityCode) {
  QJsonArray list;
  for (const AreaRepliesCity &city : areaRepliesCounties()) {
    // A city not in the table, such as "350400", gives an empty array; "350200" gives its six
    // districts in table order.
    if (cityCode != QLatin1String(city.code)) continue;
    for (const auto &[name, code] : city.counties)
      list.append(areaRepliesEntry(QString::fromUtf8(name), QString::fromLatin1(code)));
  }
  return list;
}

}  // namespace devserver
