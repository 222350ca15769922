#include "account/AccountScreens.h"

#include "account/MyQlmrVC.h"
#include "account/SettingVC.h"
#include "shell/ScreenRegistry.h"

void registerAccountScreens() {
  ScreenRegistry::registerScreen(QStringLiteral("MyQlmrVC"), [] { return new MyQlmrVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("SettingVC"), [] { return new SettingVC(); });
}
