/*
 * Builds the message-centre reply: a fixed list of seven messages, returned for any non-empty
 * request whatever its fields say. Link messages carry a "clickUrl" and notices do not, except one
 * notice that is given a link. Every link begins with the same "{{server}}/" text as
 * FixtureStore::serverPlaceholder().
 */
#include "devserver/MessageCenterReplies.h"

#include <QJsonObject>

namespace devserver {

namespace {

const QString kMessageCenterCode = QStringLiteral("qm0038");

// A link message has the notice's fields with "msg_desc" in place of "msg_content", plus its
// target in "clickUrl"; all texts are read as UTF-8.
QJsonObject messageCenterLink(const char *type, const char *title, const char *desc, const char *time,
                              const char *link) {
  return {{QStringLiteral("msg_type"), QString::fromUtf8(type)},
          {QStringLiteral("msg_title"), QString::fromUtf8(title)},
          {QStringLiteral("msg_desc"), QString::fromUtf8(desc)},
          {QStringLiteral("msg_time"), QString::fromUtf8(time)},
          {QStringLiteral("clickUrl"), QString::fromUtf8(link)}};
}

QJsonObject messageCenterNotice(const char *type, const char *title, const char *content, const char *time) {
  return {{QStringLiteral("msg_type"), QString::fromUtf8(type)},
          {QStringLiteral("msg_title"), QString::fromUtf8(title)},
          {QStringLiteral("msg_content"), QString::fromUtf8(content)},
          {QStringLiteral("msg_time"), QString::fromUtf8(time)}};
}

}  // namespace

std::optional<GeneratedReply> MessageCenterReplies::answer(const QString &bizCode,
                                                           const QVariantMap &request) {
  // The request's fields are never read; only whether the body is empty decides between this list
  // and the fixture.
  if (bizCode != kMessageCenterCode || request.isEmpty()) return std::nullopt;
  return GeneratedReply{QStringLiteral("0000"), QStringLiteral("成功"),
                        QJsonObject{{QStringLiteral("msgs"), messages()}}};
}

QJsonArray MessageCenterReplies::messages() {
  // Built as a notice and then given a "clickUrl", so it carries "msg_content" and also a link,
  // unlike every other entry.
  QJsonObject linkedNotice =
      messageCenterNotice("2", "门店盘点提醒", "本周五 18:00 前请完成门店库存盘点。", "2015-10-09 17:45");
  // A notice opens nothing, even with a link.
  linkedNotice.insert(QStringLiteral("clickUrl"), QStringLiteral("{{server}}/wap/plain.html"));
  // The reply keeps this order, newest time first; the "10.0" type and the last entry's date
  // without a clock part are sent exactly as written.
  return {
      messageCenterLink("10", "合约机限时特惠", "iPhone 6s 合约机直降500元，限时三天。", "2015-10-12 09:30",
                        "{{server}}/emallorder/choiceTreaty.do?moduleId=1001"),
      messageCenterLink("10", "新品推荐", "iPhone 6s 16G 存费送机，预存话费即可带走新机。",
                        "2015-10-11 20:15",
                        "{{server}}/emallorder/choiceTreatyDetail.do?productId=11001&moduleId=1001"),
      messageCenterNotice("1", "系统维护通知", "10月15日 00:00-02:00 系统维护，期间暂停下单。",
                          "2015-10-11 18:00"),
      messageCenterLink("10.0", "积分兑换活动", "积分可兑换话费和流量，活动至月底结束。", "2015-10-10 10:00",
                        "{{server}}/wap/zt/points/index.html"),
      linkedNotice,
      messageCenterNotice(
          "1", "十月销售政策调整",
          "自10月16日起，合约机存费送机档位调整为 76 元和 136 元两档；号卡首充满 100 元送 50 元话费，"
          "分 5 个月返还；宽带新装用户赠送路由器一台，数量有限，送完即止。请各门店及时更新宣传物料，"
          "并向客户说明新旧政策的区别。",
          "2015-10-08 08:00"),
      messageCenterLink("10", "流量包上新", "4G 流量包 10 元 500M，当月有效。", "2015-10-06",
                        "{{server}}/wap/flow/index.html"),
  };
}

}  // namespace devserver
