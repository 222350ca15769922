/*
 * Registers factories with ScreenRegistry so that screens can be built from a name and an argument
 * map. Only the web page and the QR page read arguments. The web page takes its address from the
 * URL-string argument, and the QR page takes its picture from the params map; the other factories
 * take none.
 */
#include "shell/ShellScreens.h"

#include "platform/Config.h"
#include "shell/JiGouWebViewControler.h"
#include "shell/MessageCenterVC.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShowWebImageVC.h"
#include "shell/ShowWebVC.h"
#include "shell/TopVC.h"

void registerShellScreens() {
  ScreenRegistry::registerScreen(QStringLiteral("ShowWebVC"), [](const QVariantMap &arguments) {
    auto *page = new ShowWebVC();
    page->setUrlStr(arguments.value(QString::fromLatin1(ScreenRegistry::kUrlStrArgument)).toString());
    return page;
  });
  ScreenRegistry::registerScreen(QStringLiteral("JiGouWebViewControler"),
                                 [] { return new JiGouWebViewControler(); });
  ScreenRegistry::registerScreen(QStringLiteral("MessageCenterVC"), [] { return new MessageCenterVC(); });
  ScreenRegistry::registerScreen(QStringLiteral("TopVC"), [] { return new TopVC(); });
  // Only a payment way that no road reaches opens it: by name it shows the
  // picture of its "imageUrl" param, or the main server's sample payment code.
  ScreenRegistry::registerScreen(QStringLiteral("ShowWebImageVC"), [](const QVariantMap &arguments) {
    auto *page = new ShowWebImageVC();
    // A missing params entry gives an empty map. The default picture address is then the
    // configured server value followed directly by "img/pay_qr.png", joined with no separator, so
    // any slash between them must come from the configuration.
    const QVariantMap params = arguments.value(QString::fromLatin1(ScreenRegistry::kParamsArgument)).toMap();
    page->setImageUrl(params
                          .value(QStringLiteral("imageUrl"),
                                 Config::shared().value(QStringLiteral("server/main_production")) +
                                     QStringLiteral("img/pay_qr.png"))
                          .toString());
    return page;
  });
}
