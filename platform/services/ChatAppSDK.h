#pragma once

#include <QString>

// The chat app's SDK, through which the application later asks the chat app
// to pay; it is registered once with the application's identifier.
class ChatAppSDK {
 public:
  virtual ~ChatAppSDK() = default;

  virtual bool registerApp_withDescription(const QString &appId, const QString &description) = 0;

  static ChatAppSDK &current();
  static void setCurrent(ChatAppSDK *sdk);
};
