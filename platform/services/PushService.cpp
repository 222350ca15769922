#include "platform/services/PushService.h"

#include "platform/services/PushServiceStandIn.h"
#include "platform/services/ServiceSlot.h"

using PushSlot = ServiceSlot<PushService, PushServiceStandIn>;

PushService &PushService::current() { return PushSlot::current(); }

void PushService::setCurrent(PushService *service) { PushSlot::setCurrent(service); }
