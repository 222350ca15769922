#pragma once

#include <QCoreApplication>
#include <QTest>
#include <memory>

#include "platform/ui/AlertView.h"
#include "protocol/bussineDataService.h"

// Whether neither dispatcher has a request on its way.
inline bool dispatchersHoldNoRequest() {
  for (bussineDataService *service :
       {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
    const std::shared_ptr<HttpRequest> &request = service->httpCnctor().httpRequest;
    if (request && !request->isFinished()) return false;
  }
  return true;
}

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
