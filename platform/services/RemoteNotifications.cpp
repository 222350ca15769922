#include "platform/services/RemoteNotifications.h"

#include "platform/services/RemoteNotificationsStandIn.h"
#include "platform/services/ServiceSlot.h"

using Slot = ServiceSlot<RemoteNotifications, RemoteNotificationsStandIn>;

RemoteNotifications &RemoteNotifications::current() { return Slot::current(); }

void RemoteNotifications::setCurrent(RemoteNotifications *notifications) { Slot::setCurrent(notifications); }
