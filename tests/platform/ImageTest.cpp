/*
 * Checks that named images are found, decoded and tinted only once per process. Equal bitmap cache
 * keys are the test's proof that two lookups share one decoded bitmap. ImagesFolder points
 * SALESAPP_IMAGES at a temporary folder, so a test can add or delete files under a name and see
 * whether the lookup reads the disk again. The tint test compares source and result pixel by
 * pixel, then checks that asking twice for one colour returns the same bitmap.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ui/Image.h"

namespace {

// Points the named images at a folder of the test's own for its lifetime.
class ImagesFolder {
 public:
  // Members are built in declaration order, so dir exists before the body uses its path. The
  // previous value is kept for the destructor to put back.
  ImagesFolder() : before_(qgetenv("SALESAPP_IMAGES")) {
    qputenv("SALESAPP_IMAGES", dir.path().toLocal8Bit());
  }
  ~ImagesFolder() {
    // qgetenv cannot tell unset from set-but-empty, so an empty earlier value comes back as unset.
    if (before_.isEmpty()) {
      qunsetenv("SALESAPP_IMAGES");
    } else {
      qputenv("SALESAPP_IMAGES", before_);
    }
  }
  void write(const QString &fileName) const {
    // A 4×4 opaque green picture is enough for a lookup to find and decode.
    QImage dot(4, 4, QImage::Format_ARGB32);
    dot.fill(Qt::green);
    // ASSERT_TRUE in a void helper only returns from the helper: the test is marked failed but the
    // caller goes on.
    ASSERT_TRUE(dot.save(dir.filePath(fileName)));
  }
  void remove(const QString &fileName) const { ASSERT_TRUE(QFile::remove(dir.filePath(fileName))); }
  QTemporaryDir dir;

 private:
  QByteArray before_;
};

TEST(ImageTest, EveryNameForOneFileSharesOneDecode) {
  const Image byName = Image::named(QStringLiteral("arrow"));
  ASSERT_FALSE(byName.isNull());
  // At the default screen's density every spelling finds the @2x file.
  for (const QString &name :
       {QStringLiteral("arrow"), QStringLiteral("arrow.png"), QStringLiteral("arrow@2x.png")}) {
    SCOPED_TRACE(name.toStdString());
    // The bare name, the name with ".png" and the full "@2x.png" name must all give the bitmap
    // already decoded for "arrow".
    EXPECT_EQ(Image::named(name).bitmap().cacheKey(), byName.bitmap().cacheKey());
  }
  // Loading the @2x file straight from the resources also reuses that decode, so the cache is
  // keyed by the file found, not by the spelling asked for.
  EXPECT_EQ(Image::fromResourceFile(QStringLiteral("arrow@2x.png")).bitmap().cacheKey(),
            byName.bitmap().cacheKey());
}

TEST(ImageTest, AFileIsReadOnceAndAMissStaysAMiss) {
  const ImagesFolder folder;
  folder.write(QStringLiteral("dot.png"));
  const Image first = Image::named(QStringLiteral("dot"));
  ASSERT_FALSE(first.isNull());
  folder.remove(QStringLiteral("dot.png"));
  const Image again = Image::named(QStringLiteral("dot"));
  // dot.png is gone from disk by now, so an equal cache key can only come from the first read.
  EXPECT_EQ(again.bitmap().cacheKey(), first.bitmap().cacheKey());  // not read again
  // dot.png carries no density suffix, and its scale is expected to be 1.
  EXPECT_EQ(again.scale(), 1.0);

  // The images folder does not change while the program runs, so a name that
  // found nothing is not looked for again.
  EXPECT_TRUE(Image::named(QStringLiteral("later")).isNull());
  folder.write(QStringLiteral("later.png"));
  // later.png now exists, but the earlier miss for "later" is still returned.
  EXPECT_TRUE(Image::named(QStringLiteral("later")).isNull());
  EXPECT_TRUE(Image::named(QString()).isNull());
}

TEST(ImageTest, ATintedPictureKeepsItsShapeAndIsMadeOnce) {
  // Caps of 3 and 4 are set so the tinted copy can be checked for keeping them.
  const Image arrow = Image::named(QStringLiteral("arrow")).stretchable(3, 4);
  const Image red = arrow.imageWithTintColor(Qt::red);
  EXPECT_EQ(red.scale(), arrow.scale());
  EXPECT_EQ(red.leftCapWidth(), 3);
  EXPECT_EQ(red.topCapHeight(), 4);
  const QImage source = arrow.bitmap().convertToFormat(QImage::Format_ARGB32);
  const QImage tinted = red.bitmap().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(tinted.size(), source.size());
  int opaque = 0;
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      const QColor was = source.pixelColor(x, y);
      const QColor now = tinted.pixelColor(x, y);
      // Alpha may differ by one step, which leaves room for rounding when colour and alpha are
      // mixed.
      EXPECT_NEAR(now.alpha(), was.alpha(), 1);
      if (was.alpha() == 255) {
        ++opaque;
        // Only fully opaque pixels are compared by colour; partly transparent edges are checked by
        // alpha alone.
        EXPECT_EQ(now, QColor(Qt::red));
      }
    }
  }
  // The loop has to have seen at least one opaque pixel, or the colour check above proved nothing.
  EXPECT_GT(opaque, 0);

  // A second red tint returns the cached bitmap; blue gives a new one, so the cache is keyed by
  // colour.
  EXPECT_EQ(arrow.imageWithTintColor(Qt::red).bitmap().cacheKey(), red.bitmap().cacheKey());
  EXPECT_NE(arrow.imageWithTintColor(Qt::blue).bitmap().cacheKey(), red.bitmap().cacheKey());
  EXPECT_TRUE(Image().imageWithTintColor(Qt::red).isNull());
}

}  // namespace
