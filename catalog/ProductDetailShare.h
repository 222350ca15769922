#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include "platform/services/ShareService.h"

class ViewController;

// The product detail page's one-tap share. The product's share link carries
// what is shared in its query: "name", "img" (the picture's address) and
// "shareurl" (the shared address), the last one running to the end of the
// query with its own "&" and "=".
class ProductDetailShare {
 public:
  // Only links whose whole form holds this marker are shared.
  static constexpr const char *kLinkMarker = "qlmsproduct";

  // Whether the link is an address whose whole form holds the marker.
  static bool isShareLink(const QString &productUrl);

  // The share parameters of a link: its query's pairs, key to value, after
  // undoing the percent escapes. Never fails; a link without a query, a pair
  // without "=" or a query without some keys just gives fewer parameters.
  using Parameters = QMap<QString, QString>;
  static Parameters shareParameters(const QString &productUrl);

  // The platforms offered, in the sheet's order.
  static QList<int> shareTypes();

  // What is posted for the parameters, with the picture as PNG bytes (empty
  // when there is no picture).
  static ShareContent shareContent(const Parameters &parameters, const QByteArray &pngPicture);

  // Percent-escapes the text as UTF-8, leaving only letters, digits and
  // "-._" unescaped.
  static QString encodeURL(const QString &text);

  // Fetches the picture (going on without one when it cannot be had), then
  // opens the share sheet anchored to the page's view; a finished share shows
  // "分享成功", a failed one the service's error text. A link without the
  // marker does nothing.
  static void share(const QString &productUrl, ViewController *page);
};
