/*
 * Tests the qm0041 order search against a running DevServer, comparing the codes it answers with
 * the order book from OnSiteOrderReplies::orders(). formConditions() is the request the search
 * form sends before any change, and codesFor() posts a request and collects the answered codes in
 * order. bookCodes() filters the book in its own order, so each equality checks both which orders
 * come back and their sequence. The tests cover the default search, start/count windows, each
 * filter field, and refusal of window values that are not whole numbers.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSet>
#include <functional>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/OnSiteOrderReplies.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
using devserver::OnSiteOrderReplies;
using namespace servertest;

namespace {

class OnSiteOrderRepliesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(server.start(), 0); }

  QJsonObject ask(const QJsonObject &body) {
    const auto result = postBody(server, "qm0041", body);
    EXPECT_TRUE(result);
    if (!result) return {};
    EXPECT_EQ(result->status, 200);
    return decodeReply(result->body);
  }

  // The conditions as the search form sends them before anything is changed.
  static QJsonObject formConditions() {
    return {{"@class", "com.tkrz.app.mapp.model.req.QM0041Request"},
            {"orderCode", ""},
            {"phone", ""},
            {"certNum", ""},
            {"developCode", "QD4401060023"},
            {"enterWorker", ""},
            {"orderResult", ""},
            {"telePhoneOrderId", ""},
            {"orderTypeResult", "0"},
            {"count", "20"},
            {"start", "0"}};
  }

  // The codes of the orders a successful search answered.
  QStringList codesFor(const QJsonObject &request) {
    const QJsonObject reply = ask(request);
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    const QJsonObject body = reply.value("body").toObject();
    // Inner respCode "1" marks a search that ran, separate from the "0000" envelope header.
    EXPECT_EQ(body.value("respCode"), "1");
    QStringList codes;
    for (const QJsonValue &order : body.value("orderData").toArray()) codes << order["orderCode"].toString();
    return codes;
  }

  static QStringList bookCodes(const std::function<bool(const QJsonObject &)> &keep) {
    QStringList codes;
    for (const QJsonValue &order : OnSiteOrderReplies::orders()) {
      if (keep(order.toObject())) codes << order["orderCode"].toString();
    }
    return codes;
  }

  DevServer server;
};

TEST_F(OnSiteOrderRepliesTest, TheFormsFirstSearchFindsTheAgentsOrdersInEveryState) {
  // The default form filters only on orderTypeResult "0" and its developCode; the empty fields
  // narrow nothing.
  const QStringList mine = bookCodes([](const QJsonObject &order) {
    return order["orderTypeResult"] == "0" && order["developCode"] == "QD4401060023";
  });
  EXPECT_EQ(codesFor(formConditions()), mine);
  QSet<QString> states;
  QSet<QString> results;
  for (const QJsonValue &order : OnSiteOrderReplies::orders()) {
    if (!mine.contains(order["orderCode"].toString())) continue;
    states.insert(order["orderStatuName"].toString());
    results.insert(order["orderResult"].toString());
    // Every row the list shows is there.
    for (const char *key : {"custName", "mainNumber", "orderAmount", "payType", "createTime", "orderId",
                            "receiveTel", "developAgent"}) {
      EXPECT_FALSE(order[key].toString().isEmpty()) << key;
    }
  }
  // The default search must cover all three statuses and both results.
  EXPECT_EQ(states, (QSet<QString>{"待开卡", "已开通", "订单关闭"}));
  EXPECT_EQ(results, (QSet<QString>{"0", "1"}));
  // More than five orders are needed so that start "5" leaves a non-empty second page.
  EXPECT_GT(mine.size(), 5) << "enough for a second page";
}

// The client pages by five with twenty per answer: the windows overlap.
TEST_F(OnSiteOrderRepliesTest, AnswersTheWindowFromStart) {
  const QStringList all = codesFor(formConditions());
  QJsonObject second = formConditions();
  second["start"] = "5";
  EXPECT_EQ(codesFor(second), all.mid(5));
  QJsonObject narrow = formConditions();
  narrow["count"] = "2";
  // count "2" trims the answer to the first two orders.
  EXPECT_EQ(codesFor(narrow), all.mid(0, 2));
  QJsonObject beyond = formConditions();
  // A start equal to the number found gives an empty list plus the no-match text in the inner
  // respDesc.
  beyond["start"] = QString::number(all.size());
  const QJsonObject reply = ask(beyond);
  EXPECT_EQ(reply["body"]["orderData"].toArray(), QJsonArray());
  EXPECT_EQ(reply["body"]["respDesc"], "没有符合条件的订单");
}

TEST_F(OnSiteOrderRepliesTest, EveryFilledConditionMustHold) {
  // field() builds a predicate that compares one string field of a book order with a fixed value.
  const auto field = [](const char *name, const char *value) {
    return [name, value](const QJsonObject &order) {
      return order[name].toString() == QString::fromUtf8(value);
    };
  };
  struct Case {
    const char *what;
    QJsonObject changes;
    std::function<bool(const QJsonObject &)> expected;
  };
  const auto mine = field("developCode", "QD4401060023");
  // Clearing developCode lifts the agent filter, so the telephone-marketing case matches on
  // telePhoneOrderId alone and the centralised case matches every type-2 order.
  const std::vector<Case> cases = {
      {"opened",
       {{"orderResult", "0"}},
       [&](const QJsonObject &o) { return mine(o) && o["orderResult"] == "0"; }},
      {"not opened",
       {{"orderResult", "1"}},
       [&](const QJsonObject &o) { return mine(o) && o["orderResult"] == "1"; }},
      {"telephone marketing",
       {{"orderTypeResult", "1"}, {"developCode", ""}, {"telePhoneOrderId", "DX0051"}},
       field("telePhoneOrderId", "DX0051")},
      {"centralised opening, any worker",
       {{"orderTypeResult", "2"}, {"developCode", ""}},
       field("orderTypeResult", "2")},
      {"by phone", {{"phone", "18013714186"}}, field("receiveTel", "18013714186")},
      {"by order code", {{"orderCode", "XC201512140005"}}, field("orderCode", "XC201512140005")},
      {"by ID number", {{"certNum", "350121199107075678"}}, field("certNum", "350121199107075678")},
      {"another agent's order", {{"developCode", "QD3502000017"}}, field("developCode", "QD3502000017")},
      {"nothing matches", {{"orderCode", "XC0"}}, [](const QJsonObject &) { return false; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    QJsonObject request = formConditions();
    for (auto it = c.changes.begin(); it != c.changes.end(); ++it) request[it.key()] = it.value();
    const QStringList expected = bookCodes(c.expected);
    EXPECT_EQ(codesFor(request), expected);
    // Every case except the last must expect at least one order, so no filter can pass by matching
    // nothing.
    if (QString(c.what) != "nothing matches") {
      EXPECT_FALSE(expected.isEmpty());
    }
  }
}

TEST_F(OnSiteOrderRepliesTest, AWindowThatIsNoWholeNumberIsRefused) {
  // A non-number, a negative number, a null count and an absent start must each give header
  // "0010".
  for (const auto &[key, value] : std::vector<std::pair<QString, QJsonValue>>{
           {"start", "x"}, {"start", "-5"}, {"count", QJsonValue::Null}, {"start", QJsonValue()}}) {
    SCOPED_TRACE(key.toStdString());
    QJsonObject request = formConditions();
    // A default-constructed QJsonValue is undefined and marks the key for removal instead of
    // assignment.
    if (value.isUndefined()) {
      request.remove(key);
    } else {
      request[key] = value;
    }
    const QJsonObject reply = ask(request);
    EXPECT_EQ(headerOf(reply).value("respCode"), "0010");
  }
}

}  // namespace
