/*
 * Registers each account screen with the ScreenRegistry under its class name, pairing the name
 * with a factory that builds a new instance on each call. Most factories ignore arguments.
 * ZorvikLogin's and FansVC's factories take the caller's argument map and copy the entries named
 * by ScreenRegistry's key constants into setters before handing the screen back.
 */
#include "account/AccountScreens.h"

#include "account/FansVC.h"
#include "account/GetBackPassWordVC.h"
#include "account/LoginVC.h"
#include "account/MyQlmrVC.h"
#include "account/RegdistVC.h"
#include "account/RegisterVC.h"
#include "account/SettingVC.h"
#include "account/UserInfoVC.h"
#include "account/WebLoginVC.h"
#include "account/ZorvikLogin.h"
#include "account/ZvFirstPageVC.h"
#include "shell/ScreenRegistry.h"

void registerAccountScreens() {
  ScreenRegistry::registerScreen(QStringLiteral("MyQlmrVC"), [] { return new MyQlmrVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("SettingVC"), [] { return new SettingVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("RegisterVC"), [] { return new RegisterVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("RegdistVC"), [] { return new RegdistVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("GetBackPassWordVC"), [] { return new GetBackPassWordVC(); });
  // Each value is read by its key. A missing key gives an invalid QVariant, which toMap and
  // toString turn into an empty map or an empty string, so every setter except the return address
  // is always called.
  ScreenRegistry::registerScreen(QStringLiteral("ZorvikLogin"), [](const QVariantMap &arguments) {
    const auto argument = [&arguments](const char *key) { return arguments.value(QString::fromLatin1(key)); };
    auto *login = new ZorvikLogin();
    login->setMyDic(argument(ScreenRegistry::kMyDicArgument).toMap());
    login->setAuthKey(argument(ScreenRegistry::kAuthKeyArgument).toString());
    login->setPass_Url(argument(ScreenRegistry::kPassUrlArgument).toString());
    login->setReceivedLink(argument(ScreenRegistry::kReceivedLinkArgument).toString());
    // A link without "return" leaves the address unset.
    if (arguments.contains(QString::fromLatin1(ScreenRegistry::kReturnUrlArgument))) {
      login->setReturnUrl(argument(ScreenRegistry::kReturnUrlArgument).toString());
    }
    return login;
  });
  ScreenRegistry::registerScreen(QStringLiteral("LoginVC"), [] { return new LoginVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("WebLoginVC"), [] { return new WebLoginVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("UserInfoVC"), [] { return new UserInfoVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("ZvFirstPageVC"), [] { return new ZvFirstPageVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("FansVC"), [](const QVariantMap &arguments) {
    auto *fans = new FansVC();
    // The whole params map goes to the page, which later reads its ID, share text and picture from
    // it.
    fans->setParams(arguments.value(QString::fromLatin1(ScreenRegistry::kParamsArgument)).toMap());
    return fans;
  });
}
