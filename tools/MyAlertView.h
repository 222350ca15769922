#pragma once

#include <QString>
#include <QStringList>

class AlertViewDelegate;

// Shortcuts for an alert over the key window; the notice forms are the
// screens' shared "提示信息" alert with its one button "确定".
class MyAlertView {
 public:
  static void showSimpleAlertView(const QString &message);
  // No title (null or empty): "提示信息".
  static void showSimpleAlertView_withTitle(const QString &message, const QString &title);
  static void showSimpleAlertView_delegate_tag(const QString &message, AlertViewDelegate *delegate, int tag);
  static void showSimpleAlertView_withTitle_delegate_tag(const QString &message, const QString &title,
                                                         AlertViewDelegate *delegate, int tag);
  // The further buttons follow the cancel button in their order.
  static void showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
      const QString &cancelButtonTitle, const QStringList &otherButtonTitles);
};
