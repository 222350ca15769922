/*
 * Installs and removes process-wide guards: an uncaught-exception hook that only logs, one handler
 * shared by five fatal signals that reports the signal and lets it end the process, and SIGPIPE
 * ignored. Install and uninstall walk the same signal list, and uninstall sets each signal back to
 * its default action, not to whatever it was before install.
 */
#include "tools/IgnoreException.h"

#include <unistd.h>

#include <csignal>

#include "platform/Log.h"
#include "platform/UncaughtExceptions.h"

namespace {
// In the order they are installed and removed.
constexpr int kFatalSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS};

// Uses only write(2), so it can run inside the signal handler; a short write resumes where it
// stopped, and an error or zero-byte write gives up silently.
void writeText(const char *text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  while (length > 0) {
    const ssize_t written = ::write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

void setAction(int signalNumber, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(signalNumber, &action, nullptr);
}
}  // namespace

void IgnoreException::installIgnoreException() {
  UncaughtExceptions::setHandler(&IgnoreException::ignoreExceptionHandler);
  for (int signalNumber : kFatalSignals) setAction(signalNumber, &IgnoreException::ignoreSignalHandler);
  setAction(SIGPIPE, SIG_IGN);
}

void IgnoreException::unInstallIgnoreException() {
  UncaughtExceptions::setHandler({});
  for (int signalNumber : kFatalSignals) setAction(signalNumber, SIG_DFL);
  setAction(SIGPIPE, SIG_DFL);
}

void IgnoreException::ignoreExceptionHandler(std::exception_ptr exception) {
  Log::info(UncaughtExceptions::describe(exception));
}

void IgnoreException::ignoreSignalHandler(int signalNumber) {
  // Digits are built by hand because formatted printing is not async-signal-safe: a number of 11
  // becomes "11" and 4 becomes "4", and the zeroed buffer keeps the terminator.
  char number[4] = {};
  if (signalNumber >= 10) {
    number[0] = static_cast<char>('0' + (signalNumber / 10) % 10);
    number[1] = static_cast<char>('0' + signalNumber % 10);
  } else {
    number[0] = static_cast<char>('0' + signalNumber);
  }
  writeText("salesapp: fatal signal ");
  writeText(number);
  writeText(", ending\n");
  // The default action ends the process once the handler returns (the signal
  // is blocked until then); a fault re-raises itself on return as well.
  setAction(signalNumber, SIG_DFL);
  raise(signalNumber);
}
