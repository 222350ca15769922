#include "campus/CampusScreens.h"

#include "shell/ScreenRegistry.h"

void registerCampusScreens() {}
