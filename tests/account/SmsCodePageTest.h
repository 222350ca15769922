#pragma once

#include <QVariantMap>

#include "account/AccountScreens.h"
#include "platform/Keychain.h"
#include "tests/support/shell/ScreenStackTest.h"

// The registration and recovery pages pushed on a navigation stack in the
// window, against the stand-in server, on the virtual clock (so the SMS-code
// countdown moves only when a test advances it).
class SmsCodePageTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    registerAccountScreens();
    Keychain::useMemoryStore(true);
    ScreenStackTest::SetUp();
  }

  void TearDown() override {
    ScreenStackTest::TearDown();
    Keychain::useMemoryStore(false);
  }

  // The code reply the tests use: its number and code differ from what the
  // agent types, so a test sees which one travels.
  static QVariantMap codeReply() {
    return {{QStringLiteral("phoneNumber"), QStringLiteral("10659020")},
            {QStringLiteral("phoneCode"), QStringLiteral("SV-7731")}};
  }
};
