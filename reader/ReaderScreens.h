#pragma once

// Registers the reader's screens by name: "PhotoCertIDVC" (the on-site SIM
// opening, taking the order record under ScreenRegistry::kOrderInfoArgument)
// and "WebViewController" (the quick SIM order page of the tools tab).
void registerReaderScreens();
