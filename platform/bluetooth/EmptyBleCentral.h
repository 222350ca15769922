#pragma once

#include <QObject>

#include "platform/bluetooth/BleCentral.h"

// A central with no radio behind it, for when no card reader is configured:
// it reports State::Unsupported, finds nothing, and every connection attempt
// fails (reported later, as a real central would).
class EmptyBleCentral : public QObject, public BleCentral {
 public:
  State state() const override { return State::Unsupported; }
  void scanForPeripherals() override {}
  void stopScan() override {}
  void connectPeripheral(const QString &identifier) override;
  void cancelPeripheralConnection(const QString &) override {}
  bool isConnected(const QString &) const override { return false; }
  // Nothing is ever connected, so nothing is there to discover or write.
  void discoverServices(const QString &, const QStringList &) override {}
  void discoverCharacteristics(const QString &, const QString &) override {}
  void setNotifyValue(const QString &, const QString &, const QString &, bool) override {}
  void writeValueWithResponse(const QString &, const QString &, const QString &,
                              const QByteArray &) override {}
};
