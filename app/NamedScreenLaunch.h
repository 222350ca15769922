#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QVariantMap>

class ViewController;

// --screen NAME and --screen-params "k=v&...": a registered screen that no
// other screen opens, pushed onto the selected tab once the launch's requests
// are answered, made with the pairs as its "params"
// (ScreenRegistry::kParamsArgument).
class NamedScreenLaunch {
 public:
  static QCommandLineOption screenOption();
  static QCommandLineOption paramsOption();

  // The pairs of "k=v&...", keys and values URL-decoded ("+" a space, percent
  // escapes UTF-8). A piece without "=" is skipped; the value runs to the end
  // of the piece; a later key replaces an earlier one.
  static QVariantMap paramsOf(const QString &pairs);

  // Pushes the screen registered under `name`, made with `arguments`, onto the
  // top screen of the selected tab and returns it. Nothing for an unknown name,
  // or without a tab frame (the guide pages), which the log tells.
  static ViewController *push(const QString &name, const QVariantMap &arguments);

  // The name under which the launch opens the mine tab's side menu instead of
  // pushing a screen: no screen of the application opens it.
  static constexpr const char *kSideBarName = "SideBar";
  // Selects the mine tab and sets its side menu up with the four rows
  // (information, earnings, back home, privileges), open. False without a
  // tab frame.
  static bool openSideBar();
};
