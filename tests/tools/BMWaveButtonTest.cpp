/*
 * Tests the wave button: where it sits, how it looks and paints, and the rings its timer sends
 * out. Most tests run on the virtual clock, so frames and ring lifetimes pass only when a test
 * advances time. The fixture parents every button to one superview and counts that view's direct
 * ring children. Each case deletes its button and rings before the next, so counts start from
 * zero.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ControlGallery.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tools/BMWaveButton.h"
#include "tools/BMWaveRing.h"
#include "tools/ToolsGallery.h"

namespace {

void expectSameColour(const QColor &actual, const QColor &expected) {
  EXPECT_NEAR(actual.redF(), expected.redF(), 1e-3);
  EXPECT_NEAR(actual.greenF(), expected.greenF(), 1e-3);
  EXPECT_NEAR(actual.blueF(), expected.blueF(), 1e-3);
  EXPECT_NEAR(actual.alphaF(), expected.alphaF(), 1e-3);
}

// The 80-point button is centred across the screen, and its centre sits 90 points above the
// screen's middle. For 375 x 667: x = (375 - 80) / 2 = 147.5 and y = 667 / 2 - 90 - 40 = 203.5.
// For 320 x 568: x = 120 and y = 284 - 90 - 40 = 154.
TEST(BMWaveButton, LiesNinetyPointsAboveTheWindowCentre) {
  struct Case {
    QSize screen;
    QRectF frame;
  };
  const Case cases[] = {
      {QSize(375, 667), QRectF(147.5, 203.5, 80, 80)},
      {QSize(320, 568), QRectF(120, 154, 80, 80)},
  };
  // The screen size is shared by every test, so it is put back after the cases.
  const QSize original = ApplicationWindow::screenSize();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.screen.width());
    ApplicationWindow::setScreenSize(c.screen);
    BMWaveButton button(0);
    EXPECT_EQ(button.frame(), c.frame);
  }
  ApplicationWindow::setScreenSize(original);
}

TEST(BMWaveButton, StartsAsACircleWithAPaleWhiteRimAndItsTypesPace) {
  struct Case {
    quint8 type;
    qint64 timeInterval;
  };
  // Types 0 and 1 send a ring every 45 frames and type 2 every 35. Every other starting value is
  // the same for all three types.
  for (const Case &c : {Case{0, 45}, Case{1, 45}, Case{2, 35}}) {
    SCOPED_TRACE(c.type);
    BMWaveButton button(c.type);
    EXPECT_EQ(button.myButtonType(), c.type);
    EXPECT_EQ(button.timeInterval(), c.timeInterval);
    EXPECT_EQ(button.waveDuration(), 4.0);
    EXPECT_FALSE(button.displayShading());
    EXPECT_EQ(button.borderColor(), QColor(Qt::white));
    EXPECT_EQ(button.borderSize(), 0);
    EXPECT_FALSE(button.waveColor().isValid());
    EXPECT_EQ(button.waveTimer(), nullptr);
    // Half the 80-point side, so the button is drawn as a circle.
    EXPECT_EQ(button.cornerRadius(), 40);
    expectSameColour(button.rimColor(), QColor::fromRgbF(1, 1, 1, 0.7f));
    EXPECT_EQ(button.shadowOffset(), QPointF(0.25, 0.25));
    EXPECT_EQ(button.shadowRadius(), 0);
    EXPECT_EQ(button.shadowOpacity(), 0.5);
  }
}

TEST(BMWaveButton, TheNamedPictureIsTheNormalBackground) {
  BMWaveButton button(0, QStringLiteral("icon"));
  EXPECT_FALSE(button.backgroundImageForState(Button::Normal).isNull());
  EXPECT_EQ(button.backgroundImageForState(Button::Normal).bitmap(),
            Image::named(QStringLiteral("icon")).bitmap());
}

// Paints a blue circle with a red 4-point rim and samples the rendered pixels.
TEST(BMWaveButton, PaintsInsideTheCircleWithTheRimOnTop) {
  BMWaveButton button(0);
  button.setFrame(QRectF(0, 0, 80, 80));
  button.setBackgroundColor(Qt::blue);
  // A shadow would darken the sampled corner, which must stay fully transparent.
  button.setShadowOpacity(0);  // only the button's own pixels
  button.setBorderColor(Qt::red);
  button.setBorderSize(4);
  // The rim takes the border colour's RGB at alpha 0.7, and the border width mirrors the border
  // size.
  expectSameColour(button.rimColor(), QColor::fromRgbF(1, 0, 0, 0.7f));
  EXPECT_EQ(button.borderWidth(), 4);

  const QImage picture = button.renderImage();
  const double ratio = picture.devicePixelRatio();
  // Points are scaled by the picture's device pixel ratio, so the same samples hold on
  // high-density screens.
  auto at = [&](double x, double y) { return picture.pixelColor(QPointF(x * ratio, y * ratio).toPoint()); };
  EXPECT_EQ(at(1, 1).alpha(), 0) << "corners lie outside the circle";
  EXPECT_EQ(at(40, 40), QColor(Qt::blue));
  // Red at 0.7 over blue gives roughly 0.7 * 255 = 178 red and 0.3 * 255 = 76 blue, hence the
  // bounds of 150 and 110.
  const QColor rim = at(40, 1.5);  // red at 0.7 over blue
  EXPECT_GT(rim.red(), 150);
  EXPECT_LT(rim.blue(), 110);
}

class BMWaveButtonWave : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::setVirtual(true);
    superview_ = new View(QRectF(0, 0, 375, 667));
  }
  void TearDown() override {
    delete superview_;
    // Runs pending deleteLater calls, so rings and timers are gone before the clock stops being
    // virtual.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clock::setVirtual(false);
  }

  BMWaveButton *addButton(quint8 type) {
    auto *button = new BMWaveButton(type);
    superview_->addSubview(button);
    return button;
  }
  // Only direct children count: a ring is expected as a sibling of its button.
  QList<BMWaveRing *> rings() const {
    return superview_->findChildren<BMWaveRing *>(Qt::FindDirectChildrenOnly);
  }
  // Searches every widget, for rings that have no superview under the fixture's view.
  static QList<BMWaveRing *> ringsAnywhere() {
    QList<BMWaveRing *> all;
    for (QWidget *widget : QApplication::allWidgets())
      if (auto *ring = qobject_cast<BMWaveRing *>(widget)) all << ring;
    return all;
  }
  // One frame of the wave's 60-a-second timer.
  static qint64 frameMs() { return std::llround(1000.0 / BMWaveButton::kFramesPerSecond); }
  static void advanceFrames(qint64 frames) { Clock::advance(frames * frameMs()); }

  View *superview_ = nullptr;
};

// The first ring comes on the interval-th frame, not at start, and one more comes every interval
// frames after that. Five rings at 5 * interval frames also shows that none has ended yet within
// its life.
TEST_F(BMWaveButtonWave, ARingEveryTimeIntervalFrames) {
  for (const quint8 type : {quint8(0), quint8(2)}) {
    SCOPED_TRACE(type);
    BMWaveButton *button = addButton(type);
    button->StartWave();
    ASSERT_NE(button->waveTimer(), nullptr);
    // The timer interval is in seconds, so it is scaled to milliseconds before comparing with one
    // frame.
    EXPECT_DOUBLE_EQ(button->waveTimer()->timeInterval() * 1000, static_cast<double>(frameMs()));
    const qint64 interval = button->timeInterval();

    advanceFrames(interval - 1);
    EXPECT_EQ(rings().size(), 0);
    advanceFrames(1);
    EXPECT_EQ(rings().size(), 1);
    advanceFrames(interval);
    EXPECT_EQ(rings().size(), 2);
    advanceFrames(3 * interval);
    EXPECT_EQ(rings().size(), 5);

    // The rings outlive their button, so both are deleted before the next type is counted.
    delete button;
    for (BMWaveRing *ring : rings()) delete ring;
  }
}

// One ring is followed through its 4000 ms life, which matches the 4.0 wave duration.
TEST_F(BMWaveButtonWave, ARingGrowsAboutTheButtonWhileFadingAndLeavesAfterItsLife) {
  BMWaveButton *button = addButton(0);
  button->setFrame(QRectF(100, 300, 80, 80));
  button->StartWave();
  advanceFrames(button->timeInterval());
  ASSERT_EQ(rings().size(), 1);
  QPointer<BMWaveRing> ring = rings().first();
  // Stopping right after the first ring leaves exactly one ring to watch.
  button->StopWave();
  EXPECT_EQ(button->waveTimer(), nullptr);

  // Above the button, taking its shape.
  EXPECT_GT(superview_->children().indexOf(static_cast<QObject *>(ring.data())),
            superview_->children().indexOf(static_cast<QObject *>(button)));
  EXPECT_EQ(ring->shape(), button->frame());
  EXPECT_EQ(ring->shapeCornerRadius(), 40);
  EXPECT_EQ(ring->frame().center(), button->frame().center());
  EXPECT_EQ(ring->scale(), 1);
  // The ring starts at the button's size and at 0.3 opacity. Over its life it grows and fades.
  EXPECT_DOUBLE_EQ(ring->opacity(), 0.3);

  // Easing out: past the middle of its growth at half its life.
  Clock::advance(2000);
  EXPECT_GT(ring->scale(), 7);
  EXPECT_LT(ring->scale(), 13);
  EXPECT_GT(ring->opacity(), 0);
  EXPECT_LT(ring->opacity(), 0.15);

  // A stopped wave lets the ring out finish, and sends no other.
  Clock::advance(1999);
  // 2000 + 1999 ms is still inside the 4000 ms life, so the ring is still in place.
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->parentWidget(), superview_);
  EXPECT_EQ(rings().size(), 1);
  // At exactly 4000 ms the ring leaves its superview at once, but it is freed only through
  // deferred deletion.
  Clock::advance(1);
  EXPECT_TRUE(rings().isEmpty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ring, nullptr);
  advanceFrames(5 * button->timeInterval());
  EXPECT_TRUE(rings().isEmpty());
}

// The fill comes from the type and, for type 2, from a valid wave colour. The outline is always
// the button's border colour.
TEST_F(BMWaveButtonWave, TheRingLookFollowsTheType) {
  struct Case {
    const char *name;
    quint8 type;
    QColor waveColor;
    QColor fill;
    double outlineWidth;
  };
  const Case cases[] = {
      {"type 0: yellow, outlined", 0, QColor(), QColor(255, 255, 0), 0.25},
      {"type 2: light grey", 2, QColor(), QColor::fromRgbF(0.821f, 0.832f, 0.842f), 0},
      {"type 2 with a wave colour", 2, QColor(Qt::magenta), QColor(Qt::magenta), 0},
      {"other types: black, thin outline", 1, QColor(), QColor(Qt::black), 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BMWaveButton *button = addButton(c.type);
    button->setBorderColor(Qt::cyan);
    button->setWaveColor(c.waveColor);
    button->StartWave();
    advanceFrames(button->timeInterval());
    ASSERT_EQ(rings().size(), 1);
    // A reference into the ring's look, so it is read before the ring is deleted below.
    const BMWaveRing::Look &look = rings().first()->look();
    EXPECT_EQ(look.fill, c.fill);
    EXPECT_EQ(look.outline, QColor(Qt::cyan));
    EXPECT_EQ(look.outlineWidth, c.outlineWidth);
    delete button;
    delete rings().first();
  }
}

// Selecting turns the rim opaque and drops the timer. Deselecting brings back the 0.7 rim and a
// fresh timer.
TEST_F(BMWaveButtonWave, SelectingStopsTheRingsAndDeselectingStartsThem) {
  BMWaveButton *button = addButton(0);
  const qint64 interval = button->timeInterval();
  button->StartWave();
  button->setSelected(true);
  expectSameColour(button->rimColor(), QColor(Qt::white));
  EXPECT_EQ(button->waveTimer(), nullptr);
  // Three intervals without a timer send no ring.
  advanceFrames(3 * interval);
  EXPECT_TRUE(rings().isEmpty());
  // The button's own selected state and look stay.
  EXPECT_FALSE(button->isSelected());

  button->setSelected(false);
  expectSameColour(button->rimColor(), QColor::fromRgbF(1, 1, 1, 0.7f));
  // The restarted timer again needs a full interval before its first ring.
  advanceFrames(interval);
  EXPECT_EQ(rings().size(), 1);
}

// Both ways of restarting replace the running timer, so two timers never send rings side by side.
TEST_F(BMWaveButtonWave, StartingAgainWhileWavingKeepsOneTimer) {
  struct Case {
    const char *name;
    void (*restart)(BMWaveButton &);
  };
  const Case cases[] = {
      {"StartWave", [](BMWaveButton &button) { button.StartWave(); }},
      {"setSelected false", [](BMWaveButton &button) { button.setSelected(false); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BMWaveButton *button = addButton(0);
    const qint64 interval = button->timeInterval();
    button->StartWave();
    const QPointer<Timer> first = button->waveTimer();
    advanceFrames(10);
    c.restart(*button);
    EXPECT_NE(button->waveTimer(), first.data());
    // The old timer may already be freed, or only invalidated and awaiting deletion; either way it
    // no longer fires.
    EXPECT_TRUE(first == nullptr || !first->isValid());
    // The first timer would have sent a ring 35 frames from here.
    advanceFrames(interval - 1);
    EXPECT_TRUE(rings().isEmpty());
    advanceFrames(1);
    EXPECT_EQ(rings().size(), 1);
    advanceFrames(interval);
    EXPECT_EQ(rings().size(), 2);
    delete button;
    qDeleteAll(rings());
  }
}

// Deleting the button frees its timer after deferred deletion, but a ring already sent lives out
// its own 4000 ms.
TEST_F(BMWaveButtonWave, ADestroyedButtonStopsItsTimerAndItsRingsFinish) {
  BMWaveButton *button = addButton(0);
  const qint64 interval = button->timeInterval();
  button->StartWave();
  advanceFrames(interval);
  ASSERT_EQ(rings().size(), 1);
  const QPointer<Timer> timer = button->waveTimer();
  delete button;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(timer, nullptr);

  advanceFrames(3 * interval);
  EXPECT_EQ(rings().size(), 1);
  // The ring was made 3 * interval frames earlier, so 4000 ms more takes it past its life.
  Clock::advance(4000);
  EXPECT_TRUE(rings().isEmpty());
}

// With no superview the timer still runs but places no ring anywhere. The count is compared with
// the one before, so stray rings from elsewhere do not matter.
TEST_F(BMWaveButtonWave, AButtonWithoutSuperviewSendsNoRing) {
  const qsizetype before = ringsAnywhere().size();
  auto *button = new BMWaveButton(0);
  button->StartWave();
  advanceFrames(3 * button->timeInterval());
  EXPECT_EQ(ringsAnywhere().size(), before);

  // Once placed, the running wave reaches its new superview.
  superview_->addSubview(button);
  // The wave keeps running after the button is added, so the next ring appears without calling
  // StartWave again.
  advanceFrames(button->timeInterval());
  EXPECT_EQ(rings().size(), 1);
}

// The rings cover the button: a tap must still reach it.
TEST_F(BMWaveButtonWave, ATapGoesThroughTheRingsToTheButton) {
  superview_->show();
  // A real tap needs a shown, exposed window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(superview_));
  BMWaveButton *button = addButton(0);
  button->StartWave();
  advanceFrames(2 * button->timeInterval());
  ASSERT_EQ(rings().size(), 2);
  QSignalSpy taps(button, &Button::touchUpInside);
  // The point is in the button's own coordinates, its centre, where both rings overlap it.
  tapIn(button, QPointF(40, 40));
  EXPECT_EQ(taps.count(), 1);
}

// The buttons mid-wave on a coloured page, against the reference picture.
TEST_F(BMWaveButtonWave, ScreenshotMidWave) {
  superview_->setBackgroundColor(QColor(0x2E, 0x86, 0xDE));
  superview_->show();
  BMWaveButton *picture = new BMWaveButton(0, QStringLiteral("icon"));
  superview_->addSubview(picture);
  picture->StartWave();

  BMWaveButton *shaded = addButton(2);
  shaded->setFrame(QRectF(147.5, 480, 80, 80));
  shaded->setBackgroundColor(QColor(0xF9, 0x6C, 0x00));
  shaded->setDisplayShading(true);
  shaded->setBorderSize(3);
  shaded->StartWave();

  // 3000 ms keeps every ring sent so far alive, since each lives 4000 ms.
  Clock::advance(3000);
  EXPECT_GE(rings().size(), 6);
  EXPECT_TRUE(matchesReferencePicture(superview_->renderImage(), QStringLiteral("wave-button-375")));
}

// Adding the sections twice must still leave one section with this title.
TEST_F(BMWaveButtonWave, TheGalleryShowsWavingButtons) {
  ToolsGallery::addSections();
  ToolsGallery::addSections();
  int sections = 0;
  for (const ControlGallery::Section &section : ControlGallery::sections())
    sections += section.title == QStringLiteral("BMWaveButton") ? 1 : 0;
  EXPECT_EQ(sections, 1);

  auto *gallery = new ControlGallery();  // goes with its view
  View *view = gallery->view();
  const QList<BMWaveButton *> buttons = view->findChildren<BMWaveButton *>();
  ASSERT_EQ(buttons.size(), 2);
  // The gallery's buttons are already waving when its view is built.
  for (BMWaveButton *button : buttons) EXPECT_NE(button->waveTimer(), nullptr);
  Clock::advance(2000);
  auto *section = qobject_cast<View *>(buttons.first()->parentWidget());
  ASSERT_NE(section, nullptr);
  EXPECT_TRUE(matchesReferencePicture(section->renderImage(), QStringLiteral("gallery-wave-button")));
  delete view;
}

}  // namespace
