/*
 * Checks how WindowActivation chooses a way to bring a window forward. With a token, wayland and
 * wayland-egl take the Wayland token, xcb takes the startup id and other platforms take a plain
 * raise. With an empty token, every listed platform gets an alert.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/WindowActivation.h"

TEST(WindowActivationTest, ATokenActivatesTheWindowTheDesktopsWayAndNoneAsksForAttention) {
  using Way = WindowActivation::Way;
  struct Case {
    const char *token;
    const char *platform;
    Way way;
  };
  const Case cases[] = {
      {"tok-1", "wayland", Way::WaylandToken},
      {"tok-1", "wayland-egl", Way::WaylandToken},
      {"tok-1", "xcb", Way::StartupId},
      {"tok-1", "offscreen", Way::Raise},
      {"", "wayland", Way::Alert},
      {"", "xcb", Way::Alert},
      {"", "offscreen", Way::Alert},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.platform << " '" << c.token << "'");
    EXPECT_EQ(WindowActivation::wayFor(QString::fromLatin1(c.token), QString::fromLatin1(c.platform)), c.way);
  }

  QWidget window;
  window.show();
  EXPECT_EQ(WindowActivation::bringForward(window, QString()), Way::Alert);
  // Raise is expected only because these tests run on a platform other than Wayland or xcb.
  EXPECT_EQ(WindowActivation::bringForward(window, QStringLiteral("tok-1")), Way::Raise);
}
