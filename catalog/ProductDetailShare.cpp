#include "catalog/ProductDetailShare.h"

#include <QImage>
#include <QUrl>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "protocol/PictureFetcher.h"
#include "shell/ShareSheetWithAlerts.h"

namespace {
const QString kShareUrlKey = QStringLiteral("shareurl");
const QString kNameKey = QStringLiteral("name");
const QString kImgKey = QStringLiteral("img");
// A popover may point any way on a tablet.
constexpr int kAnyArrowDirection = 15;
// Set on the page while its picture is on the way, so that a second tap
// meanwhile does not open a second sheet.
const char *const kWaitingProperty = "productShareWaitsForPicture";
}  // namespace

bool ProductDetailShare::isShareLink(const QString &productUrl) {
  if (productUrl.isEmpty()) return false;
  const QUrl url(productUrl);
  if (!url.isValid()) return false;
  return url.toString(QUrl::FullyEncoded).contains(QLatin1String(kLinkMarker));
}

ProductDetailShare::Parameters ProductDetailShare::shareParameters(const QString &productUrl) {
  Parameters parameters;
  const QUrl url(productUrl);
  if (!url.isValid() || !url.hasQuery()) return parameters;
  QString query = QUrl::fromPercentEncoding(url.query(QUrl::FullyEncoded).toUtf8());

  // The shared address keeps its own "&" and "=", so it is taken whole before
  // the rest is split.
  const qsizetype shareAt = query.indexOf(kShareUrlKey);
  if (shareAt >= 0) {
    parameters.insert(kShareUrlKey, query.mid(shareAt + kShareUrlKey.size() + 1));
    query = query.left(qMax<qsizetype>(0, shareAt - 1));
  }

  for (const QString &pair : query.split(QLatin1Char('&'))) {
    const QStringList fields = pair.split(QLatin1Char('='));
    if (fields.size() < 2) continue;
    parameters.insert(fields.at(0), fields.at(1));
  }
  return parameters;
}

QList<int> ProductDetailShare::shareTypes() {
  return {kShareTypeChatAppSession, kShareTypeChatAppTimeline, kShareTypeQQ, kShareTypeQQSpace,
          kShareTypeTencentWeibo,   kShareTypeSinaWeibo,       kShareTypeSMS};
}

ShareContent ProductDetailShare::shareContent(const Parameters &parameters, const QByteArray &pngPicture) {
  const QString name = parameters.value(kNameKey);
  const QString shareUrl = parameters.value(kShareUrlKey);
  ShareContent content;
  content.content = name + shareUrl;
  content.pngImage = pngPicture;
  content.title = QStringLiteral("Quelmara分享挣钱");
  content.url = shareUrl;
  content.description = name;
  content.mediaType = 2;  // a news item: title, text, picture and link
  return content;
}

QString ProductDetailShare::encodeURL(const QString &text) {
  // Letters, digits and "-._" are the only characters left as they are.
  return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), QByteArrayLiteral("~")));
}

void ProductDetailShare::share(const QString &productUrl, ViewController *page) {
  if (page == nullptr || !isShareLink(productUrl)) return;
  if (page->property(kWaitingProperty).toBool()) return;
  page->setProperty(kWaitingProperty, true);
  const Parameters parameters = shareParameters(productUrl);
  // The sheet waits for the picture; without one it opens all the same. A
  // page gone by then hears nothing.
  PictureFetcher::loadAnswering(parameters.value(kImgKey), page, [parameters, page](const QImage &picture) {
    page->setProperty(kWaitingProperty, QVariant());
    const QByteArray png = picture.isNull() ? QByteArray() : Image::PNGRepresentation(picture);
    ShareSheetRequest sheet;
    sheet.content = shareContent(parameters, png);
    sheet.shareTypes = shareTypes();
    sheet.anchorView = page->view();
    sheet.arrowDirections = kAnyArrowDirection;
    sheet.statusBarTips = true;
    showShareSheetWithAlerts(sheet, page, nullptr);
  });
}
