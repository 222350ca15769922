#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "platform/WeakRef.h"
#include "platform/services/Location.h"

class LocationManager;

// Told of the fixes a location manager makes, on the main thread.
class LocationManagerDelegate : public virtual Trackable {
 public:
  virtual ~LocationManagerDelegate() = default;
  virtual void locationManager_didUpdateToLocation_fromLocation(LocationManager *manager,
                                                                const Location &newLocation,
                                                                const std::optional<Location> &oldLocation) {
    Q_UNUSED(manager);
    Q_UNUSED(newLocation);
    Q_UNUSED(oldLocation);
  }
  // Permission refused or no fix possible.
  virtual void locationManager_didFailWithError(LocationManager *manager, const QString &error) {
    Q_UNUSED(manager);
    Q_UNUSED(error);
  }
};

// The device's position: asks the user's permission, then reports fixes to
// its delegate until stopped. The delegate is not owned; one that is gone is
// not called.
class LocationManager : public QObject {
  Q_OBJECT
 public:
  virtual void setDelegate(LocationManagerDelegate *delegate) = 0;
  virtual void requestAlwaysAuthorization() = 0;
  virtual void startUpdatingLocation() = 0;
  virtual void stopUpdatingLocation() = 0;

  // A new manager of this build (the configured stand-in).
  static std::unique_ptr<LocationManager> create();
};
