#pragma once

#include <QByteArray>
#include <QString>

// What the card reader and its driver agree on over the Bluetooth LE link:
// the reader's service, its write and notify characteristics (the 128-bit
// pair, or FF01 and FF02 on readers of the short kind), and the contents of
// the two fixed preamble frames that open a card and read it. The driver
// (BleTool) and the simulated reader take them from here.
namespace ReaderLinkIds {

inline const QString kService = QStringLiteral("49535343-FE7D-4AE5-8FA9-9FAFD205E455");
inline const QString kLongWrite = QStringLiteral("49535343-8841-43F4-A8D4-ECBE34729BB3");
inline const QString kLongNotify = QStringLiteral("49535343-1E4D-4BD9-BA61-23C647249616");
inline const QString kShortWrite = QStringLiteral("FF01");
inline const QString kShortNotify = QStringLiteral("FF02");

inline const QByteArray kOpenCardContent("\x00\x00\x01\x53", 4);
inline const QByteArray kReadCardContent("\x00\x0A\x04", 3);

}  // namespace ReaderLinkIds
