/*
 * Shows the goods web page below a title bar and above the tab bar, loading it with the stored
 * session id. A load happens on the first appearance, while URL_ is still empty, or whenever the
 * application's isSeleat flag is set. The alert dismissal sets that flag and switches tabs, and
 * the next appearance clears the flag and reloads. A progress HUD covers each load, and the status
 * bar takes the default style while the screen is shown and black opaque once it leaves.
 */
#include "shell/TextDeclareViewController.h"

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "shell/ShowWebVC.h"
#include "tools/TitleBar.h"

TextDeclareViewController::TextDeclareViewController(QObject *parent) : PushedScreen(parent) {}

WebView *TextDeclareViewController::myWebView() const { return myWebView_; }

// Indices come from the original text, so they stay valid while the copy shrinks. QString::remove
// drops every occurrence of a tag, so "<b>x</b><b>y</b>" becomes "xy" after its first two tags,
// and the later repeats remove nothing more.
QString TextDeclareViewController::filterHTML(const QString &html) {
  // The scan walks the text as given; the tags come out of the copy.
  QString text = html;
  qsizetype scan = 0;
  while (scan < html.size()) {
    const qsizetype open = html.indexOf(QLatin1Char('<'), scan);
    if (open < 0) break;
    // Without a ">" the piece runs to the end.
    qsizetype close = html.indexOf(QLatin1Char('>'), open);
    if (close < 0) close = html.size();
    text.remove(html.mid(open, close - open) + QLatin1Char('>'));
    scan = close;
  }
  return text;
}

void TextDeclareViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  initTitleBar();
  // The phone turns its network activity indicator on here; this status bar
  // has none.
}

void TextDeclareViewController::initTitleBar() {
  const double width = AppDelegate::sharePhoneWidth();
  titleBar_ = new TitleBar(false, false, 2);
  titleBar_->setLeftIsHiden(true);
  titleBar_->setFrame(QRectF(0, kStatusBarHeight, width, kTitleBarHeight));
  titleBar_->setTitle(QStringLiteral("精选"));
  titleBar_->setTarget(this);
  view()->addSubview(titleBar_);

  const double top = titleBar_->frame().bottom();
  // The web view fills the space between the title bar and the tab bar. For example, with a phone
  // height of 667, a top of 64 and a tab bar of 49, the page is 554 high.
  myWebView_ = new WebView(QRectF(0, top, width, AppDelegate::sharePhoneHeight() - top - kTabBarHeight));
  myWebView_->setDelegate(this);
  view()->addSubview(myWebView_);
}

void TextDeclareViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  StatusBar *statusBar = ApplicationWindow::shared().statusBar();
  statusBar->setStatusBarHidden(false);
  statusBar->setStatusBarStyle(StatusBar::kDefault);
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);

  AppDelegate &app = AppDelegate::shareMyApplication();
  // The alert dismissal sets this flag; clearing it here means only this next appearance reloads.
  if (app.isSeleat()) {
    // The page has no scroll indicators, as on the phone.
    myWebView_->setShowsScrollIndicators(false);
    app.setIsSeleat(false);
    load();
  } else if (URL_.isEmpty()) {
    load();
  }
}

void TextDeclareViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  ApplicationWindow::shared().statusBar()->setStatusBarStyle(StatusBar::kBlackOpaque);
}

QString TextDeclareViewController::goodsAddress() {
  // The session id stored under "sessionid" is escaped before it is joined in; an absent id leaves
  // "sessionid=" with nothing after it.
  return QStringLiteral("%1/mallqlm/goods?flag=1&sessionid=%2")
      .arg(Config::shared().value(QStringLiteral("web/site_base_url")),
           ShowWebVC::encodeURL(UserDefaults::standard().stringForKey(QStringLiteral("sessionid"))));
}

void TextDeclareViewController::load() {
  URL_ = goodsAddress();
  Log::info(QStringLiteral("精选: ") + Log::redactedQuery(URL_));
  myWebView_->loadRequest(WebRequest::get(QUrl(URL_)));
}

// The HUD appears when a load starts and is hidden both on finish and on failure, so a failed load
// does not leave it showing.
void TextDeclareViewController::webViewDidStartLoad(WebView &) { ProgressHUD::showHUDAddedTo(view(), true); }

void TextDeclareViewController::webViewDidFinishLoad(WebView &) { ProgressHUD::hideHUDForView(view(), true); }

void TextDeclareViewController::webView_didFailLoadWithError(WebView &, const QString &) {
  ProgressHUD::hideHUDForView(view(), true);
}

void TextDeclareViewController::alertView_didDismissWithButtonIndex(AlertView &, int) {
  AppDelegate &app = AppDelegate::shareMyApplication();
  // The flag is set before the tab switch, so any appearance of this screen that the switch brings
  // about already sees it and reloads.
  app.setIsSeleat(true);
  if (ChildTabBarController *tabs = app.tabBarVC()) tabs->setSelectedIndex(2);
}
