/*
 * Tests GifView playback under the virtual clock, using GIF files built in memory and written to a
 * temporary folder, plus the app's wait.gif. Each built frame is one pixel of a single colour, so
 * the colour sampled from the view's rendered picture tells which frame it shows. A view with
 * several frames starts on frame 1, steps every half second whatever delay the file gives, and
 * wraps to 0. Files without frames leave count 0 and no timer. TearDown flushes deferred deletes
 * before the clock goes back to real time.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/ui/Image.h"
#include "tools/GifView.h"

namespace {

// The frame step in milliseconds, for Clock::advance.
constexpr qint64 kGifViewFrameMs = 500;

// A looping GIF of 1x1 frames, one colour each. The pixel data is the LZW
// stream clear, pixel, end in 3-bit codes.
QByteArray gifViewTestFile(const QList<QColor> &frameColours) {
  // Writes a 16-bit value low byte first.
  auto put16 = [](QByteArray &out, int value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>(value >> 8));
  };
  QByteArray out("GIF89a");
  // A 1 by 1 picture.
  put16(out, 1);
  put16(out, 1);
  out.append(static_cast<char>(0xf1));  // a global table of 4 colours
  out.append('\0');
  out.append('\0');
  for (int entry = 0; entry < 4; ++entry) {
    // Entries past the given colours are black, so the table always has four.
    const QColor colour = frameColours.value(entry, Qt::black);
    out.append(static_cast<char>(colour.red()));
    out.append(static_cast<char>(colour.green()));
    out.append(static_cast<char>(colour.blue()));
  }
  out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  // Frame n's pixel is table entry n, so it shows frameColours[n]; an empty list writes no frame
  // at all.
  for (int frame = 0; frame < frameColours.size(); ++frame) {
    // A delay of 10 s each, which the view does not follow.
    out.append("\x21\xf9\x04\x04\xe8\x03\x00\x00", 8);
    out.append('\x2c');
    put16(out, 0);
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    out.append('\0');
    out.append('\x02');
    out.append('\x02');
    // The frame number fills the pixel code of the stream.
    out.append(static_cast<char>(4 | (frame << 3) | (1 << 6)));
    out.append('\x01');
    out.append('\0');
  }
  out.append('\x3b');
  return out;
}

class GifViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::setVirtual(true);
    ASSERT_TRUE(folder.isValid());
  }
  void TearDown() override {
    // Views that deleted themselves later during a test are destroyed here, while the clock is
    // still virtual.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clock::setVirtual(false);
  }

  QString writeFile(const QString &name, const QByteArray &bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // The colour the view shows, read from its picture on screen.
  static QColor shownColour(GifView &view) {
    // Samples the middle of the rendered picture.
    return view.renderImage().pixelColor(view.width() / 2, view.height() / 2);
  }

  QTemporaryDir folder;
};

const QList<QColor> kGifViewColours = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

TEST_F(GifViewTest, FramesFollowEachOtherEveryHalfSecondStartingFromTheSecondAndWrapAround) {
  struct Case {
    const char *name;
    int frames;
    // Four frames, for example: 1 at once, then 2, 3, a wrap to 0, 1, 2. One frame never moves.
    std::vector<quint64> shown;  // at once, then after each half second
  };
  const Case cases[] = {
      {"four frames", 4, {1, 2, 3, 0, 1, 2}},
      {"two frames", 2, {1, 0, 1, 0}},
      {"one frame", 1, {0, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QString path =
        writeFile(QStringLiteral("%1.gif").arg(c.frames), gifViewTestFile(kGifViewColours.mid(0, c.frames)));
    View parent(QRectF(0, 0, 100, 100));
    auto *view = new GifView(QRectF(10, 10, 30, 30), path);
    parent.addSubview(view);
    ASSERT_EQ(view->count(), static_cast<quint64>(c.frames));
    ASSERT_NE(view->timer(), nullptr);
    EXPECT_EQ(view->timer()->timeInterval(), GifView::kFrameSeconds);

    std::vector<quint64> seen;
    for (size_t step = 0; step < c.shown.size(); ++step) {
      if (step > 0) {
        // Nothing moves before the half second is up.
        Clock::advance(kGifViewFrameMs - 1);
        EXPECT_EQ(view->index(), seen.back());
        Clock::advance(1);
      }
      seen.push_back(view->index());
      // The colour on screen must be the colour of the frame the index names.
      EXPECT_EQ(shownColour(*view), kGifViewColours.at(static_cast<qsizetype>(view->index())));
    }
    EXPECT_EQ(seen, c.shown);
  }
}

TEST_F(GifViewTest, TheFrameFillsTheView) {
  const QString path = writeFile(QStringLiteral("one.gif"), gifViewTestFile({Qt::blue}));
  for (const QRectF &frame : {QRectF(0, 0, 30, 30), QRectF(5, 5, 12, 40)}) {
    GifView view(frame, path);
    const QImage picture = view.renderImage();
    // The rendered picture is in device pixels, so its size scales with the device pixel ratio.
    ASSERT_EQ(picture.size(), frame.size().toSize() * picture.devicePixelRatio());
    // All four corners must be blue, so the 1 by 1 frame is stretched over the whole view, even
    // the 12 by 40 one.
    for (const QPoint corner : {QPoint(0, 0), QPoint(picture.width() - 1, 0), QPoint(0, picture.height() - 1),
                                QPoint(picture.width() - 1, picture.height() - 1)})
      EXPECT_EQ(picture.pixelColor(corner), QColor(Qt::blue)) << corner.x() << "," << corner.y();
  }
}

TEST_F(GifViewTest, AFileWithoutFramesLeavesTheViewEmpty) {
  struct Case {
    const char *name;
    QString path;
  };
  const Case cases[] = {
      {"missing file", folder.filePath(QStringLiteral("none.gif"))},
      {"empty file", writeFile(QStringLiteral("empty.gif"), QByteArray())},
      {"text file", writeFile(QStringLiteral("text.gif"), QByteArray("not a picture"))},
      {"header only", writeFile(QStringLiteral("header.gif"), gifViewTestFile({}))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    View parent(QRectF(0, 0, 100, 100));
    auto *view = new GifView(QRectF(0, 0, 30, 30), c.path);
    // With no frame drawn, the white background is what shows.
    view->setBackgroundColor(Qt::white);
    parent.addSubview(view);
    EXPECT_EQ(view->count(), 0u);
    EXPECT_EQ(view->timer(), nullptr);
    // With no timer, 1500 ms leaves the index at 0.
    Clock::advance(3 * kGifViewFrameMs);
    EXPECT_EQ(view->index(), 0u);
    EXPECT_TRUE(view->currentFrame().isNull());
    EXPECT_EQ(shownColour(*view), QColor(Qt::white));
  }
}

TEST_F(GifViewTest, LeavingTheSuperviewStopsTheTimerAndLetsTheViewGo) {
  const QString path = writeFile(QStringLiteral("four.gif"), gifViewTestFile(kGifViewColours));
  View parent(QRectF(0, 0, 100, 100));
  QPointer<GifView> view = new GifView(QRectF(0, 0, 30, 30), path);
  parent.addSubview(view);
  // Moving to another superview keeps it playing.
  View other(QRectF(0, 0, 100, 100));
  // Adding the view to other moves it there from parent.
  other.addSubview(view);
  Clock::advance(kGifViewFrameMs);
  // Starts at 1, so one step gives 2.
  EXPECT_EQ(view->index(), 2u);
  QPointer<Timer> timer = view->timer();
  ASSERT_NE(timer, nullptr);

  // Removal invalidates the timer and clears it, so 2000 ms later the index is still 2. The view
  // is then destroyed once the event loop turns, and the posted deletes destroy the timer too.
  view->removeFromSuperview();
  EXPECT_EQ(view->timer(), nullptr);
  EXPECT_FALSE(timer->isValid());
  Clock::advance(4 * kGifViewFrameMs);
  EXPECT_EQ(view->index(), 2u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.isNull(); }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(timer.isNull());
}

TEST_F(GifViewTest, TheWaitingSpinnerOfTheImagesPlays) {
  const QString path = Image::imagesDir() + QStringLiteral("/wait.gif");
  QImageReader reader(path);
  QList<QImage> frames;
  // Reads every frame of the spinner file, in RGB32 so frames compare exactly with what the view
  // gives back.
  for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
    frames.append(frame.convertToFormat(QImage::Format_RGB32));
  ASSERT_GE(frames.size(), 2);
  for (const QImage &frame : frames) EXPECT_EQ(frame.size(), QSize(30, 30));
  // Every frame differs from the one before: the spinner turns.
  for (qsizetype at = 0; at < frames.size(); ++at)
    EXPECT_NE(frames.at(at), frames.at((at + 1) % frames.size())) << at;

  GifView view(QRectF(0, 0, 30, 30), path);
  EXPECT_EQ(view.count(), static_cast<quint64>(frames.size()));
  for (qsizetype step = 1; step <= frames.size(); ++step) {
    // Steps 1 to n expect 1, 2, ..., n-1 and then 0; with 8 frames that is 1 through 7 and then 0.
    const qsizetype expected = step % frames.size();
    EXPECT_EQ(view.index(), static_cast<quint64>(expected));
    EXPECT_EQ(view.currentFrame().convertToFormat(QImage::Format_RGB32), frames.at(expected));
    Clock::advance(kGifViewFrameMs);
  }
}

}  // namespace
