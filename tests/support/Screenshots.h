#pragma once

#include <QDir>
#include <QString>

// Where screenshot tests write their pictures for a look by eye: one folder
// in the build tree (build/tests/screenshots), made when missing.
inline QString screenshotFolder() {
  const QString folder = QStringLiteral(QT_TESTCASE_BUILDDIR "/screenshots");
  QDir().mkpath(folder);
  return folder;
}
