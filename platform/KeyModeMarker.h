#pragma once

#include <QString>

// The text a partner page's key-mode link carries ([keymode] marker,
// "tzpbm7381" unless configured). The link handler, the key-mode sign-in and
// the log's link shapes read the same setting through this one function.
QString keyModeMarker();
// Whether the link carries the marker; never for an empty marker.
bool carriesKeyModeMarker(const QString &link);
