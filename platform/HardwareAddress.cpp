#include "platform/HardwareAddress.h"

#include <QNetworkInterface>

#include "platform/Log.h"

namespace HardwareAddress {

QString read() {
  const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
  for (const QNetworkInterface &interface : interfaces) {
    if (interface.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
    const QString address = interface.hardwareAddress();
    if (address.size() != 17 || address == QLatin1String("00:00:00:00:00:00")) continue;
    return address.toUpper();
  }
  Log::info(QStringLiteral("Error: if_nametoindex error"));
  return {};
}

}  // namespace HardwareAddress
