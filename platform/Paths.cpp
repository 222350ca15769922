#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace Paths {
namespace {
QString &overrideDir() {
  static QString dir;
  return dir;
}

QString ensured(const QString &path) {
  QDir().mkpath(path);
  return path;
}
}  // namespace

void setAppDataDirOverride(const QString &dir) { overrideDir() = dir; }

QString appDataDir() {
  if (!overrideDir().isEmpty()) return ensured(overrideDir());
  const QString fromEnv = qEnvironmentVariable("SALESAPP_HOME");
  if (!fromEnv.isEmpty()) return ensured(fromEnv);
  return ensured(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/salesapp"));
}

QString documentsDir() { return ensured(appDataDir() + QStringLiteral("/Documents")); }
QString cachesDir() { return ensured(appDataDir() + QStringLiteral("/Library/Caches")); }
QString libraryDir() { return ensured(appDataDir() + QStringLiteral("/Library")); }

QString inDocuments(const QString &fileName) { return documentsDir() + QLatin1Char('/') + fileName; }

}  // namespace Paths
