#include "platform/services/ChatAppSDK.h"

#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/services/ServiceSlot.h"

using ChatAppSlot = ServiceSlot<ChatAppSDK, ChatAppSDKStandIn>;

ChatAppSDK &ChatAppSDK::current() { return ChatAppSlot::current(); }

void ChatAppSDK::setCurrent(ChatAppSDK *sdk) { ChatAppSlot::setCurrent(sdk); }
