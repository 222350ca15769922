#pragma once

#include <memory>

#include "platform/bluetooth/BleCentral.h"

// The Bluetooth central the reader driver talks through, as the
// configuration chooses: the machine's own Bluetooth, or the simulated reader.
// A link the configuration does not know gives a central that finds nothing.
namespace ReaderLink {

std::unique_ptr<BleCentral> makeCentral();

}  // namespace ReaderLink
