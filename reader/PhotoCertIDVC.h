#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "reader/BleTool.h"
#include "reader/PhotoCertIDView.h"
#include "tools/QVRPopListViewDelegate.h"
#include "tools/ScreenFrame.h"

class BleCentral;
class DispatchTimerSource;
class QVRPopListView;
class TitleBar;

// "开卡信息": opens the line of an on-site order on the spot. The screen asks
// the server for the order's customer ("qm0048"); when the server holds the
// identity it is shown at once, otherwise the agent connects a card reader
// (searched for and chosen from a list) and reads the customer's ID card.
// "提交" then runs the card opening: a blank-card check, the card's ICCID,
// the commit to the server ("qm0043"), the IMSI and SMS-centre writes and
// the report of their outcome ("qm0044"), each step with its own overlay and
// alerts on the window.
//
// The reader commands are synchronous and keep the run loop turning; while
// one runs, taps on the screen's buttons start nothing. From "提交" until
// the opening stops (an alert, a failure, a silent end or the report's
// answer) it is the only one: "提交", "获取身份证", the reader search and
// the reader choice meanwhile start nothing. A one-second poll
// shows the link in the title bar's light (red when down, green and yellow
// in turn while up).
class PhotoCertIDVC : public PushedScreen,
                      public HttpBackDelegate,
                      public QVRPopListViewDelegate,
                      public BR_Callback {
  Q_OBJECT

 public:
  // Report codes of the card writes: the report's status is "0" for
  // kReportWritten, otherwise "1" followed by the code.
  enum ReportCode {
    kReportImsiFailed = 0,
    kReportWritten = 1,
    kReportImsiTimedOut = 5,
    kReportSmsCentreFailed = 10,
    kReportSmsCentreTimedOut = 16,
  };
  static constexpr double kScanSeconds = 4.0;
  static constexpr int kPollIntervalMs = 1000;
  static constexpr int kShortOverlayMs = 1500;

  // The reader's Bluetooth comes from the configuration unless one is given (tests).
  explicit PhotoCertIDVC(std::unique_ptr<BleCentral> central = nullptr, QObject *parent = nullptr);
  ~PhotoCertIDVC() override;

  // The on-site order record, set before the push; its "orderCode" is read.
  const QVariantMap &orderInfo() const { return orderInfo_; }
  void setOrderInfo(const QVariantMap &orderInfo) { orderInfo_ = orderInfo; }
  // The customer's identity: "name", "idNum", "address", each only when known.
  const QVariantMap &idInfo() const { return idInfo_; }
  // Whether the server supplied the identity (no card read needed).
  bool isHaveCertInfo() const { return isHaveCertInfo_; }
  const QString &ICCIDString() const { return ICCIDString_; }
  const QString &IMSIString() const { return IMSIString_; }
  const QString &currentBluetoolUUID() const { return currentBluetoolUUID_; }

  TitleBar *titleBar() const { return titleBar_; }
  Button *commitButton() const { return commitButton_; }
  Button *scanBtn() const { return scanBtn_; }
  Button *searchButton() const { return searchButton_; }
  View *statusLight() const { return statusLight_; }
  PhotoCertIDView *photoView() const { return photoView_; }
  // The reader list while it is open.
  QVRPopListView *readerList() const { return readerList_.get(); }
  BleTool *tools() const { return tools_.get(); }

  // Whether a button may start a reader command: none runs, and no answer
  // the opening waits for could arrive while one would.
  bool readerFreeForTheAgent() const { return !readerBusy_ && !openingAnswerPending(); }

  // Actions.
  void getCardInfoBtn();
  void searchBlueTool();
  void commitBtnAction();

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  void backAction() override;
  // QVRPopListViewDelegate: the reader chosen.
  void sureDoneWith(const QVariantMap &row) override;
  // BR_Callback
  void BR_connectResult(bool connected) override;
  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  // The order's customer data ("qm0048").
  void sendRequest();
  // Reads the ID card on the connected reader.
  void readCard();

  // The card opening, each step started by the one before.
  void checkCARD_1();
  void readICCID_2();
  void sendCommitOpenUserMessage();
  void wirteCARD_3();
  void sendSuessOpneUserMessage(int code);
  // The report's "status" for a report code.
  static QString reportStatus(int code);
  // Sends the reader log, with this screen's card data masked, on a thread of its own.
  void uploadLog();

  // The blank-card check alone: a blank card ends it; a card that is not
  // blank is reported to the server with `code` (its status as reportStatus).
  void checkCardOnly(int code);
  // Reads the card's ICCID as the opening does, without going on to the
  // commit; true when it was read.
  bool readICCID();
  // Writes `imsi` and the SMS-centre number to the card as the opening does
  // with the IMSI the server assigned, reporting the outcome the same way.
  void writeCard(const QString &imsi);

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  class ReaderCommand;
  struct StatusProbe;

  void buildTitleBar(View *root);
  void buildButtons(View *root);
  void startConnectionPoll();
  void showLinkState(bool connected);
  void showIdentity(const QVariantMap &identity);
  // A reply's or a card's value as text; absent and JSON null are empty.
  static QString textIn(const QVariantMap &map, const char *key);
  // The identity record from a reply or a card: only the known values.
  static QVariantMap identityRecord(const QString &name, const QString &idNum, const QString &address);

  void handleOrderInfo();
  void handleCommitReply();
  void handleReportReply();
  // What follows a write, by its result.
  void handleImsiWrite(ReaderCommand &command, int result);
  void handleSmsCentreWrite(int result);
  // The opening waits for the server's answer, which can still come.
  bool openingAnswerPending() const;

  // The blank-card check with its overlay and alerts; what the card is.
  enum class BlankCard { Blank, NotBlank, Unknown };
  BlankCard checkBlankCard();

  // The alert of a write result that has one; false for the silent results.
  bool showWriteAlert(int result, bool smsCentre);

  // Overlays and alerts on the window.
  void showHUDWithMSG(const QString &text);
  void ShowProgressHUDwithMessage(const QString &text);
  void hideCurrentHUD();
  void showAlertViewWithTitle_message(const QString &title, const QString &message);

  QVariantMap orderInfo_;
  QVariantMap idInfo_;
  bool isHaveCertInfo_ = false;
  QString currentBluetoolUUID_;
  bool isBackActionDisconnect_ = false;
  bool blinkFlag_ = true;
  QString ICCIDString_;
  QString IMSIString_;
  // A reader command of this screen is running.
  bool readerBusy_ = false;
  // The opening sent the commit or the report and has not heard the answer.
  bool openingAwaitsAnswer_ = false;
  // BR_connectResult came during the current connect.
  bool connectResultHeard_ = false;

  std::unique_ptr<BleCentral> pendingCentral_;
  // Shared with the running command, so that the driver outlives a screen
  // closed while one of its commands waits.
  std::shared_ptr<BleTool> tools_;
  std::shared_ptr<StatusProbe> statusProbe_;
  std::shared_ptr<DispatchTimerSource> timer_;
  std::unique_ptr<QVRPopListView> readerList_;

  TitleBar *titleBar_ = nullptr;
  QPointer<Button> commitButton_;
  QPointer<Button> scanBtn_;
  QPointer<Button> searchButton_;
  QPointer<View> statusLight_;
  QPointer<PhotoCertIDView> photoView_;
};

// Marks a reader command of the screen as running for its lifetime, so that
// taps arriving while it waits start nothing; keeps the driver alive until
// the command returns and tells whether the screen is still there then.
class PhotoCertIDVC::ReaderCommand {
 public:
  explicit ReaderCommand(PhotoCertIDVC &screen) : screen_(&screen), tool_(screen.tools_) {
    screen.readerBusy_ = true;
  }
  ~ReaderCommand() {
    if (screen_) screen_->readerBusy_ = false;
  }
  ReaderCommand(const ReaderCommand &) = delete;
  ReaderCommand &operator=(const ReaderCommand &) = delete;

  BleTool &tool() const { return *tool_; }
  bool screenGone() const { return screen_.isNull(); }

 private:
  QPointer<PhotoCertIDVC> screen_;
  std::shared_ptr<BleTool> tool_;
};
