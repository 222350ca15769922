#include "shell/AppDelegate.h"

#include "platform/ApplicationWindow.h"
#include "platform/ui/AlertView.h"

AppDelegate &AppDelegate::shareMyApplication() {
  static AppDelegate *delegate = new AppDelegate();
  return *delegate;
}

double AppDelegate::sharePhoneWidth() { return ApplicationWindow::screenSize().width(); }

double AppDelegate::sharePhoneHeight() { return ApplicationWindow::screenSize().height(); }

ApplicationWindow *AppDelegate::window() const { return &ApplicationWindow::shared(); }

void AppDelegate::showSimpleAlertView(const QString &text) {
  auto *alert = new AlertView(QStringLiteral("提示信息"), text, nullptr, QString(), {QStringLiteral("确定")});
  alert->show();
}
