#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class ViewController;

// Turns a link from the server (home modules, the module grid, messages,
// web pages) into a screen: a native one when the link names one the
// application has, the in-app browser otherwise. The screen is pushed on the
// navigation stack of the screen that asked, or, when no screen asked,
// handed to the home page through kMainPageUrlParse.
//
// Reading a link:
// - A link is a well-formed address when it is printable ASCII without
//   spaces and QUrl accepts it in strict mode (no stray "%", no characters
//   such as "|", "{" or "^"). Its path components are those of its path split
//   at "/", each percent-decoded; an absolute path starts with the component
//   "/", and empty components (doubled or trailing "/") are dropped. Its
//   query pieces are the query as written, split at "&".
// - Any other link has its percent escapes decoded as GB18030 and is split at
//   the first "?": the text before it split at "/" gives the components
//   (empty ones kept), the text after it (up to a second "?") split at "&"
//   the pieces. Without "?", or when an escape is not "%" and two hex digits or
//   not GB18030, there are neither.
// - Query pairs: each piece split at "="; pieces without "=" are skipped; the
//   key as written, the value up to the next "=", with "+" as a space and then
//   decoded as UTF-8. A later key replaces an earlier one.
class UrlParser {
 public:
  // Posted with the new screen as object when no screen asked; the home page
  // pushes it on its own tab.
  static constexpr const char *kMainPageUrlParse = "MAIN_PAGE_URL_PARSE";

  // Where a link leads.
  struct Route {
    // "MoreModuleVC", or a name of the screen registry.
    QString screen;
    // The screen's arguments, with the keys of ScreenRegistry.
    QVariantMap arguments;
    // Before the date rule of a push.
    bool hidesBottomBar = false;
    // Handed to the home page even when a screen asked (the module grid).
    bool toHomePage = false;

    bool operator==(const Route &other) const = default;
  };

  // The routing decision for a link, without making any screen.
  static Route routeForUrl(const QString &link);

  // A link read as above: its path components and its query pieces.
  struct LinkParts {
    QStringList components;
    QStringList pieces;
  };
  static LinkParts partsOfLink(const QString &link);
  // A mall product page: at least three components, the last two a shop
  // folder ("emallorder", "emallcardorder") and one of its product pages.
  static bool isShopPage(const QStringList &components);
  // Products sold only on the web: their shop links open in the browser.
  static bool isWebOnlyProduct(const QString &productId);

  // As gotoNewVCWithUrl_VC without an asking screen.
  static void gotoNewVCWithUrl(const QString &link);
  // Makes the screen of the link and pushes it, animated, on the asking
  // screen's navigation stack; up to the switch day (DateRule) every pushed screen
  // hides the bottom bar. Without an asking screen (and always for
  // "gotoMore") the screen is posted to the home page instead; one that no
  // observer took is deleted later. An asking screen outside a navigation
  // stack gets nothing. A screen name nobody registered opens nothing.
  static void gotoNewVCWithUrl_VC(const QString &link, ViewController *asking);
};
