/*
 * Sets what the web engine reads from the process when it starts, so it must run before the
 * QApplication is constructed.
 */
#include "platform/ui/WebEngineSetup.h"

#include <unistd.h>

#include <QCoreApplication>

namespace WebEngineSetup {

void prepareBeforeApplication() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const bool headless = platform.startsWith("offscreen") || platform.startsWith("minimal") ||
                        (platform.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") &&
                         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
  const bool root = geteuid() == 0;
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  // Checks whether the variable is set, not whether it is empty: a set but empty value keeps the
  // sandbox and the GPU, and still gets the overlay feature below.
  if ((root || headless) && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
    flags = "--no-sandbox --disable-gpu";
  // A desktop scroll bar would also take its width from the page.
  if (!flags.contains("--enable-features")) flags += " --enable-features=OverlayScrollbar";
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

}  // namespace WebEngineSetup
