#include "platform/services/ShareService.h"

#include "platform/services/ServiceSlot.h"
#include "platform/services/ShareServiceStandIn.h"

using ShareSlot = ServiceSlot<ShareService, ShareServiceStandIn>;

ShareService &ShareService::current() { return ShareSlot::current(); }

void ShareService::setCurrent(ShareService *service) { ShareSlot::setCurrent(service); }
