#pragma once

#include <memory>

#include "reader/HandshakeTable.h"
#include "reader/simulated/SimulatedReader.h"

// The reader the desktop run offers: a "KT8000-SIM" answering the given handshake
// table, with a made-up card holder on it and a blank SIM card in its slot.
std::shared_ptr<SimulatedReader> makeDemoReader(const HandshakeTable &table);
