/*
 * Plays a Bluetooth central against simulated readers. Each request is answered by work scheduled
 * on the Clock through at, which keeps every alarm in pendingAlarms_ so that the destructor can
 * withdraw what has not run. Two counters guard that work: scanEpoch_ drops advertisements from a
 * scan that has stopped or restarted, and each peripheral's linkEpoch, moved by dropLink, drops
 * what belonged to an earlier link. Writes to a reader's write characteristic go to
 * SimulatedReader::receive, and its replies come back through sendReply as notifications, queued
 * per peripheral by notifyFreeAtMs.
 */
#include "reader/simulated/SimulatedBleCentral.h"

#include <algorithm>

namespace {

constexpr int kReportMs = 0;  // refusals and state changes: as soon as the loop turns
constexpr int kDisconnectMs = 50;
constexpr int kDiscoveryMs = 30;
constexpr int kAttributeMs = 10;  // notification switches and write confirmations
// Every discovery reports this same signal strength.
constexpr int kRssi = -60;

QString notConnected() { return QStringLiteral("The peripheral is not connected."); }
QString poweredOff() { return QStringLiteral("Bluetooth is not powered on."); }

}  // namespace

// Each pending alarm would call back into this central, so every one not yet run is withdrawn.
SimulatedBleCentral::~SimulatedBleCentral() {
  for (const auto &[key, alarm] : pendingAlarms_) Clock::removeAlarm(alarm);
}

void SimulatedBleCentral::addPeripheral(std::shared_ptr<SimulatedReader> reader) {
  peripherals_.push_back(std::make_unique<Peripheral>(Peripheral{std::move(reader)}));
  // A peripheral added mid-scan advertises under the current scan epoch; one added while not
  // scanning waits for the next scanForPeripherals.
  if (scanning_) scheduleAdvertising(peripherals_.back().get());
}

void SimulatedBleCentral::setState(State state) {
  // Setting the current state again reports nothing.
  if (state == state_) return;
  state_ = state;
  // The state change is scheduled before any disconnection, so at the same delay the delegate
  // hears it first.
  report(kReportMs, [state](BleCentralDelegate &delegate) { delegate.centralStateChanged(state); });
  if (state == State::PoweredOn) return;
  stopScan();
  for (const auto &peripheral : peripherals_) {
    const bool wasUp = peripheral->link == Peripheral::Link::Up;
    // Links still connecting are dropped too, and the moved epoch discards their pending
    // completion; only links that were up report a disconnection.
    dropLink(peripheral.get());
    if (wasUp) {
      report(kReportMs, [identifier = peripheral->reader->identifier](BleCentralDelegate &delegate) {
        delegate.disconnected(identifier, poweredOff());
      });
    }
  }
}

void SimulatedBleCentral::scanForPeripherals() {
  if (state_ != State::PoweredOn) return;
  scanning_ = true;
  // A new epoch voids advertisements still pending from an earlier scan; only this scan's schedule
  // reports.
  ++scanEpoch_;
  for (const auto &peripheral : peripherals_) scheduleAdvertising(peripheral.get());
}

void SimulatedBleCentral::stopScan() {
  scanning_ = false;
  ++scanEpoch_;
}

void SimulatedBleCentral::scheduleAdvertising(Peripheral *peripheral) {
  const SimulatedReader &reader = *peripheral->reader;
  const BleDiscovery discovery{reader.identifier, reader.peripheralName, reader.advertisedName, kRssi};
  const int reports = reader.advertiseTwice ? 2 : 1;
  for (int report = 1; report <= reports; ++report) {
    // Reports come at the delay and at twice it: advertiseDelayMs 200 with advertiseTwice gives
    // discoveries at 200 ms and 400 ms.
    after(qint64(reader.advertiseDelayMs) * report, [this, discovery, epoch = scanEpoch_] {
      if (!scanning_ || epoch != scanEpoch_) return;
      if (BleCentralDelegate *target = delegate()) target->discovered(discovery);
    });
  }
}

void SimulatedBleCentral::connectPeripheral(const QString &identifier) {
  Peripheral *peripheral = find(identifier);
  // An unknown identifier reports "No such peripheral." whatever the state; a known one while not
  // powered on gets the powered-off error.
  if (!peripheral || state_ != State::PoweredOn) {
    const QString error = peripheral ? poweredOff() : QStringLiteral("No such peripheral.");
    report(kReportMs, [identifier, error](BleCentralDelegate &delegate) {
      delegate.failedToConnect(identifier, error);
    });
    return;
  }
  switch (peripheral->link) {
    case Peripheral::Link::Connecting:
      return;  // the attempt under way reports
    case Peripheral::Link::Up:
      // Asking again on an up link reports connected again, tied to that link.
      reportOnLink(peripheral, kReportMs,
                   [identifier](BleCentralDelegate &delegate) { delegate.connected(identifier); });
      return;
    case Peripheral::Link::Down:
      break;
  }
  // Moves the epoch, so anything still scheduled for an earlier link is dropped, and clears
  // notifying.
  dropLink(peripheral);
  peripheral->link = Peripheral::Link::Connecting;
  // The peripheral then stays connecting, unreported, until it is cancelled or the central leaves
  // PoweredOn.
  if (peripheral->reader->connectNeverCompletes) return;
  after(peripheral->reader->connectDelayMs, [this, peripheral, identifier, epoch = peripheral->linkEpoch] {
    // A cancel or power-off during the connect delay moved the epoch, so this attempt ends
    // silently.
    if (epoch != peripheral->linkEpoch) return;
    peripheral->link = Peripheral::Link::Up;
    peripheral->notifyFreeAtMs = 0;
    peripheral->reader->resetLink();
    if (BleCentralDelegate *target = delegate()) target->connected(identifier);
  });
}

void SimulatedBleCentral::cancelPeripheralConnection(const QString &identifier) {
  Peripheral *peripheral = find(identifier);
  if (!peripheral) return;
  // Cancelling a link still connecting only drops it; an up link reports a disconnection with no
  // error 50 ms later, not tied to the link, so it arrives even if a new link is up by then.
  const bool wasUp = peripheral->link == Peripheral::Link::Up;
  dropLink(peripheral);
  if (wasUp) {
    report(kDisconnectMs,
           [identifier](BleCentralDelegate &delegate) { delegate.disconnected(identifier, {}); });
  }
}

bool SimulatedBleCentral::isConnected(const QString &identifier) const {
  const Peripheral *peripheral = find(identifier);
  return peripheral && peripheral->link == Peripheral::Link::Up;
}

void SimulatedBleCentral::discoverServices(const QString &identifier, const QStringList &serviceFilter) {
  Peripheral *peripheral = find(identifier);
  // isConnected is tested before peripheral is used, so an unknown identifier, whose lookup gave
  // null, takes this branch.
  if (!isConnected(identifier)) {
    report(kDiscoveryMs, [identifier](BleCentralDelegate &delegate) {
      delegate.servicesDiscovered(identifier, {}, notConnected());
    });
    return;
  }
  const SimulatedReader &reader = *peripheral->reader;
  if (!reader.discoveryError.isEmpty()) {
    reportOnLink(peripheral, kDiscoveryMs,
                 [identifier, error = reader.discoveryError](BleCentralDelegate &delegate) {
                   delegate.servicesDiscovered(identifier, {}, error);
                 });
    return;
  }
  QStringList wanted;
  // Filter entries are compared in canonical form; an empty filter keeps every service.
  for (const QString &service : serviceFilter) wanted.append(canonicalUuid(service));
  QStringList services = reader.services();
  if (!wanted.isEmpty()) {
    services.removeIf([&wanted](const QString &service) { return !wanted.contains(service); });
  }
  reportOnLink(peripheral, kDiscoveryMs, [identifier, services](BleCentralDelegate &delegate) {
    delegate.servicesDiscovered(identifier, services, {});
  });
}

void SimulatedBleCentral::discoverCharacteristics(const QString &identifier, const QString &service) {
  Peripheral *peripheral = find(identifier);
  const QString canonicalService = canonicalUuid(service);
  QString error;
  QStringList characteristics;
  if (!isConnected(identifier)) {
    error = notConnected();
  } else if (!peripheral->reader->services().contains(canonicalService)) {
    error = QStringLiteral("The peripheral has no such service.");
  } else {
    characteristics = peripheral->reader->characteristicsOf(canonicalService);
  }
  Delivery delivery = [identifier, canonicalService, characteristics, error](BleCentralDelegate &delegate) {
    delegate.characteristicsDiscovered(identifier, canonicalService, characteristics, error);
  };
  // Failures are delivered whatever the link; a list of characteristics only on the link it was
  // read from.
  if (error.isEmpty()) {
    reportOnLink(peripheral, kDiscoveryMs, std::move(delivery));
  } else {
    report(kDiscoveryMs, std::move(delivery));
  }
}

void SimulatedBleCentral::setNotifyValue(const QString &identifier, const QString &service,
                                         const QString &characteristic, bool enabled) {
  Peripheral *peripheral = find(identifier);
  const QString canonicalCharacteristic = canonicalUuid(characteristic);
  QString error;
  if (!isConnected(identifier)) {
    error = notConnected();
  } else if (!peripheral->reader->characteristicsOf(canonicalUuid(service))
                  .contains(canonicalCharacteristic)) {
    error = QStringLiteral("The service has no such characteristic.");
  }
  if (!error.isEmpty()) {
    report(kAttributeMs, [identifier, canonicalCharacteristic, enabled, error](BleCentralDelegate &delegate) {
      delegate.notificationStateChanged(identifier, canonicalCharacteristic, enabled, error);
    });
    return;
  }
  // The subscription takes effect when the peripheral confirms it.
  const bool replies = canonicalCharacteristic == peripheral->reader->notifyCharacteristic();
  after(kAttributeMs, [this, peripheral, identifier, canonicalCharacteristic, enabled, replies,
                       epoch = peripheral->linkEpoch] {
    if (epoch != peripheral->linkEpoch) return;
    if (replies) peripheral->notifying = enabled;
    if (BleCentralDelegate *target = delegate()) {
      target->notificationStateChanged(identifier, canonicalCharacteristic, enabled, {});
    }
  });
}

void SimulatedBleCentral::writeValueWithResponse(const QString &identifier, const QString &service,
                                                 const QString &characteristic, const QByteArray &value) {
  Peripheral *peripheral = find(identifier);
  const QString canonicalCharacteristic = canonicalUuid(characteristic);
  QString error;
  if (!isConnected(identifier)) {
    error = notConnected();
  } else if (!peripheral->reader->characteristicsOf(canonicalUuid(service))
                  .contains(canonicalCharacteristic)) {
    error = QStringLiteral("The service has no such characteristic.");
  }
  Delivery written = [identifier, canonicalCharacteristic, error](BleCentralDelegate &delegate) {
    delegate.valueWritten(identifier, canonicalCharacteristic, error);
  };
  if (!error.isEmpty()) {
    report(kAttributeMs, std::move(written));
    return;
  }
  // The confirmation is scheduled before the reply, so at an equal due time it comes first; a
  // reply delay under kAttributeMs lets notifications come earlier.
  reportOnLink(peripheral, kAttributeMs, std::move(written));
  // Writes to any other characteristic are confirmed but never reach the reader.
  if (canonicalCharacteristic != peripheral->reader->writeCharacteristic()) return;
  // One write can complete several frames, each with its own reply.
  for (const SimulatedReader::Reply &reply : peripheral->reader->receive(value)) sendReply(peripheral, reply);
}

// Splits the reply into notifications, one every interval after the reply
// delay, queued behind the replies still going out.
void SimulatedBleCentral::sendReply(Peripheral *peripheral, const SimulatedReader::Reply &reply) {
  const SimulatedReader &reader = *peripheral->reader;
  // Negative delays and intervals count as zero. At 100 ms with replyDelayMs 20 and nothing queued
  // the reply starts at 120 ms; if earlier notifications run until 150 ms, it starts at 150 ms.
  const qint64 interval = std::max(reader.notificationIntervalMs, 0);
  qint64 dueMs = std::max(Clock::elapsedMs() + std::max(reader.replyDelayMs + reply.extraDelayMs, 0),
                          peripheral->notifyFreeAtMs);
  const QString identifier = reader.identifier;
  const quint64 epoch = peripheral->linkEpoch;
  // A disconnect sends no bytes and leaves notifyFreeAtMs as it was; at its due time the dropped
  // link also discards chunks still pending.
  if (reply.disconnect) {
    at(dueMs, [this, peripheral, identifier, epoch] {
      if (epoch != peripheral->linkEpoch) return;
      dropLink(peripheral);
      if (BleCentralDelegate *target = delegate()) {
        target->disconnected(identifier, QStringLiteral("The connection has timed out unexpectedly."));
      }
    });
    return;
  }
  const QString characteristic = reader.notifyCharacteristic();
  // At least one byte per chunk. 50 bytes in 20-byte chunks with a 5 ms interval from 120 ms go at
  // 120, 125 and 130 ms, and notifyFreeAtMs ends at 135; an empty reply sends nothing.
  const qsizetype chunkSize = std::max(reader.chunkSize, 1);
  for (qsizetype offset = 0; offset < reply.bytes.size(); offset += chunkSize) {
    at(dueMs,
       [this, peripheral, identifier, characteristic, epoch, chunk = reply.bytes.mid(offset, chunkSize)] {
         // Checked at delivery: a chunk is dropped if the link changed or notifications were
         // switched off meanwhile.
         if (epoch != peripheral->linkEpoch || !peripheral->notifying) return;
         if (BleCentralDelegate *target = delegate())
           target->valueUpdated(identifier, characteristic, chunk, {});
       });
    peripheral->notifyFreeAtMs = dueMs + interval;
    dueMs += interval;
  }
}

// Linear search; with duplicate identifiers the first peripheral added wins.
SimulatedBleCentral::Peripheral *SimulatedBleCentral::find(const QString &identifier) const {
  const auto found = std::find_if(
      peripherals_.begin(), peripherals_.end(),
      [&identifier](const auto &peripheral) { return peripheral->reader->identifier == identifier; });
  return found == peripherals_.end() ? nullptr : found->get();
}

void SimulatedBleCentral::dropLink(Peripheral *peripheral) {
  peripheral->link = Peripheral::Link::Down;
  peripheral->notifying = false;
  ++peripheral->linkEpoch;
}

void SimulatedBleCentral::at(qint64 dueMs, std::function<void()> work) {
  // Keys only grow, so each pending alarm has its own entry.
  const quint64 key = nextAlarmKey_++;
  pendingAlarms_[key] = Clock::addAlarm(dueMs, [this, key, work = std::move(work)] {
    // The entry goes before the work runs, since the work may schedule further alarms.
    pendingAlarms_.erase(key);
    work();
  });
}

void SimulatedBleCentral::report(qint64 delayMs, Delivery delivery) {
  after(delayMs, [this, delivery = std::move(delivery)] {
    // The delegate is looked up at delivery time; with none the callback is dropped.
    if (BleCentralDelegate *target = delegate()) delivery(*target);
  });
}

void SimulatedBleCentral::reportOnLink(Peripheral *peripheral, qint64 delayMs, Delivery delivery) {
  after(delayMs, [this, peripheral, epoch = peripheral->linkEpoch, delivery = std::move(delivery)] {
    // Any dropLink since scheduling discards the delivery.
    if (epoch != peripheral->linkEpoch) return;
    if (BleCentralDelegate *target = delegate()) delivery(*target);
  });
}
