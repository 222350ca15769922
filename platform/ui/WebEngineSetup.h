#pragma once

// What the web engine needs from the process before the QApplication
// exists. Touches no web engine class, so the engine still starts only with
// the first web view.
namespace WebEngineSetup {

// Shares OpenGL contexts between windows (the web engine's requirement).
// As root or without a display (offscreen, no X or Wayland), Chromium's
// sandbox cannot start and there is no GPU to use: adds "--no-sandbox
// --disable-gpu" to QTWEBENGINE_CHROMIUM_FLAGS unless that is set already,
// which keeps whatever the environment chose. Pages get overlay scroll bars
// (thin, over the content, shown while scrolling, as a phone shows them)
// unless the flags enable features of their own.
void prepareBeforeApplication();

}  // namespace WebEngineSetup
