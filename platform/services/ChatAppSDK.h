#pragma once

#include <QString>
#include <QUrl>

// A payment the chat app is asked to make, filled from the server's reply
// to the order's pay request.
struct ChatAppPayRequest {
  QString appId;
  QString partnerId;
  QString prepayId;
  QString package;
  QString nonceStr;
  qint32 timeStamp = 0;
  QString sign;

  bool operator==(const ChatAppPayRequest &) const = default;
};

// What the chat app answers when it hands the screen back.
struct ChatAppResponse {
  // errCode values; any other negative number is a failure.
  static constexpr int kSuccess = 0;
  static constexpr int kUserCancel = -2;

  int errCode = kSuccess;
};

// Hears the chat app's responses.
class ChatAppDelegate {
 public:
  virtual ~ChatAppDelegate() = default;
  virtual void onResp(const ChatAppResponse &response) = 0;
};

// The chat app's SDK, through which the application asks the chat app to
// pay; it is registered once with the application's identifier. The chat
// app answers by opening this application with a link, which the
// application delegate hands back here.
class ChatAppSDK {
 public:
  virtual ~ChatAppSDK() = default;

  virtual bool registerApp_withDescription(const QString &appId, const QString &description) = 0;
  // Whether the chat app is on the device.
  virtual bool isInstalled() = 0;
  // Hands the request over; the chat app takes the screen. False when it
  // could not be sent (no chat app).
  virtual bool sendPayRequest(const ChatAppPayRequest &request) = 0;
  // A link the chat app opened this application with: its response goes to
  // `delegate`. False for a link that is not the chat app's.
  virtual bool handleOpenURL(const QUrl &url, ChatAppDelegate *delegate) = 0;

  static ChatAppSDK &current();
  static void setCurrent(ChatAppSDK *sdk);
};
