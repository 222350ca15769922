#pragma once

#include <QString>
#include <exception>

#include "platform/UncaughtExceptions.h"

// The crash report: an exception that nobody caught is written, with where it
// was caught, the screen that sent the last business request and the last
// reply, to "Exception.txt" in Documents (each report replaces the last).
//
// Installing it replaces the crash guard's handler of uncaught exceptions;
// after the report the application goes on as under the guard (the failed
// action has no further effect), so the agent's open work is not lost.
class NdUncaughtExceptionHandler {
 public:
  static void setDefaultHandler();
  static UncaughtExceptions::Handler getHandler();
  static QString applicationDocumentsDirectory();

  // The report of one exception, as written to the file.
  static QString reportFor(std::exception_ptr exception);
  // Writes the report and hands the exception on to the crash guard's log.
  static void handleException(std::exception_ptr exception);
};
