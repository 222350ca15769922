/*
 * Tests the single ApplicationWindow the process shares: parsing of "WxH" sizes, a fixed size that
 * follows setScreenSize, content that fills the window and is deleted when replaced, screenshots
 * written to disk, and work queued until the first paint. Because one window serves every test,
 * the fixture's TearDown puts back what a test may have changed, and tests wait on the event loop
 * for layout and painting before checking geometry or pixels.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/ui/ApplicationWindow.h"

namespace {
// The window is one per process: each test leaves it empty and phone-sized.
class ApplicationWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // setContent(nullptr) deletes whatever content a test set, as the content test shows.
    window.setContent(nullptr);
    ApplicationWindow::setScreenSize({375, 667});
  }
  ApplicationWindow &window = ApplicationWindow::shared();
};
}  // namespace

TEST(ApplicationWindowSizeTest, ParsesSizesInPointsAndRejectsTheRest) {
  struct Case {
    QString text;
    std::optional<QSize> expected;
  };
  // Spaces around the text are trimmed, the separator must be a lowercase "x", both sides must be
  // positive, there must be exactly two parts, and a width like 99999 is rejected as too large.
  const std::vector<Case> cases = {
      {"375x667", QSize(375, 667)}, {"320x568", QSize(320, 568)}, {" 414x736 ", QSize(414, 736)},
      {"", std::nullopt},           {"375", std::nullopt},        {"375X667", std::nullopt},
      {"0x667", std::nullopt},      {"375x0", std::nullopt},      {"-375x667", std::nullopt},
      {"375x667x1", std::nullopt},  {"99999x667", std::nullopt},  {"abcxdef", std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ApplicationWindow::parseSize(c.text), c.expected) << c.text.toStdString();
  }
}

TEST_F(ApplicationWindowTest, IsOneFixedPortraitPhoneScreenThatFollowsTheScreenSize) {
  EXPECT_EQ(&window, &ApplicationWindow::keyWindow());
  EXPECT_EQ(window.size(), QSize(375, 667));
  // Equal minimum and maximum sizes keep the window from being resized by hand.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_EQ(window.windowTitle(), "salesapp");

  // The window is checked right after the call, with no events processed, so setScreenSize resizes
  // it at once.
  ApplicationWindow::setScreenSize({320, 568});
  EXPECT_EQ(ApplicationWindow::screenSize(), QSize(320, 568));
  EXPECT_EQ(window.size(), QSize(320, 568));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

TEST_F(ApplicationWindowTest, ContentFillsTheWindowAndReplacingItDeletesTheOldOne) {
  // QPointer turns null when its widget is deleted, which is how the deletion of replaced content
  // is seen.
  QPointer<QWidget> first = new QWidget;
  window.setContent(first);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(first->parentWidget(), &window);
  // Content geometry is set through the event loop, so it is waited for rather than read at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->geometry() == window.rect(); }));

  QPointer<QWidget> second = new QWidget;
  window.setContent(second);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(window.content(), second.data());
  ASSERT_TRUE(QTest::qWaitFor([&] { return second->geometry() == window.rect(); }));

  window.setContent(second);  // the same content again is kept
  EXPECT_FALSE(second.isNull());

  window.setContent(nullptr);
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(window.content(), nullptr);
}

TEST_F(ApplicationWindowTest, ScreenshotShowsTheWhiteScreenAndItsContent) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Set before show, so the saved picture is 320x568.
  ApplicationWindow::setScreenSize({320, 568});
  auto *content = new QWidget;
  auto *marker = new QWidget(content);
  marker->setGeometry(10, 20, 30, 40);
  marker->setStyleSheet("background: #ff0000");
  window.setContent(content);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // "nested/folder" does not exist yet; saveScreenshot is expected to create the folders it needs.
  const QString file = dir.filePath("nested/folder/shot.png");
  ASSERT_TRUE(QTest::qWaitFor([&] { return content->geometry() == window.rect(); }));
  ASSERT_TRUE(window.saveScreenshot(file));
  const QImage image(file);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(320, 568));
  // (200, 300) lies outside the marker, which covers x 10 to 40 and y 20 to 60, so it shows the
  // window's white; (25, 40) lies inside it.
  EXPECT_EQ(image.pixelColor(200, 300), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(25, 40), QColor(Qt::red));
}

TEST_F(ApplicationWindowTest, ScreenshotFailsWhenTheFileCannotBeWritten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A regular file stands where a folder is needed.
  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The folder "file" cannot be made where a regular file of that name stands, so the save reports
  // failure.
  EXPECT_FALSE(window.saveScreenshot(dir.filePath("file/shot.png")));
}

TEST_F(ApplicationWindowTest, WorkAfterTheFirstPaintRunsOnceThatPaintIsDoneAndAtOnceFromThenOn) {
  QObject context;
  int runs = 0;
  // Registered before the window is shown, so it waits for the first paint.
  window.afterFirstPaint(&context, [&] { ++runs; });
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }));
  // The window has painted: the next work runs before the call returns.
  window.afterFirstPaint(&context, [&] { ++runs; });
  EXPECT_EQ(runs, 2);
  // Each runs once, whatever is painted later.
  window.update();
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 2);
}
