#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Clock.h"
#include "platform/WeakRef.h"
#include "platform/bluetooth/BleCentral.h"
#include "reader/ReaderReceiver.h"

// Hears whether a reader connected (and proved itself) or went away.
class BR_Callback : public virtual Trackable {
 public:
  virtual ~BR_Callback() = default;
  virtual void BR_connectResult(bool connected) = 0;
};

// The driver of the Bluetooth ID-card and SIM-card reader.
//
// Every command is synchronous: it sends a frame, then turns the main run
// loop until the reply has been handled or its time is up, and returns the
// result. Screens call it on the main thread; while a command waits, the
// screen keeps drawing and handling taps, but a second command started from
// such an event fails at once (only disconnectBt and connectStatus are
// allowed then). Card data and frames never reach the log.
class BleTool : public BleCentralDelegate {
 public:
  // Write and command results beyond the reader's own status bytes.
  static constexpr int kWritten = 1;
  static constexpr int kBadArgument = -2;
  static constexpr int kTimedOut = -3;
  static constexpr int kNotConnected = -4;
  static constexpr int kNoWriteCharacteristic = -5;
  static constexpr int kBusy = -6;  // another command of this driver is still waiting

  // The central comes from the configuration unless one is given (tests).
  explicit BleTool(BR_Callback *brcallback, std::unique_ptr<BleCentral> manager = nullptr);
  ~BleTool() override;
  BleTool(const BleTool &) = delete;
  BleTool &operator=(const BleTool &) = delete;

  // Scans for the given seconds less half a second; one {"name", "uuid"} per
  // device found, in the order found. A device with no name at all gives an
  // empty dictionary, and only the first such device is listed.
  QVariantList ScanDeiceList(double seconds);
  // Connects to a device of the last scan and runs the handshake; true once
  // the reader proved itself (the delegate has heard YES by then).
  bool connectBt(const QString &uuid);
  // Runs `step` once the running connectBt has finished and the driver is
  // free again (before connectBt hands its result back), or at once when no
  // connectBt runs. The delegate hears YES from inside connectBt, while its
  // wait still holds the driver: a read started right there, or from an event
  // merely posted from there, would be refused as busy. Steps run in the
  // order given; none runs once the driver is gone.
  void afterConnectReturns(std::function<void()> step);
  // Whether the current reader's link is up. Any thread: off the main thread
  // it answers what the main thread last saw of the link.
  bool connectStatus();
  // Drops the link and waits up to 2 seconds for it to go; true when it is down.
  bool disconnectBt();

  // Reads the ID card on the reader: {"baseInfo": the holder's data as XML
  // text, "picBitmap": the compressed photo}, or an empty dictionary.
  QVariantMap readIDCardS();
  // Has the photo decoding service turn the compressed photo into a viewable
  // image: {"DecPicData", "errCode" ("0" or "-1"), "errDesc"}.
  QVariantMap DecodePicFunc(const QByteArray &photo);

  // The SIM card's ICCID: {"errCode", "errDesc", "kaikaData"}; nothing when
  // the reader did not answer.
  std::optional<QVariantMap> KaiKa();
  // Whether the SIM card is blank (type 0 or 1): {"errCode", "isBlank",
  // "IMSI2G", "IMSI3G"}; nothing when the reader did not answer.
  std::optional<QVariantMap> CheckSIMisBlank(int type);
  // Writes the IMSI (15 digits; the second one too when given).
  int WriteSIMCardwithIMSI1_andIMSI2(const QByteArray &imsi1, const QByteArray &imsi2 = QByteArray());
  // Writes the SMS-centre number (11 digits) to the given record.
  int WriteMsgCenter_withNumberIndex(const QString &number, quint8 index);

  // ---- administration of the reader ----
  // The reader's identity {"major", "minor", "mac"}; empty texts when no whole,
  // checked reply came within 2 seconds.
  QVariantMap getID();
  // {"errCode": 0 or -1, "errDesc", "mac"}.
  QVariantMap getMac();
  QString getBtMac();
  QString getMajorID();
  QString getMinorID();
  // 24 random bytes of the reader: {"resultFlag": 0 or -1, "errorMsg",
  // "resultNbr": hexadecimal text}.
  QVariantMap getRandomNbr();
  // Keeps the key for the identifier changes and returns the reader's random
  // bytes; nothing without a key or without an answer.
  std::optional<QByteArray> getRandomData(const QByteArray &key);
  // Gives the reader a new key, cut or zero-padded to 16 bytes: {"resultFlag":
  // 0 when the reader confirmed, else -1, "errorMsg"}. An empty key is refused
  // unsent.
  QVariantMap updateKey(const QByteArray &key);
  // Change the reader's identifiers; false at once while no key is kept or
  // when the random number is not 8 bytes.
  bool modifyMajorId_withRandnum(quint16 majorId, const QByteArray &randnum);
  bool modifyMinorId_withRandnum(quint16 minorId, const QByteArray &randnum);
  // Tells the reader the phone's system version (the given one when above 0).
  void DefineOSVersion(float version);
  // Sets the reader's data interval (17 to 200) for 20-byte data; true when
  // the reader accepted it.
  bool CustomDatainterval(int interval);
  void CustomDatainterval_andDatalengthOnce(int interval, int dataLength);
  static QString FrameworkVersion();
  static QString getFactoryName();
  // Upper-case hexadecimal MD5 of the text's UTF-8 bytes.
  static QString md5(const QString &text);
  // Hexadecimal text (blanks and angle brackets ignored) to bytes; nothing
  // for an odd length or a character that is not a hexadecimal digit.
  static std::optional<QByteArray> stringToByte(const QString &text);

  QByteArray encriptKey() const;
  void setEncriptKey(const QByteArray &key);

  // The first "Result" record of an XML text, and a dictionary written as one.
  std::optional<QVariantMap> ParseNSStringToNSDictionary(const QString &xml);
  std::optional<QString> ParseNSDictionaryToString(const QVariantMap &dictionary);

  // Why the last command failed; emptied by every send.
  const QString &errDescString() const { return errDescString_; }

  BleCentral &manager() { return *manager_; }

 private:
  class CommandGuard;

  // BleCentralDelegate
  void centralStateChanged(BleCentral::State state) override;
  void discovered(const BleDiscovery &discovery) override;
  void connected(const QString &identifier) override;
  void failedToConnect(const QString &identifier, const QString &error) override;
  void disconnected(const QString &identifier, const QString &error) override;
  void servicesDiscovered(const QString &identifier, const QStringList &services,
                          const QString &error) override;
  void characteristicsDiscovered(const QString &identifier, const QString &service,
                                 const QStringList &characteristics, const QString &error) override;
  void valueUpdated(const QString &identifier, const QString &characteristic, const QByteArray &value,
                    const QString &error) override;

  bool connectAndHandshake(const QString &uuid);
  void runStepsAfterConnect();

  int sendValue(const QByteArray &frame);
  int sendCommand(char command, const QByteArray &data);
  // Sends a frame and waits for its reply. False when the frame could not go
  // out or the link went down meanwhile: then no reply can come any more.
  bool sendAndWait(const QByteArray &frame, double seconds);
  bool linkIsUp() const;
  void waitTimeForSeconds(double seconds);
  void stopWait();
  void runHandshake();

  // The replies the running operation takes: its command bytes, and whether
  // preamble replies (the card read's) are among them. Any other reply is a
  // late one of an earlier operation: logged and dropped, the wait goes on.
  struct Awaited {
    QByteArray commands;
    bool preamble = false;
  };
  void dropUnawaitedReply(const QString &kind);

  void handleCommandFrame(char command, const QByteArray &frame);
  void handlePreambleReply(const ReaderReceiver::Step &step);
  void restartFragmentTimer();
  void stopFragmentTimer();

  WeakRef<BR_Callback> brcallback_;
  std::unique_ptr<BleCentral> manager_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();

  QString curperipheral_;  // empty: none
  QString service_;
  QString wirteCharacter_;
  QString readCharacter_;
  QVariantList devarry_;
  QStringList peripheralArry_;
  bool scanning_ = false;
  bool namelessListed_ = false;

  bool timerFinished_ = true;
  Clock::AlarmId delayForProgram_ = 0;
  Clock::AlarmId handshakeStart_ = 0;
  Clock::AlarmId timeoutTimer_ = 0;
  bool commandRunning_ = false;
  Awaited awaited_;
  int connectsRunning_ = 0;
  QString connectingTo_;  // the device a running connectBt waits on
  QList<std::function<void()>> afterConnect_;

  bool connFlag_ = false;
  // The link state as the main thread last saw it, for connectStatus elsewhere.
  std::atomic<bool> linkUp_ = false;

  ReaderReceiver receiver_;
  char checkData_ = 0;
  quint32 tmpInt_ = 0;
  qint64 readCardRecvdateLength_ = 0;
  QVariantMap readCardInfo_;
  QString errDescString_;

  int randNum_ = 0;
  bool confirmRandKeysSuccess_ = false;
  std::optional<QByteArray> expectedAnswer_;  // the table's answer to randNum_

  std::optional<QVariantMap> KaiKaDict_;
  int checkBlankSimType_ = 0;
  std::optional<QVariantMap> CheckSIMBlankDICT_;
  int WriteImsiValue_ = kTimedOut;
  int WriteMSGCenterValue_ = kTimedOut;

  // The reader's identity and the outcomes of its administration replies.
  QString MajorID_, MinorID_, MAC_;
  QByteArray RandNum_;
  mutable QMutex encriptKeyLock_;
  QByteArray encriptKey_;
  bool identityCommand(double seconds);
  bool modifyId(char command, quint16 id, const QByteArray &randnum, bool &confirmed);
  bool updateKeyResult_ = false, modifyMajor_ = false, modifyMinor_ = false, CustomSendInterval_ = false;

 public:
  // ---- other forms of the commands above ----
  // ScanDeiceList without its log line.
  QVariantList scanDeviceList(double seconds);
  QVariantList ScanDeviceList(double seconds);
  // readIDCardS with shorter waits: 8 seconds for the card, 4 for the resend.
  QVariantMap readIDCard();
  // Asks the reader for the card without encryption; the reader's answer to
  // that is not read, so the result is always empty.
  QVariantMap readIDCardnoenc();
  // The card in one short frame: {"Result": "90", "Name", "SexL", "NationL",
  // "BornL", "Address", "CardNo", "Police", "Activity", "bitmap"}, {"Result":
  // "2"} for a reply that fails its check, or empty without a reply.
  QVariantMap readCard();
  // The reader's identity, then the card's encrypted record: {"resultFlag": 0
  // or -1, "errorMsg", "resultContent": the record's text without blanks,
  // "mac": the reader's address}.
  QVariantMap readCert();
  // DecodePicFunc, posted to the given address instead.
  QVariantMap DecodePicFunc_onSite(const QByteArray &photo, const QString &address);
  std::optional<QVariantMap> checkSIMisBlank(int type);
  int writeIMSI_andIMSI2(const QByteArray &imsi1, const QByteArray &imsi2 = QByteArray());
  int writeSMSC_withNumberIndex(const QString &number, quint8 index);
  // KaiKa with the reader's codes turned round ("1" read, "0" failed) and the
  // ICCID as "IccidData"; nothing when the reader did not answer.
  std::optional<QVariantMap> readICCID();

 private:
  QVariantList scanPeripherals(double seconds, bool logged);
  QVariantMap readIdCardWaiting(double readSeconds, double resendSeconds);
  QVariantMap decodePhotoAt(const QByteArray &photo, const QUrl &url);
};
