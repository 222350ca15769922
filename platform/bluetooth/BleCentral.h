#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// A Bluetooth LE central, shaped like the phone's: scan for peripherals, connect
// to one, discover its services and characteristics, switch notifications on,
// write with response, hear notified values, disconnect.
//
// Peripherals, services and characteristics are named by text: a peripheral by
// its identifier (on Linux the device's Bluetooth address), services and
// characteristics by their UUID in canonicalUuid() form. Every call and every
// delegate callback happens on the main thread. An error is a non-empty text.
class BleCentralDelegate;

struct BleDiscovery {
  QString identifier;
  QString name;            // the peripheral's own name; empty when it has none
  QString advertisedName;  // the local name in its advertisement; empty when none
  int rssi = 0;
};

class BleCentral {
 public:
  enum class State {
    Unknown,      // not known yet
    Unsupported,  // no Bluetooth adapter on this machine
    PoweredOff,
    PoweredOn,
  };

  virtual ~BleCentral() = default;

  // Not owned; the central never calls a delegate that was set to nullptr.
  void setDelegate(BleCentralDelegate *delegate) { delegate_ = delegate; }
  BleCentralDelegate *delegate() const { return delegate_; }

  virtual State state() const = 0;

  // Every advertising peripheral, without a service filter; each report goes
  // to discovered() (a peripheral may be reported more than once).
  virtual void scanForPeripherals() = 0;
  virtual void stopScan() = 0;

  // Connects to a peripheral reported by the current or an earlier scan. The
  // outcome comes as connected() or failedToConnect(); a link that drops
  // later comes as disconnected().
  virtual void connectPeripheral(const QString &identifier) = 0;
  // Ends a link or a connection attempt; a link that was up reports
  // disconnected().
  virtual void cancelPeripheralConnection(const QString &identifier) = 0;
  // The link to this peripheral is up.
  virtual bool isConnected(const QString &identifier) const = 0;

  // On a connected peripheral. An empty filter discovers every service.
  virtual void discoverServices(const QString &identifier, const QStringList &serviceFilter) = 0;
  virtual void discoverCharacteristics(const QString &identifier, const QString &service) = 0;
  virtual void setNotifyValue(const QString &identifier, const QString &service,
                              const QString &characteristic, bool enabled) = 0;
  virtual void writeValueWithResponse(const QString &identifier, const QString &service,
                                      const QString &characteristic, const QByteArray &value) = 0;

  // "FF01" for a 16-bit UUID on the Bluetooth base UUID, otherwise the full
  // upper-case form without braces; other text is returned upper-cased.
  static QString canonicalUuid(const QString &uuid);
  // The standard Device Information service.
  static QString deviceInformationService() { return QStringLiteral("180A"); }

 private:
  BleCentralDelegate *delegate_ = nullptr;
};

// What a central reports. Every operation is optional.
class BleCentralDelegate {
 public:
  virtual ~BleCentralDelegate() = default;
  virtual void centralStateChanged(BleCentral::State) {}
  virtual void discovered(const BleDiscovery &) {}
  virtual void connected(const QString & /*identifier*/) {}
  virtual void failedToConnect(const QString & /*identifier*/, const QString & /*error*/) {}
  virtual void disconnected(const QString & /*identifier*/, const QString & /*error*/) {}
  virtual void servicesDiscovered(const QString & /*identifier*/, const QStringList & /*services*/,
                                  const QString & /*error*/) {}
  virtual void characteristicsDiscovered(const QString & /*identifier*/, const QString & /*service*/,
                                         const QStringList & /*characteristics*/, const QString & /*error*/) {
  }
  virtual void notificationStateChanged(const QString & /*identifier*/, const QString & /*characteristic*/,
                                        bool /*enabled*/, const QString & /*error*/) {}
  virtual void valueUpdated(const QString & /*identifier*/, const QString & /*characteristic*/,
                            const QByteArray & /*value*/, const QString & /*error*/) {}
  virtual void valueWritten(const QString & /*identifier*/, const QString & /*characteristic*/,
                            const QString & /*error*/) {}
};

// The machine's own Bluetooth, over BlueZ. On a machine without an adapter it
// reports State::Unsupported, finds nothing and connects to nothing.
std::unique_ptr<BleCentral> makeSystemBleCentral();
