#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/services/Location.h"

// Turns a place into placemarks. The answer comes later, on the main thread,
// and only while the geocoder exists.
class Geocoder : public QObject {
  Q_OBJECT
 public:
  // No placemark and an error text when the place cannot be named.
  using CompletionHandler = std::function<void(const QList<Placemark> &placemarks, const QString &error)>;

  virtual void reverseGeocodeLocation_completionHandler(const Location &location,
                                                        CompletionHandler completionHandler) = 0;

  // A new geocoder of this build (the configured stand-in).
  static std::unique_ptr<Geocoder> create();
};
