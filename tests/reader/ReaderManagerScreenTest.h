#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/ui/StatusHUD.h"
#include "reader/CardReaderManager.h"
#include "reader/ReaderScreens.h"
#include "reader/simulated/SimulatedBleCentral.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/QVRPopListView.h"

// Screens that read cards through the process's reader manager, here over one
// simulated reader whose waits run at once; the photo is decoded by the
// stand-in.
class ReaderManagerScreenTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenStackTest::SetUp());
    Clock::setAutoAdvance(true);
    reader = std::make_shared<SimulatedReader>();
    const QString tablePath = Paths::libraryDir() + QStringLiteral("/handshake-table.bin");
    ASSERT_TRUE(reader->table.save(tablePath));
    Config::shared().set(QStringLiteral("reader/handshake_table"), tablePath);
    Config::shared().set(QStringLiteral("reader/photo_decoding_url"), server.baseUrl().chopped(1));
    auto simulated = std::make_unique<SimulatedBleCentral>();
    simulated->addPeripheral(reader);
    central = simulated.get();
    CardReaderManager::replaceShared(std::make_unique<CardReaderManager>(std::move(simulated)));
    registerReaderScreens();
  }
  void TearDown() override {
    closePages();
    StatusHUD::dismiss();
    CardReaderManager::replaceShared(nullptr);
    Clock::setAutoAdvance(false);
    Config::shared().remove(QStringLiteral("reader/handshake_table"));
    Config::shared().remove(QStringLiteral("reader/photo_decoding_url"));
    ScreenStackTest::TearDown();
  }

  static QString hudText() {
    StatusHUD *hud = StatusHUD::current();
    return hud ? hud->status() : QString();
  }

  // Chooses the first reader of the manager's open list. The connection and
  // the read its connect block starts run on the clock, moved along one alarm
  // at a time until the photo is being decoded, which the stand-in answers in
  // real time. Each move is a timer of its own: a timer does not fire again
  // while its own handler still runs, and the driver's waits nest in them.
  static void chooseFirstReader() {
    CardReaderManager &manager = CardReaderManager::shareTool();
    ASSERT_NE(manager.qvr(), nullptr);
    Clock::setAutoAdvance(false);
    {
      QObject driving;
      std::function<void()> move = [&] {
        QTimer::singleShot(0, &driving, move);
        if (hudText() != QStringLiteral("解码照片")) Clock::advanceToNextAlarm();
      };
      QTimer::singleShot(0, &driving, move);
      manager.sureDoneWith(manager.qvr()->dateData().value(0).toMap());
    }
    Clock::setAutoAdvance(true);
  }

  std::shared_ptr<SimulatedReader> reader;
  SimulatedBleCentral *central = nullptr;
};
