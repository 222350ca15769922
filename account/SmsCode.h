#pragma once

#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <initializer_list>

#include "platform/ui/TextField.h"

class Button;
class HttpBackDelegate;
class Label;
class View;

// What the registration and recovery pages share of the SMS code: the code
// button with its resend countdown, and what a code reply leaves for the
// request that follows. Once tapped the button reads "59秒后重发" down to
// "01秒后重发", taking no taps, then "发送验证码" again 59 seconds after the
// tap. The countdown runs on the platform's timer source, so virtual time
// drives it in tests.
class SmsCode {
 public:
  static constexpr int kSeconds = 59;
  static const QString kIdleTitle;      // "发送验证码"
  static const QString kCountingTitle;  // "%1秒后重发"

  // A custom button titled "发送验证码" in 14 points, white on the stretchable
  // "btn_login_yzm" ("btn_login_yzm_p" while pressed).
  static Button *makeCodeButton(const QRectF &frame);

  // The tapped button goes grey, the page becomes the main dispatcher's target,
  // the code request ("0" registration, "1" recovery) goes out for the number
  // and the countdown starts.
  static void requestCode(Button &button, const QString &number, const QString &requestType,
                          HttpBackDelegate *target);

  // One check of a form: when it failed, its text is shown and its field
  // (if it names one) takes the focus. The first failed check of the list
  // stops the form.
  struct FormCheck {
    bool failed;
    const char *text;
    TextField *field;
  };
  static bool passes(std::initializer_list<FormCheck> checks,
                     const std::function<void(const QString &)> &show);

  // The grey look given at the tap, before the request goes out, and the
  // white-on-orange look the countdown's end gives back.
  static void showWaiting(Button &button);
  static void showReady(Button &button);

  // Starts the countdown: the button reads `countingTitle` with the seconds
  // left as %1 (two digits, 59 down to 01) and takes no taps, then reads
  // `idleTitle` again, takes taps and gets `whenIdle`, 59 seconds after the
  // start. Nothing stops it: it runs to its end also when the page closes
  // (the reply and its failure do not shorten it). The button is held
  // weakly, so a page or button that is gone hears nothing.
  static void start(Button *button, const QString &countingTitle, const QString &idleTitle,
                    const std::function<void(Button &)> &whenIdle = {});

  // A code reply's "phoneNumber" and "phoneCode", where there and not JSON
  // null, become the dictionary's "serverPhone" and "serverCode". The code is
  // only ever sent back; the server judges the typed one.
  static void keepCodeReply(const QVariant &body, QVariantMap &dict);
  // A member that is there and not JSON null.
  static bool hasValue(const QVariantMap &map, const QString &key);

  // One white row of the two pages' forms: the label the page made, then a
  // text field with a Done key, at `fieldX`.
  struct FormRow {
    double y;
    const char *label;
    int tag;
    double fieldWidth;
    const char *placeholder;
    TextField::KeyboardType keyboard;
    bool clearButton;
    bool secure;
  };
  static View *makeFormRow(const FormRow &row, Label *label, double fieldX, TextFieldDelegate *delegate);
};
