#pragma once

#include <QString>

#include "platform/ApplicationDelegate.h"
#include "platform/Config.h"
#include "platform/services/ChatAppSDKStandIn.h"
#include "shell/AppDelegate.h"

// The chat app installed and registered on the device, its returns reaching
// the application delegate as they do in the running application. Fixtures
// call install() in SetUp and uninstall() in TearDown; the setting that says
// the app is installed gets its earlier value back.
class ChatAppOnDevice {
 public:
  void install() {
    installedSetting_ = Config::shared().value(QStringLiteral("chatapp/installed"));
    Config::shared().set(QStringLiteral("chatapp/installed"), QStringLiteral("yes"));
    chatApp.registerApp_withDescription(QStringLiteral("wx0123456789abcdef"), QStringLiteral("test"));
    ChatAppSDK::setCurrent(&chatApp);
    ApplicationDelegate::setCurrent(&AppDelegate::shareMyApplication());
  }

  void uninstall() {
    ApplicationDelegate::setCurrent(nullptr);
    ChatAppSDK::setCurrent(nullptr);
    Config::shared().set(QStringLiteral("chatapp/installed"), installedSetting_);
  }

  ChatAppSDKStandIn chatApp;

 private:
  QString installedSetting_;
};
