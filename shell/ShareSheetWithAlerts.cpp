/*
 * Wraps the share service's sheet with result alerts. A QPointer to the screen is taken before the
 * sheet opens, so a result that arrives after the screen is destroyed is dropped.
 */
#include "shell/ShareSheetWithAlerts.h"

#include <QPointer>

#include "platform/services/ShareService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"

void showShareSheetWithAlerts(const ShareSheetRequest &sheet, ViewController *screen,
                              AlertViewDelegate *delegate) {
  QPointer<ViewController> alive(screen);
  ShareService::current().showShareActionSheet(
      sheet, [alive, delegate](int, ShareResponseState state, const QString &errorDescription) {
        if (!alive) return;
        QString message;
        if (state == ShareResponseState::Success) {
          message = QStringLiteral("分享成功");
        } else if (state == ShareResponseState::Fail) {
          // The service's error text is shown as it comes, even when it is empty.
          message = errorDescription;
        } else {
          return;
        }
        (new AlertView(QString(), message, delegate, QStringLiteral("OK")))->show();
      });
}
