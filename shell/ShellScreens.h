#pragma once

// Registers the shell's screens that links open by name.
void registerShellScreens();
