/*
 * Shows one address in a WebView sized to the phone minus the status and title bars, with back and
 * home buttons in the navigation item. The address is loaded once, when the view loads. An address
 * ending in "=" first gets the stored "UserName" appended, then is escaped. Every finished load
 * runs the page's hideHeader() script.
 */
#include "shell/webVC.h"

#include <QUrl>

#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"

namespace {

// The address with what may not stand in an address percent-escaped as
// UTF-8 ("中文", spaces); reserved characters and escapes already made stay.
QUrl webVCEscaped(const QString &address) {
  return QUrl::fromEncoded(QUrl(address, QUrl::TolerantMode).toEncoded());
}

}  // namespace

webVC::webVC(const QString &address, const QString &title, const QString &type, QObject *parent)
    : NavigationBarScreen(parent), Url_(address), TStr_(title), webType_(type) {}

webVC *webVC::initwithStr_title_withType(const QString &address, const QString &title, const QString &type) {
  return new webVC(address, title, type);
}

WebView *webVC::webView() const { return webView_; }

void webVC::loadView() {
  // The root takes the full phone size, and the web view below takes only what the bars leave.
  auto *root = new View(QRectF(0, 0, AppDelegate::sharePhoneWidth(), AppDelegate::sharePhoneHeight()));
  root->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#F8F8F8")));
  setView(root);
  setTitle(TStr_);
}

void webVC::viewDidLoad() {
  ViewController::viewDidLoad();
  Button *backButton = newBarImageButton(QStringLiteral("back.png"), QStringLiteral("back-on.png"));
  backButton->addTarget(
      Button::Event::TouchUpInside, [this] { back(); }, this);
  navigationItem().setLeftBarButtonItem(backButton);
  Button *homeButton = newBarImageButton(QStringLiteral("home.png"), QStringLiteral("home-on.png"));
  homeButton->addTarget(
      Button::Event::TouchUpInside, [this] { backHome(); }, this);
  navigationItem().setRightBarButtonItem(homeButton);

  // The application frame is the screen below the status bar; the bar takes its height more.
  const double height = AppDelegate::sharePhoneHeight() - kStatusBarHeight - kTitleBarHeight;
  webView_ = new WebView(QRectF(0, 0, AppDelegate::sharePhoneWidth(), height));
  webView_->setScalesPageToFit(true);
  webView_->setDelegate(this);
  view()->addSubview(webView_);

  // The completed address is kept in Url_, so Url() returns it from then on.
  if (Url_.endsWith(QLatin1Char('=')))
    Url_ += UserDefaults::standard().stringForKey(QStringLiteral("UserName"));
  webView_->loadRequest(WebRequest::get(webVCEscaped(Url_)));
}

void webVC::back() {
  // The page's own history is walked first, and the screen is left only when none remains.
  if (webView_ && webView_->canGoBack()) {
    webView_->goBack();
    return;
  }
  NavigationController *navigation = navigationController();
  if (navigation == nullptr) return;
  // Only the exact type "0" pops one screen; any other value, the empty one included, goes to the
  // root.
  if (webType_ == QLatin1String("0"))
    navigation->popViewControllerAnimated(true);
  else
    navigation->popToRootViewControllerAnimated(true);
}

void webVC::backHome() {
  // Outside a stack the home button does nothing.
  if (NavigationController *navigation = navigationController())
    navigation->popToRootViewControllerAnimated(true);
}

bool webVC::webView_shouldStartLoadWithRequest_navigationType(WebView &, const WebRequest &request,
                                                              NavigationType) {
  // Only the address's shape: a page's query may carry a session or a customer's number.
  Log::info(QStringLiteral("webVC: ") + Log::addressShape(QString::fromUtf8(request.url.toEncoded())));
  return true;
}

void webVC::webViewDidFinishLoad(WebView &webView) {
  // This runs after every finished load, pages reached by links included, and its result is
  // ignored.
  webView.evaluateJavaScript(QStringLiteral("hideHeader()"));
}
