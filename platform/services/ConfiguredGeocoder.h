#pragma once

#include "platform/services/Geocoder.h"

// The geocoder of this build: every place lies in the configured
// "location/locality". An absent key gives no placemark (and an error); a
// present but empty one gives a placemark without a locality. Calls are
// recorded in OutsideServiceLog.
class ConfiguredGeocoder : public Geocoder {
  Q_OBJECT
 public:
  void reverseGeocodeLocation_completionHandler(const Location &location,
                                                CompletionHandler completionHandler) override;
};
