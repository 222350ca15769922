/*
 * Declares the two launch options for a named screen, turns the params text into a map, and pushes
 * the named screen from the selected tab's top screen. The side-menu name is the exception:
 * instead of making a screen, it selects the mine tab and hands that tab's root screen its menu
 * rows. Both paths reach the tab frame through the application delegate, and without that frame
 * they only log.
 */
#include "app/NamedScreenLaunch.h"

#include <QUrl>

#include "account/MyQlmrVC.h"
#include "platform/Log.h"
#include "platform/ui/NavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "shell/ScreenRegistry.h"
#include "tools/ScreenFrame.h"

namespace {

// The pluses become spaces before percent-decoding, so an encoded plus survives: "a+b%2Bc" decodes
// to "a b+c".
QString urlDecoded(QString text) {
  text.replace(QLatin1Char('+'), QLatin1Char(' '));
  return QUrl::fromPercentEncoding(text.toUtf8());
}

}  // namespace

QCommandLineOption NamedScreenLaunch::screenOption() {
  return {QStringLiteral("screen"),
          QStringLiteral("Push the screen registered under this name onto the selected tab once the launch's "
                         "requests are answered (for screens that no other screen opens)."),
          QStringLiteral("NAME")};
}

QCommandLineOption NamedScreenLaunch::paramsOption() {
  return {QStringLiteral("screen-params"),
          QStringLiteral("The --screen's params, as URL-encoded pairs: k=v&k2=v2."), QStringLiteral("PAIRS")};
}

QVariantMap NamedScreenLaunch::paramsOf(const QString &pairs) {
  QVariantMap params;
  for (const QString &piece : pairs.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
    const qsizetype equals = piece.indexOf(QLatin1Char('='));
    // For example, "a=1&b&c=x=y" yields {a: "1", c: "x=y"}.
    if (equals < 0) continue;
    params.insert(urlDecoded(piece.left(equals)), urlDecoded(piece.mid(equals + 1)));
  }
  return params;
}

ViewController *NamedScreenLaunch::push(const QString &name, const QVariantMap &arguments) {
  if (name == QLatin1String(kSideBarName)) {
    openSideBar();
    return nullptr;
  }
  ChildTabBarController *tabs = AppDelegate::shareMyApplication().tabBarVC();
  ViewController *from = tabs ? tabs->selectedViewController() : nullptr;
  // A navigation tab is pushed from its top screen, so the new screen stacks above whatever that
  // tab already shows.
  if (auto *navigation = qobject_cast<NavigationController *>(from)) from = navigation->topViewController();
  if (!from) {
    Log::info(QStringLiteral("--screen %1: no tab frame to push it on").arg(name));
    return nullptr;
  }
  ViewController *screen = ScreenRegistry::create(name, arguments);
  // A name the registry does not know gives null, which is returned without any push.
  if (screen) pushScreen(*from, screen, {.hidesBottomBar = true});
  return screen;
}

bool NamedScreenLaunch::openSideBar() {
  ChildTabBarController *tabs = AppDelegate::shareMyApplication().tabBarVC();
  if (!tabs) {
    Log::info(QStringLiteral("--screen %1: no tab frame to open it in").arg(QLatin1String(kSideBarName)));
    return false;
  }
  constexpr int kMineTab = 2;
  tabs->setSelectedIndex(kMineTab);
  ViewController *root = tabs->selectedViewController();
  // The menu belongs to the navigation's first screen, not its top one, because a pushed screen
  // may cover it.
  if (auto *navigation = qobject_cast<NavigationController *>(root)) root = navigation->viewControllers().value(0);
  auto *mine = qobject_cast<MyQlmrVC *>(root);
  // When the root is not a MyQlmrVC, the mine tab stays selected but no rows are set.
  if (!mine) return false;
  QVariantList rows;
  for (const char *name : {"我的信息", "我的财富", "返回首页", "我的特权"}) {
    rows.append(QVariantMap{{QStringLiteral("menuName"), QString::fromUtf8(name)}});
  }
  mine->loginSuccess(rows);
  return true;
}
