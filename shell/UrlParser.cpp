/*
 * routeForUrl picks a screen name and its arguments from the link alone, using urlParserSplit for
 * components and pieces and urlParserQueryPairs for the values. gotoNewVCWithUrl_VC builds that
 * screen through ScreenRegistry and applies the bottom-bar flag and date rule. It then pushes the
 * screen on the asking screen's stack, or posts it to the home page and deletes it later if nobody
 * takes it.
 */
#include "shell/UrlParser.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "platform/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "protocol/DateRule.h"
#include "protocol/bussineDataService.h"
#include "shell/MoreModuleVC.h"
#include "shell/PercentEscapes.h"
#include "shell/ScreenRegistry.h"

namespace {

// These checks run before QUrl: empty, any character at or below space (controls and the space
// itself), and anything from DEL up, which includes all non-ASCII, are refused outright.
bool urlParserIsWellFormed(const QString &link) {
  if (link.isEmpty()) {
    return false;
  }
  for (const QChar c : link) {
    if (c.unicode() <= 0x20 || c.unicode() >= 0x7f) {
      return false;
    }
  }
  return QUrl(link, QUrl::StrictMode).isValid();
}

UrlParser::LinkParts urlParserSplit(const QString &link) {
  UrlParser::LinkParts parts;
  if (urlParserIsWellFormed(link)) {
    const QUrl url(link, QUrl::StrictMode);
    const QString path = url.path(QUrl::FullyEncoded);
    if (path.startsWith(u'/')) {
      parts.components << QStringLiteral("/");
    }
    for (const QString &component : path.split(u'/', Qt::SkipEmptyParts)) {
      parts.components << QUrl::fromPercentEncoding(component.toUtf8());
    }
    if (url.hasQuery()) {
      // The query as written: it starts after the first "?" (which comes
      // before any "#" in a valid address) and ends at the fragment.
      const qsizetype start = link.indexOf(u'?') + 1;
      const qsizetype fragment = link.indexOf(u'#', start);
      // "?a=1#top" gives the single piece "a=1". Pieces stay escaped here; urlParserQueryPairs
      // decodes values later.
      parts.pieces = link.mid(start, fragment < 0 ? -1 : fragment - start).split(u'&');
    }
    return parts;
  }
  // A link whose escapes do not decode leaves both lists empty, so routing falls through to the
  // browser.
  const std::optional<QString> decoded = percentDecoded(link, "GB18030");
  if (!decoded) {
    return parts;
  }
  // Every "?" splits, but only the first two parts are used: "a/b?x=1?y" gives components "a", "b"
  // and the piece "x=1".
  const QStringList halves = decoded->split(u'?');
  if (halves.size() < 2) {
    return parts;
  }
  // A leading "/" is not special on this path: "/a/b" gives "", "a", "b".
  parts.components = halves[0].split(u'/');
  parts.pieces = halves[1].split(u'&');
  return parts;
}

QVariantMap urlParserQueryPairs(const QStringList &pieces) {
  QVariantMap pairs;
  for (const QString &piece : pieces) {
    // "a=b=c" gives key "a" and value "b".
    const QStringList keyValue = piece.split(u'=');
    if (keyValue.size() < 2) {
      continue;
    }
    QString value = keyValue[1];
    // Plus signs are turned into spaces before decoding, so an escaped "%2B" still comes out as
    // "+".
    value.replace(u'+', u' ');
    pairs.insert(keyValue[0], QUrl::fromPercentEncoding(value.toUtf8()));
  }
  return pairs;
}

// The new screen goes to the home page. One that no observer took would
// belong to nobody.
void urlParserHandToHomePage(ViewController *screen) {
  // The screen is watched so that one already destroyed by an observer is not touched afterwards.
  QPointer<ViewController> watch = screen;
  NotificationCenter::defaultCenter().postNotificationName_object_userInfo(UrlParser::kMainPageUrlParse,
                                                                           screen);
  // A screen counts as taken when it sits in a navigation stack, has a parent or was presented;
  // otherwise it is deleted later.
  if (watch && watch->navigationController() == nullptr && watch->parentViewController() == nullptr &&
      watch->presentingViewController() == nullptr) {
    watch->deleteLater();
  }
}

}  // namespace

UrlParser::LinkParts UrlParser::partsOfLink(const QString &link) { return urlParserSplit(link); }

// Components "/", "emallorder", "choiceTreaty.do" give n = 3 and pass. The same two names with
// nothing before them fail.
bool UrlParser::isShopPage(const QStringList &components) {
  const qsizetype n = components.size();
  if (n < 3) {
    return false;
  }
  static const QStringList folders = {QStringLiteral("emallorder"), QStringLiteral("emallcardorder")};
  static const QStringList pages = {
      QStringLiteral("choiceTreaty.do"), QStringLiteral("choiceTreatyDetail.do"),
      QStringLiteral("choicebroadBandDetail.do"), QStringLiteral("numbCardDetail.do")};
  return folders.contains(components[n - 2]) && pages.contains(components[n - 1]);
}

bool UrlParser::isWebOnlyProduct(const QString &productId) {
  static const QStringList products = {QStringLiteral("10056"), QStringLiteral("30090"),
                                       QStringLiteral("30010"), QStringLiteral("30070")};
  // Ids must match exactly; spaces or extra characters make no match.
  return products.contains(productId);
}

UrlParser::Route UrlParser::routeForUrl(const QString &link) {
  Route route;
  // "gotoMore" is matched exactly, before any parsing.
  if (link == QStringLiteral("gotoMore")) {
    route.screen = QStringLiteral("MoreModuleVC");
    route.toHomePage = true;
    return route;
  }

  const LinkParts parts = urlParserSplit(link);
  const qsizetype n = parts.components.size();
  if (n >= 3 && isShopPage(parts.components)) {
    const QVariantMap pairs = urlParserQueryPairs(parts.pieces);
    bool namesProduct = false;
    // The raw pieces are tested by substring. A piece "productId=" with an empty value still
    // counts, and its empty id is not web-only, so the detail screen opens.
    for (const QString &piece : parts.pieces) {
      namesProduct = namesProduct || piece.contains(QStringLiteral("productId="));
    }
    if (!namesProduct) {
      route.screen = QStringLiteral("ProductsListVC");
      route.arguments.insert(ScreenRegistry::kParamsArgument, pairs);
    } else if (!isWebOnlyProduct(pairs.value(QStringLiteral("productId")).toString())) {
      route.screen = QStringLiteral("NewProductDetailVC");
      route.arguments.insert(ScreenRegistry::kParamsArgument, pairs);
    }
  } else if ((n == 1 || n == 2) && parts.components.last() == QStringLiteral("qry")) {
    route.screen = QStringLiteral("SeachedTermVC");
  }

  if (route.screen.isEmpty()) {
    // The marker may appear anywhere in the link, query included, but only when no screen was
    // chosen above.
    if (link.contains(QStringLiteral("iphone6sISAppShow"))) {
      route.screen = QStringLiteral("NewOldChooseVC");
    } else {
      route.screen = QStringLiteral("ShowWebVC");
      route.arguments.insert(ScreenRegistry::kUrlStrArgument, link);
    }
  }
  route.hidesBottomBar =
      route.screen == QStringLiteral("NewProductDetailVC") || route.screen == QStringLiteral("SeachedTermVC");
  return route;
}

void UrlParser::gotoNewVCWithUrl(const QString &link) { gotoNewVCWithUrl_VC(link, nullptr); }

void UrlParser::gotoNewVCWithUrl_VC(const QString &link, ViewController *asking) {
  const Route route = routeForUrl(link);
  if (route.toHomePage) {
    urlParserHandToHomePage(new MoreModuleVC());
    return;
  }
  ViewController *screen = ScreenRegistry::create(route.screen, route.arguments);
  if (screen == nullptr) {
    return;
  }
  // Set before the date rule, which can only turn hiding on, never off.
  screen->setHidesBottomBarWhenPushed(route.hidesBottomBar);
  if (asking == nullptr) {
    urlParserHandToHomePage(screen);
    return;
  }
  // Up to the switch day every screen pushed by a link hides the bottom bar.
  if (!DateRule::isAfterSwitchDay(bussineDataService::sharedDataService().getLoctionTime().toInt())) {
    screen->setHidesBottomBarWhenPushed(true);
  }
  NavigationController *navigation = asking->navigationController();
  if (navigation == nullptr) {
    // The screen was never shown and nothing owns it, so it is deleted at once.
    delete screen;
    return;
  }
  navigation->pushViewController(screen, true);
}
