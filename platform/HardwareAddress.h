#pragma once

#include <QString>

// The machine's network hardware address, read below the views so that the
// protocol's device code can use it too.
namespace HardwareAddress {

// The first non-loopback interface's address as six upper-case pairs
// ("A1:B2:..."), or a null text (with a line in the log) when there is none.
QString read();

}  // namespace HardwareAddress
