#pragma once

#include "platform/services/LocationManager.h"

// The location manager of this build. What the user and the device would
// answer comes from the configuration:
// - "location/authorization": "always" or "whenInUse" allows; anything else,
//   or nothing, refuses (the delegate hears of a failure);
// - "location/latitude" and "location/longitude": the one fix reported after
//   the start; without them no fix ever comes.
// Calls are recorded in OutsideServiceLog.
class ConfiguredLocationManager : public LocationManager {
  Q_OBJECT
 public:
  void setDelegate(LocationManagerDelegate *delegate) override { delegate_ = delegate; }
  void requestAlwaysAuthorization() override;
  void startUpdatingLocation() override;
  void stopUpdatingLocation() override;

 private:
  void reportFix(const Location &location);

  WeakRef<LocationManagerDelegate> delegate_;
  bool updating_ = false;
  std::optional<Location> lastLocation_;
};
