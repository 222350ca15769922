#pragma once

#include <QString>
#include <exception>
#include <functional>

// Where an exception that nobody caught ends up: in an event handler, a slot,
// a queued task, the launch or a background task. With a handler set (the
// crash guard), the handler is told; without one the caller decides.
class UncaughtExceptions {
 public:
  using Handler = std::function<void(std::exception_ptr)>;

  // The handler of exceptions nobody caught (empty: none).
  static void setHandler(Handler handler);
  static Handler handler();

  // Hands the exception to the handler; rethrows it when there is none.
  static void report(std::exception_ptr exception);
  // Hands the exception to the handler; logs it when there is none. For
  // places where a rethrow would end the process (the launch, background
  // tasks).
  static void reportOrLog(std::exception_ptr exception);

  // A line for the log that names the exception.
  static QString describe(std::exception_ptr exception);
};
