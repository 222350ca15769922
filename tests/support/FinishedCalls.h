#pragma once

#include <QCoreApplication>
#include <functional>

// Counts the calls of a callback that says whether something finished
// (an animation's completion, a transition's didStop) and keeps the last
// `finished`.
struct FinishedCalls {
  int calls = 0;
  bool finished = false;
  std::function<void(bool)> callback() {
    return [this](bool done) {
      ++calls;
      finished = done;
    };
  }
};

// Lets the work queued for the next turn of the event loop run.
inline void runNextTurn() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
}
