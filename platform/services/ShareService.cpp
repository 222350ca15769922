#include "platform/services/ShareService.h"

#include "platform/services/ServiceSlot.h"
#include "platform/services/ShareServiceStandIn.h"

using Slot = ServiceSlot<ShareService, ShareServiceStandIn>;

ShareService &ShareService::current() { return Slot::current(); }

void ShareService::setCurrent(ShareService *service) { Slot::setCurrent(service); }
