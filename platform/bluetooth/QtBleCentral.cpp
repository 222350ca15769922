/*
 * Runs a Bluetooth LE central on QtBluetooth. A discovery agent feeds deviceSeen, which keeps each
 * device's latest info in seen_ and reports it. connectPeripheral builds one QLowEnergyController
 * per identifier, held in a Link in links_, and routes its signals to linkDown, controllerError
 * and finishServiceDiscovery. Each service used gets a ServiceLink that queues Pending requests
 * and matches QtBluetooth's answers to them in order. Services, notifications and writes need an
 * up link, and resolve also needs discoverCharacteristics to have finished on the service. Every
 * delegate callback goes through report, so it comes after the call that caused it.
 */
#include "platform/bluetooth/QtBleCentral.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyController>
#include <QLowEnergyDescriptor>
#include <QLowEnergyService>
#include <QSet>
#include <optional>
#include <utility>

#include "platform/Dispatch.h"
#include "platform/Log.h"

namespace {

// Shared error text for any request made on a peripheral whose link is not up.
QString notConnected() { return QStringLiteral("Not connected"); }

// Turns a QtBluetooth service error into the delegate's error text. Any kind not listed gets the
// generic text.
QString serviceErrorText(QLowEnergyService::ServiceError error) {
  switch (error) {
    case QLowEnergyService::CharacteristicWriteError:
      return QStringLiteral("Writing the characteristic failed");
    case QLowEnergyService::DescriptorWriteError:
      return QStringLiteral("Writing the descriptor failed");
    case QLowEnergyService::OperationError:
      return QStringLiteral("The service cannot do this now");
    default:
      return QStringLiteral("The service reported an error");
  }
}

// Each UUID in canonical form, in the controller's order, so it can be compared with canonicalUuid
// output of the caller's texts.
QStringList canonical(const QList<QBluetoothUuid> &uuids) {
  QStringList texts;
  for (const QBluetoothUuid &uuid : uuids) texts << BleCentral::canonicalUuid(uuid.toString());
  return texts;
}

}  // namespace

// A request on a service waiting for QtBluetooth's answer, oldest first.
struct QtBleCentral::ServiceLink {
  // One request waiting on a service. characteristic is the canonical UUID for Notify and Write
  // and empty for Details. enabled matters only for Notify. descriptor is the configuration
  // descriptor being written, which descriptorWritten matches on.
  struct Pending {
    enum Kind { Details, Notify, Write } kind;
    QString characteristic;
    bool enabled = false;
    QLowEnergyDescriptor descriptor;
  };
  // Created with the controller as parent, so it goes when the controller is deleted.
  QLowEnergyService *service = nullptr;
  QList<Pending> pending;
  // Canonical UUIDs of characteristics whose notifications were last confirmed as on. A failed
  // notify request reports this state rather than the one it asked for.
  QSet<QString> notifying;

  // Removes and returns the oldest request of this kind (any kind when none
  // is given) that `matches`.
  std::optional<Pending> take(std::optional<Pending::Kind> kind,
                              const std::function<bool(const Pending &)> &matches = {}) {
    // Scanning from the front returns the oldest match. With no kind and no predicate it takes the
    // head of the queue.
    for (qsizetype i = 0; i < pending.size(); ++i) {
      if (kind && pending[i].kind != *kind) continue;
      if (matches && !matches(pending[i])) continue;
      return pending.takeAt(i);
    }
    return std::nullopt;
  }
};

// One connection attempt or link per identifier. up turns true only on the controller's connected
// signal; until then the Link is an attempt.
struct QtBleCentral::Link {
  QLowEnergyController *controller = nullptr;
  bool up = false;
  // The filters of discoverServices calls waiting for the discovery to end.
  QList<QStringList> serviceRequests;
  // Keyed by canonical service UUID. std::map nodes do not move, so ServiceLink pointers stay
  // valid while other services are added.
  std::map<QString, ServiceLink> services;
};

// resolve fills either service and characteristic, or error.
struct QtBleCentral::Resolved {
  ServiceLink *service = nullptr;
  QLowEnergyCharacteristic characteristic;
  QString error;
};

std::unique_ptr<BleCentral> makeSystemBleCentral() { return std::make_unique<QtBleCentral>(); }

QtBleCentral::QtBleCentral() {
  // Without an adapter (or without BlueZ) nothing else is created: QtBluetooth
  // objects would only log D-Bus failures.
  if (QBluetoothLocalDevice::allDevices().isEmpty()) return;
  localDevice_ = new QBluetoothLocalDevice(this);
  if (!localDevice_->isValid()) return;
  // Any host mode other than powered off, such as connectable or discoverable, counts as powered
  // on.
  const auto stateFor = [](QBluetoothLocalDevice::HostMode mode) {
    return mode == QBluetoothLocalDevice::HostPoweredOff ? State::PoweredOff : State::PoweredOn;
  };
  state_ = stateFor(localDevice_->hostMode());
  connect(localDevice_, &QBluetoothLocalDevice::hostModeStateChanged, this,
          [this, stateFor](QBluetoothLocalDevice::HostMode mode) { setState(stateFor(mode)); });
}

QtBleCentral::~QtBleCentral() {
  // The agent, the controllers and their services are children; they die
  // after the members their signal handlers use, so they must not reach us.
  for (QObject *child : findChildren<QObject *>()) child->disconnect(this);
}

// Repeats are dropped, so the delegate hears each change of state once.
void QtBleCentral::setState(State state) {
  if (state == state_) return;
  state_ = state;
  report([state](BleCentralDelegate &delegate) { delegate.centralStateChanged(state); });
}

// Every call captures its arguments by value. It runs after the current function has returned,
// when the link or service it came from may be gone.
void QtBleCentral::report(std::function<void(BleCentralDelegate &)> call) {
  // The delegate is read when the report runs: one unset meanwhile hears nothing.
  Dispatch::async_main(this, [this, call = std::move(call)] {
    if (BleCentralDelegate *target = delegate()) call(*target);
  });
}

// A scan is refused only when the adapter is missing or off. State::Unknown still scans.
void QtBleCentral::scanForPeripherals() {
  if (state_ == State::Unsupported) {
    Log::info(QStringLiteral("Bluetooth: no adapter"));
    return;
  }
  if (state_ == State::PoweredOff) {
    Log::info(QStringLiteral("Bluetooth: adapter is off"));
    return;
  }
  // The agent is created once and reused by later scans.
  if (agent_ == nullptr) {
    agent_ = new QBluetoothDeviceDiscoveryAgent(this);
    // Scans until stopScan, as the phone does.
    agent_->setLowEnergyDiscoveryTimeout(0);
    // New and updated devices both go to deviceSeen, so one peripheral can be reported many times.
    // The lambda drops deviceUpdated's second argument.
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &QtBleCentral::deviceSeen);
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo &info) { deviceSeen(info); });
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
            [this] { Log::info(QStringLiteral("Bluetooth: scan failed: %1").arg(agent_->errorString())); });
  }
  // A scan already running is left alone rather than restarted.
  if (!agent_->isActive()) agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void QtBleCentral::stopScan() {
  if (agent_ != nullptr && agent_->isActive()) agent_->stop();
}

void QtBleCentral::deviceSeen(const QBluetoothDeviceInfo &info) {
  // Devices without LE support, and devices without an address, are never reported and so can
  // never be connected.
  if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)) return;
  if (info.address().isNull()) return;
  BleDiscovery discovery;
  discovery.identifier = info.address().toString();
  discovery.name = info.name();
  // BlueZ names a device without a name by its address, dashed.
  if (discovery.name == QString(discovery.identifier).replace(u':', u'-')) discovery.name.clear();
  // QtBluetooth gives one name, whether it came from the advertisement or
  // from BlueZ's cache. A report with a signal strength was heard in this
  // scan, so its name counts as the advertised one.
  if (info.rssi() != 0) discovery.advertisedName = discovery.name;
  discovery.rssi = info.rssi();
  // connectPeripheral builds its controller from this stored info, so only a peripheral reported
  // at least once can be connected.
  seen_[discovery.identifier] = std::make_unique<QBluetoothDeviceInfo>(info);
  report([discovery](BleCentralDelegate &delegate) { delegate.discovered(discovery); });
}

// Returns a link whether it is up or still an attempt. connectedLink returns only links that are
// up.
QtBleCentral::Link *QtBleCentral::link(const QString &identifier) const {
  const auto found = links_.find(identifier);
  return found == links_.end() ? nullptr : found->second.get();
}

QtBleCentral::Link *QtBleCentral::connectedLink(const QString &identifier) const {
  Link *found = link(identifier);
  return found != nullptr && found->up ? found : nullptr;
}

bool QtBleCentral::isConnected(const QString &identifier) const {
  return connectedLink(identifier) != nullptr;
}

void QtBleCentral::connectPeripheral(const QString &identifier) {
  if (Link *existing = link(identifier)) {
    // A link under way reports its own outcome.
    if (existing->up) report([identifier](BleCentralDelegate &delegate) { delegate.connected(identifier); });
    return;
  }
  // A peripheral never seen by a scan, or one createCentral refuses, fails with "Unknown
  // peripheral".
  const auto device = seen_.find(identifier);
  QLowEnergyController *controller =
      device == seen_.end() ? nullptr : QLowEnergyController::createCentral(*device->second, this);
  if (controller == nullptr) {
    report([identifier](BleCentralDelegate &delegate) {
      delegate.failedToConnect(identifier, QStringLiteral("Unknown peripheral"));
    });
    return;
  }
  // The Link is stored and its signals are wired before connectToDevice, so whatever the
  // controller emits finds it.
  auto added = std::make_unique<Link>();
  added->controller = controller;
  links_[identifier] = std::move(added);
  watchController(identifier, controller);
  controller->connectToDevice();
}

// A drop can arrive as disconnected and as stateChanged to UnconnectedState. The first call to
// linkDown removes the link, so later ones find nothing and return.
void QtBleCentral::watchController(const QString &identifier, QLowEnergyController *controller) {
  connect(controller, &QLowEnergyController::connected, this, [this, identifier] {
    Link *current = link(identifier);
    // A second connected signal for a link that is already up reports nothing.
    if (current == nullptr || current->up) return;
    current->up = true;
    report([identifier](BleCentralDelegate &delegate) { delegate.connected(identifier); });
  });
  connect(controller, &QLowEnergyController::disconnected, this,
          [this, identifier] { linkDown(identifier); });
  connect(controller, &QLowEnergyController::stateChanged, this,
          [this, identifier](QLowEnergyController::ControllerState state) {
            if (state == QLowEnergyController::UnconnectedState) linkDown(identifier);
          });
  connect(controller, &QLowEnergyController::errorOccurred, this,
          [this, identifier] { controllerError(identifier); });
  // discoveryFinished answers all waiting discoverServices requests without error.
  connect(controller, &QLowEnergyController::discoveryFinished, this,
          [this, identifier] { finishServiceDiscovery(identifier, {}); });
}

void QtBleCentral::controllerError(const QString &identifier) {
  Link *current = link(identifier);
  if (current == nullptr) return;
  // Before the link is up every error ends the attempt; later it ends a
  // running discovery, and the link itself when the controller gave it up.
  if (!current->up || current->controller->state() == QLowEnergyController::UnconnectedState) {
    linkDown(identifier);
    return;
  }
  // While the link stays up, the error answers only the waiting discoverServices requests. With
  // none waiting, nothing is reported.
  finishServiceDiscovery(identifier, current->controller->errorString());
}

// Reports a drop of an up link as disconnected() and the end of an attempt as failedToConnect().
// wasUp is read before takeLink removes the Link.
void QtBleCentral::linkDown(const QString &identifier) {
  Link *current = link(identifier);
  if (current == nullptr) return;
  const bool wasUp = current->up;
  QString error;
  if (current->controller->error() != QLowEnergyController::NoError) {
    error = current->controller->errorString();
    // When the controller holds an error without text, its numeric code becomes the text.
    if (error.isEmpty()) error = QStringLiteral("Bluetooth error %1").arg(int(current->controller->error()));
  }
  takeLink(identifier);
  if (wasUp) {
    report([identifier, error](BleCentralDelegate &delegate) { delegate.disconnected(identifier, error); });
  } else {
    // A failed attempt always carries a non-empty error. A dropped link may carry an empty one.
    if (error.isEmpty()) error = QStringLiteral("The connection failed");
    report(
        [identifier, error](BleCentralDelegate &delegate) { delegate.failedToConnect(identifier, error); });
  }
}

// Removes the Link and returns it so the caller can check up. Its signals from the controller and
// the controller's service objects are cut first, so none of them can call back in.
std::unique_ptr<QtBleCentral::Link> QtBleCentral::takeLink(const QString &identifier) {
  const auto found = links_.find(identifier);
  if (found == links_.end()) return nullptr;
  std::unique_ptr<Link> taken = std::move(found->second);
  links_.erase(found);
  QLowEnergyController *controller = taken->controller;
  // Deleted later: this may run inside one of the controller's signals.
  for (QObject *child : controller->findChildren<QObject *>()) child->disconnect(this);
  controller->disconnect(this);
  if (controller->state() != QLowEnergyController::UnconnectedState) controller->disconnectFromDevice();
  controller->deleteLater();
  return taken;
}

// Only a link that was up reports disconnected(), with an empty error. A cancelled attempt reports
// nothing, because takeLink has cut its signals.
void QtBleCentral::cancelPeripheralConnection(const QString &identifier) {
  const std::unique_ptr<Link> taken = takeLink(identifier);
  if (taken != nullptr && taken->up) {
    report([identifier](BleCentralDelegate &delegate) { delegate.disconnected(identifier, {}); });
  }
}

void QtBleCentral::discoverServices(const QString &identifier, const QStringList &serviceFilter) {
  Link *current = connectedLink(identifier);
  if (current == nullptr) {
    report([identifier](BleCentralDelegate &delegate) {
      delegate.servicesDiscovered(identifier, {}, notConnected());
    });
    return;
  }
  QStringList filter;
  // Canonical filters let "0x180a" from the caller match "180A" from the controller.
  for (const QString &service : serviceFilter) filter << canonicalUuid(service);
  // Queued here and answered by finishServiceDiscovery, one report per queued request.
  current->serviceRequests << filter;
  switch (current->controller->state()) {
    case QLowEnergyController::DiscoveredState:
      // Discovered before: the controller does not discover again.
      finishServiceDiscovery(identifier, {});
      break;
    // A discovery already running answers this request too when it finishes.
    case QLowEnergyController::DiscoveringState:
      break;
    default:
      current->controller->discoverServices();
      break;
  }
}

// Example: found {"180A","FF00"} with filter ["180a"] reports ["180A"], and an empty filter
// reports both. On error every waiting request gets an empty list with the error.
void QtBleCentral::finishServiceDiscovery(const QString &identifier, const QString &error) {
  Link *current = link(identifier);
  if (current == nullptr) return;
  const QStringList found = error.isEmpty() ? canonical(current->controller->services()) : QStringList();
  // Taking the whole queue empties it, so no request is answered twice.
  for (const QStringList &filter : std::exchange(current->serviceRequests, {})) {
    QStringList services;
    for (const QString &service : found) {
      if (filter.isEmpty() || filter.contains(service)) services << service;
    }
    report([identifier, services, error](BleCentralDelegate &delegate) {
      delegate.servicesDiscovered(identifier, services, error);
    });
  }
}

// Looks up an existing ServiceLink on an up link. It never creates one.
QtBleCentral::ServiceLink *QtBleCentral::serviceLink(const QString &identifier,
                                                     const QString &service) const {
  Link *current = connectedLink(identifier);
  if (current == nullptr) return nullptr;
  const auto found = current->services.find(service);
  return found == current->services.end() ? nullptr : &found->second;
}

// Creates the service object on first use by matching canonical UUIDs against the controller's
// discovered services. It returns null when service discovery has not found the service. Signals
// are wired once, when the object is created.
QtBleCentral::ServiceLink *QtBleCentral::openService(const QString &identifier, const QString &service) {
  Link *current = connectedLink(identifier);
  if (current == nullptr) return nullptr;
  if (ServiceLink *open = serviceLink(identifier, service)) return open;
  QLowEnergyService *object = nullptr;
  for (const QBluetoothUuid &uuid : current->controller->services()) {
    if (canonicalUuid(uuid.toString()) == service) {
      object = current->controller->createServiceObject(uuid, current->controller);
      break;
    }
  }
  if (object == nullptr) return nullptr;
  // operator[] creates the entry. added stays valid because map nodes do not move.
  ServiceLink &added = current->services[service];
  added.service = object;
  connect(object, &QLowEnergyService::stateChanged, this,
          [this, identifier, service] { serviceStateChanged(identifier, service); });
  connect(object, &QLowEnergyService::errorOccurred, this,
          [this, identifier, service](QLowEnergyService::ServiceError error) {
            serviceError(identifier, service, error);
          });
  connect(object, &QLowEnergyService::descriptorWritten, this,
          [this, identifier, service](const QLowEnergyDescriptor &descriptor) {
            descriptorWritten(identifier, service, descriptor);
          });
  connect(object, &QLowEnergyService::characteristicWritten, this,
          [this, identifier, service](const QLowEnergyCharacteristic &characteristic) {
            characteristicWritten(identifier, service, canonicalUuid(characteristic.uuid().toString()));
          });
  // Notified values arrive as characteristicChanged and are reported with an empty error.
  connect(object, &QLowEnergyService::characteristicChanged, this,
          [this, identifier](const QLowEnergyCharacteristic &characteristic, const QByteArray &value) {
            const QString uuid = canonicalUuid(characteristic.uuid().toString());
            report([identifier, uuid, value](BleCentralDelegate &delegate) {
              delegate.valueUpdated(identifier, uuid, value, {});
            });
          });
  return &added;
}

// Each call queues one Details request, which serviceStateChanged or serviceError answers.
void QtBleCentral::discoverCharacteristics(const QString &identifier, const QString &service) {
  const QString uuid = canonicalUuid(service);
  const auto fail = [&](const QString &error) {
    report([identifier, uuid, error](BleCentralDelegate &delegate) {
      delegate.characteristicsDiscovered(identifier, uuid, {}, error);
    });
  };
  // fail returns void, so the return ends the call after queuing the report.
  if (connectedLink(identifier) == nullptr) return fail(notConnected());
  ServiceLink *open = openService(identifier, uuid);
  if (open == nullptr) return fail(QStringLiteral("Unknown service"));
  switch (open->service->state()) {
    case QLowEnergyService::RemoteService:
      open->pending << ServiceLink::Pending{ServiceLink::Pending::Details, {}, false, {}};
      // The values are not read: the phone's discovery does not read them either.
      open->service->discoverDetails(QLowEnergyService::SkipValueDiscovery);
      break;
    case QLowEnergyService::RemoteServiceDiscovering:
      open->pending << ServiceLink::Pending{ServiceLink::Pending::Details, {}, false, {}};
      break;
    case QLowEnergyService::RemoteServiceDiscovered:
      open->pending << ServiceLink::Pending{ServiceLink::Pending::Details, {}, false, {}};
      // Already discovered: the request is answered at once through the same path as a finished
      // discovery.
      serviceStateChanged(identifier, uuid);
      break;
    default:
      // Any other state is reported as unavailable, and nothing is queued.
      fail(QStringLiteral("The service is not available"));
      break;
  }
}

// Answers every pending Details request with the same list or error. The Discovering state is
// passed through and waited out.
void QtBleCentral::serviceStateChanged(const QString &identifier, const QString &service) {
  ServiceLink *open = serviceLink(identifier, service);
  if (open == nullptr) return;
  const QLowEnergyService::ServiceState state = open->service->state();
  if (state == QLowEnergyService::RemoteServiceDiscovering) return;
  QStringList characteristics;
  QString error;
  if (state == QLowEnergyService::RemoteServiceDiscovered) {
    for (const QLowEnergyCharacteristic &characteristic : open->service->characteristics()) {
      characteristics << canonicalUuid(characteristic.uuid().toString());
    }
  } else {
    // Back to undiscovered (the discovery failed) or gone with the link.
    error = QStringLiteral("Discovering the characteristics failed");
  }
  // Each pass removes the oldest Details request until none remain. Notify and Write requests stay
  // queued.
  while (open->take(ServiceLink::Pending::Details)) {
    report([identifier, service, characteristics, error](BleCentralDelegate &delegate) {
      delegate.characteristicsDiscovered(identifier, service, characteristics, error);
    });
  }
}

// Succeeds only after discoverCharacteristics has finished on the service. Before that the
// ServiceLink is missing or not yet in RemoteServiceDiscovered.
QtBleCentral::Resolved QtBleCentral::resolve(const QString &identifier, const QString &service,
                                             const QString &characteristic) const {
  Resolved resolved;
  if (connectedLink(identifier) == nullptr) {
    resolved.error = notConnected();
    return resolved;
  }
  ServiceLink *open = serviceLink(identifier, service);
  if (open == nullptr || open->service->state() != QLowEnergyService::RemoteServiceDiscovered) {
    resolved.error = QStringLiteral("Unknown service");
    return resolved;
  }
  for (const QLowEnergyCharacteristic &candidate : open->service->characteristics()) {
    if (canonicalUuid(candidate.uuid().toString()) == characteristic) {
      resolved.service = open;
      resolved.characteristic = candidate;
      return resolved;
    }
  }
  resolved.error = QStringLiteral("Unknown characteristic");
  return resolved;
}

void QtBleCentral::setNotifyValue(const QString &identifier, const QString &service,
                                  const QString &characteristic, bool enabled) {
  const QString serviceUuid = canonicalUuid(service);
  const QString uuid = canonicalUuid(characteristic);
  Resolved resolved = resolve(identifier, serviceUuid, uuid);
  QLowEnergyDescriptor descriptor;
  if (resolved.service != nullptr) {
    descriptor = resolved.characteristic.clientCharacteristicConfiguration();
    // Without a client characteristic configuration descriptor there is nothing to write. The
    // request fails even though the characteristic was found.
    if (!descriptor.isValid()) resolved.error = QStringLiteral("The characteristic does not notify");
  }
  if (!resolved.error.isEmpty()) {
    // A failed request reports the last confirmed state, false when the service is unknown.
    const bool notifying = resolved.service != nullptr && resolved.service->notifying.contains(uuid);
    report([identifier, uuid, notifying, error = resolved.error](BleCentralDelegate &delegate) {
      delegate.notificationStateChanged(identifier, uuid, notifying, error);
    });
    return;
  }
  // Queued before the write is issued, so the answer has a request to match whenever it comes.
  resolved.service->pending << ServiceLink::Pending{ServiceLink::Pending::Notify, uuid, enabled, descriptor};
  resolved.service->service->writeDescriptor(
      descriptor,
      enabled ? QLowEnergyCharacteristic::CCCDEnableNotification : QLowEnergyCharacteristic::CCCDDisable);
}

void QtBleCentral::descriptorWritten(const QString &identifier, const QString &service,
                                     const QLowEnergyDescriptor &descriptor) {
  ServiceLink *open = serviceLink(identifier, service);
  if (open == nullptr) return;
  // Matched by descriptor, oldest first. A descriptor write with no pending Notify request is
  // ignored.
  const auto done = open->take(ServiceLink::Pending::Notify, [&](const ServiceLink::Pending &pending) {
    return pending.descriptor == descriptor;
  });
  if (!done) return;
  if (done->enabled) {
    open->notifying.insert(done->characteristic);
  } else {
    open->notifying.remove(done->characteristic);
  }
  report([identifier, uuid = done->characteristic, enabled = done->enabled](BleCentralDelegate &delegate) {
    delegate.notificationStateChanged(identifier, uuid, enabled, {});
  });
}

// Answered later by characteristicWritten on success or by serviceError on failure.
void QtBleCentral::writeValueWithResponse(const QString &identifier, const QString &service,
                                          const QString &characteristic, const QByteArray &value) {
  const QString uuid = canonicalUuid(characteristic);
  const Resolved resolved = resolve(identifier, canonicalUuid(service), uuid);
  if (resolved.service == nullptr) {
    report([identifier, uuid, error = resolved.error](BleCentralDelegate &delegate) {
      delegate.valueWritten(identifier, uuid, error);
    });
    return;
  }
  resolved.service->pending << ServiceLink::Pending{ServiceLink::Pending::Write, uuid, false, {}};
  resolved.service->service->writeCharacteristic(resolved.characteristic, value,
                                                 QLowEnergyService::WriteWithResponse);
}

void QtBleCentral::characteristicWritten(const QString &identifier, const QString &service,
                                         const QString &characteristic) {
  ServiceLink *open = serviceLink(identifier, service);
  if (open == nullptr) return;
  // Matched by characteristic UUID, so two writes to one characteristic are answered in the order
  // they were made.
  const auto done = open->take(ServiceLink::Pending::Write, [&](const ServiceLink::Pending &pending) {
    return pending.characteristic == characteristic;
  });
  if (!done) return;
  report([identifier, characteristic](BleCentralDelegate &delegate) {
    delegate.valueWritten(identifier, characteristic, {});
  });
}

void QtBleCentral::serviceError(const QString &identifier, const QString &service, int error) {
  ServiceLink *open = serviceLink(identifier, service);
  if (open == nullptr) return;
  const auto serviceError = QLowEnergyService::ServiceError(error);
  // The signal does not say which request failed: QtBluetooth runs them in
  // order, so it is the oldest of the kind the error names.
  std::optional<ServiceLink::Pending::Kind> kind;
  switch (serviceError) {
    case QLowEnergyService::CharacteristicWriteError:
      kind = ServiceLink::Pending::Write;
      break;
    case QLowEnergyService::DescriptorWriteError:
      kind = ServiceLink::Pending::Notify;
      break;
    case QLowEnergyService::CharacteristicReadError:
    case QLowEnergyService::DescriptorReadError:
    case QLowEnergyService::NoError:
      return;  // nothing of ours reads
    default:
      break;
  }
  // For other errors, such as OperationError, kind stays empty and the oldest request of any kind
  // is taken.
  const auto failed = open->take(kind);
  if (!failed) return;
  const QString text = serviceErrorText(serviceError);
  switch (failed->kind) {
    case ServiceLink::Pending::Details:
      report([identifier, service, text](BleCentralDelegate &delegate) {
        delegate.characteristicsDiscovered(identifier, service, {}, text);
      });
      break;
    case ServiceLink::Pending::Notify:
      // A failed notify request reports the characteristic's last confirmed state.
      report([identifier, uuid = failed->characteristic,
              notifying = open->notifying.contains(failed->characteristic),
              text](BleCentralDelegate &delegate) {
        delegate.notificationStateChanged(identifier, uuid, notifying, text);
      });
      break;
    case ServiceLink::Pending::Write:
      report([identifier, uuid = failed->characteristic, text](BleCentralDelegate &delegate) {
        delegate.valueWritten(identifier, uuid, text);
      });
      break;
  }
}
