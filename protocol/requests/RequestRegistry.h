#pragma once

// Registers every request class under its name for message::createByName.
// Called from createByName itself, so the classes are there even when no
// code refers to them by type; calling it again does nothing.
void registerRequestClasses();
