#pragma once

#include "platform/services/ChatAppSDK.h"

// The chat app's SDK of this build: it keeps its registration and records
// every call in OutsideServiceLog.
class ChatAppSDKStandIn : public ChatAppSDK {
 public:
  bool registerApp_withDescription(const QString &appId, const QString &description) override;

  QString appId() const { return appId_; }
  QString description() const { return description_; }

 private:
  QString appId_;
  QString description_;
};
