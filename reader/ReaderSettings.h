#pragma once

#include <QString>

// The card reader's settings, from the "[reader]" section of the
// configuration.
namespace ReaderSettings {

// "bluetooth" for the machine's Bluetooth (the default when nothing is set),
// "simulated" for the built-in simulated reader. Any other value names no
// reader: the reader driver then finds none.
QString link();
// The reader maker's handshake table file; empty when none is configured.
QString handshakeTablePath();
// The photo decoding service's base address (scheme, host and port).
QString photoDecodingUrl();
// The branch's SMS-centre number written to new SIM cards.
QString smsCentreNumber();

}  // namespace ReaderSettings
