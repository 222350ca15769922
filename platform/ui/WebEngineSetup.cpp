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
  if ((root || headless) && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
}

}  // namespace WebEngineSetup
