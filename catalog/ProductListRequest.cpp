/*
 * Holds what the product list pages share for the list request. send goes out through the main
 * dispatcher, and the other helpers hide the window's overlay, show short notes and stop the
 * load-more footer.
 */
#include "catalog/ProductListRequest.h"

#include "platform/Reachability.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshFooter.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ProductsMessage.h"
#include "shell/AppDelegate.h"

namespace ProductListRequest {

namespace {
constexpr int kNoteMs = 1000;
}

void send(HttpBackDelegate *target, const QVariantMap &params, RefreshFooter *footer) {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(target);
  service.getProducts(params);
  if (!Reachability::isReachable()) endLoading(footer);
}

void endLoading(RefreshFooter *footer) {
  // A null footer, or one that is not loading, is left alone.
  if (footer != nullptr && footer->isRefreshing()) footer->endRefreshing();
}

void showFailure(const QVariantMap &result, RefreshFooter *footer) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  // Only a failure of the list request itself gets a note; any other failure just hides the
  // overlay and stops the footer.
  if (result.value(QStringLiteral("bussineCode")).toString() == ProductsMessage::getBizCode()) {
    const QVariant message = result.value(QStringLiteral("MSG"));
    showNote(ReplyValues::isNothing(message) ? QStringLiteral("请求数据失败！") : message.toString());
  }
  endLoading(footer);
}

void showNote(const QString &text) { ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kNoteMs); }

}  // namespace ProductListRequest
