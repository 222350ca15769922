#pragma once

#include <QString>
#include <QStringList>

#include "platform/Log.h"

// Collects what is logged on the main thread while it lives.
class LogCapture {
 public:
  LogCapture() {
    Log::setSink([this](const QString &line) { lines.append(line); });
  }
  ~LogCapture() { Log::setSink({}); }
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;

  QStringList lines;
};
