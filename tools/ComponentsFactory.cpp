/*
 * Implements the shared helpers. Date texts go through splitDate into makeDate, which builds a UTC
 * midnight QDateTime with calendar rollover, and GetStringFromNSDate turns results back into
 * yyyyMMdd. Money texts go through a leading-number regex, then roundToCents, then groupThousands.
 * The view makers build and style a parentless view and return it. Background work hops from the
 * global queue back to the main queue. The only state this file keeps is the "uuid" user default
 * and the regexes compiled once in function statics.
 */
#include "tools/ComponentsFactory.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QTransform>
#include <QUuid>
#include <cmath>

#include "platform/Dispatch.h"
#include "platform/HardwareAddress.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace {

// Rolls components over like the phone's calendar does.
QDateTime makeDate(qint64 year, qint64 month, qint64 day) {
  // Year 0 and years beyond ±100000 give a null QDateTime, as does any result QDate rejects.
  if (year == 0 || std::abs(year) > 100000) return {};
  const QDate first(static_cast<int>(year), 1, 1);
  // Month and day are added as offsets from 1 January, which gives the rollover. Month 13 adds
  // twelve months, to January of the next year; day 0 subtracts a day, to the last day of the
  // month before.
  const QDate date = first.addMonths(static_cast<int>(month - 1)).addDays(day - 1);
  if (!date.isValid()) return {};
  return QDateTime(date, QTime(0, 0), QTimeZone::utc());
}

// yyyyMMdd -> year, month, day; false when the text is too short or not digits.
bool splitDate(const QString &text, int *year, int *month, int *day) {
  // Only the first eight characters must be digits; anything after them is ignored, so
  // "20150228123000" reads as 2015, 2, 28.
  static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}"));
  if (!eightDigits.match(text).hasMatch()) return false;
  *year = text.mid(0, 4).toInt();
  *month = text.mid(4, 2).toInt();
  *day = text.mid(6, 2).toInt();
  return true;
}

QString groupThousands(const QString &digits) {
  QString grouped;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    // A comma goes before each digit whose remaining count is a multiple of three. For "1234567"
    // (n = 7), commas go before i = 1 and i = 4, giving "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) grouped += QLatin1Char(',');
    grouped += digits[i];
  }
  return grouped;
}

// Rounds "int.frac" to two decimals, half away from zero.
void roundToCents(QString *integer, QString *fraction) {
  // Only the third decimal decides the rounding, and later digits are dropped: 2.6749 gives 2.67.
  QString frac = (*fraction + QStringLiteral("000")).left(3);
  QString cents = QStringLiteral("0") + *integer + frac.left(2);  // leading 0 takes a carry
  // Adds one to the last cent digit and carries leftwards through nines. For "9" and "995", cents
  // "0999" becomes "1000", giving 10.00.
  if (frac[2] >= QLatin1Char('5')) {
    qsizetype i = cents.size() - 1;
    while (i >= 0) {
      if (cents[i] == QLatin1Char('9')) {
        cents[i] = QLatin1Char('0');
        --i;
      } else {
        cents[i] = QChar(cents[i].unicode() + 1);
        break;
      }
    }
  }
  // Splits the last two digits back off as cents and strips leading zeros from the rest, keeping
  // at least one, so "0012" becomes "0" and "12".
  QString whole = cents.left(cents.size() - 2);
  while (whole.size() > 1 && whole[0] == QLatin1Char('0')) whole.remove(0, 1);
  *integer = whole;
  *fraction = cents.right(2);
}

}  // namespace

QColor ComponentsFactory::createColorByHex(const QString &hex) {
  // Fixed positions after the leading character, which is not examined.
  if (hex.size() < 7) return {};
  // toInt with base 16 gives 0 for a pair that is not hex, so that channel becomes 0. Characters
  // after the seventh are ignored.
  const int red = hex.mid(1, 2).toInt(nullptr, 16);
  const int green = hex.mid(3, 2).toInt(nullptr, 16);
  const int blue = hex.mid(5, 2).toInt(nullptr, 16);
  return QColor(red, green, blue);
}

QString ComponentsFactory::getUUID() {
  UserDefaults &defaults = UserDefaults::standard();
  const QString stored = defaults.stringForKey(QStringLiteral("uuid"));
  // A stored empty text counts as absent, so a new identifier replaces it.
  if (!stored.isEmpty()) return stored;
  // Uppercase, without braces, kept under "uuid" and synced at once so later calls return the same
  // value.
  const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
  defaults.setObject(made, QStringLiteral("uuid"));
  defaults.synchronize();
  return made;
}

QString ComponentsFactory::MacAddress() { return HardwareAddress::read(); }

void ComponentsFactory::dispatch_process_with_thread_result(QObject *context, std::function<QVariant()> work,
                                                            std::function<void(const QVariant &)> result) {
  // The guard is made here, on the main thread, and only read there again.
  const bool bound = context != nullptr;
  Dispatch::async_global([guard = QPointer<QObject>(context), bound, work = std::move(work),
                          result = std::move(result)]() mutable {
    // Runs on the pool thread; a missing work function yields an invalid QVariant that is still
    // delivered.
    QVariant value = work ? work() : QVariant();
    Dispatch::async_main(
        nullptr, [guard = std::move(guard), bound, result = std::move(result), value = std::move(value)] {
          // Checked on the main thread just before the callback, so a screen destroyed while work
          // ran is never called back.
          if (bound && !guard) return;
          if (result) result(value);
        });
  });
}

QString ComponentsFactory::moneyFormat(const QString &text) {
  if (text.isNull()) return {};
  if (text.isEmpty()) return text;
  // The number at the start of the text, as a double would read it.
  static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?([eE][+-]?\\d+)?"));
  // The regex always matches, possibly empty, because every part is optional.
  const QRegularExpressionMatch match = number.match(text);
  QString sign = match.captured(1);
  QString integer = match.captured(2);
  QString fraction = match.captured(3);
  // No digits at all, as in "abc" or "-", means 0 with the sign dropped, giving "0.00".
  if (integer.isEmpty() && fraction.isEmpty()) {
    integer = QStringLiteral("0");
    sign.clear();
  } else if (!match.captured(4).isEmpty()) {
    // Exponent form: go through the double, then back to decimal digits.
    const double value = text.trimmed().left(match.capturedLength(0)).toDouble();
    // For example, "1.5e3" reads as 1500, which prints as "1500.000000": integer "1500", fraction
    // "000000".
    const QString plain = QString::number(std::fabs(value), 'f', 6);
    integer = plain.section(QLatin1Char('.'), 0, 0);
    fraction = plain.section(QLatin1Char('.'), 1, 1);
    sign = value < 0 ? QStringLiteral("-") : QString();
  }
  // Covers a bare fraction: ".5" becomes "0.50".
  if (integer.isEmpty()) integer = QStringLiteral("0");
  roundToCents(&integer, &fraction);
  // A value that rounds to zero loses its minus sign: "-0.004" gives "0.00".
  const bool zero = integer == QLatin1String("0") && fraction == QLatin1String("00");
  const QString prefix = sign == QLatin1String("-") && !zero ? QStringLiteral("-") : QString();
  // "-1234.565" traces to integer "1234", fraction "565", then cents "0123457", giving
  // "-1,234.57".
  return prefix + groupThousands(integer) + QLatin1Char('.') + fraction;
}

QString ComponentsFactory::mdnFormat_rangeOfString(const QString &mdn, const QString &separator) {
  if (mdn.isNull()) return {};
  if (separator.isNull() || mdn.size() < 11) return QString(mdn);
  // Takes 3, 4 and 4 characters; anything past the eleventh is dropped.
  return mdn.mid(0, 3) + separator + mdn.mid(3, 4) + separator + mdn.mid(7, 4);
}

QString ComponentsFactory::filterSpace(const QString &text) {
  if (text.isNull()) return {};
  QString filtered = text;
  // Removes only U+0020; tabs and other whitespace stay.
  filtered.remove(QLatin1Char(' '));
  return filtered;
}

QDateTime ComponentsFactory::GetMonthNSDateFromYear_FromMonth(qint64 year, qint64 month) {
  // Any month of 12 or more goes to 1 January of the next year, so every such month yields 31
  // December of `year`.
  const qint64 nextYear = month >= 12 ? year + 1 : year;
  const qint64 nextMonth = month >= 12 ? 1 : month + 1;
  const QDateTime first = makeDate(nextYear, nextMonth, 1);
  // The day before the first of the next month. For 2016 and 2, that is 1 March minus one day, 29
  // February 2016.
  return first.isValid() ? first.addDays(-1) : QDateTime();
}

QString ComponentsFactory::getNextChartDateStr_chartTypeCycle_oriention(const QString &date,
                                                                        const QString &cycle, bool forward) {
  int step = 0;
  if (cycle.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) {
    step = 1;
  } else if (cycle.compare(QLatin1String("W"), Qt::CaseInsensitive) == 0) {
    step = 7;
  } else if (cycle.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0) {
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}"));
    // The month cycle reads only the first six digits and returns yyyyMM, not yyyyMMdd: "201512"
    // forward gives "201601".
    if (!sixDigits.match(date).hasMatch()) return QString(QLatin1String(""));
    int year = date.mid(0, 4).toInt();
    int month = date.mid(4, 2).toInt();
    if (forward) {
      month == 12 ? (month = 1, ++year) : ++month;
    } else {
      month == 1 ? (month = 12, --year) : --month;
    }
    return QString::number(year) + (month < 10 ? QStringLiteral("0%1") : QStringLiteral("%1")).arg(month);
  } else if (cycle.compare(QLatin1String("Q"), Qt::CaseInsensitive) == 0) {
    // A quarter cycle moves zero days, so the date comes back reformatted but unchanged.
    step = 0;
  } else {
    static const QRegularExpression leadingInt(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = leadingInt.match(cycle);
    // Any other cycle is read as a leading day count ("3" moves three days); an unreadable one
    // moves zero days.
    step = match.hasMatch() ? match.captured(1).toInt() : 0;
  }
  // Backward negates the step. A date that splitDate rejects ends as "".
  return GetStringFromNSDate(getNSDateFromStringTime_intervalTime(date, forward ? step : -step));
}

int ComponentsFactory::GetWeekDayFromYear_AndFromMonth_AndFromDay(qint64 year, qint64 month, qint64 day) {
  const QDateTime date = makeDate(year, month, day);
  // Qt numbers Monday 1 to Sunday 7. Taking the value modulo 7 and adding 1 maps Sunday to 1,
  // Monday to 2 and Saturday to 7.
  return date.isValid() ? date.date().dayOfWeek() % 7 + 1 : 0;
}

QDateTime ComponentsFactory::GetNSDateFromYear_AndFromMonth_AndFromDay(qint64 year, qint64 month,
                                                                       qint64 day) {
  return makeDate(year, month, day);
}

QDateTime ComponentsFactory::GetNSDateFromYear_AndFromMonth_AndFromDay_IntervalDay(qint64 year, qint64 month,
                                                                                   qint64 day, qint64 days) {
  const QDateTime date = makeDate(year, month, day);
  return date.isValid() ? date.addDays(days) : QDateTime();
}

QDateTime ComponentsFactory::GetNSDateFromYear_AndFromMonth_AndFromDay_IntervalMonth(qint64 year,
                                                                                     qint64 month, qint64,
                                                                                     qint64 months) {
  // Starting from day 1 means month ends never clamp: 2015, 1 plus one month is 1 February 2015.
  const QDateTime date = makeDate(year, month, 1);
  return date.isValid() ? date.addMonths(static_cast<int>(months)) : QDateTime();
}

QString ComponentsFactory::GetStringFromNSDate(const QDateTime &date) {
  if (!date.isValid()) return QString(QLatin1String(""));
  // Converted to UTC first, so a local-time value reports its GMT day.
  return date.toUTC().date().toString(QStringLiteral("yyyyMMdd"));
}

QVariantMap ComponentsFactory::GetYearAndMonthFromNSDate(const QDateTime &date) {
  if (!date.isValid()) return {};
  const QDate day = date.toUTC().date();
  // Both values are texts, with a two-digit month ("02").
  return {{QStringLiteral("year"), day.toString(QStringLiteral("yyyy"))},
          {QStringLiteral("month"), day.toString(QStringLiteral("MM"))}};
}

int ComponentsFactory::GetWeekDayFromString(const QString &yyyyMMdd) {
  int year = 0, month = 0, day = 0;
  return splitDate(yyyyMMdd, &year, &month, &day)
             ? GetWeekDayFromYear_AndFromMonth_AndFromDay(year, month, day)
             : 0;
}

QDateTime ComponentsFactory::getNSDateFromString(const QString &yyyyMMdd) {
  return getNSDateFromStringTime_intervalTime(yyyyMMdd, 0);
}

QDateTime ComponentsFactory::getNSDateFromStringTime_intervalTime(const QString &yyyyMMdd, qint64 days) {
  int year = 0, month = 0, day = 0;
  if (!splitDate(yyyyMMdd, &year, &month, &day)) return {};
  return GetNSDateFromYear_AndFromMonth_AndFromDay_IntervalDay(year, month, day, days);
}

QDateTime ComponentsFactory::getNSDateFromStringTime_intervalMonth(const QString &yyyyMMdd, qint64 months) {
  int year = 0, month = 0, day = 0;
  if (!splitDate(yyyyMMdd, &year, &month, &day)) return {};
  return GetNSDateFromYear_AndFromMonth_AndFromDay_IntervalMonth(year, month, day, months);
}

QString ComponentsFactory::getStringFormat(const QString &text) {
  if (text.size() < 8) return QString(QLatin1String(""));
  return QStringLiteral("%1-%2-%3").arg(text.mid(0, 4), text.mid(4, 2), text.mid(6, 2));
}

QString ComponentsFactory::getStringFormatReverse(const QString &text) {
  if (text.size() < 10) return QString(QLatin1String(""));
  // Skips positions 4 and 7 without checking them, so any separator character works.
  return text.mid(0, 4) + text.mid(5, 2) + text.mid(8, 2);
}

QString ComponentsFactory::getStringFormat2(const QString &text) {
  if (text.size() < 6) return QString(QLatin1String(""));
  return QStringLiteral("%1-%2").arg(text.mid(0, 4), text.mid(4, 2));
}

QString ComponentsFactory::getDateStringWithString(const QString &text) {
  if (text.size() < 14) return text;
  // "20150228123045" becomes "2015-02-28 12:30:45".
  return QStringLiteral("%1-%2-%3 %4:%5:%6")
      .arg(text.mid(0, 4), text.mid(4, 2), text.mid(6, 2), text.mid(8, 2), text.mid(10, 2), text.mid(12, 2));
}

QString ComponentsFactory::getLastDate(const QString &text) {
  if (text.size() < 8) return QString(QLatin1String(""));
  // "20150228" becomes "02.28".
  return QStringLiteral("%1.%2").arg(text.mid(4, 2), text.mid(6, 2));
}

QString ComponentsFactory::getMonthChartDate(const QString &text) {
  if (text.size() < 6) return QString(QLatin1String(""));
  // Month first, then the year's last two digits: "201502" becomes "02/15".
  return QStringLiteral("%1/%2").arg(text.mid(4, 2), text.mid(2, 2));
}

void ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
    const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
    const QString &cancelButtonTitle, const QStringList &otherButtonTitles) {
  auto *alert = new AlertView(title, message, delegate, cancelButtonTitle, otherButtonTitles);
  alert->setTag(tag);
  alert->show();
}

void ComponentsFactory::showSimpleAlertView(const QString &message, NoticeButton button,
                                            AlertViewDelegate *delegate) {
  const QString ok = QStringLiteral("确定");
  // Exactly one of the two button arguments carries "确定"; the other is left empty.
  showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示信息"), message, delegate, 0, button == NoticeButton::Cancel ? ok : QString(),
      button == NoticeButton::Other ? QStringList{ok} : QStringList());
}

QImage ComponentsFactory::image_rotation(const QImage &image, qint64 code) {
  int degrees = 0;
  if (code == 1) degrees = 180;
  if (code == 2) degrees = -90;
  if (code == 3) degrees = 90;
  // Other codes, or a null image, return a deep copy rather than a shared one.
  if (degrees == 0 || image.isNull()) return image.copy();
  // Positive degrees turn clockwise in Qt's downward y axis, so code 3 is a clockwise quarter
  // turn.
  return image.transformed(QTransform().rotate(degrees));
}

QImage ComponentsFactory::subImage_rect(const QImage &image, const QRect &rect) {
  // Clipping keeps the copy from including area outside the bitmap.
  return image.copy(rect.intersected(image.rect()));
}

Button *ComponentsFactory::buttonWithType_title_frame_imageName_tappedImageName_target_action_tag(
    int, const QString &title, const QRectF &frame, const QString &imageName, const QString &tappedImageName,
    QObject *target, std::function<void()> action, int tag) {
  auto *button = new Button(frame);
  // Title styling (white, bold 12) applies only when a title is given.
  if (!title.isEmpty()) {
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setTitleFont(Font::boldSystemFont(12));
  }
  // The action fires on touch-up inside, with `target` passed along with it.
  if (action) button->addTarget(Button::Event::TouchUpInside, std::move(action), target);
  button->setTag(tag);
  if (!imageName.isEmpty()) button->setBackgroundImage(Image::named(imageName).stretchable(0, 0));
  if (!tappedImageName.isEmpty()) {
    // Used as the background while the button is highlighted.
    button->setBackgroundImage(Image::named(tappedImageName).stretchable(0, 0), Button::Highlighted);
  }
  return button;
}

Label *ComponentsFactory::labelWithFrame_text_textColor_font_tag_hasShadow(const QRectF &frame,
                                                                           const QString &text,
                                                                           const QColor &textColor,
                                                                           const QFont &font, int tag,
                                                                           bool hasShadow) {
  auto *label = new Label(frame);
  label->setText(text);
  label->setTextColor(textColor);
  label->setBackgroundColor(Qt::transparent);
  label->setTextAlignment(Qt::AlignHCenter);
  label->setFont(font);
  label->setTag(tag);
  if (hasShadow) {
    label->setTextShadowColor(Qt::black);
    // The shadow falls one point below the text.
    label->setTextShadowOffset(QPointF(0, 1));
  }
  return label;
}

Label *ComponentsFactory::labelWithText_font_x_y(const QString &text, const QFont &font, double x, double y) {
  auto *label = new Label(QRectF(x, y, 0, 0));
  label->setText(text);
  label->setFont(font);
  label->setTextColor(Qt::black);
  label->setBackgroundColor(Qt::transparent);
  // Replaces the starting zero size with the measured size of the text in the font, keeping the
  // origin at x, y.
  label->setFrame(QRectF(QPointF(x, y), Label::textSize(text, font, QSizeF(), 1)));
  return label;
}

Label *ComponentsFactory::lableWithText_font(const QString &text, const std::optional<QFont> &font) {
  // A fixed 195 by 44 frame with one line; the font shrinks down to size 12 to fit the width.
  auto *label = new Label(QRectF(0, 0, 195, 44));
  label->setBackgroundColor(Qt::transparent);
  label->setTextColor(Qt::white);
  label->setTextAlignment(Qt::AlignHCenter);
  label->setNumberOfLines(1);
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumFontSize(12);
  label->setLineBreakMode(Label::LineBreakMode::WordWrap);
  label->setTextShadowColor(Qt::black);
  label->setTextShadowOffset(QPointF(0.5, 0.5));
  if (!text.isNull()) label->setText(text);
  // With no font given, Helvetica 18 is used.
  label->setFont(font ? *font : Font::fontWithName(QStringLiteral("Helvetica"), 18));
  return label;
}

TextField *ComponentsFactory::textFieldWithFrame_borderStyle_textColor_backgroundColor_font_keyboardType_tag(
    const QRectF &frame, TextField::BorderStyle borderStyle, const QColor &textColor,
    const QColor &backgroundColor, const QFont &font, TextField::KeyboardType keyboardType, int tag) {
  auto *field = new TextField(frame);
  field->setBorderStyle(borderStyle);
  field->setTextColor(textColor);
  field->setBackgroundColor(backgroundColor);
  field->setFont(font);
  field->setKeyboardType(keyboardType);
  field->setTag(tag);
  // The return key reads Done, the clear button shows only while editing, and autocorrection is
  // off.
  field->setReturnKeyType(TextField::ReturnKeyType::Done);
  field->setClearButtonMode(TextField::ViewMode::WhileEditing);
  field->setLeftViewMode(TextField::ViewMode::UnlessEditing);
  field->setAutocorrection(false);
  return field;
}

TextView *ComponentsFactory::textViewWithFrame_textColor_font_text(const QRectF &frame,
                                                                   const QColor &textColor, const QFont &font,
                                                                   const QString &text) {
  auto *view = new TextView(frame);
  view->setTextColor(textColor);
  view->setFont(font);
  view->setText(text);
  return view;
}
