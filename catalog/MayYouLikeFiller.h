#pragma once

#include <QObject>
#include <QString>

#include "protocol/HttpBackDelegate.h"

class MayYouLikeVC;

// Fills a recommendation strip opened by name: no screen hands it records and
// the strip asks for none, so the product's detail ("qm0011") is asked for
// and its "maybeYourLiker" becomes the strip's records. A failed or empty
// reply leaves the strip empty.
class MayYouLikeFiller : public QObject, public HttpBackDelegate {
  Q_OBJECT

 public:
  // Sends the request at once; the filler lives as long as the strip, so a
  // reply after the strip went reaches nothing.
  static void fill(MayYouLikeVC &strip, const QString &productId);

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

 private:
  MayYouLikeFiller(MayYouLikeVC &strip);

  MayYouLikeVC &strip_;
};
