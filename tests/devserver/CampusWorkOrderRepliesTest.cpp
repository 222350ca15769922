/*
 * Tests the qm0052 work-order search over the wire. Any filled term finds orders, and when several
 * terms are filled they must all hold for the same order. Terms that match different orders, an
 * unknown order code or an order code of spaces all find nothing. Each listed order carries its
 * code and createTime but not the card or device number it was matched on. Two reserved order
 * codes are refused with 0010, one with a message and one with none.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <vector>

#include "devserver/CampusWorkOrderReplies.h"
#include "devserver/DevServer.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::CampusWorkOrderReplies;
using devserver::DevServer;
using namespace servertest;

namespace {

class CampusWorkOrderRepliesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(server.start(), 0); }

  QJsonObject ask(const QString &orderCode, const QString &cardNo, const QString &phoneNum,
                  const QString &deviceCode) {
    // @class names the request type; empty strings stand for terms the user left blank.
    const QJsonObject body{{"@class", "com.tkrz.app.mapp.model.req.QM0052Request"},
                           {"orderCode", orderCode},
                           {"cardNo", cardNo},
                           {"phoneNum", phoneNum},
                           {"deviceCode", deviceCode}};
    const auto result = postBody(server, "qm0052", body);
    EXPECT_TRUE(result);
    // An empty object on failure makes the caller's respCode check fail instead of crashing.
    return result ? decodeReply(result->body) : QJsonObject();
  }

  DevServer server;
};

TEST_F(CampusWorkOrderRepliesTest, AnyFilledTermFindsItsOrdersAndEveryFilledTermMustHold) {
  struct Case {
    const char *name;
    QString orderCode, cardNo, phoneNum, deviceCode;
    QStringList found;
  };
  const std::vector<Case> cases = {
      {"the order number", "XY201510120104", "", "", "", {"XY201510120104"}},
      {"an ID number of two orders", "", "440106199703152718", "", "", {"XY201510090012", "XY201509020086"}},
      {"an ID number ending in a small x", "", "44030619980620531x", "", "", {"XY201510120104"}},
      {"the phone number", "", "", "18998304412", "", {"XY201510130027"}},
      {"the device number", "", "", "", "GZHY-A2-0921", {"XY201510140055"}},
      {"ID and device number of one order",
       "",
       "440106199703152718",
       "",
       "GZHY-C12-0318",
       {"XY201509020086"}},
      {"terms of two different orders", "XY201510120104", "", "18998304412", "", {}},
      {"an unknown order number", "XY209912310001", "", "", "", {}},
      {"only spaces", " ", "", "", "", {}},
  };
  // Every search succeeds at the envelope level, even the one that finds nothing.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = ask(c.orderCode, c.cardNo, c.phoneNum, c.deviceCode);
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    QStringList codes;
    // A missing body or orderList reads as an empty array, so finding nothing gives an empty list.
    for (const QJsonValue &order : reply["body"]["orderList"].toArray()) {
      codes << order["orderCode"].toString();
      // What the book matches on is the server's own.
      EXPECT_FALSE(order.toObject().contains("cardNo"));
      EXPECT_FALSE(order.toObject().contains("deviceCode"));
      EXPECT_TRUE(order.toObject().contains("createTime"));
    }
    // The list comparison is ordered, so two matches must come back in the book's order.
    EXPECT_EQ(codes, c.found);
  }
}

TEST_F(CampusWorkOrderRepliesTest, TheBookHoldsAFinishedOrderAndOneWithoutWorkOrderStatus) {
  const QJsonArray orders =
      ask("", "440106199703152718", "", "").value("body").toObject().value("orderList").toArray();
  // The ID number matches two orders; the second has a status entry with an empty iomStatus.
  ASSERT_EQ(orders.size(), 2);
  const QJsonValue finished = orders.at(1).toObject().value("pniStatusList").toArray().at(0);
  EXPECT_EQ(finished.toObject().value("iomStatus"), "");
  const QJsonObject unstarted = ask("XY201510130027", "", "", "")
                                    .value("body")
                                    .toObject()
                                    .value("orderList")
                                    .toArray()
                                    .at(0)
                                    .toObject();
  EXPECT_EQ(unstarted.value("orderCode"), "XY201510130027");
  // This order has no pniStatusList key at all, not an empty one.
  EXPECT_FALSE(unstarted.contains("pniStatusList"));
}

TEST_F(CampusWorkOrderRepliesTest, TwoOrderNumbersAreRefusedWithAndWithoutAMessage) {
  const QJsonObject refused = ask(CampusWorkOrderReplies::kRefusedCode, "", "", "");
  EXPECT_EQ(headerOf(refused).value("respCode"), "0010");
  EXPECT_EQ(headerOf(refused).value("respMsg"), CampusWorkOrderReplies::refusalMessage());
  const QJsonObject silent = ask(CampusWorkOrderReplies::kRefusedSilentlyCode, "", "", "");
  EXPECT_EQ(headerOf(silent).value("respCode"), "0010");
  // The silent refusal sends respMsg as null rather than as empty text.
  EXPECT_TRUE(headerOf(silent).value("respMsg").isNull());
}

}  // namespace
