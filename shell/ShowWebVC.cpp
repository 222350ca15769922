/*
 * Builds the browser screen in viewDidLoad (title bar, web view with its spinner, first request,
 * hidden save button) and then steers it from the web view's delegate calls. Every navigation
 * passes through the should-start hook, which checks marker strings first, then lets the page's
 * own first request through, and sends later product links to the link router. The address given
 * at creation, kept as shareUrl_, decides the full-screen handling of the tab bar and of the back
 * and home buttons, and is what the page share sends. Share sheets and the screenshot alert report
 * back to this screen as their delegate.
 */
#include "shell/ShowWebVC.h"

#include <QStringEncoder>
#include <QUrl>
#include <optional>

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/services/ShareService.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/WebView.h"
#include "protocol/PictureFetcher.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/PercentEscapes.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShareSheetWithAlerts.h"
#include "shell/ShotPictrueTool.h"
#include "shell/UrlParser.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

namespace {

const QString kShowWebDefaultTitle = QStringLiteral("Quelmara");

}  // namespace

ShowWebVC::ShowWebVC(QObject *parent) : PushedScreen(parent) {}

// ---- building ----

void ShowWebVC::loadView() { setView(newScreenRoot()); }

void ShowWebVC::viewDidLoad() {
  ViewController::viewDidLoad();
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);
  // FIRST is reset here so that the first navigation after each view load, which is the page's own
  // first request, skips the routing checks in the load hook.
  FIRST = 0;
  buildTitleBar();
  buildWebView();
  const WebRequest request = firstRequest();
  // shareUrl_ freezes the creator's address. Later navigation inside the page never changes it, so
  // the full-screen test and the page share keep referring to the opening address.
  shareUrl_ = urlStr_;
  // An empty URL comes from payment mode given an address without a query; the web view then stays
  // blank but is still added.
  if (request.url.isEmpty()) {
    Log::info(QStringLiteral("ShowWebVC: no address to load"));
  } else {
    webView_->loadRequest(request);
  }
  // The web view is added after its load starts and before the save button, so the button lies
  // above the page.
  view()->addSubview(webView_);
  buildSaveButton();
}

void ShowWebVC::buildTitleBar() {
  const QString title = titleStr_.isEmpty() ? kShowWebDefaultTitle : titleStr_;
  titleBar_ = isLogin_ ? addTitleBar(view(), this, title, false, false, 2)
                       : addTitleBar(view(), this, title, true, false, 1);
  titleBar_->setLeftIsHiden(isLogin_);
}

void ShowWebVC::buildWebView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  // The sign-in variant takes the full phone size and a web view 45 units taller. For example, a
  // 667-high phone with the bar's bottom at 64 gets a 648-high page instead of 603.
  if (isLogin_) view()->setFrame(QRectF(0, 0, width, height));
  webView_ = new WebView(QRectF(0, kTitleBarBottom, width, height - kTitleBarBottom + (isLogin_ ? 45 : 0)));
  webView_->setDelegate(this);
  webView_->setScalesPageToFit(true);
  indicator_ = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, webView_);
  const QSizeF window = QSizeF(ApplicationWindow::keyWindow().size());
  QRectF frame = indicator_->frame();
  // The spinner is centred on the key window's middle, for example at (187.5, 333.5) for a 375 by
  // 667 window.
  frame.moveCenter(QPointF(window.width() / 2, window.height() / 2));
  indicator_->setFrame(frame);
}

WebRequest ShowWebVC::firstRequest() const {
  if (isPayment_) {
    const QString address = processPaymentUrl(urlStr_);
    return WebRequest::get(address.isEmpty() ? QUrl() : QUrl(address));
  }
  QString body;
  // The test is isNull, not isEmpty, so a body that was set but is empty is still posted as it
  // stands, with no session id.
  if (!postData_.isNull()) {
    body = postData_;
  } else if (urlStr_.contains(QStringLiteral("school")) || urlStr_.contains(QStringLiteral("jhllb"))) {
    body = QStringLiteral("destUrl=%1").arg(encodeURL(urlStr_));
  } else {
    // An absent session id goes as the empty text; an escaped one can add no field.
    body = QStringLiteral("sessionId=%1&destUrl=%2")
               .arg(encodeURL(UserDefaults::standard().stringForKey(QStringLiteral("sessionId"))),
                    encodeURL(urlStr_));
  }
  return WebRequest::post(QUrl(webEntryAddress()), body.toUtf8());
}

void ShowWebVC::buildSaveButton() {
  // The button sits 54 from the right edge and 70 from the top, so on a 375-wide view it spans x
  // 321 to 365.
  saveButton_ = new Button(QRectF(view()->width() - 54, 70, 44, 30));
  saveButton_->setTag(kSaveButtonTag);
  saveButton_->setBackgroundColor(Qt::red);
  saveButton_->setCornerRadius(5);
  saveButton_->setBorderWidth(1);
  saveButton_->setBorderColor(QColor(0xFF, 0x8C, 0x00));
  saveButton_->setShadowColor(Qt::black);
  saveButton_->setShadowOffset(QPointF(0, 2));
  saveButton_->setShadowOpacity(0.5);
  saveButton_->setTitle(QStringLiteral("保存"));
  // Nothing shows it, the card-order completion page included.
  saveButton_->setHidden(true);
  connect(saveButton_, &Button::touchUpInside, this, &ShowWebVC::saveScreenshot);
  view()->addSubview(saveButton_);
}

// ---- shown and left ----

void ShowWebVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Only screens opened on a configured full-screen page hide the tab bar while shown and show it
  // again as they leave; other screens leave the tab bar alone.
  if (!onFullScreenPage()) return;
  if (TabBarController *tabs = tabBarController()) tabs->setTabBarHidden(true);
}

void ShowWebVC::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  if (!onFullScreenPage()) return;
  if (TabBarController *tabs = tabBarController()) tabs->setTabBarHidden(false);
}

// Both buttons use this on full-screen pages, and it runs even in the sign-in variant, which
// otherwise ignores the buttons.
void ShowWebVC::leaveFullScreenPage() {
  if (TabBarController *tabs = tabBarController()) tabs->setTabBarHidden(false);
  PushedScreen::homeAction();
}

// The checks run in order. A full-screen page that returns to its opener pops one page; any other
// full-screen page goes to the stack's first page; the sign-in variant then does nothing; every
// remaining page pops one page.
void ShowWebVC::backAction() {
  if (onFullScreenPage() && returnsToOpener_) {
    // The opener hides the tab bar again itself if it wants it hidden.
    if (TabBarController *tabs = tabBarController()) tabs->setTabBarHidden(false);
    PushedScreen::backAction();
    return;
  }
  if (onFullScreenPage()) {
    leaveFullScreenPage();
    return;
  }
  if (isLogin_) return;
  PushedScreen::backAction();
}

// Full-screen pages go to the first page whatever the flags. The sign-in variant ignores the
// button. An isShow text makes home pop only one page.
void ShowWebVC::homeAction() {
  if (onFullScreenPage()) {
    leaveFullScreenPage();
    return;
  }
  if (isLogin_) return;
  if (hasIsShow()) {
    PushedScreen::backAction();
  } else {
    PushedScreen::homeAction();
  }
}

// ---- loads ----

bool ShowWebVC::webView_shouldStartLoadWithRequest_navigationType(WebView &webView, const WebRequest &request,
                                                                  NavigationType type) {
  Q_UNUSED(webView);
  Q_UNUSED(type);
  // Markers are matched against the fully encoded string, so they are found only as they appear
  // escaped; for example, a space in the query appears as "%20".
  const QString s = request.url.toString(QUrl::FullyEncoded);
  // Any page may lead anywhere, with anything in its query: only the address's shape shows.
  Log::info(QStringLiteral("ShowWebVC load: %1").arg(Log::addressShape(s)));

  // A product link opens the share sheet and then falls through to the checks below, so the same
  // link may still load or be routed.
  if (s.contains(QStringLiteral("qlmsproduct"))) shareProductOfLink(request.url);
  if (s.contains(QStringLiteral("menuname=vixschool"))) {
    pushNamedScreen(QStringLiteral("VixSchoolViewController"),
                    {{QString::fromLatin1(ScreenRegistry::kIsCGArgument), QStringLiteral("2")}});
    return false;
  }
  if (s.contains(QStringLiteral("type=indexvmShareOnclick"))) {
    if (s.contains(QStringLiteral("emallfloworder/jhllb.do?"))) {
      shareTitle_ = QStringLiteral("年度最受欢迎奖,2015超人气组合流量包");
    } else if (s.contains(QStringLiteral("choiceOldCustIndex.do?"))) {
      shareTitle_ = QStringLiteral("感恩答谢老用户,多重大礼等你拿");
    }
    sharetoXX();
    return false;
  }
  if (s.contains(QStringLiteral("iphone6sISAppShow"))) {
    pushNamedScreen(QStringLiteral("NewOldChooseVC"));
    return false;
  }
  // The marker links above are intercepted even on the very first request; only the checks below
  // are skipped for it.
  if (FIRST == 0) {
    FIRST = 1;
    return true;
  }
  if (isPayment_) return true;
  if (isProductDetail(s)) {
    // Without an asking screen: the home page pushes the product page on its own tab.
    UrlParser::gotoNewVCWithUrl(s);
    return false;
  }
  return true;
}

void ShowWebVC::webViewDidStartLoad(WebView &webView) {
  Q_UNUSED(webView);
  indicator_->startAnimating();
}

void ShowWebVC::webViewDidFinishLoad(WebView &webView) {
  Q_UNUSED(webView);
  indicator_->stopAnimating();
}

void ShowWebVC::webView_didFailLoadWithError(WebView &webView, const QString &error) {
  Q_UNUSED(webView);
  Q_UNUSED(error);
  // The page keeps what it showed; the mall's own pages tell of their errors.
  indicator_->stopAnimating();
}

// Does nothing outside a navigation stack or when no screen is registered under the name. The
// pushed screen hides the tab bar.
void ShowWebVC::pushNamedScreen(const QString &name, const QVariantMap &arguments) {
  NavigationController *navigation = navigationController();
  if (navigation == nullptr) return;
  ViewController *screen = ScreenRegistry::create(name, arguments);
  if (screen == nullptr) return;
  screen->setHidesBottomBarWhenPushed(true);
  navigation->pushViewController(screen, true);
}

// ---- sharing ----

void ShowWebVC::shareProductOfLink(const QUrl &link) {
  QString query = QUrl::fromPercentEncoding(link.query(QUrl::FullyEncoded).toUtf8());
  QString shareAddress;
  const qsizetype marker = query.indexOf(QStringLiteral("shareurl"));
  if (marker >= 0) {
    shareAddress = query.mid(marker + int(qstrlen("shareurl")) + 1);
    // Everything after "shareurl=" belongs to the share address, its own "&" parts included. The
    // "&" before the marker is dropped from the rest, and a marker at the very start leaves no
    // pairs.
    query = marker > 0 ? query.left(marker - 1) : QString();
  }
  QHash<QString, QString> pairs;
  for (const QString &piece : query.split(u'&')) {
    const QStringList keyValue = piece.split(u'=');
    // Pieces without "=" are skipped. A value that itself holds "=" keeps only its first part, and
    // a repeated key keeps its last value.
    if (keyValue.size() >= 2) pairs.insert(keyValue[0], keyValue[1]);
  }

  ShareSheetRequest sheet;
  sheet.content.content = pairs.value(QStringLiteral("name"));
  sheet.content.title = QStringLiteral("Quelmara分享挣钱");
  sheet.content.url = shareAddress;
  sheet.content.description = pairs.value(QStringLiteral("name"));
  sheet.content.mediaType = 2;
  sheet.shareTypes = {kShareTypeChatAppSession, kShareTypeChatAppTimeline, kShareTypeSMS,      kShareTypeQQ,
                      kShareTypeQQSpace,        kShareTypeTencentWeibo,    kShareTypeSinaWeibo};
  sheet.statusBarTips = true;
  // The picture comes over http(s) only; without one the share goes out
  // without a picture.
  QPointer<ShowWebVC> self(this);
  PictureFetcher::loadAnswering(pairs.value(QStringLiteral("img")), this,
                                [self, sheet](const QImage &picture) {
                                  if (!self) return;
                                  ShareSheetRequest withPicture = sheet;
                                  withPicture.content.pngImage = Image::PNGRepresentation(picture);
                                  self->showShareSheet(withPicture);
                                });
}

void ShowWebVC::sharetoXX() {
  // With no channel stored under "qq", the default developId stays as it is.
  const QString channel = UserDefaults::standard().stringForKey(QStringLiteral("qq"));
  QString address = shareUrl_;
  const qsizetype from = address.indexOf(QStringLiteral("&FROM_ID=app"));
  // Only the first "&FROM_ID=app" is cut, while every "developId=kvvt10016" is replaced. For
  // example, with channel "c1", "...?developId=kvvt10016&FROM_ID=app&x=1" becomes
  // "...?developId=c1&x=1".
  if (from >= 0) address.remove(from, int(qstrlen("&FROM_ID=app")));
  address.replace(
      QStringLiteral("developId=kvvt10016"),
      QStringLiteral("developId=%1").arg(channel.isEmpty() ? QStringLiteral("kvvt10016") : channel));
  // If the strict parse fails, or the address is empty, the share goes out with an empty link, and
  // its text is the title alone.
  const QUrl parsed(address, QUrl::StrictMode);
  const QString normalised =
      parsed.isValid() && !address.isEmpty() ? parsed.toString(QUrl::FullyEncoded) : QString();

  ShareSheetRequest sheet;
  sheet.content.content = shareTitle_ + normalised;
  sheet.content.pngImage = Image::PNGRepresentation(Image::named(QStringLiteral("icon.png")).bitmap());
  sheet.content.title = shareTitle_;
  sheet.content.url = normalised;
  sheet.content.mediaType = 2;
  sheet.anchorView = view();
  sheet.arrowDirections = 15;
  sheet.shareTypes = {kShareTypeChatAppSession, kShareTypeChatAppTimeline, kShareTypeQQ, kShareTypeQQSpace,
                      kShareTypeTencentWeibo,   kShareTypeSinaWeibo,       kShareTypeSMS};
  sheet.statusBarTips = true;
  showShareSheet(sheet);
}

void ShowWebVC::showShareSheet(const ShareSheetRequest &sheet) {
  // This screen serves both as the screen whose destruction silences the result and as the alerts'
  // delegate.
  showShareSheetWithAlerts(sheet, this, this);
}

// ---- the save button ----

void ShowWebVC::saveScreenshot() {
  QPointer<ShowWebVC> self(this);
  // The empty name selects the tool's default file name. The tool calls back at once, so the alert
  // appears while the flash is still fading.
  ShotPictrueTool::shot_finishBlock(QString(), [self] {
    if (!self) return;
    auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("截屏成功,图片已保存在系统相册中"),
                                self.data(), QStringLiteral("确定"));
    alert->setTag(kSavedAlertTag);
    alert->show();
  });
}

void ShowWebVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // The saved alert has one button, so a tap never opens the photo library.
  // The page takes up no choice: the picker goes away by itself.
  if (alert.tag() == kSavedAlertTag && buttonIndex == 1) ShotPictrueTool::gotoPotoLibrary(*this);
}

// ---- addresses ----

bool ShowWebVC::isProductDetail(const QString &address) {
  // Both tests must pass: the address must be a shop page, and some piece must contain
  // "productId=" anywhere, even inside a longer key. The id itself is taken only from a piece
  // whose key is exactly "productId", and the last such piece wins.
  const UrlParser::LinkParts parts = UrlParser::partsOfLink(address);
  if (!UrlParser::isShopPage(parts.components)) return false;
  bool namesProduct = false;
  QString productId;  // as written, not decoded
  for (const QString &piece : parts.pieces) {
    if (piece.contains(QStringLiteral("productId="))) namesProduct = true;
    const QStringList keyValue = piece.split(u'=');
    if (keyValue.size() >= 2 && keyValue[0] == QStringLiteral("productId")) productId = keyValue[1];
  }
  return namesProduct && !UrlParser::isWebOnlyProduct(productId);
}

QString ShowWebVC::processPaymentUrl(const QString &address) {
  const QStringList parts = address.split(u'?');
  if (parts.size() < 2) return {};
  QString result = parts[0] + QStringLiteral("?");
  for (const QString &piece : parts[1].split(u'&')) {
    const QStringList keyValue = piece.split(u'=');
    if (keyValue.size() < 2) continue;
    // A value that fails to decode becomes empty, leaving "key=&" in the result.
    const QString value = percentDecoded(keyValue[1], "UTF-8").value_or(QString());
    result += keyValue[0] + QStringLiteral("=") + encodeURL(value) + QStringLiteral("&");
  }
  return result;
}

// For example, "a b~é" gives "a%20b%7E%C3%A9", so "~" is escaped as well. The stateless encoder
// reports an error on a lone surrogate, and that input yields an empty result.
QString ShowWebVC::encodeURL(const QString &text) {
  QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return {};
  QString escaped;
  escaped.reserve(bytes.size() * 3);
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_';
    if (plain) {
      escaped += QChar(c);
    } else {
      // arg pads each byte to two hex digits and toUpper capitalises them, so byte 0x0a becomes
      // "%0A".
      escaped += QStringLiteral("%%1").arg(int(c), 2, 16, QChar(u'0')).toUpper();
    }
  }
  return escaped;
}

QString ShowWebVC::webEntryAddress() {
  // Every "json" in today's endpoint is replaced, working on the returned copy.
  return bussineDataService::mainEndpointForToday().replace(QStringLiteral("json"), QStringLiteral("appweb"));
}

bool ShowWebVC::isFullScreenPage(const QString &address) {
  // The configuration lists pages separated by spaces, and each is matched as a substring of the
  // address; an empty or missing list matches nothing.
  const QStringList pages =
      Config::shared().value(QStringLiteral("web/fullscreen_pages")).split(u' ', Qt::SkipEmptyParts);
  for (const QString &page : pages) {
    if (address.contains(page)) return true;
  }
  return false;
}
