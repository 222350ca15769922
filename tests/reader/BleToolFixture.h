#pragma once

// A card reader driver on a simulated reader, shared by the driver's test files.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "reader/BleTool.h"
#include "reader/ReaderFrames.h"
#include "reader/simulated/SimulatedBleCentral.h"

struct RecordingCallback : BR_Callback {
  QList<bool> results;
  std::function<void(bool)> also;
  void BR_connectResult(bool connected) override {
    results << connected;
    if (also) also(connected);
  }
};

// A driver on a simulated reader, with time that moves by itself: every wait
// runs its real schedule at once.
class BleToolFixture : public ::testing::Test {
 public:
  void SetUp() override {
    Clock::setVirtual(true);
    Clock::setAutoAdvance(true);
    callback.results.clear();
    reader = std::make_shared<SimulatedReader>();
    tablePath = Paths::libraryDir() + QStringLiteral("/handshake-table.bin");
    ASSERT_TRUE(reader->table.save(tablePath));
    Config::shared().set(QStringLiteral("reader/handshake_table"), tablePath);
    auto simulated = std::make_unique<SimulatedBleCentral>();
    central = simulated.get();
    central->addPeripheral(reader);
    tool = std::make_unique<BleTool>(&callback, std::move(simulated));
  }
  void TearDown() override {
    tool.reset();
    Config::shared().remove(QStringLiteral("reader/handshake_table"));
    Config::shared().remove(QStringLiteral("reader/photo_decoding_url"));
    Clock::setAutoAdvance(false);
    Clock::setVirtual(false);
  }

  // Milliseconds of the clock that the call took.
  template <typename Call>
  qint64 timed(Call call) {
    const qint64 start = Clock::elapsedMs();
    call();
    return Clock::elapsedMs() - start;
  }

  // Lets what is still on its way arrive.
  static void settle() {
    const bool never = false;
    RunLoop::waitUntil(never, 1000);
  }

  bool scanAndConnect() {
    tool->ScanDeiceList(2.0);
    return tool->connectBt(reader->identifier);
  }

  // Bytes the reader's link delivers as one notification, that long from now.
  void notifyLater(qint64 delayMs, const QByteArray &bytes) {
    Clock::addAlarm(Clock::elapsedMs() + delayMs, [this, bytes] {
      tool->manager().delegate()->valueUpdated(reader->identifier, reader->notifyCharacteristic(), bytes, {});
    });
  }

  // The frames the reader got since the connection, as decoded command frames.
  QList<ReaderFrames::CommandFrame> commandsReceived() const {
    QList<ReaderFrames::CommandFrame> frames;
    for (const QByteArray &frame : reader->receivedFrames) {
      if (auto decoded = ReaderFrames::Command::decode(frame)) frames << *decoded;
    }
    return frames;
  }

  std::shared_ptr<SimulatedReader> reader;
  SimulatedBleCentral *central = nullptr;
  RecordingCallback callback;
  std::unique_ptr<BleTool> tool;
  QString tablePath;
};
