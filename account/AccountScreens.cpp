#include "account/AccountScreens.h"

#include "account/GetBackPassWordVC.h"
#include "account/MyQlmrVC.h"
#include "account/RegisterVC.h"
#include "account/SettingVC.h"
#include "shell/ScreenRegistry.h"

void registerAccountScreens() {
  ScreenRegistry::registerScreen(QStringLiteral("MyQlmrVC"), [] { return new MyQlmrVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("SettingVC"), [] { return new SettingVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("RegisterVC"), [] { return new RegisterVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("GetBackPassWordVC"), [] { return new GetBackPassWordVC(); });
}
