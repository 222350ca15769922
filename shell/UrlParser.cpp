#include "shell/UrlParser.h"

#include <QPointer>
#include <QStringDecoder>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "platform/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "protocol/bussineDataService.h"
#include "shell/MoreModuleVC.h"
#include "shell/ScreenRegistry.h"

namespace {

// Up to this day every screen pushed by a link hides the bottom bar.
constexpr int kUrlParserBottomBarUntil = 20150930;

struct UrlParserParts {
  QStringList components;
  QStringList pieces;
};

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

int urlParserHexDigit(QChar c) {
  const ushort u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// The link with each run of percent escapes read as GB18030 text; nothing
// when an escape is malformed or its bytes are not GB18030.
std::optional<QString> urlParserDecodeGb18030(const QString &link) {
  QString decoded;
  QByteArray run;
  const auto flushRun = [&]() -> bool {
    if (run.isEmpty()) {
      return true;
    }
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
      return false;
    }
    decoded += decoder.decode(run);
    run.clear();
    return !decoder.hasError();
  };
  for (qsizetype i = 0; i < link.size(); ++i) {
    if (link[i] == u'%') {
      const int high = i + 2 < link.size() ? urlParserHexDigit(link[i + 1]) : -1;
      const int low = i + 2 < link.size() ? urlParserHexDigit(link[i + 2]) : -1;
      if (high < 0 || low < 0) {
        return std::nullopt;
      }
      run.append(char(high * 16 + low));
      i += 2;
      continue;
    }
    if (!flushRun()) {
      return std::nullopt;
    }
    decoded += link[i];
  }
  if (!flushRun()) {
    return std::nullopt;
  }
  return decoded;
}

UrlParserParts urlParserSplit(const QString &link) {
  UrlParserParts parts;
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
      parts.pieces = link.mid(start, fragment < 0 ? -1 : fragment - start).split(u'&');
    }
    return parts;
  }
  const std::optional<QString> decoded = urlParserDecodeGb18030(link);
  if (!decoded) {
    return parts;
  }
  const QStringList halves = decoded->split(u'?');
  if (halves.size() < 2) {
    return parts;
  }
  parts.components = halves[0].split(u'/');
  parts.pieces = halves[1].split(u'&');
  return parts;
}

QVariantMap urlParserQueryPairs(const QStringList &pieces) {
  QVariantMap pairs;
  for (const QString &piece : pieces) {
    const QStringList keyValue = piece.split(u'=');
    if (keyValue.size() < 2) {
      continue;
    }
    QString value = keyValue[1];
    value.replace(u'+', u' ');
    pairs.insert(keyValue[0], QUrl::fromPercentEncoding(value.toUtf8()));
  }
  return pairs;
}

bool urlParserIsShopLink(const QStringList &components) {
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

// Products sold only on the web: their shop links open in the browser.
bool urlParserIsWebOnlyProduct(const QString &productId) {
  static const QStringList products = {QStringLiteral("10056"), QStringLiteral("30090"),
                                       QStringLiteral("30010"), QStringLiteral("30070")};
  return products.contains(productId);
}

// The new screen goes to the home page. One that no observer took would
// belong to nobody.
void urlParserHandToHomePage(ViewController *screen) {
  QPointer<ViewController> watch = screen;
  NotificationCenter::defaultCenter().postNotificationName_object_userInfo(UrlParser::kMainPageUrlParse,
                                                                           screen);
  if (watch && watch->navigationController() == nullptr && watch->parentViewController() == nullptr &&
      watch->presentingViewController() == nullptr) {
    watch->deleteLater();
  }
}

}  // namespace

UrlParser::Route UrlParser::routeForUrl(const QString &link) {
  Route route;
  if (link == QStringLiteral("gotoMore")) {
    route.screen = QStringLiteral("MoreModuleVC");
    route.toHomePage = true;
    return route;
  }

  const UrlParserParts parts = urlParserSplit(link);
  const qsizetype n = parts.components.size();
  if (n >= 3 && urlParserIsShopLink(parts.components)) {
    const QVariantMap pairs = urlParserQueryPairs(parts.pieces);
    bool namesProduct = false;
    for (const QString &piece : parts.pieces) {
      namesProduct = namesProduct || piece.contains(QStringLiteral("productId="));
    }
    if (!namesProduct) {
      route.screen = QStringLiteral("ProductsListVC");
      route.arguments.insert(ScreenRegistry::kParamsArgument, pairs);
    } else if (!urlParserIsWebOnlyProduct(pairs.value(QStringLiteral("productId")).toString())) {
      route.screen = QStringLiteral("NewProductDetailVC");
      route.arguments.insert(ScreenRegistry::kParamsArgument, pairs);
    }
  } else if ((n == 1 || n == 2) && parts.components.last() == QStringLiteral("qry")) {
    route.screen = QStringLiteral("SeachedTermVC");
  }

  if (route.screen.isEmpty()) {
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
  screen->setHidesBottomBarWhenPushed(route.hidesBottomBar);
  if (asking == nullptr) {
    urlParserHandToHomePage(screen);
    return;
  }
  if (bussineDataService::sharedDataService().getLoctionTime().toInt() <= kUrlParserBottomBarUntil) {
    screen->setHidesBottomBarWhenPushed(true);
  }
  NavigationController *navigation = asking->navigationController();
  if (navigation == nullptr) {
    delete screen;
    return;
  }
  navigation->pushViewController(screen, true);
}
