#include "platform/ui/PhotoAlbum.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "platform/Paths.h"

QString PhotoAlbum::folder() { return QDir(Paths::appDataDir()).filePath(QStringLiteral("PhotoAlbum")); }

QString PhotoAlbum::saveImage(const QImage &picture) {
  if (picture.isNull() || !QDir().mkpath(folder())) return {};
  const QString stem =
      QStringLiteral("IMG_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz"));
  // Two pictures within one millisecond get numbered names.
  QString path = QDir(folder()).filePath(stem + QStringLiteral(".png"));
  for (int n = 2; QFile::exists(path); ++n) {
    path = QDir(folder()).filePath(QStringLiteral("%1_%2.png").arg(stem).arg(n));
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) return {};
  return path;
}
