#include "tests/support/Screenshots.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>

#include "platform/ui/ApplicationWindow.h"

namespace {

// The tolerances, for anti-aliasing only: a pixel differs when one of its
// channels is further than kChannelTolerance from the reference's, and a
// picture differs when more than kDifferingShare of its pixels do.
constexpr int kChannelTolerance = 16;
constexpr double kDifferingShare = 0.001;

// The folder of the calling test below tests/, e.g. "catalog".
QString testFolderOf(const char *callerFile) {
  const QString dir = QFileInfo(QString::fromUtf8(callerFile)).path();
  const qsizetype at = dir.lastIndexOf(QLatin1String("tests/"));
  return at < 0 ? QFileInfo(dir).fileName() : dir.mid(at + 6);
}

bool updatingReferences() { return qEnvironmentVariableIntValue("SALESAPP_UPDATE_SCREENSHOTS") == 1; }

bool saveCompressed(const QImage &image, const QString &path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Quality 0 is PNG's strongest compression: the references live in the repository.
  return image.save(path, "PNG", 0);
}

int channelDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                   std::abs(qAlpha(a) - qAlpha(b))});
}

struct Comparison {
  qint64 differing = 0;
  int largest = 0;
  QImage diff;  // the actual picture faded, the differing pixels red
};

Comparison compare(const QImage &actual, const QImage &reference) {
  Comparison result;
  result.diff = QImage(actual.size(), QImage::Format_RGB32);
  for (int y = 0; y < actual.height(); ++y) {
    const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
    const auto *r = reinterpret_cast<const QRgb *>(reference.constScanLine(y));
    auto *d = reinterpret_cast<QRgb *>(result.diff.scanLine(y));
    for (int x = 0; x < actual.width(); ++x) {
      const int distance = channelDistance(a[x], r[x]);
      result.largest = std::max(result.largest, distance);
      if (distance > kChannelTolerance) {
        ++result.differing;
        d[x] = qRgb(255, 0, 0);
      } else {
        const int faded = 255 - (255 - qGray(a[x])) / 4;
        d[x] = qRgb(faded, faded, faded);
      }
    }
  }
  return result;
}

}  // namespace

testing::AssertionResult matchesReferencePicture(const QImage &picture, const QString &name,
                                                 const char *callerFile) {
  const QString folder = testFolderOf(callerFile);
  return matchesPictureFile(picture, QStringLiteral(SALESAPP_SOURCE_DIR "/tests/%1/screenshots/%2.png").arg(folder, name),
                            QStringLiteral(QT_TESTCASE_BUILDDIR "/screenshots/%1/%2").arg(folder, name));
}

testing::AssertionResult matchesPictureFile(const QImage &picture, const QString &referencePath,
                                            const QString &outputBase) {
  if (picture.isNull()) return testing::AssertionFailure() << "screenshot " << outputBase.toStdString() << " is empty";
  const QString name = QFileInfo(outputBase).fileName();
  const QString actualPath = outputBase + QStringLiteral(".actual.png");
  const QString diffPath = outputBase + QStringLiteral(".diff.png");
  QFile::remove(actualPath);
  QFile::remove(diffPath);

  const QImage actual = picture.convertToFormat(QImage::Format_ARGB32);
  const QImage reference = QImage(referencePath).convertToFormat(QImage::Format_ARGB32);
  QString problem;
  if (reference.isNull()) {
    problem = QStringLiteral("has no reference picture %1 (SALESAPP_UPDATE_SCREENSHOTS=1 writes it, see "
                             "CONTRIBUTING.md)")
                  .arg(referencePath);
  } else if (reference.size() != actual.size()) {
    problem = QStringLiteral("is %1x%2, its reference %3 %4x%5")
                  .arg(actual.width())
                  .arg(actual.height())
                  .arg(referencePath)
                  .arg(reference.width())
                  .arg(reference.height());
  } else {
    const Comparison comparison = compare(actual, reference);
    const qint64 pixels = qint64(actual.width()) * actual.height();
    if (comparison.differing <= kDifferingShare * pixels) return testing::AssertionSuccess();
    if (!updatingReferences()) saveCompressed(comparison.diff, diffPath);
    problem = QStringLiteral("differs from %1: %2 of %3 pixels (%4%) differ by more than %5 of 255 (at most %6), "
                             "%7% allowed; difference %8")
                  .arg(referencePath)
                  .arg(comparison.differing)
                  .arg(pixels)
                  .arg(100.0 * comparison.differing / pixels, 0, 'f', 3)
                  .arg(kChannelTolerance)
                  .arg(comparison.largest)
                  .arg(100.0 * kDifferingShare)
                  .arg(diffPath);
  }
  if (updatingReferences()) {
    if (saveCompressed(picture, referencePath)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "cannot write the reference picture " << referencePath.toStdString();
  }
  saveCompressed(picture, actualPath);
  return testing::AssertionFailure() << "screenshot " << name.toStdString() << " " << problem.toStdString() << "; actual "
                                     << actualPath.toStdString();
}

testing::AssertionResult windowMatchesReferencePicture(const QString &name, const char *callerFile) {
  return matchesReferencePicture(ApplicationWindow::shared().grab().toImage(), name, callerFile);
}
