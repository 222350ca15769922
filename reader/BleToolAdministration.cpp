// The reader's administration commands: identity, random blocks, key and
// identifier changes, system version and data interval. Keys and random
// blocks never reach the log.
#include <QCryptographicHash>
#include <QOperatingSystemVersion>
#include <QRegularExpression>
#include <QSysInfo>

#include "platform/Log.h"
#include "reader/BleTool.h"
#include "reader/BleToolCommandGuard.h"

namespace {

// Time in seconds that each command turns the run loop waiting for its reply; once it is over the
// command returns with whatever its reply handling had set.
constexpr double kIdentitySeconds = 2.0;
constexpr double kRandomNumberSeconds = 4.0;
constexpr double kRandomDataSeconds = 3.0;
constexpr double kUpdateKeySeconds = 3.0;
constexpr double kModifyIdSeconds = 2.0;
constexpr double kIntervalSeconds = 1.5;
// The key frame carries the 16-byte key followed by its first 8 bytes again, so 24 data bytes in
// all.
constexpr qsizetype kKeySize = 16;
constexpr qsizetype kKeyCheckSize = 8;
constexpr qsizetype kRandnumSize = 8;
// Inclusive bounds for CustomDatainterval; each interval goes out as a single byte, and 200 still
// fits in one.
constexpr int kFirstInterval = 17;
constexpr int kLastInterval = 200;
constexpr int kIntervalDataLength = 20;

// Builds the {"resultFlag", "errorMsg"} shape that getRandomNbr and updateKey share: 0 for
// success, -1 for failure.
QVariantMap resultFlag(bool ok, const QString &message) {
  return {{QStringLiteral("resultFlag"), ok ? 0 : -1}, {QStringLiteral("errorMsg"), message}};
}

}  // namespace

// The caller must already hold a CommandGuard taking 'W'. The three identity fields are emptied
// first, so a reply that never comes leaves them empty instead of showing a previous reader's
// values. The reply handling fills them while waitTimeForSeconds turns the run loop.
bool BleTool::identityCommand(double seconds) {
  stopWait();
  MajorID_.clear();
  MinorID_.clear();
  MAC_.clear();
  // When the frame cannot go out, there is no wait: the result is false and the fields stay empty.
  if (sendCommand('W', {}) != 0) return false;
  waitTimeForSeconds(seconds);
  // Only a whole reply that passed its check byte fills the identity: bytes
  // left in the buffer are a reply cut short or a corrupt one, never read.
  return !MAC_.isEmpty();
}

QVariantMap BleTool::getID() {
  CommandGuard guard(*this, "W");
  // When the guard is refused, identityCommand never runs and the members still hold the last
  // identity read; text() hides those values so that all three come back empty.
  const bool answered = !guard.refused() && identityCommand(kIdentitySeconds);
  auto text = [answered](const QString &value) { return answered ? value : QString(); };
  return {{QStringLiteral("major"), text(MajorID_)},
          {QStringLiteral("minor"), text(MinorID_)},
          {QStringLiteral("mac"), text(MAC_)}};
}

QVariantMap BleTool::getMac() {
  const QString mac = getID().value(QStringLiteral("mac")).toString();
  // errCode is 0 only when a MAC came back and no failure reason was recorded; a refused getID
  // always gives -1 because its MAC is empty.
  const bool ok = !mac.isEmpty() && errDescString_.isEmpty();
  return {{QStringLiteral("errCode"), ok ? 0 : -1},
          {QStringLiteral("errDesc"), errDescString_},
          {QStringLiteral("mac"), mac}};
}

// Each of these runs a full getID round trip of up to 2 seconds, so calling all three sends three
// identity commands.
QString BleTool::getBtMac() { return getID().value(QStringLiteral("mac")).toString(); }
QString BleTool::getMajorID() { return getID().value(QStringLiteral("major")).toString(); }
QString BleTool::getMinorID() { return getID().value(QStringLiteral("minor")).toString(); }

QVariantMap BleTool::getRandomNbr() {
  CommandGuard guard(*this, "X");
  if (guard.refused()) return resultFlag(false, QStringLiteral("读卡器正忙"));
  stopWait();
  RandNum_.clear();
  if (sendCommand('X', {}) == 0) waitTimeForSeconds(kRandomNumberSeconds);
  // Success rests only on RandNum_ being non-empty after the wait. toHex gives lower-case text,
  // and that text is empty on failure.
  QVariantMap result = resultFlag(!RandNum_.isEmpty(), errDescString_);
  result.insert(QStringLiteral("resultNbr"), QString::fromLatin1(RandNum_.toHex()));
  return result;
}

std::optional<QByteArray> BleTool::getRandomData(const QByteArray &key) {
  if (key.isEmpty()) {
    Log::info(QStringLiteral("无法获取随机数,请传入秘钥"));
    return std::nullopt;
  }
  CommandGuard guard(*this, "X");
  if (guard.refused()) return std::nullopt;
  // The key is kept before the send, so it stays kept even when no random bytes come back; the
  // identifier changes only check that some key is kept.
  setEncriptKey(key);
  stopWait();
  RandNum_.clear();
  if (sendCommand('X', {}) == 0) waitTimeForSeconds(kRandomDataSeconds);
  if (RandNum_.isEmpty()) return std::nullopt;
  return RandNum_;
}

QVariantMap BleTool::updateKey(const QByteArray &key) {
  // An empty key would become an all-zero one.
  if (key.isEmpty()) return resultFlag(false, QStringLiteral("the key is empty"));
  CommandGuard guard(*this, "Z");
  if (guard.refused()) return resultFlag(false, QStringLiteral("读卡器正忙"));
  stopWait();
  updateKeyResult_ = false;
  // The reader takes 16 bytes: a longer key is cut, a shorter one padded with zeros.
  QByteArray sized = key.left(kKeySize);
  sized.append(QByteArray(kKeySize - sized.size(), '\0'));
  Log::info(QStringLiteral("reader: updating the reader's key"));
  if (sendCommand('Z', sized + sized.left(kKeyCheckSize)) == 0) waitTimeForSeconds(kUpdateKeySeconds);
  if (updateKeyResult_) return resultFlag(true, QString());
  // With no reason recorded, the failure is reported as "requestTimeout".
  return resultFlag(false, errDescString_.isEmpty() ? QStringLiteral("requestTimeout") : errDescString_);
}

// command is 'U' or 'V' and is also the only reply taken. confirmed refers to modifyMajor_ or
// modifyMinor_; it is reset before the send, and its value after the wait is the result.
bool BleTool::modifyId(char command, quint16 id, const QByteArray &randnum, bool &confirmed) {
  if (encriptKey().isEmpty()) return false;
  // The frame carries exactly 8 bytes of it: any other length is refused unsent.
  if (randnum.size() != kRandnumSize) return false;
  CommandGuard guard(*this, QByteArrayView(&command, 1));
  if (guard.refused()) return false;
  stopWait();
  confirmed = false;
  QByteArray data;
  // The identifier goes high byte first: 0x1234 becomes 0x12, 0x34, followed by the 8 random
  // bytes, so 10 data bytes in all.
  data.append(static_cast<char>(id >> 8));
  data.append(static_cast<char>(id & 0xFF));
  data.append(randnum);
  if (sendCommand(command, data) == 0) waitTimeForSeconds(kModifyIdSeconds);
  return confirmed;
}

bool BleTool::modifyMajorId_withRandnum(quint16 majorId, const QByteArray &randnum) {
  return modifyId('U', majorId, randnum, modifyMajor_);
}

bool BleTool::modifyMinorId_withRandnum(quint16 minorId, const QByteArray &randnum) {
  return modifyId('V', minorId, randnum, modifyMinor_);
}

void BleTool::DefineOSVersion(float version) {
  int major = 0, minor = 0;
  if (version > 0) {
    major = static_cast<int>(version);
    // Only one decimal digit of the minor is kept. For 12.3f, major is 12 and minor is (0.3 × 10 +
    // 0.001) truncated to 3; the 0.001 stops a float just under 3 from truncating to 2.
    minor = static_cast<int>((version - static_cast<float>(major)) * 10.0f + 0.001f);
  } else {
    // The system version text is split at dots, and only the first digit of the second part is
    // used: "14.10" gives minor 1, and a missing part gives 0.
    const QStringList parts = QSysInfo::productVersion().split(u'.');
    major = parts.value(0).toInt();
    minor = parts.value(1).left(1).toInt();
  }
  // No wait follows the send: the guard only keeps another command from starting while this frame
  // goes out.
  CommandGuard guard(*this, "\\");
  if (guard.refused()) return;
  QByteArray data;
  // A leading 0x01, then major and minor, each cut to its low 8 bits.
  data.append(char(0x01));
  data.append(static_cast<char>(major));
  data.append(static_cast<char>(minor));
  sendCommand('\\', data);
}

bool BleTool::CustomDatainterval(int interval) {
  // Range and link are checked before the guard is taken, so neither failure sends anything.
  if (interval < kFirstInterval || interval > kLastInterval) {
    Log::info(QStringLiteral("reader: a data interval must lie between %1 and %2").arg(kFirstInterval).arg(kLastInterval));
    return false;
  }
  if (!linkIsUp()) {
    Log::info(QStringLiteral("reader: no reader is connected for the data interval"));
    return false;
  }
  CommandGuard guard(*this, "e");
  if (guard.refused()) return false;
  stopWait();
  CustomSendInterval_ = false;
  CustomDatainterval_andDatalengthOnce(interval, kIntervalDataLength);
  // The wait runs whether or not the send succeeded, because the sending helper returns nothing. A
  // send that fails still costs 1.5 seconds and returns false.
  waitTimeForSeconds(kIntervalSeconds);
  return CustomSendInterval_;
}

// Takes no guard and waits for nothing; CustomDatainterval wraps it with both.
void BleTool::CustomDatainterval_andDatalengthOnce(int interval, int dataLength) {
  QByteArray data;
  data.append(char(0x01));
  data.append(static_cast<char>(interval));
  data.append(static_cast<char>(dataLength));
  sendCommand('e', data);
}

QString BleTool::FrameworkVersion() { return QStringLiteral("3.1"); }

QString BleTool::getFactoryName() { return QStringLiteral("Field Card Reader Works"); }

QString BleTool::md5(const QString &text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

std::optional<QByteArray> BleTool::stringToByte(const QString &text) {
  QString hex = text;
  hex.remove(u' ').remove(u'<').remove(u'>');
  // Anchored at the very end: "$" would let a last line feed through.
  static const QRegularExpression hexDigits(
      QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]*")));
  // Example: "<0a 1B>" becomes "0a1B", which gives the bytes 0x0A 0x1B, while "abc" fails on its
  // odd length. An empty text passes both checks and yields an empty array.
  if (hex.size() % 2 != 0 || !hexDigits.match(hex).hasMatch()) return std::nullopt;
  return QByteArray::fromHex(hex.toLatin1());
}

QByteArray BleTool::encriptKey() const {
  // Every read and write of the key goes through encriptKeyLock_, so each one returns or stores a
  // whole copy.
  QMutexLocker lock(&encriptKeyLock_);
  return encriptKey_;
}

void BleTool::setEncriptKey(const QByteArray &key) {
  QMutexLocker lock(&encriptKeyLock_);
  encriptKey_ = key;
}
