/*
 * Helpers shared by the mine tab's pages: a short text over a host view they don't own, hiding the
 * dispatcher's window overlay, and reading an answer's failure text and success.
 */
#include "account/MineTabPage.h"

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "protocol/ReplyValues.h"
#include "shell/AppDelegate.h"

MineTabPage::MineTabPage(const QRectF &frame, QWidget *parent) : ScrollView(frame, parent) {}

MineTabPage::~MineTabPage() = default;

void MineTabPage::ShowProgressHUDwithMessage(const QString &text) {
  // The host is a QPointer, so it reads null once destroyed.
  if (overlayHost_) ProgressHUD::showText(overlayHost_, text, 1000);
}

void MineTabPage::hideWindowOverlay() {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
}

QString MineTabPage::failureText(const QVariantMap &result, const QString &fallback) {
  const QVariant message = result.value(QStringLiteral("MSG"));
  return ReplyValues::isNothing(message) ? fallback : ReplyValues::textOf(message);
}

bool MineTabPage::isSuccessOf(const QVariantMap &result, const QString &bizCode) {
  // Success needs both the business code and errorCode "0000".
  return result.value(QStringLiteral("bussineCode")).toString() == bizCode &&
         result.value(QStringLiteral("errorCode")).toString() == QLatin1String("0000");
}
