/*
 * Reports the set application version, else the build-time one.
 */
#include "platform/AppInfo.h"

#include <QCoreApplication>

QString AppInfo::buildVersion() {
  const QString version = QCoreApplication::applicationVersion();
  return version.isEmpty() ? QStringLiteral(SALESAPP_BUILD_VERSION) : version;
}
