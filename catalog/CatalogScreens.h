#pragma once

// Makes the catalogue's screens known to the shell by their class names.
void registerCatalogScreens();
