#pragma once

// Registers the reader's screens by name: "PhotoCertIDVC" (the on-site SIM
// opening, taking the order record under ScreenRegistry::kOrderInfoArgument).
void registerReaderScreens();
