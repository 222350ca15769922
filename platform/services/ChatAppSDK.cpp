#include "platform/services/ChatAppSDK.h"

#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/services/ServiceSlot.h"

using Slot = ServiceSlot<ChatAppSDK, ChatAppSDKStandIn>;

ChatAppSDK &ChatAppSDK::current() { return Slot::current(); }

void ChatAppSDK::setCurrent(ChatAppSDK *sdk) { Slot::setCurrent(sdk); }
