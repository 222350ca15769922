/*
 * Registers four reader screens with ScreenRegistry by name, each with a factory that creates a
 * new instance; only PhotoCertIDVC reads its arguments, taking the order record map stored under
 * ScreenRegistry::kOrderInfoArgument.
 */
#include "reader/ReaderScreens.h"

#include "reader/PhotoCertIDVC.h"
#include "reader/RealnameVC.h"
#include "reader/TestBlueToolVC.h"
#include "reader/WebViewController.h"
#include "shell/ScreenRegistry.h"

void registerReaderScreens() {
  ScreenRegistry::registerScreen(QStringLiteral("PhotoCertIDVC"), [](const QVariantMap &arguments) {
    auto *screen = new PhotoCertIDVC();
    screen->setOrderInfo(arguments.value(QString::fromLatin1(ScreenRegistry::kOrderInfoArgument)).toMap());
    return screen;
  });
  ScreenRegistry::registerScreen(QStringLiteral("TestBlueToolVC"), [] { return new TestBlueToolVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("RealnameVC"), [] { return new RealnameVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("WebViewController"), [] { return new WebViewController(); });
}
