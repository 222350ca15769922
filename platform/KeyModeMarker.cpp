/*
 * Reads the marker setting from the shared configuration on every call; an empty marker matches no
 * link.
 */
#include "platform/KeyModeMarker.h"

#include "platform/Config.h"

QString keyModeMarker() {
  return Config::shared().value(QStringLiteral("keymode/marker"), QStringLiteral("tzpbm7381"));
}

bool carriesKeyModeMarker(const QString &link) {
  const QString marker = keyModeMarker();
  return !marker.isEmpty() && link.contains(marker);
}
