#pragma once

// Makes the account screens known to the shell by their class names.
void registerAccountScreens();
