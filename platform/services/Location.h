#pragma once

#include <QString>

// A place on earth, in degrees.
struct Location {
  double latitude = 0;
  double longitude = 0;

  bool operator==(const Location &) const = default;
};

// What reverse geocoding says of a place; an empty locality is none.
struct Placemark {
  QString locality;
};
