#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "reader/BleTool.h"
#include "tools/QVRPopListViewDelegate.h"

class BleCentral;
class QVRPopListView;

// The process-wide front of the ID-card reader for screens that do not drive
// BleTool themselves: it searches, lets the agent choose a reader from a list,
// connects, and reads the ID card with its photo, each step behind the status
// overlay, and hands the results back through blocks.
//
// The driver's commands keep the run loop turning while they wait; a step
// asked for meanwhile starts nothing. Connection results that the driver
// reports while connectBt is still running reach the connect block once the
// driver is free again, so that the block may read the card at once.
class CardReaderManager : public BR_Callback, public QVRPopListViewDelegate {
 public:
  using SearchBlock = std::function<void(const QVariantList &devices)>;
  using ChooseBlock = std::function<void(const QVariantMap &device)>;
  using ConnectBlock = std::function<void(bool connected)>;
  using CertBlock = std::function<void(const QVariantMap &record)>;

  // Reader kinds, by the first letters of the chosen name.
  static constexpr int kNoReader = 0;
  static constexpr int kKTReader = 10;
  static constexpr int kSRReader = 11;
  // What wirteCARD_KE_sms returns.
  static constexpr int kWriteFailed = 0;
  static constexpr int kWriteDone = 1;
  static constexpr int kWriteNotConnected = 5;
  static constexpr double kScanSeconds = 2.0;

  // The reader's Bluetooth comes from the configuration unless one is given.
  explicit CardReaderManager(std::unique_ptr<BleCentral> central = nullptr);
  ~CardReaderManager() override;
  CardReaderManager(const CardReaderManager &) = delete;
  CardReaderManager &operator=(const CardReaderManager &) = delete;

  // The one manager, created on first use; it goes when the application
  // quits, with the reader's Bluetooth objects and the chooser.
  static CardReaderManager &shareTool();
  // Puts another manager in place of the one shareTool gives (a simulated
  // reader in tests); nothing drops the current one.
  static void replaceShared(std::unique_ptr<CardReaderManager> manager);

  // Scans, then shows the chooser; the choose and connect blocks are kept
  // for the later steps. Any block may be empty.
  void searchBlueTool_ChooseBlueToolBlock_ConnectResult(SearchBlock searchBlock, ChooseBlock chooseBlock,
                                                        ConnectBlock connectBlock);
  // QVRPopListViewDelegate: the reader chosen.
  void sureDoneWith(const QVariantMap &device) override;
  void connectToBlueTool_blueToolDic(const std::function<void()> &unused, const QVariantMap &device);
  // Reads the card ({"name", "idNum", "address"} and, with isShowImage and a
  // decoded photo, "imageData"); nothing unless a KT connection was started.
  void getCertInfo_isShowImage(CertBlock block, bool isShowImage);
  const QVariantMap &getUsingBlueToolDic() const { return usingBlueToolDic_; }
  // BR_Callback
  void BR_connectResult(bool connected) override;

  // Writes the IMSI and the branch's SMS-centre number: kWriteDone, or
  // kWriteFailed (with an alert for the reader's known codes), or
  // kWriteNotConnected. The SMS-centre argument is not used.
  int wirteCARD_KE_sms(const QString &imsi, const QString &sms);
  int writeCard_imsi_sms(const std::function<void()> &unused, const QString &imsi, const QString &sms);

  void showAlertViewWithTitle_Message_Tag(const QString &title, const QString &message, int tag);

  int currentBlueToolFlag() const { return currentBlueToolFlag_; }
  BleTool &KETool() { return *KETool_; }
  // The chooser while it is shown.
  QVRPopListView *qvr() const { return qvr_.get(); }

  // The alert text of a write result; empty for the results that pass silently.
  static QString writeFailureText(int code, bool smsCentre);

 private:
  class Step;

  void deliverConnectResult(bool connected);
  void failRead(const QString &text);

  int currentBlueToolFlag_ = kNoReader;
  std::unique_ptr<BleTool> KETool_;
  std::unique_ptr<QVRPopListView> qvr_;
  CertBlock srcertBlock_;
  QVariantMap usingBlueToolDic_;
  ChooseBlock choseblueblock_;
  ConnectBlock connectresultBlock_;

  // A driver command of a step is running.
  bool stepRunning_ = false;
  bool connecting_ = false;
  bool resultHeardWhileConnecting_ = false;
};
