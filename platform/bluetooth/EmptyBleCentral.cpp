#include "platform/bluetooth/EmptyBleCentral.h"

#include "platform/Dispatch.h"

void EmptyBleCentral::connectPeripheral(const QString &identifier) {
  // The delegate is read when the report runs: one unset meanwhile hears nothing.
  Dispatch::async_main(this, [this, identifier] {
    if (BleCentralDelegate *target = delegate()) {
      target->failedToConnect(identifier, QStringLiteral("No card reader is configured."));
    }
  });
}
