#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/services/ChatAppSDK.h"

// The chat app's SDK of this build: it keeps its registration and records
// every call in OutsideServiceLog. "chatapp/installed" in the configuration
// ("yes" or "no") says whether the chat app is there. A sent pay request
// waits until answerPay() says how it went; the answer comes back as the
// chat app's would, as a link to the application delegate.
//
// The person's answer (PayAnswer) is first reported to the seller's server,
// as the chat app's servers do, so that the server's answer to the result
// query is what the person chose: a form POST of the request's "prepayid"
// and "outcome" ("paid" or "cancelled") to "chatapp/payment_report_url" of
// the configuration. The link follows once the report has ended, taken or
// not; without an address nothing is posted and the link follows at once.
//
// The request names the payment only by its "prepayid"; what it is for (the
// order, its product and price, the payee) the chat app asks its servers:
// fetchPayDetails() asks "chatapp/pay_details_url" of the configuration.
class ChatAppSDKStandIn : public ChatAppSDK {
 public:
  struct PayDetails {
    QString orderCode;
    QString productName;  // empty when the server does not know it
    QString price;        // money text; empty when the server does not know it
    QString payee;
  };
  // `done` gets the details of `request` from a GET of the address with its
  // "prepayid" once it is answered, or nothing: at once when there is no web
  // address, later when there is no answer or not a JSON object with an
  // "orderCode".
  static void fetchPayDetails(const ChatAppPayRequest &request,
                              std::function<void(const std::optional<PayDetails> &)> done);

  // Reports the answer, then goes to answerPay() while the request it came
  // with still waits; later, or once the stand-in is gone, it does nothing.
  using PayAnswer = std::function<void(bool paid)>;
  // Shows each sent request to the user. Without one, only answerPay()
  // answers.
  using PayShower = std::function<void(const ChatAppPayRequest &request, const PayAnswer &answer)>;
  static void setPayShower(PayShower shower);

  bool registerApp_withDescription(const QString &appId, const QString &description) override;
  bool isInstalled() override;
  bool sendPayRequest(const ChatAppPayRequest &request) override;
  bool handleOpenURL(const QUrl &url, ChatAppDelegate *delegate) override;

  QString appId() const { return appId_; }
  QString description() const { return description_; }

  // The last request sent, and whether it still waits for an answer.
  std::optional<ChatAppPayRequest> lastPayRequest() const { return lastPayRequest_; }
  bool isPayPending() const { return static_cast<bool>(pendingPay_); }
  // Ends the waiting request, paid or cancelled, by opening the application
  // with the chat app's link for it. Nothing without a waiting request.
  void answerPay(bool paid);

  // The link the chat app returns with: "<app id>://pay/?returnKey=&ret=<errCode>".
  QUrl responseLink(int errCode) const;

 private:
  QString appId_;
  QString description_;
  std::optional<ChatAppPayRequest> lastPayRequest_;
  // Alive while the sent request waits; the shower's answer holds it weakly.
  std::shared_ptr<int> pendingPay_;
};
