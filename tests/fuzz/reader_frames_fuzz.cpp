// Notifications from the card reader through the driver's own receive path:
// a BleTool connected to a simulated reader that has fallen silent, one of
// its commands waiting, and the input arriving on the notify characteristic
// in pieces and at paces of its own choosing. Time runs on the virtual clock,
// so the fragment timer and the commands' time limits pass between pieces as
// they would. Nothing may crash, hang, leak or read past a buffer, however
// the device splits, pads or garbles its bytes, and no reply may count as a
// read ICCID without one.
//
// Input: the first byte picks the command that waits (or none); then pieces,
// each a header byte and the bytes it announces. A header's low six bits are
// the piece's length less one, its top two bits the pause before it: 10, 100,
// 400 or 700 ms (the fragment timer gives up after 500 ms). A short last
// piece takes what is left.

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "reader/BleTool.h"
#include "reader/HandshakeTable.h"
#include "reader/simulated/SimulatedBleCentral.h"

namespace {

constexpr qint64 kPausesMs[] = {10, 100, 400, 700};
constexpr qint64 kFirstPieceMs = 50;
// Longer than any input takes to arrive: the reader's own replies never do.
constexpr int kReaderSilenceMs = 24 * 3600 * 1000;

[[noreturn]] void fail(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void checkIccid(const std::optional<QVariantMap> &reply) {
  if (reply && reply->value(QStringLiteral("errCode")) == QLatin1String("0") &&
      reply->value(QStringLiteral("kaikaData")).toByteArray().isEmpty()) {
    fail("an ICCID read succeeded without an ICCID");
  }
}

// The driver's commands that wait for a reply; the last entry waits for none.
const std::function<void(BleTool &)> kCommands[] = {
    [](BleTool &tool) { tool.readIDCardS(); },
    [](BleTool &tool) { checkIccid(tool.KaiKa()); },
    [](BleTool &tool) { tool.CheckSIMisBlank(0); },
    [](BleTool &tool) { tool.CheckSIMisBlank(1); },
    [](BleTool &tool) { tool.WriteSIMCardwithIMSI1_andIMSI2("460001234567890", "460001234567890"); },
    [](BleTool &tool) { tool.WriteMsgCenter_withNumberIndex(QStringLiteral("13000012345"), 1); },
    [](BleTool &) {},
};

struct NoCallback : BR_Callback {
  void BR_connectResult(bool) override {}
};

// The table the simulated readers answer from and the driver checks them by.
std::optional<HandshakeTable> sharedTable;

// A fresh driver linked to a fresh simulated reader, which answers no more
// once the link is up.
struct SilentReaderLink {
  SilentReaderLink() : reader(std::make_shared<SimulatedReader>()) {
    reader->table = *sharedTable;
    reader->advertiseDelayMs = 1;
    reader->connectDelayMs = 1;
    reader->replyDelayMs = 1;
    auto central = std::make_unique<SimulatedBleCentral>();
    central->addPeripheral(reader);
    tool = std::make_unique<BleTool>(&callback, std::move(central));
    tool->ScanDeiceList(0.6);
    if (!tool->connectBt(reader->identifier)) fail("the simulated reader did not connect");
    reader->replyDelayMs = kReaderSilenceMs;
  }

  NoCallback callback;
  std::shared_ptr<SimulatedReader> reader;
  std::unique_ptr<BleTool> tool;
};

// Hands the input's pieces to the driver one after the other, each on the
// clock after its pause, as the link delivers notifications.
class Notifier {
 public:
  Notifier(SilentReaderLink &link, QByteArrayView pieces) : link_(link), pieces_(pieces) {}
  ~Notifier() { Clock::removeAlarm(alarm_); }
  Notifier(const Notifier &) = delete;
  Notifier &operator=(const Notifier &) = delete;

  // When the last piece arrives, counted from now.
  qint64 totalMs() const {
    qint64 total = kFirstPieceMs;
    for (qsizetype at = 0; at < pieces_.size(); at += 1 + pieceLength(at)) total += pauseBefore(at);
    return total;
  }

  void start() { scheduleAt(0, Clock::elapsedMs() + kFirstPieceMs); }

 private:
  qsizetype pieceLength(qsizetype header) const {
    return std::min<qsizetype>(1 + (static_cast<quint8>(pieces_[header]) & 0x3F),
                               pieces_.size() - header - 1);
  }
  qint64 pauseBefore(qsizetype header) const { return kPausesMs[static_cast<quint8>(pieces_[header]) >> 6]; }

  void scheduleAt(qsizetype header, qint64 fromMs) {
    alarm_ = 0;
    if (header >= pieces_.size()) return;
    alarm_ = Clock::addAlarm(fromMs + pauseBefore(header), [this, header] {
      alarm_ = 0;
      const qsizetype length = pieceLength(header);
      const QByteArray piece = pieces_.sliced(header + 1, length).toByteArray();
      BleCentralDelegate *driver = link_.tool->manager().delegate();
      driver->valueUpdated(link_.reader->identifier, link_.reader->notifyCharacteristic(), piece, {});
      scheduleAt(header + 1 + length, Clock::elapsedMs());
    });
  }

  SilentReaderLink &link_;
  QByteArrayView pieces_;
  Clock::AlarmId alarm_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  static QTemporaryDir home;
  qputenv("SALESAPP_HOME", home.path().toUtf8());
  static int argc = 1;
  static char name[] = "reader_frames_fuzz";
  static char *argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  // Every input logs its connection and frames; the fuzzer's own output is what counts.
  Log::setSink([](const QString &) {});
  Clock::setVirtual(true);
  Clock::setAutoAdvance(true);
  sharedTable = HandshakeTable::generate();
  const QString tablePath = home.filePath(QStringLiteral("handshake-table.bin"));
  if (!sharedTable->save(tablePath)) fail("cannot write the handshake table");
  Config::shared().set(QStringLiteral("reader/handshake_table"), tablePath);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const QByteArrayView input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  SilentReaderLink link;
  Notifier notifier(link, input.sliced(1));
  const qint64 lastPieceMs = Clock::elapsedMs() + notifier.totalMs();
  notifier.start();
  kCommands[static_cast<quint8>(input[0]) % std::size(kCommands)](*link.tool);
  // The pieces still to come arrive after the command, and the fragment timer runs out.
  Clock::advance(std::max<qint64>(lastPieceMs - Clock::elapsedMs(), 0) + 1000);
  return 0;
}
