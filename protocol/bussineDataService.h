#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/WeakRef.h"
#include "protocol/HttpBackDelegate.h"
#include "protocol/HttpConnector.h"
#include "protocol/HttpStatus.h"
#include "protocol/message.h"

// The one door through which screens talk to the sales server. Each business
// operation makes the request object of its code, shows the progress overlay
// and hands the request to the connector; each reply or failure comes back
// here and is routed by business code to the screen that set itself as
// target, or ends in one of the dispatcher's own alerts (sign-in expired,
// retry, upgrade). Two instances exist: one for the main server, one for the
// second server. Everything runs on the main thread.
class bussineDataService : public QObject, public HttpStatus {
  Q_OBJECT
 public:
  enum class Server { Main, Second };

  // Alert tags.
  static constexpr int kForcedUpgradeTag = 100;
  static constexpr int kNetworkErrorTag = 101;
  static constexpr int kTimeOutTag = 102;
  static constexpr int kSessionExpiredTag = 103;
  static constexpr int kCheckFailedTag = 50505;
  static constexpr int kNoPasswordTag = 40404;

  // The process-wide instances, made on first use.
  static bussineDataService &sharedDataService();
  static bussineDataService &sharedDataServicee();

  // A new instance bound to the given server; the main server's endpoint
  // follows the date rule once, now. (Screens use the shared instances.)
  explicit bussineDataService(Server server);
  ~bussineDataService() override;

  // Today as eight digits, e.g. "20150930".
  QString getLoctionTime() const;

  // The endpoint addresses of the configuration.
  // The main server's business endpoint for today's date: the test endpoint
  // before the production date, the production endpoint from it on.
  static QString mainEndpointForToday();
  static QString mainEndpointForDate(int yyyymmdd);
  static QString mainProductionUrl();
  static QString mainTestUrl();
  static QString secondProductionUrl();
  static QString photoUploadUrl();

  // ----- business operations -----
  void updateVersion(const QVariantMap &params);
  void login(const QVariantMap &params);
  void zorvikShare(const QVariantMap &params);
  void zorvikLogin(const QVariantMap &params);
  void zhuye(const QVariantMap &params);
  void BaoCuoback(const QVariantMap &params);
  void mainPage(const QVariantMap &params);
  void createOrder(const QVariantMap &params);
  void package(const QVariantMap &params);
  void creatInsurance(const QVariantMap &params);
  void number(const QVariantMap &params);
  void checkNum(const QVariantMap &params);
  void getWealth(const QVariantMap &params);
  void getInfo(const QVariantMap &params);
  void regist(const QVariantMap &params);
  void order(const QVariantMap &params);
  void uploadPhoto(const QVariantMap &params);
  void paymentUrl_url_key(const QVariantMap &params, const QString &url, const QString &key);
  void getProducts(const QVariantMap &params);
  void getProductDetail(const QVariantMap &params);
  void ProductEvaluate(const QVariantMap &params);
  void getEvaluate(const QVariantMap &params);
  void chooseArea(const QVariantMap &params);
  void filterAddress(const QVariantMap &params);
  void filterAddressPackage(const QVariantMap &params);
  void getBackPwd(const QVariantMap &params);
  void getSearchInfo(const QVariantMap &params);
  void getMsgCenterData(const QVariantMap &params);
  void addJigou(const QVariantMap &params);
  void selectJigou(const QVariantMap &params);
  void usrtLogout(const QVariantMap &params);
  void isRootPush(const QVariantMap &params);
  void sureGuiDang(const QVariantMap &params);
  void identifyManeger(const QVariantMap &params);
  void getIndentifyCode(const QVariantMap &params);
  void comfirmIndentifyCode(const QVariantMap &params);
  void sureSFZandIphoneNum(const QVariantMap &params);
  void getRHKDInfo(const QVariantMap &params);
  void getOrderCodeInfo(const QVariantMap &params);
  void searchAccountOrder(const QVariantMap &params);
  void commitOpenUser(const QVariantMap &params);
  void suessCommitOpenUser(const QVariantMap &params);
  void checkFlow(const QVariantMap &params);
  void commitBankPay(const QVariantMap &params);
  void comfirmBankPayIdentify(const QVariantMap &params);
  void commitWeChatPay(const QVariantMap &params);
  void schoolOrderSearch(const QVariantMap &params);
  void comfirmAliPay(const QVariantMap &params);
  void wxPayRequest(const QVariantMap &params);

  // ----- send path -----
  void readySharedSendMessage_param_funName_synchronously(const QString &className, const QVariantMap &params,
                                                          const QString &funName, bool synchronously);
  void sharedSendMessage_synchronously(const MessagePtr &request, bool synchronously);
  void readyUploadPhotoMessage_param_funName_synchronously_url_postKey(const QString &className,
                                                                       const QVariantMap &params,
                                                                       const QString &funName,
                                                                       bool synchronously, const QString &url,
                                                                       const QString &postKey);

  // ----- reply side -----
  void requestDidFinished(const MessagePtr &request) override;
  void requestFailed(const QVariantMap &status) override;
  // A result dictionary as the log shows it: secrets hidden, the request
  // object left out.
  static QString resultForLog(const QVariantMap &result);
  // The result dictionary, or nothing after the sign-in-expired alert.
  std::optional<QVariantMap> handleRspInfo(const MessagePtr &request);
  void noticeUI(const std::optional<QVariantMap> &result);
  // One of the dispatcher's own alerts has gone with this button tapped.
  void alertView_didDismissWithButtonIndex(int alertTag, int buttonIndex);

  // Whether an operation of this name exists, and whether it asks the
  // network test first.
  static bool hasOperation(const QString &name);
  static bool operationTestsNetwork(const QString &name);
  static QStringList operationNames();
  // Sends the named operation, as the retry does; unknown names do nothing.
  void performOperation(const QString &name, const QVariantMap &params);

  // Runs `send`, which calls one operation of this instance, and calls `done`
  // once the dispatcher is through with the request it sent, in whatever way:
  // its reply or failure handled (whichever screen heard of it), its own alert
  // shown instead, its network alert closed with "取消", the request cancelled
  // from the overlay, or nothing sent at all (then before this returns).
  // "重试" hands `done` on to the resent request. After a reply, `done` comes
  // once the screen's callback has returned. Dropped once `owner` has gone.
  void sendTracked(QObject *owner, const std::function<void()> &send, std::function<void()> done);

  // Makes a double tap on the top strip of any progress overlay cancel the
  // main instance's request in flight and hide the overlay on the window.
  static void installOverlayCancel();

  // ----- fields -----
  HttpBackDelegate *target() const { return target_.get(); }
  void setTarget(HttpBackDelegate *target) { target_ = target; }
  QString serversUrl() const { return serversUrl_; }
  void setServersUrl(const QString &url) { serversUrl_ = url; }
  // The server's address without the envelope path: where its web pages lie.
  QString serversBase() const;
  HttpConnector &httpCnctor() { return *httpCnctor_; }
  bool HasLogIn() const { return hasLogIn_; }
  void setHasLogIn(bool value) { hasLogIn_ = value; }
  QVariant rspInfo() const { return rspInfo_; }
  QVariantMap loginInfo() const { return loginInfo_; }
  QString updateUrl() const { return updateUrl_; }
  QString sendMessageSelector() const { return sendMessageSelector_; }
  QVariantMap sendDataDic() const { return sendDataDic_; }
  QVariantMap TuiSongDic() const { return tuiSongDic_; }
  void setTuiSongDic(const QVariantMap &payload) { tuiSongDic_ = payload; }

 private:
  struct Operation;
  static const QList<Operation> &operations();

  // What a sender waits for, for as long as its owner lives.
  struct Done {
    QPointer<QObject> owner;
    std::function<void()> call;
  };
  static void finish(std::optional<Done> &done);
  void sendAwaiting(Done done, const std::function<void()> &send);
  // The request just handed to the connector takes the waiting sender's `done`.
  void awaitRequest(const MessagePtr &request);
  std::optional<Done> takeDone(const MessagePtr &request);
  void cancelRequestInFlight();
  static const Operation *operationNamed(const QString &name);

  void sendOperation(const QString &name, const QVariantMap &params);
  void resendPaymentUrl(const QVariantMap &params);

  void genericFinished(const MessagePtr &request);
  void loginFinished(const MessagePtr &request);
  void updateVersionFinished(const MessagePtr &request);
  void bareFormFinished(const MessagePtr &request, const QString &resultKey, const QString &replyText);
  void silentSignIn();

  // `done` waits for the answer of a "取消"/"重试" alert.
  void showAlert(int tag, const QString &title, const QString &text, const QString &cancel,
                 const QStringList &others = {}, std::optional<Done> done = std::nullopt);
  void hideOverlay(bool animated);
  void callFinished(const QVariantMap &result);
  void callFailed(const QVariantMap &result);

  std::unique_ptr<HttpConnector> httpCnctor_;
  WeakRef<HttpBackDelegate> target_;
  QString serversUrl_;
  bool hasLogIn_ = false;
  QVariant rspInfo_;
  QVariantMap loginInfo_;
  QString updateUrl_;
  QString sendMessageSelector_;
  QVariantMap sendDataDic_;
  QVariantMap tuiSongDic_;
  // The payment address and field of the last bare-form send, so that a retry
  // of a payment-address request goes where the first one went.
  QString lastBareUrl_;
  QString lastBareKey_;
  // The `done` of the sendTracked() under way, until its request goes out.
  std::optional<Done> pendingDone_;
  // Requests on their way whose senders wait for them to be over.
  QList<std::pair<MessagePtr, Done>> awaited_;
};
