#pragma once

#include <functional>

// Hand-off between the main thread and background work.
namespace Dispatch {

bool isMainThread();

// Runs the work on the main thread's event loop, later.
void async_main(std::function<void()> work);

// Runs the work on the main thread: at once when already there, otherwise
// queued to it.
void on_main(std::function<void()> work);

// Runs the work on the global thread pool.
void async_global(std::function<void()> work);

// Runs the work on the main thread after the given delay.
void after(int milliseconds, std::function<void()> work);

}  // namespace Dispatch
