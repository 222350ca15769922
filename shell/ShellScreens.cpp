#include "shell/ShellScreens.h"

#include "shell/JiGouWebViewControler.h"
#include "shell/MessageCenterVC.h"
#include "shell/ScreenRegistry.h"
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
}
