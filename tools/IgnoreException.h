#pragma once

#include <exception>

// Keeps the application running after a failure it can survive and ends it
// cleanly after one it cannot:
// - an exception that escapes an event handler, a slot or a queued task is
//   logged at the event loop, and the loop goes on; the failed action has no
//   further effect;
// - an exception that escapes the launch is logged and the application goes
//   on into its event loop (the launch installs the guard first);
// - an exception that escapes a background task ends that task only;
// - a broken pipe (SIGPIPE) is ignored;
// - SIGABRT, SIGILL, SIGSEGV, SIGFPE and SIGBUS write one line to stderr and
//   then end the process by the signal's default action: after such a signal
//   the process state cannot be trusted, so going on would risk corrupting
//   the agent's data.
class IgnoreException {
 public:
  static void installIgnoreException();
  static void unInstallIgnoreException();

  // The exception hook: logs the exception.
  static void ignoreExceptionHandler(std::exception_ptr exception);
  // The fatal-signal handler; only async-signal-safe calls.
  static void ignoreSignalHandler(int signalNumber);
};
