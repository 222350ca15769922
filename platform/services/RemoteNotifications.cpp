#include "platform/services/RemoteNotifications.h"

#include "platform/services/RemoteNotificationsStandIn.h"
#include "platform/services/ServiceSlot.h"

using RemoteNotificationsSlot = ServiceSlot<RemoteNotifications, RemoteNotificationsStandIn>;

RemoteNotifications &RemoteNotifications::current() { return RemoteNotificationsSlot::current(); }

void RemoteNotifications::setCurrent(RemoteNotifications *notifications) {
  RemoteNotificationsSlot::setCurrent(notifications);
}
