#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class AlertViewDelegate;

// What the key-mode sign-in and the key-mode home page share: the settings
// of [keymode], the addresses they hand to the system, and the upgrade the
// server may announce.
//
// Any application can open this one with a key-mode link, and the server's
// replies are not trusted either: an address is opened only when it is a web
// address (http or https), and a return address only on a host of
// [keymode] return_hosts when that is set. Anything else is named in the log
// and not opened.
class KeyMode {
 public:
  // The upgrade alert: "确定" opens the download address and ends the application.
  static constexpr int kUpgradeAlertTag = 10116;

  // The partner's key page that the key-mode home page's button opens.
  static QString keyPageUrl();

  // Opens a web address; `what` names it in the log. Answers whether it
  // passed and was handed to the system.
  static bool openWebAddress(const QString &address, const QString &what);
  // Opens the address the partner asked to be sent back to.
  static bool openReturnAddress(const QString &address);

  // The failure alert's text: the reply's "MSG", or "登陆失败！" when it is
  // missing, JSON null or no text.
  static QString failureText(const QVariant &message);
  // "有新版本发布，是否升级？" with the one button "确定", for the delegate.
  static void showUpgradeAlert(AlertViewDelegate *delegate);
  // Opens the download address and, once it was opened, ends the application.
  static void upgrade(const QString &downloadAddress);

  // A successful sign-in's push alias ("expand" -> "alias" of the reply
  // body), registered with the push service with no tags; answers it.
  static QString registerReplyAlias();
  // A failed sign-in, after the overlay is hidden: "7777" shows the upgrade
  // alert, any other code "提示" with failureText, tag kFailureAlertTag, with
  // the cancel button `cancelTitle` (none when empty) and "确定". Other
  // requests' failures show nothing.
  static constexpr int kFailureAlertTag = 10101;
  static void answerFailure(const QVariantMap &result, AlertViewDelegate *delegate,
                            const QString &cancelTitle);
};
