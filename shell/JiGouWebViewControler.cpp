#include "shell/JiGouWebViewControler.h"

#include "platform/Config.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "shell/AppDelegate.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

JiGouWebViewControler::JiGouWebViewControler(QObject *parent) : PushedScreen(parent) {}

WebView *JiGouWebViewControler::webView() const { return webView_; }

void JiGouWebViewControler::viewDidLoad() {
  ViewController::viewDidLoad();
  // Dark under the status bar's light glyphs, as on the other screens.
  view()->setBackgroundColor(Qt::black);
  const QSizeF size = view()->frame().size();
  // The page reaches a title bar's height below the view, as it always has.
  webView_ = new WebView(QRectF(0, kTitleBarHeight, size.width(), size.height()));
  view()->addSubview(webView_);
  // The phone turns its network activity indicator on here; this status bar
  // has none.
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);

  titleBar_ = addTitleBar(view(), this, QStringLiteral("加入机构"), false, false, 0);
  titleBar_->setLeftIsHiden(false);

  URL_ = QStringLiteral("%1/userSettingqlm/toJoinOrg")
             .arg(Config::shared().value(QStringLiteral("web/site_base_url")));
  webView_->setShowsScrollIndicators(false);
  AppDelegate &app = AppDelegate::shareMyApplication();
  if (app.isSeleat()) app.setIsSeleat(false);
  webView_->loadRequest(WebRequest::get(QUrl(URL_)));
}
