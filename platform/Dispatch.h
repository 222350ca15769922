#pragma once

#include <functional>

class QObject;

// Hand-off between the main thread and background work.
//
// Work for the main thread names the object it is for (a screen, a request):
// when that object is gone by the time the work would run, the work is
// dropped. nullptr means the application itself: such work always runs.
namespace Dispatch {

bool isMainThread();

// Runs the work on the main thread's event loop, later.
void async_main(QObject *context, std::function<void()> work);

// Runs the work on the main thread: at once when already there, otherwise
// queued to it.
void on_main(QObject *context, std::function<void()> work);

// Runs the work on the global thread pool. An exception that escapes the
// work ends that work only (see UncaughtExceptions::reportOrLog).
void async_global(std::function<void()> work);

// Runs the work on the main thread after the given delay, counted on Clock
// (in virtual mode: when Clock::advance reaches it).
void after(int milliseconds, QObject *context, std::function<void()> work);

}  // namespace Dispatch
