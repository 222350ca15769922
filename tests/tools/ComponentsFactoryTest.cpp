/*
 * Tests the static helpers of ComponentsFactory. These cover hex colours, date arithmetic and date
 * text on a GMT calendar, chart stepping, and money and phone formatting. They also cover a UUID
 * kept in the standard user defaults, background work whose result returns on the main thread,
 * picture rotation, and the button, label and alert factories. Short inputs are checked to give
 * empty, invalid or unchanged results.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimeZone>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tools/ComponentsFactory.h"

namespace {

using CF = ComponentsFactory;

QDateTime utcDay(int year, int month, int day) {
  // Midnight in UTC, matching the factory's GMT calendar, so the comparisons hold whatever the
  // machine's local zone.
  return QDateTime(QDate(year, month, day), QTime(0, 0), QTimeZone::utc());
}

TEST(ComponentsFactoryTest, ColourFromHexReadsFixedPositions) {
  struct Case {
    QString hex;
    QColor expected;  // invalid: no colour
  };
  // Positions 1–2, 3–4 and 5–6 are the red, green and blue pairs: ff is 255, 7e is 126, 0c is 12.
  const std::vector<Case> cases = {
      {QStringLiteral("#ff7e0c"), QColor(255, 126, 12)},
      {QStringLiteral("xff7e0c"), QColor(255, 126, 12)},    // the first character is not examined
      {QStringLiteral("#FF7E0C99"), QColor(255, 126, 12)},  // nothing after position 6 is read
      {QStringLiteral("#000000"), QColor(0, 0, 0)},
      {QStringLiteral("#fff"), QColor()},  // too short: no colour instead of reading past the end
      {QString(), QColor()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.hex.toStdString());
    EXPECT_EQ(CF::createColorByHex(c.hex), c.expected);
  }
}

TEST(ComponentsFactoryTest, DateArithmeticIsInGmtCalendarDays) {
  // The last day of the month, so leap-year February 2016 gives the 29th.
  EXPECT_EQ(CF::GetMonthNSDateFromYear_FromMonth(2015, 2), utcDay(2015, 2, 28));
  EXPECT_EQ(CF::GetMonthNSDateFromYear_FromMonth(2015, 12), utcDay(2015, 12, 31));
  EXPECT_EQ(CF::GetMonthNSDateFromYear_FromMonth(2016, 2), utcDay(2016, 2, 29));
  // Adding months lands on the first of the target month: 31 January plus one gives 1 February,
  // and 15 December 2015 plus two gives 1 February 2016.
  EXPECT_EQ(CF::GetNSDateFromYear_AndFromMonth_AndFromDay_IntervalMonth(2015, 1, 31, 1), utcDay(2015, 2, 1));
  EXPECT_EQ(CF::GetNSDateFromYear_AndFromMonth_AndFromDay_IntervalDay(2015, 3, 1, -1), utcDay(2015, 2, 28));
  EXPECT_EQ(CF::GetNSDateFromYear_AndFromMonth_AndFromDay(2015, 13, 1), utcDay(2016, 1, 1));  // rolls over
  EXPECT_EQ(CF::getNSDateFromStringTime_intervalMonth(QStringLiteral("20151215"), 2), utcDay(2016, 2, 1));
  EXPECT_EQ(CF::GetStringFromNSDate(utcDay(2015, 9, 30)), QStringLiteral("20150930"));
  EXPECT_EQ(CF::GetYearAndMonthFromNSDate(utcDay(2015, 2, 3)),
            (QVariantMap{{QStringLiteral("year"), QStringLiteral("2015")},
                         {QStringLiteral("month"), QStringLiteral("02")}}));
  // 14 December 2026 is a Monday: 1 Sunday ... 7 Saturday.
  EXPECT_EQ(CF::GetWeekDayFromString(QStringLiteral("20261214")), 2);
  // 13 December 2026 is a Sunday and gives 1; the 19th, a Saturday, gives 7.
  EXPECT_EQ(CF::GetWeekDayFromYear_AndFromMonth_AndFromDay(2026, 12, 13), 1);
  EXPECT_EQ(CF::GetWeekDayFromYear_AndFromMonth_AndFromDay(2026, 12, 19), 7);
  // Texts too short to hold a date give no date rather than reading past their end.
  EXPECT_FALSE(CF::getNSDateFromString(QStringLiteral("201509")).isValid());
  // A text too short for a weekday gives 0, outside the 1 to 7 range.
  EXPECT_EQ(CF::GetWeekDayFromString(QStringLiteral("2015")), 0);
  EXPECT_EQ(CF::GetStringFromNSDate(QDateTime()), QString());
}

TEST(ComponentsFactoryTest, ChartStepsByCycle) {
  struct Case {
    const char *date;
    const char *cycle;
    bool forward;
    const char *expected;
  };
  // d steps one day, W seven days (1 March 2015 back to 22 February), and 3 three days. M or m
  // steps one month in yyyyMM form, even from a full date. Q, q and unknown cycles return the date
  // unchanged, and a four-character date gives empty text for M and D.
  const std::vector<Case> cases = {
      {"20151231", "d", true, "20160101"},
      {"20150301", "W", false, "20150222"},
      {"20150301", "Q", true, "20150301"},
      {"20150301", "q", false, "20150301"},
      {"201512", "M", true, "201601"},
      {"20150115", "m", false, "201412"},
      {"20150901", "M", true, "201510"},
      {"20150310", "3", false, "20150307"},
      {"20150310", "abc", true, "20150310"},
      {"2015", "M", true, ""},
      {"2015", "D", true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.cycle);
    EXPECT_EQ(CF::getNextChartDateStr_chartTypeCycle_oriention(QString::fromLatin1(c.date),
                                                               QString::fromLatin1(c.cycle), c.forward),
              QString::fromLatin1(c.expected));
  }
}

TEST(ComponentsFactoryTest, DateTextFormats) {
  struct Case {
    QString (*format)(const QString &);
    const char *input;
    const char *expected;
  };
  // Each format here gives empty text below its minimum length, except getDateStringWithString,
  // which returns a 10-character input unchanged; getStringFormat2 uses only the first six
  // characters of a longer date.
  const std::vector<Case> cases = {
      {CF::getStringFormat, "20150930", "2015-09-30"},
      {CF::getStringFormat, "2015093", ""},
      {CF::getStringFormatReverse, "2015-09-30", "20150930"},
      {CF::getStringFormatReverse, "2015-09-3", ""},
      {CF::getStringFormat2, "201509", "2015-09"},
      {CF::getStringFormat2, "20150930", "2015-09"},
      {CF::getStringFormat2, "20150", ""},
      {CF::getDateStringWithString, "20150930081502", "2015-09-30 08:15:02"},
      {CF::getDateStringWithString, "2015093008", "2015093008"},
      {CF::getLastDate, "20150930", "09.30"},
      {CF::getLastDate, "201509", ""},
      {CF::getMonthChartDate, "201509", "09/15"},
      {CF::getMonthChartDate, "2015", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.format(QString::fromLatin1(c.input)), QString::fromLatin1(c.expected));
  }
}

TEST(ComponentsFactoryTest, MoneyFormatGroupsAndRoundsHalfAwayFromZero) {
  struct Case {
    QString input;
    QString expected;
  };
  // Rounds half away from zero on the written digits: 2.675 gives 2.68, and 999.995 carries into
  // 1,000.00. -0.001 rounds to zero and loses its sign. A leading number is read and the rest
  // ignored, so 12abc is 12.00 and abc is 0.00.
  const std::vector<Case> cases = {
      {QStringLiteral("0"), QStringLiteral("0.00")},
      {QStringLiteral("1234.5"), QStringLiteral("1,234.50")},
      {QStringLiteral("1234567.891"), QStringLiteral("1,234,567.89")},
      {QStringLiteral("2.675"), QStringLiteral("2.68")},  // the written decimal, not its binary neighbour
      {QStringLiteral("0.125"), QStringLiteral("0.13")},
      {QStringLiteral("999.995"), QStringLiteral("1,000.00")},
      {QStringLiteral("-1234.5"), QStringLiteral("-1,234.50")},
      {QStringLiteral("-0.001"), QStringLiteral("0.00")},
      {QStringLiteral(".5"), QStringLiteral("0.50")},
      {QStringLiteral("12abc"), QStringLiteral("12.00")},
      {QStringLiteral("abc"), QStringLiteral("0.00")},
      {QStringLiteral("1.5e3"), QStringLiteral("1,500.00")},
      {QStringLiteral(""), QStringLiteral("")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.input.toStdString());
    EXPECT_EQ(CF::moneyFormat(c.input), c.expected);
  }
  // Null input stays null, distinct from the empty result for an empty text.
  EXPECT_TRUE(CF::moneyFormat(QString()).isNull());
}

TEST(ComponentsFactoryTest, PhoneAndSpaceFormats) {
  const QString mdn = QStringLiteral("13812345678");
  // Eleven digits split 3-4-4 around the separator: 138, 1234, 5678.
  EXPECT_EQ(CF::mdnFormat_rangeOfString(mdn, QStringLiteral("-")), QStringLiteral("138-1234-5678"));
  EXPECT_EQ(CF::mdnFormat_rangeOfString(mdn, QStringLiteral(" ")), QStringLiteral("138 1234 5678"));
  EXPECT_EQ(CF::mdnFormat_rangeOfString(mdn, QString()), mdn);
  // A seven-digit number comes back as given.
  EXPECT_EQ(CF::mdnFormat_rangeOfString(QStringLiteral("1381234"), QStringLiteral("-")),
            QStringLiteral("1381234"));
  EXPECT_TRUE(CF::mdnFormat_rangeOfString(QString(), QStringLiteral("-")).isNull());
  // Only spaces are removed; the tab between groups stays.
  EXPECT_EQ(CF::filterSpace(QStringLiteral(" 138 1234\t5678 ")), QStringLiteral("1381234\t5678"));
  EXPECT_TRUE(CF::filterSpace(QString()).isNull());
}

TEST(ComponentsFactoryTest, UuidIsKeptInTheUserDefaults) {
  const QString first = CF::getUUID();
  // 36 characters is the hyphenated UUID form, and the text is upper case.
  EXPECT_EQ(first.size(), 36);
  EXPECT_EQ(first, first.toUpper());
  // A second call returns the stored value instead of making a new one.
  EXPECT_EQ(CF::getUUID(), first);
  EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("uuid")), first);

  UserDefaults::standard().setObject(QString(QLatin1String("")), QStringLiteral("uuid"));
  const QString second = CF::getUUID();  // an empty text counts as absent
  EXPECT_NE(second, first);
  UserDefaults::standard().removeObjectForKey(QStringLiteral("uuid"));
  EXPECT_NE(CF::getUUID(), second);
}

TEST(ComponentsFactoryTest, MacAddressIsSixUpperCasePairsOrNothing) {
  const QString mac = CF::MacAddress();
  // No address may be available, so the format is checked only when one comes back.
  if (!mac.isNull()) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([0-9A-F]{2}:){5}[0-9A-F]{2}$")).match(mac).hasMatch())
        << mac.toStdString();
  }
}

TEST(ComponentsFactoryTest, WorkRunsInTheBackgroundAndTheResultOnTheMainThread) {
  bool workOnMain = true;
  bool resultOnMain = false;
  QVariant received;
  bool done = false;
  // With no owner object given, the work and the result both run, and each records whether it is
  // on the main thread.
  CF::dispatch_process_with_thread_result(
      nullptr,
      [&] {
        workOnMain = Dispatch::isMainThread();
        return QVariant(42);
      },
      [&](const QVariant &value) {
        resultOnMain = Dispatch::isMainThread();
        received = value;
        done = true;
      });
  // qWaitFor spins the event loop, which lets the queued result reach the main thread.
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
  EXPECT_FALSE(workOnMain);
  EXPECT_TRUE(resultOnMain);
  EXPECT_EQ(received, QVariant(42));

  done = false;
  CF::dispatch_process_with_thread_result(
      nullptr, [] { return QVariant(); },
      [&](const QVariant &value) {
        received = value;
        done = true;
      });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
  // An invalid QVariant from the work reaches the result unchanged.
  EXPECT_FALSE(received.isValid());
}

TEST(ComponentsFactoryTest, TheResultForAScreenThatIsGoneIsDropped) {
  auto screen = std::make_unique<QObject>();
  std::atomic<bool> release = false;
  bool resultRan = false;
  // The work spins until released, so the owner can be destroyed while it is still running.
  CF::dispatch_process_with_thread_result(
      screen.get(),
      [&] {
        while (!release) QThread::yieldCurrentThread();
        return QVariant(1);
      },
      [&](const QVariant &) { resultRan = true; });
  screen.reset();  // the screen goes while its work still runs
  release = true;
  // Once the pool is idle the result is queued; work queued after it runs after it.
  ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
  bool flushed = false;
  // When flushed turns true, the result's turn has passed, so resultRan staying false shows the
  // result was dropped.
  Dispatch::async_main(nullptr, [&] { flushed = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return flushed; }));
  EXPECT_FALSE(resultRan);
}

TEST(ComponentsFactoryTest, RotationTurnsThePicture) {
  // A 4×2 picture, so quarter turns show up as the size swapping to 2×4.
  QImage image(4, 2, QImage::Format_ARGB32);
  image.fill(Qt::white);
  image.setPixelColor(0, 0, Qt::red);  // marks the top left corner
  struct Case {
    int code;
    QSize size;
    QPoint red;
  };
  const std::vector<Case> cases = {
      {1, {4, 2}, {3, 1}},  // half a turn
      {2, {2, 4}, {0, 3}},  // a quarter turn anticlockwise: the top edge becomes the left edge
      {3, {2, 4}, {1, 0}},  // a quarter turn clockwise
      {0, {4, 2}, {0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    const QImage turned = CF::image_rotation(image, c.code);
    EXPECT_EQ(turned.size(), c.size);
    EXPECT_EQ(turned.pixelColor(c.red), QColor(Qt::red));
  }
  EXPECT_EQ(CF::subImage_rect(image, QRect(0, 0, 2, 10)).size(), QSize(2, 2));  // clipped to the bitmap
}

TEST(ComponentsFactoryTest, ViewFactoriesSetWhatTheyAreGiven) {
  bool tapped = false;
  // Type 0 with no tapped image and no target; the action lambda alone handles the tap.
  std::unique_ptr<Button> button(CF::buttonWithType_title_frame_imageName_tappedImageName_target_action_tag(
      0, QStringLiteral("确定"), QRectF(1, 2, 80, 30), QStringLiteral("arrow"), QString(), nullptr,
      [&] { tapped = true; }, 9));
  EXPECT_EQ(button->tag(), 9);
  EXPECT_EQ(button->frame(), QRectF(1, 2, 80, 30));
  EXPECT_EQ(button->titleForState(Button::Normal), QStringLiteral("确定"));
  EXPECT_TRUE(button->titleFont().bold());
  // The arrow image name becomes the normal background image.
  EXPECT_FALSE(button->backgroundImageForState(Button::Normal).isNull());
  // Emitting the signal directly runs the action without a real touch.
  emit button->touchUpInside();
  EXPECT_TRUE(tapped);

  // Null text and no font give the defaults: a 195 × 44 frame and an 18-pixel font that shrinks to
  // fit, down to 12.
  std::unique_ptr<Label> plain(CF::lableWithText_font(QString(), std::nullopt));
  EXPECT_EQ(plain->frame(), QRectF(0, 0, 195, 44));
  EXPECT_EQ(plain->font().pixelSize(), 18);
  EXPECT_TRUE(plain->adjustsFontSizeToFitWidth());
  EXPECT_EQ(plain->minimumFontSize(), 12);

  // The label is placed at x 5, y 6; its two characters at 18 pixels come out over 30 points wide.
  std::unique_ptr<Label> sized(CF::labelWithText_font_x_y(QStringLiteral("价格"), plain->font(), 5, 6));
  EXPECT_EQ(sized->frame().topLeft(), QPointF(5, 6));
  EXPECT_GT(sized->frame().width(), 30);
}

TEST(ComponentsFactoryTest, AlertButtonsAreCancelThenTheOthers) {
  CF::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), QStringLiteral("确认退出？"), nullptr, 31, QStringLiteral("取消"),
      {QStringLiteral("确定"), QStringLiteral("重试")});
  AlertView *alert = AlertView::visibleAlertWithTag(31);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), QStringLiteral("提示"));
  EXPECT_EQ(alert->numberOfButtons(), 3);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("取消"));
  EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("确定"));
  EXPECT_EQ(alert->buttonTitleAtIndex(2), QStringLiteral("重试"));
  // Dismissed without animation, so it is gone before the next alert is shown with a different
  // tag.
  alert->dismissWithClickedButtonIndex(0, false);

  CF::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), QString(), nullptr, 32, QStringLiteral("确定"), {});
  alert = AlertView::visibleAlertWithTag(32);
  ASSERT_NE(alert, nullptr);
  // An empty list of other titles leaves just the cancel button, and a null message is accepted.
  EXPECT_EQ(alert->numberOfButtons(), 1);
  alert->dismissWithClickedButtonIndex(0, false);
}

TEST(ComponentsFactoryTest, NoticeHasTheOneButtonAsCancelOrAsOther) {
  struct Case {
    CF::NoticeButton button;
    int cancelIndex;
  };
  for (const Case &c : {Case{CF::NoticeButton::Cancel, 0}, Case{CF::NoticeButton::Other, -1}}) {
    CF::showSimpleAlertView(QStringLiteral("提交成功"), c.button);
    const QList<AlertView *> alerts = AlertView::visibleAlerts();
    ASSERT_FALSE(alerts.isEmpty());
    // Every simple notice carries tag 0, so the newest visible alert is taken instead of a lookup
    // by tag.
    AlertView *alert = alerts.last();
    EXPECT_EQ(alert->title(), QStringLiteral("提示信息"));
    EXPECT_EQ(alert->message(), QStringLiteral("提交成功"));
    EXPECT_EQ(alert->tag(), 0);
    EXPECT_EQ(alert->delegate(), nullptr);
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
    // With Cancel, the single button is the cancel button at index 0; with Other there is no
    // cancel button, shown as -1.
    EXPECT_EQ(alert->cancelButtonIndex(), c.cancelIndex);
    alert->dismissWithClickedButtonIndex(0, false);
  }
}

}  // namespace
