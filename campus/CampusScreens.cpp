#include "campus/CampusScreens.h"

#include "campus/SchoolBandQueryVC.h"
#include "shell/ScreenRegistry.h"

void registerCampusScreens() {
  ScreenRegistry::registerScreen(QStringLiteral("SchoolBandQueryVC"), [] { return new SchoolBandQueryVC(); });
}
