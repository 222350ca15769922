#include "platform/services/ConfiguredGeocoder.h"

#include <QTimer>

#include "platform/Config.h"
#include "platform/services/OutsideServiceLog.h"

std::unique_ptr<Geocoder> Geocoder::create() { return std::make_unique<ConfiguredGeocoder>(); }

void ConfiguredGeocoder::reverseGeocodeLocation_completionHandler(const Location &location,
                                                                  CompletionHandler completionHandler) {
  OutsideServiceLog::record(QStringLiteral("geocoder"), QStringLiteral("reverseGeocodeLocation"),
                            {location.latitude, location.longitude});
  const QString key = QStringLiteral("location/locality");
  QList<Placemark> placemarks;
  QString error;
  if (Config::shared().contains(key)) {
    placemarks.append(Placemark{Config::shared().value(key)});
  } else {
    error = QStringLiteral("no placemark");
  }
  QTimer::singleShot(
      0, this, [handler = std::move(completionHandler), placemarks, error] { handler(placemarks, error); });
}
