#pragma once

#include <QCoreApplication>
#include <QEvent>

// What deleteLater() let go goes now, as at the end of a turn of the event loop.
inline void deliverDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
