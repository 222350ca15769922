#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <vector>

#include "devserver/InsuranceReplies.h"
#include "orders/InsuranceShowVC.h"
#include "orders/InsuranceVC.h"
#include "orders/OrderScreens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PickerSheets.h"
#include "tests/support/RegisteredScreenChecks.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/TitleBar.h"

using devserver::InsuranceReplies;

namespace {

// The colour of a chosen brand's title, of the success text and of the order code.
const QColor kOrange(255, 127, 0);
const QString kRetryTag = QString::number(InsuranceShowVC::kRetryAlertTag);

// What the agent types, field by field.
struct InsuranceEntries {
  QString name = "张三";
  QString phone = "13800000000";
  QString cert = "350102199001011234";
  QString model = "K3 Note";
  QString imei = "861234567890123";
};

// The order body the form's entries with the brand "联想" make.
QVariantMap orderBody(const InsuranceEntries &entries = {}) {
  return {{"@class", "com.tkrz.app.mapp.model.req.QM0020Request"},
          {"expand", QVariant::fromValue(nullptr)},
          {"custName", entries.name},
          {"custPhoneNum", entries.phone},
          {"custCertNum", entries.cert},
          {"phoneBrand", "联想"},
          {"phoneModel", entries.model},
          {"phoneImeiNum", entries.imei}};
}

class InsuranceTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    registerOrderScreens();
    ScreenStackTest::SetUp();
  }
  void TearDown() override {
    // A sheet left open, for example by a failing assertion, would otherwise stay on the shared
    // window for the next test.
    for (QVRCommonPickerView *sheet : ApplicationWindow::shared().findChildren<QVRCommonPickerView *>())
      delete sheet;
    ScreenStackTest::TearDown();
  }

  InsuranceVC *openForm() { return open<InsuranceVC>("InsuranceVC"); }

 public:  // the case tables' set-ups drive the form through these
  // Sets the texts directly, without typing, so no keyboard or focus is involved.
  static void fill(InsuranceVC *form, const InsuranceEntries &entries = {}) {
    form->userName()->setText(entries.name);
    form->userPhoneNum()->setText(entries.phone);
    form->certNum()->setText(entries.cert);
    form->phoneName()->setText(entries.model);
    form->imeiNub()->setText(entries.imei);
  }
  // Opens the brand sheet and confirms it on `row`.
  void chooseBrand(InsuranceVC *form, int row) {
    tap(form->choosePhBtn());
    ASSERT_NO_FATAL_FAILURE(confirmOn(row));
  }
  // Turns the shown sheet's wheel to `row` (a turn of the wheel, which also
  // works while the sheet still turns to its first row) and confirms.
  static void confirmOn(int row) {
    QPointer<QVRCommonPickerView> sheet = PickerSheets::shown();
    ASSERT_FALSE(sheet.isNull());
    PickerWheel *wheel = sheet->mainPickerView();
    // Each notch is one standard wheel step of -120; a negative delta moves to later rows. From
    // row 1 to row 4 that makes 3 notches, a delta of -360, and no event is sent when the sheet is
    // already on the row.
    const int notches = row - wheel->selectedRowInComponent(0);
    if (notches != 0) {
      const QPointF middle(wheel->width() / 2.0, wheel->height() / 2.0);
      QWheelEvent turn(middle, wheel->mapToGlobal(middle), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(wheel, &turn);
      ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->selectedIndex() == row; }));
    }
    tap(sheet->btnItemMakeSure());
    // The sheet closes through a deferred delete, so posted deletions are flushed until the
    // QPointer goes null. A later tap would otherwise meet the closing sheet.
    ASSERT_TRUE(QTest::qWaitFor([&sheet] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return sheet.isNull();
    }));
  }
  void cancelBrand(InsuranceVC *form) {
    tap(form->choosePhBtn());
    QPointer<QVRCommonPickerView> sheet = PickerSheets::shown();
    ASSERT_FALSE(sheet.isNull());
    tap(sheet->btnItemDismiss());
    ASSERT_TRUE(QTest::qWaitFor([&sheet] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return sheet.isNull();
    }));
  }

 protected:
  // The form filled, "联想" chosen and "提交" tapped: the order page once
  // its first request has been answered.
  InsuranceShowVC *submit(const InsuranceEntries &entries = {}) {
    InsuranceVC *form = openForm();
    fill(form, entries);
    chooseBrand(form, 1);
    const int before = static_cast<int>(server.requests().size());
    tap(form->sendButton());
    auto *page = qobject_cast<InsuranceShowVC *>(nav->topViewController());
    EXPECT_NE(page, nullptr);
    EXPECT_TRUE(waitForAnswers(before + 1));
    return page;
  }

  static QString titleOf(TitleBar *bar) {
    // The title is the Label under TitleBar's title tag; the cast relies on that view being a
    // Label.
    return qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag))->text();
  }
  static bool successShown(InsuranceShowVC *page) { return page->successLabel()->isVisible(); }
};

TEST_F(InsuranceTest, TheFormIsReachedByNameWithItsFieldsAndBrandButton) {
  expectRegisteredScreenWithTitle("InsuranceVC", "手机意外保");
  InsuranceVC *form = openForm();
  EXPECT_EQ(form->titleBar()->titlePos(), 1);
  EXPECT_TRUE(form->titleBar()->viewWithTag(TitleBar::kHomeTag)->isVisible());
  EXPECT_EQ(form->scrollView()->backgroundColor(), QColor(240, 239, 245));
  // The scroll view starts 64 below the top and fills the 375-wide screen.
  EXPECT_EQ(form->scrollView()->frame(), QRectF(0, 64, 375, 567));
  struct Field {
    TextField *field;
    QString placeholder;
    QRectF frame;
  };
  // The brand button and the model field share the line at y 133; the other fields are full width
  // and stacked.
  const std::vector<Field> fields = {{form->userName(), "客户姓名", QRectF(10, 24, 355, 33)},
                                     {form->userPhoneNum(), "客户手机号码", QRectF(10, 58, 355, 33)},
                                     {form->certNum(), "证件号码", QRectF(10, 92, 355, 33)},
                                     {form->phoneName(), "品牌型号", QRectF(177.5, 133, 187.5, 33)},
                                     {form->imeiNub(), "手机IMEI号", QRectF(10, 176, 355, 33)}};
  for (const Field &f : fields) {
    SCOPED_TRACE(f.placeholder.toStdString());
    EXPECT_EQ(f.field->placeholder(), f.placeholder);
    EXPECT_EQ(f.field->frame(), f.frame);
    EXPECT_TRUE(f.field->text().isEmpty());
  }
  EXPECT_EQ(form->choosePhBtn()->frame(), QRectF(10, 133, 157.5, 33));
  EXPECT_EQ(form->choosePhBtn()->currentTitle(), "手机品牌");
  EXPECT_EQ(form->choosePhBtn()->currentTitleColor(), QColor(Qt::black));
  EXPECT_EQ(form->sendButton()->currentTitle(), "提交");
  EXPECT_FALSE(form->phoneType().has_value());

  // A tap on the form closes the keyboard.
  form->imeiNub()->becomeFirstResponder();
  ASSERT_TRUE(form->imeiNub()->isFirstResponder());
  // A tap on the form's scroll view ends editing in the field.
  tap(form->scrollView());
  EXPECT_FALSE(form->imeiNub()->isFirstResponder());
}

TEST_F(InsuranceTest, TheBrandSheetOffersTheSevenBrandsFromLenovo) {
  InsuranceVC *form = openForm();
  tap(form->choosePhBtn());
  QVRCommonPickerView *sheet = PickerSheets::shown();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->titleLabel()->text(), "手机品牌");
  EXPECT_EQ(PickerSheets::names(sheet),
            (QStringList{"三星", "联想", "酷派", "iphone", "华为", "HTC", "海信"}));
  EXPECT_EQ(PickerSheets::codes(sheet), (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
  // The sheet opens on row 1, so `confirmOn(1)` turns no wheel.
  EXPECT_EQ(sheet->mainPickerView()->selectedRowInComponent(0), 1);
  ASSERT_NO_FATAL_FAILURE(confirmOn(1));
  EXPECT_EQ(form->phoneType(), "联想");
  EXPECT_EQ(form->choosePhBtn()->currentTitle(), "联想");
  EXPECT_EQ(form->choosePhBtn()->currentTitleColor(), kOrange);

  ASSERT_NO_FATAL_FAILURE(chooseBrand(form, 3));
  EXPECT_EQ(form->phoneType(), "iphone");
  EXPECT_EQ(form->choosePhBtn()->currentTitle(), "iphone");

  // Cancelling a later sheet drops the earlier choice: no brand, the prompt title again and black
  // text.
  ASSERT_NO_FATAL_FAILURE(cancelBrand(form));
  EXPECT_FALSE(form->phoneType().has_value());
  EXPECT_EQ(form->choosePhBtn()->currentTitle(), "手机品牌");
  EXPECT_EQ(form->choosePhBtn()->currentTitleColor(), QColor(Qt::black));
}

TEST_F(InsuranceTest, SubmitPushesOnePageOnlyForACompleteForm) {
  using Setup = std::function<void(InsuranceTest *, InsuranceVC *)>;
  struct Case {
    const char *name;
    Setup setup;
    bool pushes;
  };
  // Fills everything and chooses a brand, then empties the one field the member pointer names, so
  // each case differs from a complete form only in that field.
  const auto withField = [](TextField *(InsuranceVC::*field)() const) -> Setup {
    return [field](InsuranceTest *test, InsuranceVC *form) {
      fill(form);
      test->chooseBrand(form, 1);
      (form->*field)()->setText("");
    };
  };
  const std::vector<Case> cases = {
      {"no name", withField(&InsuranceVC::userName), false},
      {"no phone number", withField(&InsuranceVC::userPhoneNum), false},
      {"no ID number", withField(&InsuranceVC::certNum), false},
      {"no model", withField(&InsuranceVC::phoneName), false},
      {"no IMEI", withField(&InsuranceVC::imeiNub), false},
      {"no brand", [](InsuranceTest *, InsuranceVC *form) { fill(form); }, false},
      {"brand chosen, then a second sheet cancelled",
       [](InsuranceTest *test, InsuranceVC *form) {
         fill(form);
         test->chooseBrand(form, 1);
         test->cancelBrand(form);
       },
       false},
      {"everything set, texts of any length",
       [](InsuranceTest *test, InsuranceVC *form) {
         // One-character texts still push the page, so only emptiness is checked, not length.
         fill(form, {"x", "1", "2", "型", "861234567890123"});
         test->chooseBrand(form, 1);
       },
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    InsuranceVC *form = openForm();
    c.setup(this, form);
    // Tapped twice in a row, the second time while the page is on its way.
    const SendMark filled = sendMark();
    tap(form->sendButton());
    form->sendClicked();
    if (c.pushes) {
      ASSERT_TRUE(waitForAnswers(1));
      EXPECT_TRUE(waitForLastSends());
      EXPECT_NE(qobject_cast<InsuranceShowVC *>(nav->topViewController()), nullptr);
      EXPECT_EQ(nav->viewControllers().size(), 3);
      EXPECT_EQ(businessCodes(), QStringList{"qm0020"});
    } else {
      // An incomplete form refuses silently: nothing sent, the form stays on top, and there is no
      // alert or overlay.
      EXPECT_TRUE(sentNothingSince(filled));
      EXPECT_EQ(nav->topViewController(), form);
      EXPECT_TRUE(server.requests().isEmpty());
    }
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(overlayTexts().isEmpty());
    // Each case starts from a fresh stack with no requests.
    closePages();
  }
}

TEST_F(InsuranceTest, EachSubmitAfterReturningPlacesAnotherOrder) {
  InsuranceShowVC *first = submit();
  const QString firstCode = first->orderCode();
  QPointer<InsuranceShowVC> gone(first);
  tap(first->titleBar()->viewWithTag(TitleBar::kReturnTag));
  // The return button is pressed and the test waits until the page is destroyed, not merely
  // popped.
  ASSERT_TRUE(QTest::qWaitFor([&gone] { return gone.isNull(); }));
  auto *form = qobject_cast<InsuranceVC *>(nav->topViewController());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->phoneType(), "联想");  // the form keeps what was typed and chosen

  tap(form->sendButton());
  auto *second = qobject_cast<InsuranceShowVC *>(nav->topViewController());
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(sentBody(1), sentBody(0));
  EXPECT_NE(second->orderCode(), firstCode);

  // The page's home button goes back to the bottom of the stack.
  tap(second->titleBar()->viewWithTag(TitleBar::kHomeTag));
  EXPECT_TRUE(QTest::qWaitFor([this] { return nav->topViewController() == home; }));
}

TEST_F(InsuranceTest, TheOrderCarriesTheFormsSixTexts) {
  // The trailing space in the name reaches the order unchanged, so the texts are not trimmed.
  const InsuranceEntries entries{"李四 ", "13912345678", "35010219900101123X", "Mate 8", "356938035643809"};
  InsuranceShowVC *page = submit(entries);
  EXPECT_EQ(sentBody(0), orderBody(entries));
  // `SendDic` holds only the six texts, without the class and expand entries of the sent body.
  EXPECT_EQ(page->SendDic(), (QVariantMap{{"custName", "李四 "},
                                          {"custPhoneNum", "13912345678"},
                                          {"custCertNum", "35010219900101123X"},
                                          {"phoneBrand", "联想"},
                                          {"phoneModel", "Mate 8"},
                                          {"phoneImeiNum", "356938035643809"}}));
}

TEST_F(InsuranceTest, TheCodeAndTheSuccessTextShowOnlyAfterTheServerTookTheOrder) {
  // The held reply parks the request until `releaseHeld`, so the page can be checked before it has
  // an answer.
  server.setOverride("qm0020", {.held = true});
  InsuranceVC *form = openForm();
  fill(form);
  chooseBrand(form, 1);
  tap(form->sendButton());
  auto *page = qobject_cast<InsuranceShowVC *>(nav->topViewController());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(server.waitForRequests(1, kWaitMs));
  EXPECT_EQ(titleOf(page->titleBar()), "下单完成");
  EXPECT_TRUE(page->titleBar()->viewWithTag(TitleBar::kHomeTag)->isVisible());
  EXPECT_TRUE(page->captionLabel()->isVisible());
  EXPECT_EQ(page->captionLabel()->text(), "订单号:");
  EXPECT_FALSE(successShown(page));
  EXPECT_TRUE(page->odNum()->text().isEmpty());

  server.releaseHeld();
  ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
  EXPECT_TRUE(successShown(page));
  EXPECT_EQ(page->successLabel()->text(), "恭喜您下单成功");
  EXPECT_EQ(page->successLabel()->textColor(), kOrange);
  EXPECT_TRUE(page->orderCode().startsWith("BX"));
  EXPECT_EQ(page->odNum()->text(), page->orderCode());
  EXPECT_EQ(page->odNum()->textColor(), kOrange);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(InsuranceTest, AFailedOrderOffersARetryOfTheSameOrder) {
  struct Case {
    const char *name;
    devserver::ReplyOverride reply;  // none: the stand-in's own refusal
    QString message;                 // empty: the dispatcher's own text
  };
  const std::vector<Case> cases = {
      {"refused by the server", {}, InsuranceReplies::badImeiMessage()},
      {"refused without a message", answer(InsuranceReplies::failureCode(), jsonNull()), "获取数据失败！"},
      {"refused with no message key", answer(InsuranceReplies::failureCode(), QVariant()), "获取数据失败！"},
      {"a reply that cannot be read", {.rawBody = QByteArray("not a reply")}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.clearOverrides();
    if (c.reply.reply || c.reply.rawBody) server.setOverride("qm0020", c.reply);
    InsuranceEntries entries;
    entries.imei = "86123";  // the stand-in refuses it
    InsuranceShowVC *page = submit(entries);
    ASSERT_TRUE(
        QTest::qWaitFor([] { return !visibleAlertSummaries(InsuranceShowVC::kRetryAlertTag).isEmpty(); }));
    const QStringList alerts = visibleAlertSummaries(InsuranceShowVC::kRetryAlertTag);
    ASSERT_EQ(alerts.size(), 1);
    // A summary reads tag|title|message|buttons, as in the strings checked at the end of the file.
    const QStringList parts = alerts.first().split('|');
    EXPECT_EQ(parts.value(1), "提示");
    if (!c.message.isEmpty()) {
      EXPECT_EQ(parts.value(2), c.message);
    }
    EXPECT_EQ(parts.value(3), "取消,重试");
    EXPECT_FALSE(successShown(page));
    EXPECT_TRUE(page->odNum()->text().isEmpty());

    // "重试" sends the very same order again, whatever the form says by now.
    server.clearOverrides();
    server.setOverride("qm0020", answer("0000", "投保成功", {{"orderCode", "BX201512150042"}}));
    for (AlertView *alert : AlertView::visibleAlerts()) {
      if (alert->tag() == InsuranceShowVC::kRetryAlertTag) tapAlertButton(alert, "重试");
    }
    ASSERT_TRUE(waitForAnswers(2));
    // The retry resends the first body unchanged.
    EXPECT_EQ(sentBody(1), sentBody(0));
    EXPECT_EQ(sentBody(0), orderBody(entries));
    EXPECT_EQ(page->odNum()->text(), "BX201512150042");
    EXPECT_TRUE(successShown(page));
    // Alerts left over are deleted so the next case counts its own alert.
    qDeleteAll(AlertView::visibleAlerts());
    closePages();
  }
}

TEST_F(InsuranceTest, CancelOnlyClosesTheFailureAlert) {
  InsuranceEntries entries;
  entries.imei = "not an imei";
  InsuranceShowVC *page = submit(entries);
  ASSERT_TRUE(
      QTest::qWaitFor([] { return !visibleAlertSummaries(InsuranceShowVC::kRetryAlertTag).isEmpty(); }));
  const SendMark failed = sendMark();
  tapAlertButton(AlertView::visibleAlerts().first(), "取消");
  EXPECT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }));
  // Cancel sends nothing: the single failed request is all the server saw, and the page stays on
  // top.
  EXPECT_TRUE(sentNothingSince(failed));
  EXPECT_EQ(server.requests().size(), 1);
  EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(InsuranceTest, RepliesTheDispatcherHandsOverOtherwise) {
  InsuranceShowVC *page = submit();
  const QString code = page->orderCode();
  // Another request's reply changes nothing.
  page->requestDidFinished({{"bussineCode", "qm0021"}, {"errorCode", "0000"}});
  page->requestFailed({{"bussineCode", "qm0021"}, {"MSG", "别处的失败"}});
  EXPECT_EQ(page->orderCode(), code);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  // A finished reply that is no success: the notice, with the server's text or the page's own.
  page->requestDidFinished({{"bussineCode", "qm0020"}, {"errorCode", "0010"}, {"MSG", "暂停投保"}});
  page->requestDidFinished({{"bussineCode", "qm0020"}, {"errorCode", "0010"}, {"MSG", jsonNull()}});
  EXPECT_EQ(visibleAlertSummaries(),
            (QStringList{"0|提示信息|暂停投保|确定", "0|提示信息|获取数据异常！|确定"}));
  EXPECT_EQ(page->orderCode(), code);
}

TEST_F(InsuranceTest, TheLogKeepsTheCustomersDataOut) {
  LogCapture log;
  const InsuranceEntries entries;
  submit(entries);
  const QString text = log.lines.join('\n');
  // The log must mention the request but none of the four personal values the form sent.
  ASSERT_TRUE(text.contains("qm0020")) << text.toStdString();
  for (const QString &value : {entries.imei, entries.name, entries.phone, entries.cert})
    EXPECT_FALSE(text.contains(value)) << value.toStdString() << " in:\n" << text.toStdString();
}

TEST_F(InsuranceTest, TheOrderPageTakesTheFormsTextsByName) {
  // Created through the registry with the form's field names as parameter keys, the page sends the
  // order on its own once pushed. The body matches the default entries.
  auto *page = qobject_cast<InsuranceShowVC *>(ScreenRegistry::create(
      "InsuranceShowVC", {{ScreenRegistry::kParamsArgument, QVariantMap{{"userName", "张三"},
                                                                        {"userPhoneNum", "13800000000"},
                                                                        {"certNum", "350102199001011234"},
                                                                        {"phoneName", "K3 Note"},
                                                                        {"imeiNub", "861234567890123"},
                                                                        {"phoneType", "联想"}}}}));
  ASSERT_NE(page, nullptr);
  nav->pushViewController(page, false);
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(sentBody(0), orderBody());
  EXPECT_FALSE(page->orderCode().isEmpty());
}

TEST_F(InsuranceTest, Screenshots) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize({width, 667});
    makeStack();
    InsuranceVC *form = openForm();
    fill(form);
    ASSERT_NO_FATAL_FAILURE(chooseBrand(form, 4));
    // The line is split from the width: at 320 the button spans 130 from x 10 and the model field
    // 160 from x 150; at 375 this gives 157.5 and 177.5, as in the first test.
    EXPECT_EQ(form->choosePhBtn()->frame(), QRectF(10, 133, width / 2.0 - 30, 33));
    EXPECT_EQ(form->phoneName()->frame(), QRectF(width / 2.0 - 10, 133, width / 2.0, 33));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("insurance-form-%1").arg(width)));
    tap(form->sendButton());
    // Waits until every request sent so far has an answer, then until the page shows an order
    // code, so the picture includes it.
    ASSERT_TRUE(waitForAnswers(static_cast<int>(server.requests().size())));
    ASSERT_TRUE(QTest::qWaitFor([this] {
      auto *page = qobject_cast<InsuranceShowVC *>(nav->topViewController());
      return page != nullptr && !page->orderCode().isEmpty();
    }));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("insurance-order-%1").arg(width)));
    closePages();
  }
}

}  // namespace
