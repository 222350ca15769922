/*
 * Forwards every alert shortcut to ComponentsFactory. The three short forms fill in an empty
 * title, no delegate or tag 0, then go through showSimpleAlertView_withTitle_delegate_tag, which
 * picks between the factory's simple alert and its titled alert.
 */
#include "tools/MyAlertView.h"

#include "tools/ComponentsFactory.h"

void MyAlertView::showSimpleAlertView(const QString &message) {
  showSimpleAlertView_withTitle_delegate_tag(message, QString(), nullptr, 0);
}

void MyAlertView::showSimpleAlertView_withTitle(const QString &message, const QString &title) {
  showSimpleAlertView_withTitle_delegate_tag(message, title, nullptr, 0);
}

void MyAlertView::showSimpleAlertView_delegate_tag(const QString &message, AlertViewDelegate *delegate,
                                                   int tag) {
  showSimpleAlertView_withTitle_delegate_tag(message, QString(), delegate, tag);
}

void MyAlertView::showSimpleAlertView_withTitle_delegate_tag(const QString &message, const QString &title,
                                                             AlertViewDelegate *delegate, int tag) {
  // With neither a title nor a tag, the factory's simple alert is used with its cancel button.
  // Otherwise a titled alert with one "确定" button is built, so a nonzero tag without a title still
  // gets the "提示信息" title.
  if (title.isEmpty() && tag == 0) {
    ComponentsFactory::showSimpleAlertView(message, ComponentsFactory::NoticeButton::Cancel, delegate);
    return;
  }
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      title.isEmpty() ? QStringLiteral("提示信息") : title, message, delegate, tag, QStringLiteral("确定"),
      {});
}

void MyAlertView::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
    const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
    const QString &cancelButtonTitle, const QStringList &otherButtonTitles) {
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      title, message, delegate, tag, cancelButtonTitle, otherButtonTitles);
}
