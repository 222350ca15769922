#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "platform/bluetooth/BleCentral.h"

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothDeviceInfo;
class QBluetoothLocalDevice;
class QLowEnergyController;
class QLowEnergyDescriptor;

// The central over QtBluetooth (BlueZ on Linux): one discovery agent for
// scanning, one QLowEnergyController per peripheral. QtBluetooth's signals
// arrive on the main thread; every report to the delegate is still posted,
// so none comes from inside the call that caused it.
class QtBleCentral : public QObject, public BleCentral {
 public:
  QtBleCentral();
  ~QtBleCentral() override;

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
  struct Link;
  struct ServiceLink;
  struct Resolved;

  void setState(State state);
  void report(std::function<void(BleCentralDelegate &)> call);
  void deviceSeen(const QBluetoothDeviceInfo &info);

  Link *link(const QString &identifier) const;
  Link *connectedLink(const QString &identifier) const;
  ServiceLink *serviceLink(const QString &identifier, const QString &service) const;
  // The characteristic on a discovered service of a connected peripheral;
  // the error text when there is none.
  Resolved resolve(const QString &identifier, const QString &service, const QString &characteristic) const;

  void watchController(const QString &identifier, QLowEnergyController *controller);
  void controllerError(const QString &identifier);
  void linkDown(const QString &identifier);
  void finishServiceDiscovery(const QString &identifier, const QString &error);
  ServiceLink *openService(const QString &identifier, const QString &service);
  void serviceStateChanged(const QString &identifier, const QString &service);
  // `error` is a QLowEnergyService::ServiceError.
  void serviceError(const QString &identifier, const QString &service, int error);
  void descriptorWritten(const QString &identifier, const QString &service,
                         const QLowEnergyDescriptor &descriptor);
  void characteristicWritten(const QString &identifier, const QString &service,
                             const QString &characteristic);
  // Ends the link without reporting it (its controller is deleted later).
  std::unique_ptr<Link> takeLink(const QString &identifier);

  State state_ = State::Unsupported;
  QBluetoothLocalDevice *localDevice_ = nullptr;
  QBluetoothDeviceDiscoveryAgent *agent_ = nullptr;
  // Every LE peripheral a scan reported, by identifier, for connecting later.
  std::map<QString, std::unique_ptr<QBluetoothDeviceInfo>> seen_;
  std::map<QString, std::unique_ptr<Link>> links_;
};
