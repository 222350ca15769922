#include "platform/services/PushService.h"

#include "platform/services/PushServiceStandIn.h"
#include "platform/services/ServiceSlot.h"

using Slot = ServiceSlot<PushService, PushServiceStandIn>;

PushService &PushService::current() { return Slot::current(); }

void PushService::setCurrent(PushService *service) { Slot::setCurrent(service); }
