/*
 * Fetches a product's detail and hands its "maybeYourLiker" records to a recommendation strip.
 * fill makes a filler as the strip's child, sets it as the shared data service's target and sends
 * the request. The service then calls requestDidFinished or requestFailed on the filler. Both hide
 * the progress HUD on the application window. Only a reply with the detail's business code and
 * error code "0000" reaches the strip.
 */
#include "catalog/MayYouLikeFiller.h"

#include "catalog/MayYouLikeVC.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ProductDetail.h"

// As a QObject child of the strip, the filler is destroyed with it, so strip_ refers to a living
// strip whenever a reply arrives.
MayYouLikeFiller::MayYouLikeFiller(MayYouLikeVC &strip) : QObject(&strip), strip_(strip) {}

void MayYouLikeFiller::fill(MayYouLikeVC &strip, const QString &productId) {
  auto *filler = new MayYouLikeFiller(strip);
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(filler);
  service.getProductDetail({{QStringLiteral("id"), productId}});
}

void MayYouLikeFiller::requestDidFinished(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(&ApplicationWindow::shared(), true);
  if (result.value(QStringLiteral("bussineCode")).toString() != ProductDetail::getBizCode() ||
      result.value(QStringLiteral("errorCode")).toString() != QStringLiteral("0000"))
    return;
  const QVariant body = bussineDataService::sharedDataService().rspInfo();
  const QVariant product =
      ReplyValues::isMap(body) ? body.toMap().value(QStringLiteral("productDetail")) : QVariant();
  if (!ReplyValues::isMap(product)) return;
  strip_.setDataSources(ReplyValues::mapsIn(product.toMap().value(QStringLiteral("maybeYourLiker"))));
}

void MayYouLikeFiller::requestFailed(const QVariantMap & /*result*/) {
  ProgressHUD::hideHUDForView(&ApplicationWindow::shared(), true);
}
