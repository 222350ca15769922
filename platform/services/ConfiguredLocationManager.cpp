#include "platform/services/ConfiguredLocationManager.h"

#include <QTimer>

#include "platform/Config.h"
#include "platform/services/OutsideServiceLog.h"

namespace {
const QString kLocationService = QStringLiteral("location");

bool authorized() {
  const QString answer = Config::shared().value(QStringLiteral("location/authorization"));
  return answer == QLatin1String("always") || answer == QLatin1String("whenInUse");
}

std::optional<Location> configuredFix() {
  const Config &config = Config::shared();
  bool latitudeRead = false;
  bool longitudeRead = false;
  const double latitude = config.value(QStringLiteral("location/latitude")).toDouble(&latitudeRead);
  const double longitude = config.value(QStringLiteral("location/longitude")).toDouble(&longitudeRead);
  if (!latitudeRead || !longitudeRead) return std::nullopt;
  return Location{latitude, longitude};
}
}  // namespace

std::unique_ptr<LocationManager> LocationManager::create() {
  return std::make_unique<ConfiguredLocationManager>();
}

void ConfiguredLocationManager::requestAlwaysAuthorization() {
  OutsideServiceLog::record(kLocationService, QStringLiteral("requestAlwaysAuthorization"));
}

void ConfiguredLocationManager::startUpdatingLocation() {
  OutsideServiceLog::record(kLocationService, QStringLiteral("startUpdatingLocation"));
  updating_ = true;
  if (!authorized()) {
    QTimer::singleShot(0, this, [this] {
      if (updating_ && delegate_) {
        delegate_->locationManager_didFailWithError(this, QStringLiteral("denied"));
      }
    });
    return;
  }
  if (const std::optional<Location> fix = configuredFix()) {
    QTimer::singleShot(0, this, [this, location = *fix] { reportFix(location); });
  }
}

void ConfiguredLocationManager::stopUpdatingLocation() {
  OutsideServiceLog::record(kLocationService, QStringLiteral("stopUpdatingLocation"));
  updating_ = false;
}

void ConfiguredLocationManager::reportFix(const Location &location) {
  if (!updating_ || delegate_ == nullptr) return;
  const std::optional<Location> previous = lastLocation_;
  lastLocation_ = location;
  // The delegate may let this manager go from here on: nothing below uses it.
  delegate_->locationManager_didUpdateToLocation_fromLocation(this, location, previous);
}
