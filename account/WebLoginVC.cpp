/*
 * Shows the site's user page in a web view that fills the screen below the status and title bars.
 * loadView builds the root view and the title. viewDidLoad adds the back button and then calls
 * LayoutV, which creates the web view and loads userPageUrl. After each page finishes loading, its
 * hideHeader() script is run. When the setting names no site, the web view stays blank and a log
 * line is written.
 */
#include "account/WebLoginVC.h"

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "protocol/ReplyValues.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"

WebLoginVC::WebLoginVC(QObject *parent) : NavigationBarScreen(parent) {}

WebView *WebLoginVC::webView() const { return webView_; }

QUrl WebLoginVC::userPageUrl() {
  const QString site = ReplyValues::webAddressOf(Config::shared().value(QStringLiteral("web/o2o_site_url")));
  if (site.isEmpty()) return {};
  // Only the path is replaced, and the query and fragment are cleared. For example, a site of
  // "…/shop?x=1#a" becomes "…/user/userpage/" on the same scheme, host and port.
  QUrl page(site);
  page.setPath(QStringLiteral("/user/userpage/"));
  page.setQuery(QString());
  page.setFragment(QString());
  return page;
}

void WebLoginVC::loadView() {
  auto *root = new View(QRectF(0, 0, AppDelegate::sharePhoneWidth(), AppDelegate::sharePhoneHeight()));
  root->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#F4F4F4")));
  setView(root);
  setTitle(QStringLiteral("Quelmara"));
}

void WebLoginVC::viewDidLoad() {
  // The base setup runs before the back button and the web view are added.
  ViewController::viewDidLoad();
  Button *backButton = newBarImageButton(QStringLiteral("back.png"), QStringLiteral("back-on.png"));
  backButton->addTarget(
      Button::Event::TouchUpInside, [this] { back(); }, this);
  navigationItem().setLeftBarButtonItem(backButton);
  LayoutV();
}

void WebLoginVC::LayoutV() {
  // The application frame is the screen below the status bar; the bar takes its height more.
  const double height = AppDelegate::sharePhoneHeight() - kStatusBarHeight - kTitleBarHeight;
  // The web view must exist before it is used, and LayoutV is where it is created.
  webView_ = new WebView(QRectF(0, 0, AppDelegate::sharePhoneWidth(), height));
  webView_->setScalesPageToFit(true);
  webView_->setDelegate(this);
  view()->addSubview(webView_);
  const QUrl page = userPageUrl();
  if (page.isEmpty()) {
    Log::info(QStringLiteral("WebLoginVC: [web] o2o_site_url names no web site, nothing loaded"));
    return;
  }
  webView_->loadRequest(WebRequest::get(page));
}

void WebLoginVC::back() {
  // When the screen is not inside a navigation controller, nothing happens.
  if (NavigationController *navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void WebLoginVC::webViewDidFinishLoad(WebView &webView) {
  // This runs after every finished load, including pages reached later inside the view, and the
  // script's result is not used.
  webView.evaluateJavaScript(QStringLiteral("hideHeader()"));
}
