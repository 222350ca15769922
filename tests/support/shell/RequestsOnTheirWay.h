#pragma once

#include <QCoreApplication>
#include <QTest>

#include "platform/ui/AlertView.h"
#include "tests/support/SharedStateReset.h"

// For a test whose screens send to the configured address, where no stand-in
// answers: waits until their requests have ended, lets the failures reach the
// window and takes the alerts they showed away, so that they land in no
// later test. False when a request was still on its way after `ms`.
inline bool endRequestsAndTheirAlerts(int ms = 20000) {
  const bool ended = QTest::qWaitFor(dispatchersHoldNoRequest, ms);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  qDeleteAll(AlertView::visibleAlerts());
  return ended;
}
