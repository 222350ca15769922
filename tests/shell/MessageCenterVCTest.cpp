/*
 * Tests MessageCenterVC on the ScreenStackTest fixture, against the dev server's "qm0038" business
 * code. Each opening through the screen registry clears the app badge and sends one request for
 * page 1 of 20 messages. The tests check the title bar, table and empty-list picture, and how a
 * message record becomes a row: date plate, timeline dot and line, bubble, and a text whose link
 * line is orange. They also cover the one-second failure overlay, routing of tapped link rows to
 * recorder screens, and that a reply arriving after the screen left changes nothing.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

#include "platform/ApplicationBadge.h"
#include "platform/Clock.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "shell/MessageCenterVC.h"
#include "shell/ShellScreens.h"
#include "shell/UrlParser.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/TitleBar.h"

namespace {

// Screens a link message can route to. The fixture replaces each with a recorder, so routing is
// observed without real screens.
const QStringList kRoutedScreens = {"ProductsListVC", "NewProductDetailVC", "ShowWebVC"};

// With an invalid link the clickUrl key is left out, so "no link" differs from an empty or null
// one.
QVariantMap linkMessage(const QVariant &type, const QString &title, const QString &desc, const QVariant &link,
                        const QString &time = "2015-10-12 09:30") {
  QVariantMap message{{"msg_type", type}, {"msg_title", title}, {"msg_desc", desc}, {"msg_time", time}};
  if (link.isValid()) message.insert("clickUrl", link);
  return message;
}

// A notice has type "1" and keeps its body under msg_content, not msg_desc as a link message does.
QVariantMap notice(const QString &title, const QString &content, const QString &time = "2015-10-11 18:00") {
  return {{"msg_type", "1"}, {"msg_title", title}, {"msg_content", content}, {"msg_time", time}};
}

IndexPath row(int number) { return IndexPath::indexPathForRow_inSection(number, 0); }

// qobject_cast yields null when the tagged view is of another type.
template <class T>
T *part(TableViewCell *cell, int tag) {
  return qobject_cast<T *>(cell->viewWithTag(tag));
}

class MessageCenterVCTest : public ScreenStackTest {
 protected:
  // Recorders are registered before the base SetUp builds the stack, so the registry holds them
  // from the start.
  void SetUp() override {
    registerShellScreens();
    for (const QString &name : kRoutedScreens) {
      // Each recorder logs its name and arguments in `opened` and returns a NamedScreen. The tests
      // tell which screen is on top from its objectName.
      ScreenRegistry::registerScreen(name, [this, name](const QVariantMap &arguments) -> ViewController * {
        opened << qMakePair(name, arguments);
        return new NamedScreen(name);
      });
    }
    ScreenStackTest::SetUp();
  }
  void TearDown() override {
    ScreenStackTest::TearDown();
    for (const QString &name : kRoutedScreens) ScreenRegistry::unregisterScreen(name);
    ScreenRegistry::unregisterScreen("MessageCenterVC");
    ScreenRegistry::unregisterScreen("JiGouWebViewControler");
  }

  static devserver::ReplyOverride messagesReply(const QVariant &msgs) {
    return answer("0000", "成功", {{"msgs", msgs}});
  }

  // The message centre as the settings page opens it, once its request is answered.
  MessageCenterVC *openCentre() {
    // The request count before opening lets the wait target exactly this opening's answer.
    const int before = static_cast<int>(server.requests().size());
    auto *centre = open<MessageCenterVC>("MessageCenterVC");
    EXPECT_TRUE(waitForAnswers(before + 1));
    return centre;
  }
  MessageCenterVC *openCentreWith(const devserver::ReplyOverride &reply) {
    server.setOverride("qm0038", reply);
    return openCentre();
  }

  static int rowsOf(MessageCenterVC *centre) { return centre->tableView()->numberOfRowsInSection(0); }
  static TableViewCell *cellOf(MessageCenterVC *centre, int number) {
    return centre->tableView()->cellForRowAtIndexPath(row(number));
  }
  static void tapRow(MessageCenterVC *centre, int number) {
    TableView *table = centre->tableView();
    // The row's rect is in content coordinates. Subtracting the content offset gives the point on
    // screen, so the tap still works after scrolling.
    tapIn(table, table->rectForRowAtIndexPath(row(number)).center() - table->contentOffset());
  }

  QList<QPair<QString, QVariantMap>> opened;
};

// The table starts at 64, below the 20-point status area and the 44-point bar, and fills the
// remaining 603 points. The empty picture sits at its centre in the table's own coordinates: 603/2
// = 301.5.
TEST_F(MessageCenterVCTest, EachOpeningClearsTheBadgeAndAsksForTheFirstTwentyMessagesOnce) {
  ApplicationBadge::setApplicationIconBadgeNumber(7);
  MessageCenterVC *centre = openCentreWith(messagesReply(QVariantList()));
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(ApplicationBadge::applicationIconBadgeNumber(), 0);

  // The frame: the title bar, the table under it and the empty-list picture in its middle.
  TitleBar *bar = centre->titleBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->frame(), QRectF(0, 20, 375, 44));
  auto *title = qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag));
  EXPECT_EQ(title->text(), "消息中心");
  EXPECT_EQ(title->textAlignment(), Qt::AlignHCenter);
  EXPECT_TRUE(bar->viewWithTag(TitleBar::kHomeTag)->hidden());
  EXPECT_TRUE(bar->viewWithTag(TitleBar::kSearchTag)->hidden());
  TableView *table = centre->tableView();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->frame(), QRectF(0, 64, 375, 603));
  EXPECT_EQ(table->backgroundColor(), QColor(0xee, 0xee, 0xee));
  EXPECT_EQ(table->separatorStyle(), TableViewSeparatorStyle::None);
  EXPECT_EQ(table->style(), TableViewStyle::Plain);
  ImageView *empty = centre->emptyImage();
  ASSERT_NE(empty, nullptr);
  // In whole points.
  EXPECT_LE((empty->frame().center() - QPointF(187.5, 301.5)).manhattanLength(), 1);
  EXPECT_FALSE(empty->image().isNull());

  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    // After n openings the server has seen n "qm0038" requests and nothing else. Each opening asks
    // again, even with the same reply.
    ASSERT_EQ(businessCodes(), QStringList(opening, "qm0038"));
    const QVariantMap sent = sentBody(opening - 1);
    for (const auto &[key, value] : std::vector<std::pair<QString, QString>>{
             {"page", "1"}, {"size", "20"}, {"msgType", ""}, {"msgId", ""}}) {
      EXPECT_EQ(sent.value(key), value) << key.toStdString();
    }
    // The title bar's return button leaves; the next opening is a new screen with a request of its own.
    QPointer<MessageCenterVC> leaving(centre);
    // A tap at (27, 22) in the bar hits its return button.
    tapIn(bar, QPointF(27, 22));
    ASSERT_TRUE(QTest::qWaitFor([&] { return leaving.isNull(); }));
    if (opening == 2) break;
    centre = openCentre();
    bar = centre->titleBar();
  }
}

// Only a list under "msgs" yields rows, and within it only map entries. A single record in place
// of the list gives none. The empty picture is hidden exactly when rows exist.
TEST_F(MessageCenterVCTest, TheListsRowsOrTheEmptyListPicture) {
  const QVariantList three = {linkMessage("10", "合约机特惠", "直降500元", "http://h/a"),
                              notice("维护通知", "暂停下单"), notice("盘点提醒", "周五盘点")};
  struct Case {
    const char *what;
    devserver::ReplyOverride reply;
    QStringList titles;
  };
  const Case cases[] = {
      {"no messages", messagesReply(QVariantList()), {}},
      {"three messages", messagesReply(three), {"合约机特惠", "维护通知", "盘点提醒"}},
      {"no list", answer("0000", "成功"), {}},
      {"null list", messagesReply(jsonNull()), {}},
      {"a text for a list", messagesReply("msgs"), {}},
      {"a record for a list", messagesReply(notice("维护通知", "暂停下单")), {}},
      {"entries that are no records",
       messagesReply(QVariantList{"text", 5, jsonNull(), notice("维护通知", "暂停下单"), QVariantList{}}),
       {"维护通知"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    MessageCenterVC *centre = openCentreWith(c.reply);
    ASSERT_NE(centre, nullptr);
    ASSERT_EQ(rowsOf(centre), c.titles.size());
    EXPECT_EQ(centre->emptyImage()->hidden(), !c.titles.isEmpty());
    for (int i = 0; i < c.titles.size(); ++i) {
      EXPECT_TRUE(
          part<Label>(cellOf(centre, i), MessageCenterVC::kTextTag)->text().startsWith(c.titles[i] + "\n"));
    }
    EXPECT_TRUE(overlayTexts().isEmpty());
    closePages();
  }
}

// The date and time come from splitting msg_time at its blank. A link message's text gains a third
// line, "点击查看详情>>", drawn in a second, orange run. A notice has a single run.
TEST_F(MessageCenterVCTest, ARowShowsTheDateTimeAndTextOfItsMessage) {
  MessageCenterVC *centre = openCentreWith(messagesReply(
      QVariantList{linkMessage("10", "合约机特惠", "直降500元", "http://h/a", "2015-10-12 09:30"),
                   notice("维护通知", "暂停下单", "20151011")}));
  ASSERT_EQ(rowsOf(centre), 2);

  TableViewCell *link = cellOf(centre, 0);
  EXPECT_EQ(link->reuseIdentifier(), "myCell");
  EXPECT_EQ(link->backgroundColor(), QColor(0xee, 0xee, 0xee));
  auto *date = part<Label>(link, MessageCenterVC::kDateTag);
  auto *time = part<Label>(link, MessageCenterVC::kTimeTag);
  EXPECT_EQ(date->text(), "2015-10-12");
  EXPECT_EQ(date->frame(), QRectF(0, 0, 90, 20));
  EXPECT_EQ(date->font(), Font::systemFont(14));
  EXPECT_EQ(date->textColor(), QColor(Qt::white));
  EXPECT_EQ(date->textAlignment(), Qt::AlignHCenter);
  EXPECT_EQ(time->text(), "09:30");
  EXPECT_EQ(time->frame(), QRectF(0, 25, 90, 30));
  EXPECT_EQ(time->font(), Font::systemFont(20));
  EXPECT_EQ(time->textColor(), QColor(Qt::black));
  // Both on the date plate.
  EXPECT_EQ(qobject_cast<ImageView *>(date->parentWidget())->frame(), QRectF(12, 15, 90, 60));

  // A link message's last line is orange; the rest keeps the label's colour.
  auto *text = part<Label>(link, MessageCenterVC::kTextTag);
  EXPECT_EQ(text->text(), "合约机特惠\n直降500元\n点击查看详情>>");
  EXPECT_EQ(text->font(), Font::systemFont(16));
  EXPECT_EQ(text->numberOfLines(), 0);
  const AttributedString shown = text->attributedText();
  ASSERT_EQ(shown.runs().size(), 2u);
  EXPECT_EQ(shown.runs()[0].attributes.foregroundColor, std::nullopt);
  EXPECT_EQ(shown.substring(shown.runs()[1].start, shown.runs()[1].length).string(), "点击查看详情>>");
  EXPECT_EQ(shown.runs()[1].attributes.foregroundColor, QColor(0xff, 0x79, 0x00));

  // A notice: its title and content; a time without a blank is both date and time.
  TableViewCell *plain = cellOf(centre, 1);
  EXPECT_EQ(part<Label>(plain, MessageCenterVC::kTextTag)->text(), "维护通知\n暂停下单");
  EXPECT_EQ(part<Label>(plain, MessageCenterVC::kTextTag)->attributedText().runs().size(), 1u);
  EXPECT_EQ(part<Label>(plain, MessageCenterVC::kDateTag)->text(), "20151011");
  EXPECT_EQ(part<Label>(plain, MessageCenterVC::kTimeTag)->text(), "20151011");

  // The timeline: the plain dot, and the pressed one while the row is touched.
  View *pressed = plain->selectedBackgroundView();
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(part<View>(plain, MessageCenterVC::kPressedLineTag)->parentWidget(), pressed);
  EXPECT_EQ(part<View>(plain, MessageCenterVC::kLineTag)->parentWidget(), plain->backgroundView());
  EXPECT_EQ(part<View>(plain, MessageCenterVC::kLineTag)->backgroundColor(), QColor(0xdd, 0xdd, 0xdd));
  for (int dot : {MessageCenterVC::kDotTag, MessageCenterVC::kPressedDotTag}) {
    // The dot's centre x of 115 is the middle of the 2-point line at x = 114.
    EXPECT_EQ(part<ImageView>(plain, dot)->frame().center(), QPointF(115, 30));
  }
  // The pressed background stays hidden until the cell is highlighted and hides again once it is
  // not.
  EXPECT_TRUE(pressed->hidden());
  plain->setHighlighted(true);
  EXPECT_FALSE(pressed->hidden());
  plain->setHighlighted(false);
  EXPECT_TRUE(pressed->hidden());
}

// The plate's labels keep their fonts while their texts fit and shrink
// rather than cut a text that does not, such as a time that is a date only.
TEST_F(MessageCenterVCTest, DateAndTimeFitTheirPlate) {
  const struct {
    const char *time;
    bool timeShrinks;
  } rows[] = {{"2015-10-12 09:30", false}, {"2015-10-11", true}, {"2015-10-11 2015-10-11", true}};
  QVariantList msgs;
  for (const auto &r : rows) msgs << notice("通知", "内容", QString::fromUtf8(r.time));
  MessageCenterVC *centre = openCentreWith(messagesReply(msgs));
  ASSERT_EQ(rowsOf(centre), static_cast<int>(std::size(rows)));
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    SCOPED_TRACE(rows[i].time);
    TableViewCell *cell = cellOf(centre, i);
    for (const int tag : {MessageCenterVC::kDateTag, MessageCenterVC::kTimeTag}) {
      auto *label = part<Label>(cell, tag);
      // The label keeps its nominal font while fontForDrawing shrinks. The text must fit the
      // label's width and show on a single uncut line.
      EXPECT_LE(Label::textWidth(label->text(), label->fontForDrawing()), label->width());
      EXPECT_EQ(label->linesShownIn(QRectF(QPointF(0, 0), label->size())), QStringList{label->text()});
    }
    auto *time = part<Label>(cell, MessageCenterVC::kTimeTag);
    EXPECT_EQ(time->font(), Font::systemFont(20));
    EXPECT_EQ(Font::pointSize(time->fontForDrawing()) < 20, rows[i].timeShrinks);
  }
}

// The row and the line are max(h, 50) + 40 points tall: h = 30 gives 90 and h = 100 gives 140. The
// bubble follows the table, for example 65 up to h = 55 and h + 15 from 60 on.
TEST_F(MessageCenterVCTest, RowHeightsBubblesAndLinesForTheTextsHeight) {
  struct Case {
    double h;
    MessageCenterVC::RowLayout layout;
  };
  const Case cases[] = {{30, {90, 65, 90}},   {50, {90, 65, 90}},     {55, {95, 65, 95}},
                        {60, {100, 75, 100}}, {100, {140, 115, 140}}, {200, {240, 215, 240}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.h);
    EXPECT_EQ(MessageCenterVC::rowLayoutForTextHeight(c.h), c.layout);
  }

  // On the screen: every row holds what it shows, whatever its text's length.
  const QString longText = QString("新政策：合约机存费送机档位调整，号卡首充送话费。").repeated(5);
  const QVariantList messages = {notice("短", "一行"), linkMessage("10", "特惠", "直降500元", "http://h/a"),
                                 notice("长通知", longText),
                                 linkMessage("10", "长活动", longText, "http://h/b")};
  MessageCenterVC *centre = openCentreWith(messagesReply(messages));
  ASSERT_EQ(rowsOf(centre), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const double h = MessageCenterVC::textHeightOf(messages[i].toMap());
    const MessageCenterVC::RowLayout layout = MessageCenterVC::rowLayoutForTextHeight(h);
    const QRectF rect = centre->tableView()->rectForRowAtIndexPath(row(i));
    EXPECT_EQ(rect.height(), layout.rowHeight);
    TableViewCell *cell = cellOf(centre, i);
    ASSERT_NE(cell, nullptr);
    const QRectF text = part<Label>(cell, MessageCenterVC::kTextTag)->frame();
    const QRectF bubble = part<ImageView>(cell, MessageCenterVC::kBubbleTag)->frame();
    // The text sits at (140, 20) and the bubble at (130, 15), 180 wide, so both end at x = 310.
    // For h = 100 the text ends at 120 and the bubble at 130, inside a 140-point row.
    EXPECT_EQ(text, QRectF(140, 20, 170, h));
    EXPECT_EQ(bubble, QRectF(130, 15, 180, layout.bubbleHeight));
    EXPECT_EQ(part<View>(cell, MessageCenterVC::kLineTag)->frame(), QRectF(114, 0, 2, layout.lineHeight));
    EXPECT_EQ(part<View>(cell, MessageCenterVC::kPressedLineTag)->frame(),
              QRectF(114, 0, 2, layout.lineHeight));
    // The text, the bubble and the line end within the row.
    EXPECT_LE(std::max({text.bottom(), bubble.bottom(), layout.lineHeight}), rect.height());
    if (i >= 2) {
      EXPECT_GT(h, 100) << "a long text wraps over several lines";
    }
  }
  // The "点击查看详情>>" line counts.
  EXPECT_GT(MessageCenterVC::textHeightOf(messages[1].toMap()),
            MessageCenterVC::textHeightOf(notice("特惠", "直降500元")));
}

// messageTimeOf takes the first blank-separated part as the date and the last as the time. A
// double blank still yields "09:30", a leading blank leaves the date empty, and a single part
// fills both. Values that are not text give two empty strings. isLinkMessage accepts type 10 as
// text or as a number, "10.0" included, and nothing else.
TEST_F(MessageCenterVCTest, TheMessagesTimeAndType) {
  struct TimeCase {
    QVariant msgTime;
    QString date;
    QString time;
  };
  const TimeCase times[] = {
      {"2015-10-12 09:30", "2015-10-12", "09:30"},
      {"2015-10-12 09:30:15 PM", "2015-10-12", "PM"},
      {"2015-10-12  09:30", "2015-10-12", "09:30"},
      {"20151012", "20151012", "20151012"},
      {" 09:30", "", "09:30"},
      {"2015-10-12 ", "2015-10-12", ""},
      {"", "", ""},
      {QVariant(), "", ""},
      {QVariant::fromValue(nullptr), "", ""},
      {QVariantMap{{"a", 1}}, "", ""},
  };
  for (const TimeCase &c : times) {
    SCOPED_TRACE(c.msgTime.toString().toStdString());
    EXPECT_EQ(MessageCenterVC::messageTimeOf(c.msgTime), (MessageCenterVC::MessageTime{c.date, c.time}));
  }

  struct TypeCase {
    QVariant type;
    bool link;
  };
  const TypeCase types[] = {{"10", true},   {"10.0", true},      {10, true},
                            {10.0, true},   {"1", false},        {"100", false},
                            {"abc", false}, {QVariant(), false}, {QVariant::fromValue(nullptr), false}};
  for (const TypeCase &c : types) {
    SCOPED_TRACE(c.type.toString().toStdString());
    QVariantMap message{{"msg_title", "t"}};
    if (c.type.isValid()) message.insert("msg_type", c.type);
    EXPECT_EQ(MessageCenterVC::isLinkMessage(message), c.link);
  }
}

// A refusal or an undecodable reply shows the server's respMsg, or "暂无消息记录！" when that is missing,
// null or empty. The overlay lasts exactly 1000 ms of the test clock: still there after 999 ms and
// gone after one more.
TEST_F(MessageCenterVCTest, FailuresShowTheServersTextOrTheFixedOneForASecond) {
  struct Case {
    const char *what;
    devserver::ReplyOverride reply;
    QString overlay;
  };
  const Case cases[] = {
      {"refused with a text", answer("0002", "服务繁忙"), "服务繁忙"},
      {"refused without a text", answer("0002", QVariant()), "暂无消息记录！"},
      {"refused with a null text", answer("0002", jsonNull()), "暂无消息记录！"},
      {"refused with an empty text", answer("0002", ""), "暂无消息记录！"},
      // A reply that does not decode carries no text either.
      {"unreadable reply", devserver::ReplyOverride{.rawBody = QByteArray("not a reply")}, "暂无消息记录！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    MessageCenterVC *centre = openCentreWith(c.reply);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(overlayTexts(), QStringList{c.overlay});
    EXPECT_EQ(rowsOf(centre), 0);
    EXPECT_FALSE(centre->emptyImage()->hidden());
    Clock::advance(999);
    EXPECT_EQ(overlayTexts().size(), 1);
    Clock::advance(1);
    EXPECT_TRUE(QTest::qWaitFor([] { return overlayTexts().isEmpty(); }));
    closePages();
  }

  // Without an answer the dispatcher's own alert speaks; the screen stays empty.
  MessageCenterVC *centre = openCentreWith(devserver::ReplyOverride{.httpStatus = 503});
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(visibleAlertSummaries(), QStringList{"101|提示|网络连接错误|取消,重试"});
  EXPECT_TRUE(overlayTexts().isEmpty());
  EXPECT_EQ(rowsOf(centre), 0);
  EXPECT_FALSE(centre->emptyImage()->hidden());
}

// Only link messages with a non-empty link route. choiceTreaty.do with moduleId goes to
// ProductsListVC with params, and another page goes to ShowWebVC with its URL. Empty, missing and
// null links open nothing, and so does a notice even when it carries a clickUrl.
TEST_F(MessageCenterVCTest, ATappedLinkMessageOpensItsLinkOthersDoNothing) {
  const QVariantList messages = {
      linkMessage("10", "合约机", "直降", "http://h/emallorder/choiceTreaty.do?moduleId=1001"),
      linkMessage("10.0", "活动", "积分兑换", "http://h/wap/zt/points/index.html"),
      linkMessage("10", "空链接", "无", ""),
      linkMessage("10", "无链接", "无", QVariant()),
      linkMessage("10", "空值链接", "无", jsonNull()),
      [] {
        QVariantMap withLink = notice("通知", "带链接");
        withLink.insert("clickUrl", "http://h/wap/plain.html");
        return withLink;
      }(),
  };
  MessageCenterVC *centre = openCentreWith(messagesReply(messages));
  ASSERT_EQ(rowsOf(centre), 6);

  struct Tap {
    int row;
    QString screen;
    QVariantMap arguments;
  };
  const Tap taps[] = {
      {0, "ProductsListVC", {{ScreenRegistry::kParamsArgument, QVariantMap{{"moduleId", "1001"}}}}},
      {1, "ShowWebVC", {{ScreenRegistry::kUrlStrArgument, "http://h/wap/zt/points/index.html"}}},
      {2, QString(), {}},
      {3, QString(), {}},
      {4, QString(), {}},
      {5, QString(), {}},
  };
  for (const Tap &t : taps) {
    SCOPED_TRACE(t.row);
    opened.clear();
    tapRow(centre, t.row);
    // A tapped row is deselected at once, whether or not it opened a screen.
    EXPECT_FALSE(centre->tableView()->indexPathForSelectedRow().has_value());
    if (t.screen.isEmpty()) {
      EXPECT_TRUE(opened.isEmpty());
      EXPECT_EQ(nav->topViewController(), centre);
      continue;
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first, t.screen);
    EXPECT_EQ(opened[0].second, t.arguments);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController()->objectName() == t.screen; }));
    // Under the opened screen the centre stays the dispatcher's target.
    EXPECT_EQ(bussineDataService::sharedDataService().target(), centre);
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() == centre; }));
  }
}

TEST_F(MessageCenterVCTest, AReplyAfterTheScreenLeftChangesNothing) {
  // The held reply reaches the server but is not answered until releaseHeld. The screen can
  // therefore leave while its request is still running.
  devserver::ReplyOverride held = messagesReply(QVariantList{notice("维护通知", "暂停下单")});
  held.held = true;
  server.setOverride("qm0038", held);
  auto *opening = open<MessageCenterVC>("MessageCenterVC");
  ASSERT_NE(opening, nullptr);
  QPointer<MessageCenterVC> centre(opening);
  // The dispatcher's target is compared as the HttpBackDelegate base, the type target() is
  // compared with here.
  const HttpBackDelegate *asTarget = opening;
  ASSERT_TRUE(server.waitForRequests(1, kWaitMs));
  EXPECT_EQ(bussineDataService::sharedDataService().target(), asTarget);
  nav->popViewControllerAnimated(false);
  // Popping the screen clears the dispatcher's target, so the late answer finds no target.
  EXPECT_EQ(bussineDataService::sharedDataService().target(), nullptr);
  server.releaseHeld();
  ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
  EXPECT_TRUE(overlayTexts().isEmpty());
  // The centre may already have been deleted after the pop. The QPointer guards the check.
  if (centre) {
    EXPECT_TRUE(centre->messages().isEmpty());
  }
  EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(MessageCenterVCTest, TheStandInsMessagesOnScreenAt320And375) {
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    makeStack();
    // With no override, the dev server answers with its own list of messages. This test expects at
    // least six, with link messages routing to each of the three recorder screens.
    MessageCenterVC *centre = openCentre();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->tableView()->frame(), QRectF(0, 64, screen.width(), screen.height() - 64));
    // Link messages lead to screens of the application and to the mall's pages.
    const QList<QVariantMap> &messages = centre->messages();
    ASSERT_GE(messages.size(), 6);
    QStringList routes;
    for (const QVariantMap &message : messages) {
      if (!MessageCenterVC::isLinkMessage(message)) continue;
      const QString link = message.value("clickUrl").toString();
      EXPECT_TRUE(link.startsWith(server.baseUrl())) << link.toStdString();
      routes << UrlParser::routeForUrl(link).screen;
    }
    for (const QString &screenName : kRoutedScreens)
      EXPECT_TRUE(routes.contains(screenName)) << screenName.toStdString();
    EXPECT_TRUE(centre->emptyImage()->hidden());
    ASSERT_TRUE(windowMatchesReferencePicture(QStringLiteral("message-centre-%1").arg(screen.width())));
    // And scrolled to its end: the long notice and the time without its clock part.
    TableView *table = centre->tableView();
    // The largest offset shows the last rows, whose long notice and date-only time appear in the
    // second reference picture.
    table->setContentOffset(QPointF(0, table->contentSize().height() - table->height()));
    ASSERT_TRUE(windowMatchesReferencePicture(QStringLiteral("message-centre-%1-end").arg(screen.width())));
    closePages();
  }
}

// Opened on a tab whose bar stays, as a push notification opens it: the list
// ends at the bar's top, so its last row can be scrolled into sight.
TEST_F(MessageCenterVCTest, WithTheTabBarShownTheListEndsAtTheBarsTop) {
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    // The tools tab's navigation bar is hidden, so the centre's own title bar is the only one.
    // Selecting tab 1 shows the tab bar above the list.
    auto *tabs = new TabBarController();
    auto *tools = new NavigationController(new ViewController());
    tools->setNavigationBarHidden(true);
    tabs->setViewControllers({new NavigationController(new ViewController()), tools});
    tabs->setSelectedIndex(1);
    ViewController::setRootViewController(tabs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->tabBar()->isVisible(); }));

    const int before = static_cast<int>(server.requests().size());
    auto *centre = qobject_cast<MessageCenterVC *>(ScreenRegistry::create("MessageCenterVC"));
    ASSERT_NE(centre, nullptr);
    tools->pushViewController(centre, false);
    ASSERT_TRUE(waitForAnswers(before + 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return centre->view()->isVisible(); }));
    ASSERT_TRUE(tabs->tabBar()->isVisible());

    QWidget *window = &ApplicationWindow::shared();
    TableView *table = centre->tableView();
    const double barTop = tabs->tabBar()->mapTo(window, QPoint(0, 0)).y();
    const double tableTop = table->mapTo(window, QPoint(0, 0)).y();
    EXPECT_EQ(barTop, screen.height() - kTabBarHeight);
    EXPECT_EQ(tableTop, kTitleBarBottom);
    EXPECT_EQ(tableTop + table->height(), barTop);
    EXPECT_EQ(centre->emptyImage()->frame().center().y(), table->height() / 2);

    // Scrolled to its end, the last row lies wholly above the bar.
    const int last = rowsOf(centre) - 1;
    ASSERT_GE(last, 0);
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    const QRectF lastRow = table->rectForRowAtIndexPath(row(last)).translated(-table->contentOffset());
    // Half a point of tolerance allows for fractional layout.
    EXPECT_LE(tableTop + lastRow.bottom(), barTop + 0.5);
    EXPECT_GE(tableTop + lastRow.top(), tableTop - 0.5);
    ASSERT_TRUE(
        windowMatchesReferencePicture(QStringLiteral("message-centre-tab-bar-%1-end").arg(screen.width())));
    clearWindow();
  }
}

TEST_F(MessageCenterVCTest, EmptyScreenshot) {
  // Reference picture of the centre with no messages on the 375-point screen.
  MessageCenterVC *centre = openCentreWith(messagesReply(QVariantList()));
  ASSERT_NE(centre, nullptr);
  ASSERT_TRUE(windowMatchesReferencePicture(QStringLiteral("message-centre-empty-375")));
}

}  // namespace
