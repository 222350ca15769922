/*
 * Registers the two campus screens with the screen registry under their class names; the order
 * screen takes its CG flag from the launch arguments, as text.
 */
#include "campus/CampusScreens.h"

#include "campus/SchoolBandQueryVC.h"
#include "campus/VixSchoolViewController.h"
#include "shell/ScreenRegistry.h"

void registerCampusScreens() {
  ScreenRegistry::registerScreen(QStringLiteral("SchoolBandQueryVC"), [] { return new SchoolBandQueryVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("VixSchoolViewController"), [](const QVariantMap &arguments) {
    auto *screen = new VixSchoolViewController();
    screen->setIsCG(arguments.value(QString::fromLatin1(ScreenRegistry::kIsCGArgument)).toString());
    return screen;
  });
}
