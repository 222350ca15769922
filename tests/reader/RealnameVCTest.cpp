/*
 * Drives the real-name filing screen against the development server and a simulated Bluetooth
 * reader. Reading a card fills the holder's fields. The filing button checks the number, then the
 * identity, then asks for confirmation, and confirming posts a qm0039 request whose body and
 * answer the tests inspect. SetUp signs in with q0011 and stores the returned identityId as the
 * sessionid user default, which the filing sends; TearDown removes it. Further tests cover the
 * reader dropping, photo replacement, the remark placeholder and its keyboard lift, keeping the
 * number out of the log, and reference screenshots.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <optional>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StatusHUD.h"
#include "reader/CardReaderManager.h"
#include "reader/RealnameVC.h"
#include "reader/ReaderScreens.h"
#include "reader/simulated/SimulatedBleCentral.h"
#include "tests/devserver/ServerTestSupport.h"
#include "tests/reader/ReaderManagerScreenTest.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/CoveringKeyboard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/QVRPopListView.h"
#include "tools/TitleBar.h"
#include "tools/UIColor+UIColorWithString.h"

namespace {

// A pre-opened number of the stand-in.
const QString kNumber = QStringLiteral("18600001234");

// Keeps the second to fourth '|' fields of each visible alert's summary (title, message, buttons),
// dropping the leading field so answers compare without it.
QStringList alertTextsShown() {
  QStringList shown;
  for (const QString &summary : visibleAlertSummaries()) shown << summary.section('|', 1, 3);
  return shown;
}

// The filing screen, signed in, with the process's reader manager over a
// simulated reader whose waits run at once.
class RealnameVCTest : public ReaderManagerScreenTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ReaderManagerScreenTest::SetUp());
    // The sign-in reply's header carries identityId; storing it under sessionid gives the filing a
    // session the server knows, as the sessionId field checked later shows.
    const QJsonObject signedIn = servertest::decodeReply(servertest::postEnvelope(server, "q0011")->body);
    session = servertest::headerOf(signedIn).value("identityId").toString();
    ASSERT_FALSE(session.isEmpty());
    UserDefaults::standard().setObject(session, QStringLiteral("sessionid"));
    // Dropping the sign-in request leaves each test with only its own traffic, which the checks on
    // server.requests() rely on.
    server.clearRequests();
  }
  void TearDown() override {
    // Alerts outlive the screen on the shared window, and the session is removed so no later test
    // starts signed in.
    qDeleteAll(AlertView::visibleAlerts());
    UserDefaults::standard().removeObjectForKey(QStringLiteral("sessionid"));
    ReaderManagerScreenTest::TearDown();
  }

  RealnameVC *openScreen() { return open<RealnameVC>(QStringLiteral("RealnameVC")); }

  // "获取身份证", the first reader of the list, and the read the connection
  // starts: the reader's waits move the clock along until the photo is being
  // decoded, which the stand-in answers in real time.
  void readCard(RealnameVC *screen) {
    screen->cardReaderRead();
    ASSERT_NO_FATAL_FAILURE(chooseFirstReader());
    EXPECT_EQ(hudText(), "身份证信息读取成功");
  }

  // Fills the holder straight from the simulated card without a read and without imageData, so a
  // filing has an identity to send.
  void withIdentity(RealnameVC *screen) {
    screen->showIdentity({{"name", reader->card.name},
                          {"idNum", reader->card.idNum},
                          {"address", reader->card.address}});
  }

  // Confirms the filing alert and waits for the answer.
  void confirmFiling() {
    AlertView *confirm = AlertView::visibleAlertWithTag(RealnameVC::kConfirmTag);
    ASSERT_NE(confirm, nullptr);
    const int requestsBefore = server.requests().size();
    // Index 1 is 马上返档, the button after 取消, which starts the request.
    confirm->dismissWithClickedButtonIndex(1, false);
    // Waits until the server has answered one request more than before, so the qm0039 reply has
    // come back.
    ASSERT_TRUE(waitForAnswers(requestsBefore + 1));
  }

  // Walks the requests newest first, so repeated filings in one test yield the latest; an empty
  // map means no filing was sent.
  QVariantMap lastFiling() const {
    for (auto it = server.requests().crbegin(); it != server.requests().crend(); ++it) {
      if (it->bizCode != QLatin1String("qm0039")) continue;
      QVariantMap body = it->envelope.value("body").toMap();
      // The envelope's own fields.
      body.remove(QStringLiteral("@class"));
      body.remove(QStringLiteral("expand"));
      return body;
    }
    return {};
  }

  QString session;
};

TEST_F(RealnameVCTest, OpensReadyWithEmptyIdentityAndThePlaceholderRemark) {
  RealnameVC *screen = openScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(hudText(), "初始化完毕");
  EXPECT_EQ(screen->nameLabel()->text(), "");
  EXPECT_EQ(screen->idCardLabel()->text(), "");
  EXPECT_EQ(screen->idCardAddress()->text(), "");
  // The remark starts out holding the placeholder itself as text; the filing tests show that text
  // being sent as an empty remark.
  EXPECT_EQ(screen->remarkTextFild()->text(), RealnameVC::kRemarkPlaceholder);
  EXPECT_EQ(screen->messageLabel()->text(), "获取身份证信息前，请将身份证原件放置在阅读器上");
  EXPECT_EQ(screen->fanNumTextFiled()->returnKeyType(), TextField::ReturnKeyType::Done);
}

TEST_F(RealnameVCTest, TheFilingChecksTheNumberThenTheIdentityThenAsks) {
  RealnameVC *screen = openScreen();
  struct Case {
    const char *name;
    QString number;
    bool identity;
    QString overlay;  // "" when the confirmation opens
  };
  // A missing number is reported before a missing identity, even when both are absent.
  const Case cases[] = {
      {"no number, no identity", "", false, "请先输入返档号码"},
      {"a number, no identity", kNumber, false, "请先将身份证放置读卡器上读取信息"},
      {"no number, an identity", "", true, "请先输入返档号码"},
      {"both", kNumber, true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    screen->fanNumTextFiled()->setText(c.number);
    // The identity is never cleared between cases, so the one set in the third case is still there
    // for the fourth, which also wants it.
    if (c.identity) withIdentity(screen);
    screen->sureFangDangEven();
    if (!c.overlay.isEmpty()) {
      EXPECT_EQ(overlayTexts(), QStringList{c.overlay});
      EXPECT_TRUE(visibleAlertSummaries().isEmpty());
      // Lets the short overlay expire so the next case starts with none showing.
      Clock::advance(RealnameVC::kShortOverlayMs);
      continue;
    }
    EXPECT_EQ(visibleAlertSummaries(),
              QStringList{QStringLiteral("288|提示|是否确定实名返档\n到%1号码上|取消,马上返档").arg(kNumber)});
    // "取消" only closes it.
    AlertView::visibleAlertWithTag(RealnameVC::kConfirmTag)->dismissWithClickedButtonIndex(0, false);
  }
  // No path sends anything: failed checks stop before the alert, and 取消 only closes it.
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(RealnameVCTest, AReadCardIsFiledWithTheRemarkAsTypedOrEmpty) {
  RealnameVC *screen = openScreen();
  readCard(screen);
  EXPECT_EQ(screen->nameLabel()->text(), reader->card.name);
  EXPECT_EQ(screen->idCardLabel()->text(), reader->card.idNum);
  EXPECT_EQ(screen->idCardAddress()->text(), reader->card.address);
  EXPECT_EQ(screen->photoImageView()->image().bitmap().size(), QSize(102, 126));
  // Waits out the success mark so it does not cover the alerts checked next.
  Clock::advance(StatusHUD::kMarkShownMs);

  struct Case {
    const char *name;
    QString remark;  // what the remark view holds
    QString sent;
    QString answer;
  };
  // Cases run in order on the same number. The first filing succeeds, so the second, with the same
  // number, gets the server's already-filed answer. The untouched placeholder goes out as an empty
  // remark.
  const Case cases[] = {
      {"the untouched remark", RealnameVC::kRemarkPlaceholder, "", "返档成功"},
      {"a typed remark, the number again", "客户要求加急", "客户要求加急",
       QStringLiteral("号码%1已返档,请勿重复提交").arg(kNumber)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    screen->fanNumTextFiled()->setText(kNumber);
    screen->remarkTextFild()->setText(c.remark);
    screen->sureFangDangEven();
    ASSERT_NO_FATAL_FAILURE(confirmFiling());
    const QVariantMap sent = lastFiling();
    const QVariantMap expected{{"sessionId", session},          {"phoneNum", kNumber},
                               {"custName", reader->card.name}, {"custNo", reader->card.idNum},
                               {"custAddr", reader->card.address}, {"remark", c.sent}};
    // Key lists are compared first, so an extra or missing field fails even when every expected
    // value matches; QVariantMap keeps keys sorted, so the joined order is stable.
    EXPECT_EQ(sent.keys().join(",").toStdString(), expected.keys().join(",").toStdString());
    for (const QString &key : expected.keys()) {
      EXPECT_EQ(sent.value(key).toString().toStdString(), expected.value(key).toString().toStdString()) << key.toStdString();
    }
    // After filing, the remark view holds what was sent: empty in place of the placeholder, the
    // typed text otherwise.
    EXPECT_EQ(screen->remarkTextFild()->text(), c.sent);
    // The answer alert appears only once the reply is handled, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(alertTextsShown(), QStringList{"提示|" + c.answer + "|确定"});
    qDeleteAll(AlertView::visibleAlerts());
    // The screen stays with its contents.
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(screen->nameLabel()->text(), reader->card.name);
  }
}

TEST_F(RealnameVCTest, ServerAnswersAndFailuresShowTheirText) {
  RealnameVC *screen = openScreen();
  withIdentity(screen);
  // Builds a reply with the given header respCode and respMsg and any body, so each case picks
  // what the screen must cope with.
  const auto reply = [](const QVariant &respCode, const QVariant &respMsg, const QVariant &body) {
    return devserver::ReplyOverride{
        .reply = QVariantMap{{"header", QVariantMap{{"respCode", respCode}, {"respMsg", respMsg}}},
                             {"body", body}}};
  };
  struct Case {
    const char *name;
    QString number;
    std::optional<devserver::ReplyOverride> answer;
    QString shown;
  };
  // Without an override, the server answers the unknown number itself. With a 0000 header, the
  // body's respDesc is shown whatever its respCode. With another header, respMsg is shown, or
  // 获取数据失败! when respMsg is null.
  const Case cases[] = {
      {"a number never pre-opened", "13900001111", std::nullopt, "号码13900001111不是预开户号码,不能返档"},
      {"any respCode shows its text", kNumber,
       reply("0000", "成功", QVariantMap{{"respCode", "9"}, {"respDesc", "返档失败,请联系管理员"}}),
       "返档失败,请联系管理员"},
      {"a failure with a message", kNumber, reply("0005", "系统繁忙", QVariant()), "系统繁忙"},
      {"a failure without one", kNumber, reply("0005", QVariant::fromValue(nullptr), QVariant()), "获取数据失败!"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.answer) server.setOverride("qm0039", *c.answer);
    screen->fanNumTextFiled()->setText(c.number);
    screen->sureFangDangEven();
    ASSERT_NO_FATAL_FAILURE(confirmFiling());
    EXPECT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(alertTextsShown(), QStringList{"提示|" + c.shown + "|确定"});
    qDeleteAll(AlertView::visibleAlerts());
    // Clearing per case keeps one case's reply from answering the next.
    server.clearOverrides();
  }
}

TEST_F(RealnameVCTest, AnUnknownSessionIsRefusedAndNoSessionSendsNothing) {
  RealnameVC *screen = openScreen();
  withIdentity(screen);
  screen->fanNumTextFiled()->setText(kNumber);

  // A session the server does not know: the request still goes out and is refused with the
  // login-expired text.
  UserDefaults::standard().setObject(QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("sessionid"));
  screen->sureFangDangEven();
  ASSERT_NO_FATAL_FAILURE(confirmFiling());
  EXPECT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
  EXPECT_EQ(alertTextsShown(), QStringList{"提示|登录已失效,请重新登录|确定"});
  qDeleteAll(AlertView::visibleAlerts());

  server.clearRequests();
  // With no session stored at all, confirming shows 请先登录 at once and sends nothing, not even a
  // request the server could refuse.
  UserDefaults::standard().removeObjectForKey(QStringLiteral("sessionid"));
  screen->sureFangDangEven();
  // The mark is taken just before the tap, so only what the tap sends counts.
  const SendMark before = sendMark();
  AlertView::visibleAlertWithTag(RealnameVC::kConfirmTag)->dismissWithClickedButtonIndex(1, false);
  EXPECT_EQ(alertTextsShown(), QStringList{"提示|请先登录|确定"});
  EXPECT_TRUE(sentNothingSince(before));
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(RealnameVCTest, TheFiledNumberStaysOutOfTheLog) {
  RealnameVC *screen = openScreen();
  withIdentity(screen);
  screen->fanNumTextFiled()->setText(kNumber);
  // Capture starts just before the filing. At least one line must mention qm0039, proving the
  // filing was logged, yet no line may contain the number.
  LogCapture log;
  screen->sureFangDangEven();
  ASSERT_NO_FATAL_FAILURE(confirmFiling());
  ASSERT_FALSE(log.lines.isEmpty());
  bool filingLogged = false;
  for (const QString &line : log.lines) {
    filingLogged = filingLogged || line.contains("qm0039");
    EXPECT_FALSE(line.contains(kNumber)) << line.toStdString();
  }
  EXPECT_TRUE(filingLogged);
}

TEST_F(RealnameVCTest, ConnectionEventsReadAgainOnlyWhileTheScreenIsOpen) {
  RealnameVC *screen = openScreen();
  readCard(screen);
  // The reader going away reads again, which fails at once on the lost link.
  central->setState(BleCentral::State::PoweredOff);
  Clock::advance(1000);
  EXPECT_EQ(hudText(), "K读卡器获取身份证信息失败,请重试");

  // Once the screen is gone, the manager's stored block reaches nothing.
  central->setState(BleCentral::State::PoweredOn);
  readCard(screen);
  // Closing removes the screen, and dismissing the status clears the read's success text, so the
  // next hudText comes only from the power change.
  closePages();
  StatusHUD::dismiss();
  // Frames reaching the simulated reader are counted, so a read started after leaving would show
  // up as new frames.
  const int framesBefore = reader->receivedFrames.size();
  central->setState(BleCentral::State::PoweredOff);
  Clock::advance(1000);
  // The manager tells of the lost reader; no read follows.
  EXPECT_EQ(hudText(), "K读卡器连接失败,请重试");
  EXPECT_EQ(reader->receivedFrames.size(), framesBefore);
  // Leaving did not disconnect the reader: only the power did.
}

// Every read lets go of the holder shown before it: a read that fails, or a
// reader that drops after a good read, leaves nothing to file a number under
// until a card has been read again.
TEST_F(RealnameVCTest, EveryReadEmptiesThePreviousHolderFirst) {
  RealnameVC *screen = openScreen();
  // The picture shown before any read is the reference for an emptied holder.
  const QImage emptyPhoto = screen->photoImageView()->image().bitmap();
  // Checks that every holder field is empty and that filing with a number then stops at the
  // missing identity, with no confirmation asked.
  auto expectNothingToFile = [&] {
    EXPECT_EQ(screen->nameLabel()->text(), "");
    EXPECT_EQ(screen->idCardLabel()->text(), "");
    EXPECT_EQ(screen->idCardAddress()->text(), "");
    EXPECT_EQ(screen->photoImageView()->image().bitmap(), emptyPhoto);
    screen->fanNumTextFiled()->setText(kNumber);
    screen->sureFangDangEven();
    EXPECT_EQ(overlayTexts(), QStringList{"请先将身份证放置读卡器上读取信息"});
    EXPECT_TRUE(visibleAlertSummaries().isEmpty());
    Clock::advance(RealnameVC::kShortOverlayMs);
  };

  readCard(screen);
  ASSERT_EQ(screen->nameLabel()->text(), reader->card.name);
  ASSERT_NE(screen->photoImageView()->image().bitmap(), emptyPhoto);
  // The reader drops: the read its disconnection starts fails at once.
  central->setState(BleCentral::State::PoweredOff);
  Clock::advance(1000);
  EXPECT_EQ(hudText(), "K读卡器获取身份证信息失败,请重试");
  // Waits out the failure mark so it is gone before the overlay checks.
  Clock::advance(StatusHUD::kMarkShownMs);
  {
    SCOPED_TRACE("the reader dropped after a good read");
    expectNothingToFile();
  }

  central->setState(BleCentral::State::PoweredOn);
  readCard(screen);
  ASSERT_EQ(screen->nameLabel()->text(), reader->card.name);
  Clock::advance(StatusHUD::kMarkShownMs);
  // Another card whose read fails.
  reader->cardPresent = false;
  screen->read();
  EXPECT_EQ(hudText(), "K读卡器获取身份证信息失败,请重试");
  Clock::advance(StatusHUD::kMarkShownMs);
  {
    SCOPED_TRACE("a failed read after a good one");
    expectNothingToFile();
  }
  // No filing went out at any point in the test.
  for (const auto &request : server.requests()) EXPECT_NE(request.bizCode, "qm0039");
}

// The reader dropping while the agent is asked to confirm empties the holder
// shown: 马上返档 then files nothing and says what is missing.
TEST_F(RealnameVCTest, AReaderThatDropsWhileTheFilingIsAskedFilesNothing) {
  RealnameVC *screen = openScreen();
  readCard(screen);
  Clock::advance(StatusHUD::kMarkShownMs);
  screen->fanNumTextFiled()->setText(kNumber);
  screen->sureFangDangEven();
  // The confirmation is already up when the reader drops; it stays open while the holder is
  // emptied under it.
  ASSERT_NE(AlertView::visibleAlertWithTag(RealnameVC::kConfirmTag), nullptr);

  central->setState(BleCentral::State::PoweredOff);
  Clock::advance(1000);
  EXPECT_EQ(hudText(), "K读卡器获取身份证信息失败,请重试");
  Clock::advance(StatusHUD::kMarkShownMs);
  ASSERT_EQ(screen->nameLabel()->text(), "");

  AlertView *confirm = AlertView::visibleAlertWithTag(RealnameVC::kConfirmTag);
  ASSERT_NE(confirm, nullptr);
  const SendMark before = sendMark();
  // The identity is checked again when 马上返档 is tapped, so the missing-identity overlay shows and
  // nothing is sent.
  tapAlertButton(confirm, QStringLiteral("马上返档"));
  EXPECT_EQ(overlayTexts(), QStringList{"请先将身份证放置读卡器上读取信息"});
  EXPECT_TRUE(sentNothingSince(before));
  for (const auto &request : server.requests()) EXPECT_NE(request.bizCode, "qm0039");
  Clock::advance(RealnameVC::kShortOverlayMs);
  // The overlay is short-lived and gone after its interval.
  EXPECT_TRUE(overlayTexts().isEmpty());
}

// A new photo replaces the one shown, also when it cannot be shown: then the
// empty picture stands in its place, never the previous holder's photo.
TEST_F(RealnameVCTest, APhotoThatCannotBeShownLeavesTheEmptyPicture) {
  RealnameVC *screen = openScreen();
  const QImage emptyPhoto = screen->photoImageView()->image().bitmap();
  QImage holder(10, 12, QImage::Format_RGB32);
  holder.fill(Qt::red);
  const QByteArray holderPng = Image::PNGRepresentation(holder);
  const struct {
    const char *name;
    QByteArray imageData;
  } cases[] = {
      {"empty image data", QByteArray()},
      {"bytes that are no picture", QByteArray("not a picture")},
  };
  const QVariantMap holderRecord{{"name", reader->card.name},
                                 {"idNum", reader->card.idNum},
                                 {"address", reader->card.address}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case first shows a photo that decodes, so the check after it proves a bad photo
    // replaces it rather than leaving it.
    QVariantMap withPhoto = holderRecord;
    withPhoto.insert("imageData", holderPng);
    screen->showIdentity(withPhoto);
    ASSERT_EQ(screen->photoImageView()->image().bitmap().size(), holder.size());
    QVariantMap next = holderRecord;
    next.insert("imageData", c.imageData);
    screen->showIdentity(next);
    EXPECT_EQ(screen->photoImageView()->image().bitmap(), emptyPhoto);
  }
}

TEST_F(RealnameVCTest, TheRemarkShowsItsPlaceholderAndLiftsWhileEdited) {
  // A 216-high covering panel lasts the whole test, so focusing the remark lifts the form.
  const CoveringKeyboard panel(216);
  RealnameVC *screen = openScreen();
  TextView *remark = screen->remarkTextFild();
  const double fullHeight = screen->scrollView()->frame().height();
  // Grey text marks the placeholder; the darker colour is used while editing.
  EXPECT_EQ(remark->textColor(), UIColorWithString::colorWithHexString("#8e8e8e"));

  // Focusing clears the placeholder and switches to the editing colour.
  ASSERT_TRUE(remark->becomeFirstResponder());
  EXPECT_EQ(remark->text(), "");
  EXPECT_EQ(remark->textColor(), UIColorWithString::colorWithHexString("#363636"));
  Clock::advance(300);
  EXPECT_EQ(screen->scrollView()->frame().height(), fullHeight - RealnameVC::kRemarkLift);

  // The return key ends the editing instead of starting a line.
  EXPECT_FALSE(screen->textView_shouldChangeTextInRange_replacementText(*remark, 0, 0, "\n"));
  EXPECT_FALSE(remark->isFirstResponder());
  // Ending the edit with nothing typed puts the placeholder back in grey, and the form returns to
  // full height, scrolled to the top.
  EXPECT_EQ(remark->text(), RealnameVC::kRemarkPlaceholder);
  EXPECT_EQ(remark->textColor(), UIColorWithString::colorWithHexString("#8e8e8e"));
  Clock::advance(300);
  EXPECT_EQ(screen->scrollView()->frame().height(), fullHeight);
  EXPECT_EQ(screen->scrollView()->contentOffset(), QPointF(0, 0));
}

TEST_F(RealnameVCTest, TheRemarkLiftsTheFormNoFurtherThanAKeyboardPanelCovers) {
  RealnameVC *screen = openScreen();
  TextView *remark = screen->remarkTextFild();
  ScrollView *form = screen->scrollView();
  const double fullHeight = form->frame().height();
  const struct {
    double panel;  // 0: a desktop
    double lift;
  } cases[] = {{0, 0}, {120, 120}, {300, RealnameVC::kRemarkLift}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.panel);
    std::optional<CoveringKeyboard> keyboard;
    // Only the cases with a panel create a CoveringKeyboard, and the optional drops it at the end
    // of each round.
    if (c.panel > 0) keyboard.emplace(c.panel);
    ASSERT_TRUE(remark->becomeFirstResponder());
    Clock::advance(300);
    EXPECT_EQ(form->frame().height(), fullHeight - c.lift);
    // On a desktop the form is left where the agent scrolled it.
    EXPECT_EQ(form->contentOffset().y(), c.lift > 0 ? fullHeight - c.lift : 0);
    ASSERT_TRUE(remark->resignFirstResponder());
    Clock::advance(300);
    EXPECT_EQ(form->frame().height(), fullHeight);
    EXPECT_EQ(form->contentOffset(), QPointF(0, 0));
  }

  // A panel told after editing began shortens the form then.
  ASSERT_TRUE(remark->becomeFirstResponder());
  const CoveringKeyboard late(300);
  Keyboard::panelChanged();
  // The panel appears only after editing began; the two panelChanged notices still shorten the
  // form once, not twice.
  Keyboard::panelChanged();
  Clock::advance(300);
  EXPECT_EQ(form->frame().height(), fullHeight - RealnameVC::kRemarkLift);
  ASSERT_TRUE(remark->resignFirstResponder());
  Clock::advance(300);
  EXPECT_EQ(form->frame().height(), fullHeight);
}

TEST_F(RealnameVCTest, Screenshots) {
  // Each size rebuilds the stack so the screen lays out for it: the title bar sits below a
  // 20-point band, and the form fills the rest.
  for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(size);
    makeStack();
    RealnameVC *screen = openScreen();
    Clock::advance(StatusHUD::kMarkShownMs);
    auto *bar = screen->view()->findChild<TitleBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->frame(), QRectF(0, 20, size.width(), 44));
    EXPECT_EQ(screen->scrollView()->frame(), QRectF(0, 64, size.width(), size.height() - 64));
    const QString name = QStringLiteral("RealnameVC-%1").arg(size.width());
    EXPECT_TRUE(windowMatchesReferencePicture(name));
    // The second picture shows the screen after a read with the number typed; waiting out the mark
    // keeps the status out of it.
    readCard(screen);
    screen->fanNumTextFiled()->setText(kNumber);
    Clock::advance(StatusHUD::kMarkShownMs);
    EXPECT_TRUE(windowMatchesReferencePicture(name + "-read"));
    // Pages are closed so the next size opens a fresh screen.
    closePages();
  }
}

}  // namespace
