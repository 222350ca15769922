/*
 * Shows the mall's order page in a web view below the title bar, signed in by POSTing the session
 * id and the destination address to the web entry. Mall links ending in "=a" or "=b" are refused
 * and start a reader run: scan, choose from a list, connect, read the ID card, disconnect, pause,
 * then hand the name and ID number to the page's refreshWebView. Completion links open in a
 * ShowWebVC screen instead. One spinner and one text overlay are tracked and hidden one at a time.
 * refusedLoad_ and failStat_ carry state from one callback to the next.
 */
#include "reader/WebViewController.h"

#include <utility>

#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/bluetooth/BleCentral.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/WebView.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "reader/IdCardRecord.h"
#include "reader/ReaderChoiceList.h"
#include "reader/ReaderLink.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShowWebVC.h"
#include "tools/QVRPopListView.h"
#include "tools/TitleBar.h"

namespace {

// Any address containing this marker is refused and opened in its own screen.
const QString kCompletionMarker = QStringLiteral("emallcardorder/completion.do");
// The grouped table's background, behind the page while it loads.
const QColor kPageBackground(0xef, 0xef, 0xf4);

// Gives -1 for other schemes, so two addresses without a port and of such a scheme compare equal
// as -1.
int defaultPort(const QUrl &url) {
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return 443;
  if (scheme == QLatin1String("http")) return 80;
  return -1;
}

bool sameSite(const QUrl &a, const QUrl &b) {
  if (!a.isValid() || !b.isValid() || a.host().isEmpty()) return false;
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
         a.port(defaultPort(a)) == b.port(defaultPort(b));
}

}  // namespace

WebViewController::WebViewController(std::unique_ptr<BleCentral> central, QObject *parent)
    : PushedScreen(parent), pendingCentral_(std::move(central)) {}

WebViewController::~WebViewController() {
  qvr_.reset();
  tools_.reset();
  // A page that goes while it searches or pauses after a read leaves no
  // spinner behind: it would take every touch of the window. Its texts go by
  // themselves.
  if (spinner_) spinner_->hide(false);
}

// The stored "qq" value is appended to the query as it is, without encoding.
QString WebViewController::destinationAddress() {
  return bussineDataService::sharedDataService().serversBase() + QStringLiteral("showProSimDetForApp.do?server_type=0&developId=") +
         UserDefaults::standard().stringForKey(QStringLiteral("qq"));
}

QString WebViewController::encodeURL(const QString &text) { return ShowWebVC::encodeURL(text); }

// ---- building ----

void WebViewController::loadView() { setView(newScreenRoot()); }

void WebViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

void WebViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  View *root = view();
  // A central passed to the constructor is used once and moved out; otherwise a new one comes from
  // ReaderLink.
  tools_ = std::make_shared<BleTool>(
      this, pendingCentral_ ? std::move(pendingCentral_) : ReaderLink::makeCentral());

  // The web view runs from the bottom of the title bar to the phone's height.
  webView_ = new WebView(
      QRectF(0, kTitleBarHeight, root->width(), AppDelegate::sharePhoneHeight() - kTitleBarHeight));
  webView_->setDelegate(this);
  webView_->setBackgroundColor(kPageBackground);
  root->addSubview(webView_);

  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);
  // Added last: it covers the page's top strip.
  titleBar_ = addTitleBar(root, this, QStringLiteral("简易下单"), false, false, 0);

  initWithRequestWeb();
}

void WebViewController::initWithRequestWeb() {
  URL_ = destinationAddress();
  webView_->setShowsScrollIndicators(false);
  AppDelegate::shareMyApplication().setIsSeleat(false);
  // Without a sign-in the mall would open without the agent's session.
  if (UserDefaults::standard().stringForKey(QStringLiteral("sessionId")).isEmpty()) {
    Log::info(QStringLiteral("简易下单: not signed in"));
    auto *alert =
        new AlertView(QStringLiteral("提示"), QStringLiteral("请先登录"), nullptr, QStringLiteral("确定"));
    alert->show();
    return;
  }
  // Both values are URL-encoded, so a '&' or '=' inside them cannot split the form body.
  const QString body = QStringLiteral("sessionId=%1&destUrl=%2")
                           .arg(encodeURL(UserDefaults::standard().stringForKey(QStringLiteral("sessionId"))),
                                encodeURL(URL_));
  webView_->loadRequest(WebRequest::post(QUrl(ShowWebVC::webEntryAddress()), body.toUtf8()));
}

// ---- loads ----

bool WebViewController::isOnMall(const QUrl &address) const { return sameSite(address, QUrl(URL_)); }

bool WebViewController::webView_shouldStartLoadWithRequest_navigationType(WebView &webView,
                                                                          const WebRequest &request,
                                                                          NavigationType type) {
  Q_UNUSED(type);
  const QString s = request.url.toString(QUrl::FullyEncoded);
  const bool reads = s.endsWith(QStringLiteral("=a")) || s.endsWith(QStringLiteral("=b"));
  const bool completes = s.contains(kCompletionMarker);
  // The flag is rewritten on every decision, so it only ever describes the latest one.
  refusedLoad_ = reads || completes;
  if (!refusedLoad_) return true;
  // Both the link and the page showing it must be on the mall's site.
  if (!isOnMall(request.url) || !isOnMall(webView.request().url)) {
    Log::info(QStringLiteral("简易下单: a link off the mall's site is not followed"));
    return false;
  }
  if (reads) {
    // After the decision: the search waits on the run loop, which the web
    // engine's question must not.
    Dispatch::async_main(this, [this] { getMessage(); });
  } else {
    // The new screen gets the full encoded address.
    pushScreen(*this,
               ScreenRegistry::create(QStringLiteral("ShowWebVC"),
                                      {{QString::fromLatin1(ScreenRegistry::kUrlStrArgument), s}}),
               {.hidesBottomBar = true, .missing = QStringLiteral("ShowWebVC")});
  }
  // Both handled cases return false, so the current page stays.
  return false;
}

void WebViewController::webViewDidFinishLoad(WebView &webView) {
  Q_UNUSED(webView);
  callPageFunction(QStringLiteral("setLocationIOS"),
                   {UserDefaults::standard().stringForKey(QStringLiteral("currentCity"))});
  hideOverlay();
}

void WebViewController::webView_didFailLoadWithError(WebView &webView, const QString &error) {
  Q_UNUSED(webView);
  // A link this page kept from loading ends its load as cut short: the
  // page still shows what it showed.
  if (std::exchange(refusedLoad_, false) && error == QLatin1String("cancelled")) return;
  Log::info(QStringLiteral("简易下单: the page did not load: %1").arg(Log::serverText(error)));
  hideOverlay();
  ShowProgressHUDwithMessage(QStringLiteral("加载出错"));
}

void WebViewController::callPageFunction(const QString &name, const QStringList &arguments) {
  // If the page has navigated off the mall's site, nothing is sent to it.
  if (!webView_ || !isOnMall(webView_->request().url)) {
    Log::info(QStringLiteral("简易下单: %1 not called, the page left the mall").arg(name));
    return;
  }
  webView_->callFunction(name, arguments, this);
}

// ---- the reader ----

void WebViewController::getMessage() {
  // The local copy keeps the tool alive through the scan, even if the page goes meanwhile.
  const std::shared_ptr<BleTool> tool = tools_;
  if (!tool) return;
  const QPointer<WebViewController> alive(this);
  showSpinner();
  // Other events run during the scan, which is why the page's liveness is checked right after it.
  const QVariantList found = tool->ScanDeiceList(kScanSeconds);
  if (!alive) return;  // its spinner went with it
  const QVariantList readers = ReaderChoiceList::namedDevices(found);
  hideOverlay();
  if (readers.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("搜索不到蓝牙,请重试"));
    return;
  }
  // The list is kept in qvr_ until a row is chosen.
  qvr_ = ReaderChoiceList::show(readers, this);
}

void WebViewController::sureDoneWith(const QVariantMap &row) {
  // The list is still answering the tap that brought us here.
  ReaderChoiceList::close(qvr_);
  const std::shared_ptr<BleTool> tool = tools_;
  if (!tool) return;
  // The outcome comes through BR_connectResult, perhaps while this still waits.
  tool->connectBt(row.value(QStringLiteral("uuid")).toString());
}

void WebViewController::BR_connectResult(bool connected) {
  // When failStat_ is set, the not-connected report that follows a deliberate disconnect after a
  // read is swallowed once and the flag is cleared. A real failure shows the retry text.
  if (connected) {
    ShowProgressHUDwithMessage(QStringLiteral("链接蓝牙读卡器成功"));
    // The driver tells this from inside the connect, which still holds it.
    const QPointer<WebViewController> self(this);
    if (tools_)
      tools_->afterConnectReturns([self] {
        if (self) self->readCard();
      });
  } else if (!failStat_) {
    ShowProgressHUDwithMessage(QStringLiteral("链接蓝牙读卡器失败,请重试"));
  } else {
    failStat_ = false;
  }
}

void WebViewController::disconnectAfterRead(BleTool &tool) {
  // Only a link that is up brings a lost-link report to be kept quiet.
  failStat_ = tool.connectStatus();
  tool.disconnectBt();
}

void WebViewController::readCard() {
  const std::shared_ptr<BleTool> tool = tools_;
  if (!tool) return;
  const QPointer<WebViewController> alive(this);
  // The read lets other events run, so the page may be gone when it returns.
  const QVariantMap card = tool->readIDCardS();
  if (!alive) return;
  const QString baseInfo = ReplyValues::textOf(card.value(QStringLiteral("baseInfo")));
  hideOverlay();
  // The reader is released before the pause and before the page is filled.
  disconnectAfterRead(*tool);
  if (!alive) return;
  if (baseInfo.isEmpty()) {
    pauseAfterRead();
    if (!alive) return;
    hideOverlay();
    ShowProgressHUDwithMessage(QStringLiteral("读取身份证信息失败，请重试"));
    return;
  }
  showSpinner();
  pauseAfterRead();
  if (!alive) return;
  // If parsing fails, the name and number are empty strings, and the page is still called with
  // them.
  const QVariantMap fields = IdCardRecord::parseBaseInfo(baseInfo).value_or(QVariantMap());
  fillWebView_CardId(ReplyValues::textOf(fields.value(QStringLiteral("name"))),
                     ReplyValues::textOf(fields.value(QStringLiteral("idNum"))));
  // Each hideOverlay call hides at most one overlay. This second call takes the remaining text
  // overlay, if one is left.
  hideOverlay();
}

void WebViewController::fillWebView_CardId(const QString &name, const QString &idNum) {
  callPageFunction(QStringLiteral("refreshWebView"), {name, idNum});
  hideOverlay();
}

// ---- overlays ----

void WebViewController::ShowProgressHUDwithMessage(const QString &text) {
  // Only the newest text overlay is tracked.
  lastText_ = ProgressHUD::showText(&ApplicationWindow::shared(), text, kOverlayMs);
}

void WebViewController::showSpinner() {
  // The earlier spinner is hidden first, so at most one spinner is tracked.
  if (spinner_) spinner_->hide(true);
  spinner_ = ProgressHUD::showHUDAddedTo(&ApplicationWindow::shared(), true);
}

void WebViewController::hideOverlay() {
  // The spinner is checked before the text overlay. The loop stops after the first one it hides
  // and skips any overlay already hiding.
  for (QPointer<ProgressHUD> *overlay : {&spinner_, &lastText_}) {
    if (*overlay && !(*overlay)->isHiding()) {
      (*overlay)->hide(true);
      *overlay = nullptr;
      return;
    }
  }
}

void WebViewController::pauseAfterRead() {
  // The condition is always false, so the wait lasts the full kPauseAfterReadMs while events keep
  // running.
  const bool never = false;
  RunLoop::waitUntil(never, kPauseAfterReadMs);
}

void WebViewController::centralManagerDidUpdateState(int state) {
  QString text;
  switch (state) {
    case 0:
      text = QStringLiteral("初始化中，请稍后……");
      break;
    case 1:
      text = QStringLiteral("设备不支持状态，过会请重试……");
      break;
    // States 2 and 3 share the unauthorised text; any other state shows an empty text.
    case 2:
    case 3:
      text = QStringLiteral("设备未授权状态，过会请重试……");
      break;
    case 4:
      text = QStringLiteral("尚未打开蓝牙，请在设置中打开……");
      break;
    case 5:
      text = QStringLiteral("蓝牙已经成功开启，稍后……");
      break;
    default:
      break;
  }
  ShowProgressHUDwithMessage(text);
}
