#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "reader/HandshakeTable.h"
#include "reader/ReaderLinkIds.h"

// One simulated card reader: the peripheral a SimulatedBleCentral offers and
// the device behind it. It answers the frames written to it byte for byte as
// the real reader does, from its own card, SIM slot and handshake table, and
// can be told to misbehave on its next reply to a command.
//
// Its settings are plain members; change them between calls, on the main thread.
class SimulatedReader {
 public:
  // Which pair of characteristics the reader service carries.
  enum class Characteristics {
    Long,   // the 128-bit pair
    Short,  // FF01 (write) and FF02 (notify)
    None,   // the service carries none
  };
  enum class Handshake {
    Right,
    Wrong,  // one character of the answer differs
    Silent,
  };
  // What is in the SIM slot.
  enum class Slot {
    Blank,           // a blank card
    HoldsLine,       // a card that already holds a line
    Empty,           // no card
    Unrecognised,    // a card the reader cannot read
    NotInitialised,  // a card that has not been brought up yet
  };

  // The ID card on the reader. The defaults are a made-up person.
  struct Card {
    QString name = QStringLiteral("张三");
    QString sexCode = QStringLiteral("1");
    QString nationCode = QStringLiteral("01");
    QString birthYear = QStringLiteral("1985");
    QString birthMonth = QStringLiteral("06");
    QString birthDay = QStringLiteral("15");
    QString address = QStringLiteral("北京市东城区示例胡同8号");
    QString idNum = QStringLiteral("110101198506150019");
    QString signOffice = QStringLiteral("北京市公安局东城分局");
    QString effDate = QStringLiteral("20160101");
    QString expDate = QStringLiteral("20360101");
    QByteArray photo = defaultPhoto();
  };

  // What the reader says to a blank check of one type, whatever the slot
  // holds: its status (1: the card was read; any other value is its error
  // code) and, with status 1, the card's state (0 blank, 1 holding a line;
  // any other value goes out as it is).
  struct BlankCheckAnswer {
    bool answered = true;  // false: no reply at all
    int status = 1;
    int state = 0;
  };

  // How the next reply to one command goes wrong; applied once, then forgotten.
  struct ReplyFault {
    bool silent = false;
    int stallAfterBytes = -1;   // only that many bytes of the reply, then nothing
    QByteArray extraBytes;      // appended after the reply
    int missingBytes = 0;       // dropped from the end
    bool corruptCheck = false;  // the XOR byte or the CRC flipped
    bool disconnectInstead = false;
    int extraDelayMs = 0;
  };

  // Fault keys of the two preamble requests; a command frame's key is its
  // command letter.
  static constexpr int kOpenCard = 0x100;
  static constexpr int kReadCard = 0x101;

  static QString readerService() { return ReaderLinkIds::kService; }
  static QString longWriteCharacteristic() { return ReaderLinkIds::kLongWrite; }
  static QString longNotifyCharacteristic() { return ReaderLinkIds::kLongNotify; }
  static QString shortWriteCharacteristic() { return ReaderLinkIds::kShortWrite; }
  static QString shortNotifyCharacteristic() { return ReaderLinkIds::kShortNotify; }

  // Identity; both names empty make a nameless device.
  QString identifier = QStringLiteral("00:11:22:33:44:55");
  QString peripheralName = QStringLiteral("KT8000");
  QString advertisedName = QStringLiteral("KT8000");

  // Services.
  Characteristics characteristics = Characteristics::Long;
  bool hasReaderService = true;  // false: only Device Information, like a phone
  bool deviceInformationFirst = false;
  QString discoveryError;  // non-empty: discovery fails with it

  HandshakeTable table = HandshakeTable::generate();
  Handshake handshake = Handshake::Right;

  Card card;
  bool cardPresent = true;

  Slot slot = Slot::Blank;
  // The answers to the blank checks of type 0 and of type 1; one not set
  // follows the slot.
  std::array<std::optional<BlankCheckAnswer>, 2> blankCheckAnswers;
  QByteArray iccid = QByteArrayLiteral("89860012345678901234");
  QByteArray imsi2g = testImsiRecord();
  QByteArray imsi3g = testImsiRecord();
  int imsiWriteStatus = 1;
  int smsWriteStatus = 1;
  QList<QByteArray> writtenImsiRecords;     // 9 bytes each, in the order written
  QList<QByteArray> writtenServiceCentres;  // the 13 data bytes of each write

  // Administration: the identity it reports, the random block it hands out,
  // and what it was told (key, system version, data interval).
  quint16 majorId = 10001;
  quint16 minorId = 20002;
  QByteArray mac = QByteArray::fromHex("0C1D2E3F405A");
  QByteArray randomBlock = QByteArray::fromHex("000102030405060708090A0B0C0D0E0F1011121314151617");
  QByteArray key;                  // the 16 bytes of the last key update
  std::optional<QByteArray> osVersion;  // 0x01, major, minor of the last one told
  int dataInterval = 0;
  int dataLength = 0;
  bool refusesInterval = false;  // answers a data interval with a failure status

  // Every whole frame the device got, in order, valid or not.
  QList<QByteArray> receivedFrames;

  // Link behaviour.
  bool connectNeverCompletes = false;
  int advertiseDelayMs = 100;
  bool advertiseTwice = false;
  int connectDelayMs = 200;
  int replyDelayMs = 40;
  int notificationIntervalMs = 10;
  int chunkSize = 20;

  void faultNextReply(int key, ReplyFault fault);

  // The services as the peripheral lists them, and the characteristics of one
  // of them (empty for a service it does not offer).
  QStringList services() const;
  QStringList characteristicsOf(const QString &service) const;
  // The characteristic frames are written to and the one replies are
  // notified on; empty when the reader service carries none.
  QString writeCharacteristic() const;
  QString notifyCharacteristic() const;

  // The device side of the link, driven by the central. A reply is what goes
  // back on the notify characteristic, or a dropped link instead.
  struct Reply {
    QByteArray bytes;
    int extraDelayMs = 0;
    bool disconnect = false;
  };
  // Takes written bytes, reassembles frames and answers each whole one.
  std::vector<Reply> receive(QByteArrayView written);
  // A new link: bytes of a frame that was cut off are forgotten.
  void resetLink() { input_.clear(); }

  // 1024 made-up bytes standing in for a compressed photo.
  static QByteArray defaultPhoto();
  // The IMSI record of 001 01 0123456789 (the test network).
  static QByteArray testImsiRecord();

 private:
  std::optional<Reply> answer(const QByteArray &frame);
  std::optional<QByteArray> answerCommand(quint8 sequence, char command, const QByteArray &data);
  std::optional<QByteArray> answerIccidRead() const;
  std::optional<QByteArray> answerAdministration(char command, const QByteArray &data);
  std::optional<QByteArray> answerBlankCheck(const QByteArray &data) const;
  BlankCheckAnswer blankCheckOfSlot() const;
  QByteArray cardBlock() const;
  std::optional<Reply> withFault(int key, QByteArray reply, bool preamble);

  QByteArray input_;
  std::map<int, ReplyFault> faults_;
};
