#include <gtest/gtest.h>

#include "protocol/message.h"

TEST(MessageTest, Placeholder) { EXPECT_EQ(message::getRespondDescription("x"), "未知错误"); }
