#pragma once

#include <QString>

// Figures of a launch for the measuring script: how long the process had
// run, and how much memory it and the web engine's helper processes hold.
namespace LaunchFigures {

// Milliseconds since the process started (10 ms steps), or -1.
qint64 processAgeMs();
// Resident memory in kB of this process, and summed over the web engine's
// helper processes it started (0 when none runs).
qint64 residentKb();
qint64 webEngineResidentKb();

}  // namespace LaunchFigures
