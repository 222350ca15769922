#pragma once

// One link's run in the link fuzz targets: fresh stand-ins for the outside
// services (they keep what they were handed), the recorded screens, lines and
// opened addresses emptied; the stand-ins leave with the run.

#include "platform/services/ChatAppSDK.h"
#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/services/ShareService.h"
#include "platform/services/ShareServiceStandIn.h"
#include "tests/fuzz/RecordedScreens.h"
#include "tests/support/RecordingSystemServices.h"

namespace RecordedScreens {

// Addresses are opened by nothing outside the process.
inline RecordingSystemServices &systemServices() {
  static RecordingSystemServices services;
  return services;
}

class LinkRun {
 public:
  explicit LinkRun(bool withTabFrame) {
    ShareService::setCurrent(&share_);
    ChatAppSDK::setCurrent(&chatApp_);
    reset(withTabFrame);
    systemServices().opened.clear();
    takeLines();
  }
  ~LinkRun() {
    ShareService::setCurrent(nullptr);
    ChatAppSDK::setCurrent(nullptr);
  }
  LinkRun(const LinkRun &) = delete;
  LinkRun &operator=(const LinkRun &) = delete;

 private:
  ShareServiceStandIn share_;
  ChatAppSDKStandIn chatApp_;
};

}  // namespace RecordedScreens
