/*
 * WebView runs over an engine that comes from a module loaded at runtime. setUp creates a bridge
 * and, if the module loads, an engine that reports back through that bridge. The bridge passes
 * navigation questions, load start and end, size and URL changes to WebView's private handlers.
 * Those handlers keep pending_ and current_ in step and tell the delegate. Every public call
 * checks engine_ first, so a view without the module falls back to a no-op or a default.
 */
#include "platform/ui/WebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <algorithm>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ui/WebViewEngine.h"

namespace {

// Where the shared profile keeps its cookies and local storage, and its
// cache: the places the phone keeps them in.
WebViewEngineFolders profileFolders() {
  return {Paths::libraryDir() + QStringLiteral("/WebKit"), Paths::cachesDir() + QStringLiteral("/WebKit")};
}

// The web engine module: beside the installed program, else, for a program
// of this build, where the build put it.
const WebEngineModule *webEngineModule(bool load) {
  // The lookup runs at most once per process: after the first attempt, whether it worked or not,
  // calls return the stored result. A call with load false only reports what an earlier call
  // loaded.
  static const WebEngineModule *module = nullptr;
  static bool tried = false;
  if (module != nullptr || tried || !load) return module;
  tried = true;
  QStringList candidates = {
      QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/salesapp/libsalesapp_webengine.so"),
  };
  // The build folder is tried only after the installed path, and only when the program itself runs
  // from inside that folder.
  if (WebView::looksInBuildFolder(QCoreApplication::applicationDirPath(), QStringLiteral(SALESAPP_BUILD_DIR)))
    candidates << QStringLiteral(SALESAPP_WEBENGINE_MODULE);
  for (const QString &path : candidates) {
    QLibrary library(path);
    // A library that loads but lacks the entry symbol is skipped, and the next candidate is tried.
    if (!library.load()) continue;
    if (auto entry = reinterpret_cast<WebEngineModuleEntry>(library.resolve(kWebEngineModuleEntry))) {
      module = entry();
      return module;
    }
  }
  Log::info(QStringLiteral("web view: the web engine module cannot be loaded; pages stay blank"));
  return nullptr;
}

// Only web pages load in a web view: another scheme could start an outside
// program or run an address's script, whatever a page or a reply puts in it.
bool refusesScheme(const QUrl &url) {
  const QString scheme = url.scheme().toLower();
  // The lower-cased scheme is compared, so HTTPS and Http pass; a URL with no scheme has an empty
  // one and is refused.
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("about"))
    return false;
  Log::info(QStringLiteral("web view: refused a \"%1:\" address").arg(scheme.left(20)));
  return true;
}

}  // namespace

bool WebView::looksInBuildFolder(const QString &programDir, const QString &buildDir) {
  const QString program = QFileInfo(programDir).canonicalFilePath();
  const QString build = QFileInfo(buildDir).canonicalFilePath();
  // A folder that is not there (canonical path empty) holds no program.
  if (program.isEmpty() || build.isEmpty()) return false;
  // The trailing slash keeps a sibling such as /work/build2 from matching /work/build by prefix.
  const QString inside = build.endsWith(u'/') ? build : build + u'/';
  return program == build || program.startsWith(inside);
}

// Passes what the engine tells on to its web view.
class WebViewEngineBridge : public WebViewEngineClient {
 public:
  explicit WebViewEngineBridge(WebView &view) : view_(view) {}
  bool engineAsksNavigation(const QUrl &url, NavigationType type, bool isMainFrame) override {
    return view_.decideNavigation(url, type, isMainFrame);
  }
  void engineLoadStarted() override { view_.loadingStarted(); }
  void engineLoadEnded(bool ok, const QString &error) override { view_.loadingEnded(ok, error); }
  void engineContentsSizeChanged() override { view_.fitPage(); }
  void engineUrlChanged(const QUrl &url) override {
    // An unchanged URL keeps current_, so a POST set by decideNavigation keeps its method and
    // body; a new URL is recorded as a plain GET.
    if (!view_.current_ || view_.current_->url != url) view_.current_ = WebRequest::get(url);
  }

 private:
  WebView &view_;
};

WebView::WebView(QWidget *parent) : View(parent) { setUp(); }

WebView::WebView(const QRectF &frame, QWidget *parent) : View(frame, parent) { setUp(); }

// The engine goes first: it still calls back through the bridge while it goes.
WebView::~WebView() { engine_.reset(); }

void WebView::setUp() {
  bridge_ = std::make_unique<WebViewEngineBridge>(*this);
  if (const WebEngineModule *module = webEngineModule(true)) {
    engine_.reset(module->create(this, bridge_.get(), profileFolders()));
    engine_->widget()->setGeometry(rect());
  }
}

void WebView::loadRequest(const WebRequest &request) {
  if (refusesScheme(request.url)) return;
  // pending_ is stored even without an engine, so request() still reports what was asked for.
  pending_ = request;
  if (!engine_) return;
  // Only POST, in any letter case, sets the post flag; every other method is passed with it false.
  engine_->load(request.url, request.method.compare("POST", Qt::CaseInsensitive) == 0, request.body);
}

WebRequest WebView::request() const {
  if (current_) return *current_;
  if (pending_) return *pending_;
  return {};
}

void WebView::reload() {
  if (engine_) engine_->reload();
}

void WebView::stopLoading() {
  if (engine_) engine_->stop();
}

bool WebView::canGoBack() const { return engine_ && engine_->canGoBack(); }

void WebView::goBack() {
  if (engine_) engine_->goBack();
}

void WebView::setScalesPageToFit(bool scales) {
  scalesPageToFit_ = scales;
  if (scales)
    fitPage();
  else if (engine_)
    engine_->setZoomFactor(1.0);
}

bool WebView::showsScrollIndicators() const { return !engine_ || engine_->showsScrollBars(); }

void WebView::setShowsScrollIndicators(bool shows) {
  if (engine_) engine_->setShowsScrollBars(shows);
}

double WebView::zoomFactor() const { return engine_ ? engine_->zoomFactor() : 1.0; }

void WebView::evaluateJavaScript(const QString &script, QObject *context,
                                 std::function<void(const QVariant &)> done) {
  if (!engine_) return;
  if (!done) {
    engine_->runJavaScript(script, {});
    return;
  }
  // A null context means no guard, so done always runs; a context that was given and is destroyed
  // before the result arrives silences done.
  const bool guarded = context != nullptr;
  QPointer<QObject> alive(context);
  engine_->runJavaScript(script, [guarded, alive, done = std::move(done)](const QVariant &result) {
    if (guarded && alive.isNull()) return;
    done(result);
  });
}

void WebView::callFunction(const QString &name, const QStringList &textArguments, QObject *context,
                           std::function<void(const QVariant &)> done) {
  QStringList literals;
  literals.reserve(textArguments.size());
  // Each argument is quoted and escaped: for name f and arguments x"y and z the script is
  // f("x\"y","z").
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
  const WebViewEngineFolders folders = profileFolders();
  // Passing false never loads the module, so the live profile is cleared only through a module a
  // web view already loaded.
  const WebEngineModule *module = webEngineModule(false);
  // When no module is loaded, or it reports that it did not clear, the folders are deleted from
  // disk directly.
  if (module != nullptr && module->clearProfile(folders)) return;
  // No engine runs on these folders: what an earlier run left is on disk only.
  QDir(folders.storage).removeRecursively();
  QDir(folders.cache).removeRecursively();
}

void WebView::clearCache() {
  const WebViewEngineFolders folders = profileFolders();
  const WebEngineModule *module = webEngineModule(false);
  if (module != nullptr && module->clearCache(folders)) return;
  QDir(folders.cache).removeRecursively();
}

bool WebView::engineStarted() { return webEngineModule(false) != nullptr; }

void WebView::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  if (engine_) engine_->widget()->setGeometry(rect());
  fitPage();
}

bool WebView::decideNavigation(const QUrl &url, NavigationType type, bool isMainFrame) {
  if (refusesScheme(url)) return false;
  WebRequest request = WebRequest::get(url);
  if (isMainFrame) {
    // The pending method and body are kept only when the engine asks about the same URL. Any
    // main-frame question clears pending_, so a redirect is recorded as a GET.
    if (pending_ && pending_->url == url) request = *pending_;
    pending_.reset();
  }
  WebViewDelegate *delegate = delegate_.get();
  const bool allowed = delegate == nullptr ||
                       delegate->webView_shouldStartLoadWithRequest_navigationType(*this, request, type);
  // A frame inside the page does not change what the view shows.
  if (allowed && isMainFrame) current_ = request;
  return allowed;
}

void WebView::loadingStarted() {
  // loading_ drops repeated start or end notices, so the delegate hears one start and one end per
  // load.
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
  if (!scalesPageToFit_ || width() <= 0 || !engine_) return;
  // contentsSize is in zoomed pixels: take the zoom out to get the page's own width.
  const double zoom = engine_->zoomFactor();
  const double pageWidth = engine_->contentsSize().width() / zoom;
  if (pageWidth <= 0) return;
  // With 1960 zoomed pixels at zoom 2, the page is 980 wide, and a 320-wide view gives about 0.33.
  // A page narrower than the view is clamped to 1.0, and one more than four times wider stops at
  // 0.25.
  engine_->setZoomFactor(std::clamp(width() / pageWidth, 0.25, 1.0));
}
