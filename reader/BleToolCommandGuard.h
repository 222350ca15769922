#pragma once

#include <QByteArrayView>
#include <QString>

#include "platform/Log.h"
#include "reader/BleTool.h"

// Marks a command as running for as long as it lives, taking only the
// replies named; a command started while another waits is refused.
class BleTool::CommandGuard {
 public:
  explicit CommandGuard(BleTool &tool, QByteArrayView replies = {}, bool preambleReplies = false)
      : tool_(tool), refused_(tool.commandRunning_) {
    if (refused_) {
      Log::info(QStringLiteral("reader: a command was refused while another one waits"));
    } else {
      tool_.commandRunning_ = true;
      tool_.awaited_ = Awaited{replies.toByteArray(), preambleReplies};
    }
  }
  ~CommandGuard() {
    if (refused_) return;
    tool_.commandRunning_ = false;
    tool_.awaited_ = Awaited{};
  }
  bool refused() const { return refused_; }

 private:
  BleTool &tool_;
  bool refused_;
};
