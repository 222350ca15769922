#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/bluetooth/BleCentral.h"
#include "reader/simulated/SimulatedReader.h"

// A Bluetooth central over a world of simulated readers, for the desktop run
// and for tests. Every callback arrives later, on the Clock (so virtual time
// drives it), in the order it was scheduled; none is made inside a call.
// Destroying the central drops whatever it had not delivered yet.
class SimulatedBleCentral : public BleCentral {
 public:
  SimulatedBleCentral() = default;
  ~SimulatedBleCentral() override;
  SimulatedBleCentral(const SimulatedBleCentral &) = delete;
  SimulatedBleCentral &operator=(const SimulatedBleCentral &) = delete;

  // A peripheral that advertises from now on.
  void addPeripheral(std::shared_ptr<SimulatedReader> reader);
  // Reported through centralStateChanged. Leaving PoweredOn ends the scan and
  // every link.
  void setState(State state);

  State state() const override { return state_; }
  void scanForPeripherals() override;
  void stopScan() override;
  void connectPeripheral(const QString &identifier) override;
  void cancelPeripheralConnection(const QString &identifier) override;
  bool isConnected(const QString &identifier) const override;
  void discoverServices(const QString &identifier, const QStringList &serviceFilter) override;
  void discoverCharacteristics(const QString &identifier, const QString &service) override;
  void setNotifyValue(const QString &identifier, const QString &service, const QString &characteristic,
                      bool enabled) override;
  void writeValueWithResponse(const QString &identifier, const QString &service,
                              const QString &characteristic, const QByteArray &value) override;

 private:
  struct Peripheral {
    std::shared_ptr<SimulatedReader> reader;
    enum class Link { Down, Connecting, Up } link = Link::Down;
    // Moves on with every change of the link, so that what was scheduled for
    // an earlier link is dropped.
    quint64 linkEpoch = 0;
    bool notifying = false;
    // Replies go out one after the other: when the last notification is due.
    qint64 notifyFreeAtMs = 0;
  };
  using Delivery = std::function<void(BleCentralDelegate &)>;

  Peripheral *find(const QString &identifier) const;
  void scheduleAdvertising(Peripheral *peripheral);
  void dropLink(Peripheral *peripheral);
  void sendReply(Peripheral *peripheral, const SimulatedReader::Reply &reply);
  // Runs `work` on the Clock at `dueMs`, unless the central is gone by then.
  void at(qint64 dueMs, std::function<void()> work);
  void after(qint64 delayMs, std::function<void()> work) {
    at(Clock::elapsedMs() + delayMs, std::move(work));
  }
  // A callback for the delegate, made then if there is one.
  void report(qint64 delayMs, Delivery delivery);
  // The same, only while the peripheral's link is still the one of now.
  void reportOnLink(Peripheral *peripheral, qint64 delayMs, Delivery delivery);

  State state_ = State::PoweredOn;
  std::vector<std::unique_ptr<Peripheral>> peripherals_;
  bool scanning_ = false;
  quint64 scanEpoch_ = 0;
  quint64 nextAlarmKey_ = 0;
  std::map<quint64, Clock::AlarmId> pendingAlarms_;
};
