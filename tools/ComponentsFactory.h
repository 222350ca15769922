#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "platform/ui/TextField.h"

class AlertViewDelegate;
class Button;
class Label;
class TextView;

// Small jobs the screens share: colours from hex texts, calendar arithmetic on
// eight-digit date texts, money and phone formats, device identifiers,
// ready-made views and background work with its result on the main thread.
// Dates are calendar days at 00:00 GMT (QDateTime in UTC).
class ComponentsFactory {
 public:
  // "#rrggbb": positions 1-2, 3-4 and 5-6 read as hex. A null text, or one
  // shorter than seven characters, gives no colour (an invalid QColor).
  static QColor createColorByHex(const QString &hex);

  // The device identifier kept in the user default "uuid"; made and stored
  // when absent or empty.
  static QString getUUID();
  // Hardware address of the first non-loopback interface as "AA:BB:...";
  // a null text when there is none.
  static QString MacAddress();

  // Runs `work` on the global pool; `result` then runs on the main thread with
  // what work returned, unless the context object (the screen it is for) is
  // gone by then. Called on the main thread; nullptr: no screen.
  static void dispatch_process_with_thread_result(QObject *context, std::function<QVariant()> work,
                                                  std::function<void(const QVariant &)> result);

  // "###,##0.00". Null gives null, "" gives "". Rounds half away from zero on
  // the decimal digits as written (2.675 -> 2.68). A text that does not start
  // with a number counts as 0.
  static QString moneyFormat(const QString &text);
  // "13812345678" with "-" -> "138-1234-5678". Without a separator, or for a
  // number shorter than eleven characters, the number unchanged; null stays null.
  static QString mdnFormat_rangeOfString(const QString &mdn, const QString &separator);
  // Every U+0020 removed; null stays null.
  static QString filterSpace(const QString &text);

  // Last day of the month.
  static QDateTime GetMonthNSDateFromYear_FromMonth(qint64 year, qint64 month);
  // Next (forward) or previous point of a chart's date axis for the cycle
  // "D", "W", "M", "Q" or a number of days; "" for an unreadable date.
  static QString getNextChartDateStr_chartTypeCycle_oriention(const QString &date, const QString &cycle,
                                                              bool forward);
  // 1 Sunday ... 7 Saturday; 0 for an invalid date.
  static int GetWeekDayFromYear_AndFromMonth_AndFromDay(qint64 year, qint64 month, qint64 day);
  // Components out of range roll over as on the phone (month 13 is January
  // of the next year).
  static QDateTime GetNSDateFromYear_AndFromMonth_AndFromDay(qint64 year, qint64 month, qint64 day);
  static QDateTime GetNSDateFromYear_AndFromMonth_AndFromDay_IntervalDay(qint64 year, qint64 month,
                                                                         qint64 day, qint64 days);
  // First of the month plus `months`; the day is not used.
  static QDateTime GetNSDateFromYear_AndFromMonth_AndFromDay_IntervalMonth(qint64 year, qint64 month,
                                                                           qint64 day, qint64 months);
  // yyyyMMdd in GMT; "" for an invalid date.
  static QString GetStringFromNSDate(const QDateTime &date);
  // {"year": "2015", "month": "02"}; empty for an invalid date.
  static QVariantMap GetYearAndMonthFromNSDate(const QDateTime &date);
  // The yyyyMMdd readers give an invalid date (and weekday 0) for a text that
  // is shorter than eight characters or not digits.
  static int GetWeekDayFromString(const QString &yyyyMMdd);
  static QDateTime getNSDateFromString(const QString &yyyyMMdd);
  static QDateTime getNSDateFromStringTime_intervalTime(const QString &yyyyMMdd, qint64 days);
  static QDateTime getNSDateFromStringTime_intervalMonth(const QString &yyyyMMdd, qint64 months);

  static QString getStringFormat(const QString &yyyyMMdd);                // yyyy-MM-dd, "" when short
  static QString getStringFormatReverse(const QString &yyyy_MM_dd);       // yyyyMMdd, "" when short
  static QString getStringFormat2(const QString &yyyyMM);                 // yyyy-MM, "" when short
  static QString getDateStringWithString(const QString &yyyyMMddHHmmss);  // unchanged when short
  static QString getLastDate(const QString &yyyyMMdd);                    // MM.dd, "" when short
  static QString getMonthChartDate(const QString &yyyyMM);                // MM/yy, "" when short

  // Shows an alert; its buttons are the cancel title, then the others in order.
  static void showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
      const QString &cancelButtonTitle, const QStringList &otherButtonTitles);
  // Which button the notice's "确定" is: the cancel button, or the only other
  // button of an alert without one. Either way it has index 0; the alert
  // draws the two kinds differently.
  enum class NoticeButton { Cancel, Other };
  // The screens' notice: an alert titled "提示信息" with the message and the
  // one button "确定", tag 0; the delegate (none: nobody) hears the tap.
  static void showSimpleAlertView(const QString &message, NoticeButton button,
                                  AlertViewDelegate *delegate = nullptr);

  // Rotation code 1: half a turn; 2: a quarter turn anticlockwise; 3: a
  // quarter turn clockwise; any other: unchanged.
  static QImage image_rotation(const QImage &image, qint64 code);
  // The part of the bitmap inside the rectangle (pixels), clipped to it.
  static QImage subImage_rect(const QImage &image, const QRect &rect);

  // Views, made without a parent for the caller to add. Every button here is
  // of the custom kind.
  static Button *buttonWithType_title_frame_imageName_tappedImageName_target_action_tag(
      int buttonType, const QString &title, const QRectF &frame, const QString &imageName,
      const QString &tappedImageName, QObject *target, std::function<void()> action, int tag);
  static Label *labelWithFrame_text_textColor_font_tag_hasShadow(const QRectF &frame, const QString &text,
                                                                 const QColor &textColor, const QFont &font,
                                                                 int tag, bool hasShadow);
  static Label *labelWithText_font_x_y(const QString &text, const QFont &font, double x, double y);
  // A null text or no font leaves the label's default (the font: size 18).
  static Label *lableWithText_font(const QString &text, const std::optional<QFont> &font);
  static TextField *textFieldWithFrame_borderStyle_textColor_backgroundColor_font_keyboardType_tag(
      const QRectF &frame, TextField::BorderStyle borderStyle, const QColor &textColor,
      const QColor &backgroundColor, const QFont &font, TextField::KeyboardType keyboardType, int tag);
  static TextView *textViewWithFrame_textColor_font_text(const QRectF &frame, const QColor &textColor,
                                                         const QFont &font, const QString &text);
};
