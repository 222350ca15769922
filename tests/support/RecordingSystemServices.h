#pragma once

#include <QList>
#include <QUrl>

#include "platform/SystemServices.h"

// Stands in for the outside services while alive: records the addresses
// opened and the exit asked for, and ends nothing.
class RecordingSystemServices : public SystemServices {
 public:
  RecordingSystemServices() { SystemServices::setCurrent(this); }
  ~RecordingSystemServices() override { SystemServices::setCurrent(nullptr); }

  bool canOpenURL(const QUrl &url) override { return canOpen && url.isValid() && !url.isEmpty(); }
  bool openURL(const QUrl &url) override {
    opened.append(url);
    return true;
  }
  void exitProcess(int status) override { exitStatuses.append(status); }

  bool canOpen = true;
  QList<QUrl> opened;
  QList<int> exitStatuses;
};
