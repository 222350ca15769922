#pragma once

#include <memory>
#include <vector>

#include "reader/HandshakeTable.h"
#include "reader/simulated/SimulatedReader.h"

// The reader the desktop run offers: a "KT8000-SIM" answering the given handshake
// table, with a made-up card holder on it and a blank SIM card in its slot.
std::shared_ptr<SimulatedReader> makeDemoReader(const HandshakeTable &table);

// The other devices a desktop scan finds near the reader: one that gives no
// name at all and a named one that is no reader (a phone).
std::vector<std::shared_ptr<SimulatedReader>> makeDemoBystanders();
