#include "platform/ui/WebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QWebEngineCookieStore>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>

#include "platform/Paths.h"

namespace {

// Where the shared profile keeps its cookies and local storage, and its
// cache: the places the phone keeps them in.
QString storageFolder() { return Paths::libraryDir() + QStringLiteral("/WebKit"); }
QString cacheFolder() { return Paths::cachesDir() + QStringLiteral("/WebKit"); }

struct Profiles {
  QString dataDir;
  QWebEngineProfile *current = nullptr;
};

Profiles &profiles() {
  static Profiles state;
  return state;
}

// The one profile of the data folder in use. Tests give each case a data
// folder of its own: a new folder gets a new profile. An earlier profile
// stays, as pages may still use it; Qt wants it to outlive them.
QWebEngineProfile *sharedProfile() {
  Profiles &state = profiles();
  const QString dataDir = Paths::appDataDir();
  if (state.current != nullptr && state.dataDir == dataDir) return state.current;
  state.dataDir = dataDir;
  state.current = new QWebEngineProfile(QStringLiteral("salesapp"), QCoreApplication::instance());
  state.current->setPersistentStoragePath(storageFolder());
  state.current->setCachePath(cacheFolder());
  state.current->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
  return state.current;
}

NavigationType navigationTypeOf(QWebEnginePage::NavigationType type) {
  switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
      return NavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
      return NavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
      return NavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload:
      return NavigationType::Reload;
    default:
      return NavigationType::Other;
  }
}

}  // namespace

// Hands the main frame's navigations to the view. Qt 6 asks here for server
// redirects too (NavigationTypeRedirect), on the main thread, so they need no
// request interceptor (which would run on the network thread).
class WebViewPage : public QWebEnginePage {
 public:
  WebViewPage(QWebEngineProfile *profile, WebView &view) : QWebEnginePage(profile, &view), view_(view) {}

 protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
    return view_.decideNavigation(url, navigationTypeOf(type), isMainFrame);
  }

 private:
  WebView &view_;
};

WebView::WebView(QWidget *parent) : View(parent) { setUp(); }

WebView::WebView(const QRectF &frame, QWidget *parent) : View(frame, parent) { setUp(); }

WebView::~WebView() {
  // The page goes before the view that shows it, and while the profile lives.
  delete engineView_;
  delete page_;
}

void WebView::setUp() {
  engineView_ = new QWebEngineView(this);
  page_ = new WebViewPage(sharedProfile(), *this);
  engineView_->setPage(page_);
  engineView_->setGeometry(rect());
  engineView_->show();
  connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
    switch (info.status()) {
      case QWebEngineLoadingInfo::LoadStartedStatus:
        loadingStarted();
        break;
      case QWebEngineLoadingInfo::LoadSucceededStatus:
        loadingEnded(true, {});
        break;
      case QWebEngineLoadingInfo::LoadStoppedStatus:
        loadingEnded(false, QStringLiteral("cancelled"));
        break;
      case QWebEngineLoadingInfo::LoadFailedStatus:
        loadingEnded(false, info.errorString().isEmpty() ? QStringLiteral("failed") : info.errorString());
        break;
    }
  });
  connect(page_, &QWebEnginePage::contentsSizeChanged, this, [this] { fitPage(); });
  connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
    if (!current_ || current_->url != url) current_ = WebRequest::get(url);
  });
}

void WebView::loadRequest(const WebRequest &request) {
  pending_ = request;
  QWebEngineHttpRequest httpRequest(request.url);
  if (request.method.compare("POST", Qt::CaseInsensitive) == 0) {
    httpRequest.setMethod(QWebEngineHttpRequest::Post);
    httpRequest.setHeader("Content-Type", "application/x-www-form-urlencoded");
    httpRequest.setPostData(request.body);
  }
  page_->load(httpRequest);
}

WebRequest WebView::request() const {
  if (current_) return *current_;
  if (pending_) return *pending_;
  return {};
}

void WebView::reload() { page_->triggerAction(QWebEnginePage::Reload); }

void WebView::stopLoading() { page_->triggerAction(QWebEnginePage::Stop); }

bool WebView::canGoBack() const { return page_->action(QWebEnginePage::Back)->isEnabled(); }

void WebView::goBack() { page_->triggerAction(QWebEnginePage::Back); }

void WebView::setScalesPageToFit(bool scales) {
  scalesPageToFit_ = scales;
  if (scales)
    fitPage();
  else
    page_->setZoomFactor(1.0);
}

void WebView::evaluateJavaScript(const QString &script, QObject *context,
                                 std::function<void(const QVariant &)> done) {
  if (!done) {
    page_->runJavaScript(script);
    return;
  }
  const bool guarded = context != nullptr;
  QPointer<QObject> alive(context);
  page_->runJavaScript(script, [guarded, alive, done = std::move(done)](const QVariant &result) {
    if (guarded && alive.isNull()) return;
    done(result);
  });
}

void WebView::callFunction(const QString &name, const QStringList &textArguments, QObject *context,
                           std::function<void(const QVariant &)> done) {
  QStringList literals;
  literals.reserve(textArguments.size());
  for (const QString &argument : textArguments) literals.append(javaScriptStringLiteral(argument));
  evaluateJavaScript(name + QLatin1Char('(') + literals.join(QLatin1Char(',')) + QLatin1Char(')'), context,
                     std::move(done));
}

QString WebView::javaScriptStringLiteral(const QString &text) {
  QString literal;
  literal.reserve(text.size() + 2);
  literal += QLatin1Char('"');
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '"':
        literal += QLatin1String("\\\"");
        break;
      case '\\':
        literal += QLatin1String("\\\\");
        break;
      case '\n':
        literal += QLatin1String("\\n");
        break;
      case '\r':
        literal += QLatin1String("\\r");
        break;
      case '\t':
        literal += QLatin1String("\\t");
        break;
      case 0x2028:
      case 0x2029:
        // Line terminators inside a string literal for older script engines.
        literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        break;
      default:
        if (c.unicode() < 0x20)
          literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
          literal += c;
    }
  }
  literal += QLatin1Char('"');
  return literal;
}

void WebView::clearCookiesAndCache() {
  Profiles &state = profiles();
  if (state.current != nullptr && state.dataDir == Paths::appDataDir()) {
    state.current->cookieStore()->deleteAllCookies();
    state.current->clearHttpCache();
    return;
  }
  // No engine runs on these folders: what an earlier run left is on disk only.
  QDir(storageFolder()).removeRecursively();
  QDir(cacheFolder()).removeRecursively();
}

bool WebView::engineStarted() { return profiles().current != nullptr; }

void WebView::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  engineView_->setGeometry(rect());
  fitPage();
}

bool WebView::decideNavigation(const QUrl &url, NavigationType type, bool isMainFrame) {
  if (!isMainFrame) return true;
  WebRequest request = WebRequest::get(url);
  if (pending_ && pending_->url == url) request = *pending_;
  pending_.reset();
  WebViewDelegate *delegate = delegate_.get();
  const bool allowed = delegate == nullptr ||
                       delegate->webView_shouldStartLoadWithRequest_navigationType(*this, request, type);
  if (allowed) current_ = request;
  return allowed;
}

void WebView::loadingStarted() {
  if (loading_) return;
  loading_ = true;
  if (WebViewDelegate *delegate = delegate_.get()) delegate->webViewDidStartLoad(*this);
}

void WebView::loadingEnded(bool ok, const QString &error) {
  if (!loading_) return;
  loading_ = false;
  fitPage();
  WebViewDelegate *delegate = delegate_.get();
  if (delegate == nullptr) return;
  if (ok)
    delegate->webViewDidFinishLoad(*this);
  else
    delegate->webView_didFailLoadWithError(*this, error);
}

void WebView::fitPage() {
  if (!scalesPageToFit_ || width() <= 0) return;
  // contentsSize is in zoomed pixels: take the zoom out to get the page's own width.
  const double zoom = page_->zoomFactor();
  const double pageWidth = page_->contentsSize().width() / zoom;
  if (pageWidth <= 0) return;
  page_->setZoomFactor(std::clamp(width() / pageWidth, 0.25, 1.0));
}
