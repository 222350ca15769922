/*
 * Tests for matchesPictureFile. It compares a picture with a reference PNG within per-channel and
 * pixel-count tolerances. On failure it writes an .actual.png and a .diff.png next to the output
 * base. When SALESAPP_UPDATE_SCREENSHOTS is set, it rewrites a reference that differs or is
 * missing. The fixture saves a known reference into a temporary directory and clears the variable,
 * restoring the run's own value afterwards. shifted derives pictures that differ from the
 * reference by a chosen number of pixels and amount.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "tests/support/Screenshots.h"

namespace {

class ScreenshotCheckTest : public ::testing::Test {
 protected:
  // The check as it runs without a refresh, whatever the run asked for.
  void SetUp() override {
    // Cleared before the check runs so that it compares rather than refreshes. The run's value,
    // saved in refreshing, is put back in TearDown.
    qunsetenv("SALESAPP_UPDATE_SCREENSHOTS");
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("refs"));
    ASSERT_TRUE(reference().save(referencePath()));
  }
  void TearDown() override {
    // isNull tells an unset variable from one set to empty, so the run's exact state is restored.
    if (refreshing.isNull()) {
      qunsetenv("SALESAPP_UPDATE_SCREENSHOTS");
    } else {
      qputenv("SALESAPP_UPDATE_SCREENSHOTS", refreshing);
    }
  }

  // 100 x 100 grey with a dark square, as a screen with some text.
  static QImage reference() {
    // RGB32 is the format the tests convert loaded references to before comparing with this image.
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(QColor(200, 200, 200));
    for (int y = 40; y < 60; ++y) {
      for (int x = 40; x < 60; ++x) image.setPixelColor(x, y, QColor(20, 20, 20));
    }
    return image;
  }
  QString referencePath() const { return dir.filePath("refs/screen.png"); }
  QString outputBase() const { return dir.filePath("out/screen"); }
  bool wroteActual() const { return QFileInfo::exists(outputBase() + ".actual.png"); }
  bool wroteDiff() const { return QFileInfo::exists(outputBase() + ".diff.png"); }

  // Member initialisers run before SetUp, so this holds the value from before the variable was
  // cleared.
  const QByteArray refreshing = qgetenv("SALESAPP_UPDATE_SCREENSHOTS");
  QTemporaryDir dir;
};

// Changes `count` pixels of the top rows by `by` on every channel.
QImage shifted(QImage image, int count, int by) {
  for (int i = 0; i < count; ++i) {
    // i walks row by row in rows of 100: i = 150 changes pixel (50, 1). A count of 10000 covers
    // the whole picture.
    const QColor c = image.pixelColor(i % 100, i / 100);
    image.setPixelColor(i % 100, i / 100, QColor(c.red() + by, c.green() + by, c.blue() + by));
  }
  return image;
}

TEST_F(ScreenshotCheckTest, PassesWithinTheTolerancesAndFailsBeyondWritingBothPictures) {
  struct Case {
    const char *what;
    int pixels;
    int by;
    bool passes;
  };
  // The tolerances: 16 of 255 per channel, 0.1% of the pixels (10 of 10,000).
  const std::vector<Case> cases = {{"the same", 0, 0, true},
                                   {"every pixel a little", 10000, 16, true},
                                   {"every pixel a little more", 10000, 17, false},
                                   {"ten pixels much", 10, 55, true},
                                   {"eleven pixels much", 11, 55, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const testing::AssertionResult result =
        matchesPictureFile(shifted(reference(), c.pixels, c.by), referencePath(), outputBase());
    EXPECT_EQ(bool(result), c.passes) << result.message();
    // outputBase is the same for every case, so a passing case after a failing one expects the
    // earlier files to be gone.
    EXPECT_EQ(wroteActual(), !c.passes);
    EXPECT_EQ(wroteDiff(), !c.passes);
    if (!c.passes) {
      EXPECT_NE(std::string(result.message()).find((outputBase() + ".diff.png").toStdString()), std::string::npos);
      EXPECT_NE(std::string(result.message()).find((outputBase() + ".actual.png").toStdString()), std::string::npos);
      // The difference picture marks exactly the differing pixels red.
      const QImage diff(outputBase() + ".diff.png");
      // Pixel (0, 0) is changed in every failing case, and (99, 99) only when all 10,000 pixels
      // are.
      EXPECT_EQ(diff.pixelColor(0, 0), QColor(Qt::red));
      EXPECT_EQ(diff.pixelColor(99, 99) == QColor(Qt::red), c.pixels == 10000);
    }
  }
}

TEST_F(ScreenshotCheckTest, AnotherSizeOrNoReferenceFails) {
  // One row taller than the reference. The message must name the actual size.
  const testing::AssertionResult larger =
      matchesPictureFile(reference().copy(0, 0, 100, 101), referencePath(), outputBase());
  EXPECT_FALSE(larger);
  EXPECT_NE(std::string(larger.message()).find("100x101"), std::string::npos) << larger.message();
  EXPECT_TRUE(wroteActual());

  const testing::AssertionResult missing =
      matchesPictureFile(reference(), dir.filePath("refs/none.png"), outputBase());
  EXPECT_FALSE(missing);
  // A missing reference fails with a hint on how to create it, and the check must not write the
  // reference itself.
  EXPECT_NE(std::string(missing.message()).find("SALESAPP_UPDATE_SCREENSHOTS=1"), std::string::npos)
      << missing.message();
  EXPECT_TRUE(wroteActual());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("refs/none.png")));
}

TEST_F(ScreenshotCheckTest, RefreshingWritesOnlyAPictureThatDiffersAsTheNewReference) {
  // In refresh mode a missing reference, even in a directory that does not exist yet, is written
  // and the check passes.
  qputenv("SALESAPP_UPDATE_SCREENSHOTS", "1");
  const QString missing = dir.filePath("refs/new/screen.png");
  EXPECT_TRUE(matchesPictureFile(reference(), missing, outputBase()));
  EXPECT_EQ(QImage(missing).convertToFormat(QImage::Format_RGB32), reference());

  // Within the tolerance the reference stays as it was.
  EXPECT_TRUE(matchesPictureFile(shifted(reference(), 10000, 10), referencePath(), outputBase()));
  EXPECT_EQ(QImage(referencePath()).convertToFormat(QImage::Format_RGB32), reference());

  // A shift of 40 is beyond the tolerance. The reference is replaced, the check passes, and no
  // actual or diff picture is written.
  const QImage changed = shifted(reference(), 10000, 40);
  EXPECT_TRUE(matchesPictureFile(changed, referencePath(), outputBase()));
  EXPECT_EQ(QImage(referencePath()).convertToFormat(QImage::Format_RGB32), changed);
  EXPECT_FALSE(wroteActual());
  EXPECT_FALSE(wroteDiff());
}

}  // namespace
