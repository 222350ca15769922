// The web engine module: Qt WebEngine behind the web view's engine interface.
// Loaded at run time by the first web view (see WebView.cpp).

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QWebEngineCookieStore>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <utility>

#include "platform/ui/WebViewEngine.h"

namespace {

// One profile per pair of folders. Tests give each case a data folder of its
// own, so a new folder gets a new profile; an earlier one stays, as pages may
// still use it and Qt wants it to outlive them.
QHash<QString, QWebEngineProfile *> &profilesByFolder() {
  static QHash<QString, QWebEngineProfile *> profiles;
  return profiles;
}

// The pages of each profile that are still there.
QHash<QWebEngineProfile *, int> &livePages() {
  static QHash<QWebEngineProfile *, int> pages;
  return pages;
}

// At exit, before the web engine's own clean-up: a profile that outlived it would
// have its storage read what the engine already freed, and its cookies and cache
// might not reach the disk. A profile whose page is still there stays, as Qt wants.
void deleteUnusedProfiles() {
  QHash<QString, QWebEngineProfile *> &profiles = profilesByFolder();
  for (auto it = profiles.begin(); it != profiles.end();) {
    if (livePages().value(it.value()) > 0) {
      ++it;
      continue;
    }
    delete it.value();
    it = profiles.erase(it);
  }
}

QWebEngineProfile *profileFor(const WebViewEngineFolders &folders) {
  QWebEngineProfile *&profile = profilesByFolder()[folders.storage];
  if (profile == nullptr) {
    profile = new QWebEngineProfile(QStringLiteral("salesapp"), QCoreApplication::instance());
    // Added after the engine's own routine (made with the first profile), so it runs first.
    static const bool deletedAtExit = (qAddPostRoutine(deleteUnusedProfiles), true);
    Q_UNUSED(deletedAtExit);
    profile->setPersistentStoragePath(folders.storage);
    profile->setCachePath(folders.cache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    // A link of a scheme no page handles never reaches an outside program.
    profile->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  }
  return profile;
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

class ClientPage;

// What a link opening a new window (target="_blank", window.open) would
// show: its first navigation is asked of the client as a link of the page
// itself and, allowed, loads in the page's own view. It shows nothing.
class NewWindowPage : public QWebEnginePage {
 public:
  NewWindowPage(QWebEngineProfile *profile, ClientPage *opener);

 protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

 private:
  QPointer<ClientPage> opener_;
};

// Hands every navigation, a frame's too, to the client. Qt 6 asks here for
// server redirects too (NavigationTypeRedirect), on the main thread, so they
// need no request interceptor (which would run on the network thread).
class ClientPage : public QWebEnginePage {
 public:
  ClientPage(QWebEngineProfile *profile, WebViewEngineClient *client, QObject *parent)
      : QWebEnginePage(profile, parent), client_(client) {
    ++livePages()[profile];
  }
  ~ClientPage() override {
    if (--livePages()[profile()] == 0) livePages().remove(profile());
  }

  // A new window's address the client allowed: loaded here, not asked again.
  void loadAllowedNewWindow(const QUrl &url) {
    allowedNewWindow_ = url;
    load(url);
  }
  bool asks(const QUrl &url, NavigationType type, bool isMainFrame) {
    return client_->engineAsksNavigation(url, navigationTypeOf(type), isMainFrame);
  }

 protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
    if (isMainFrame && !allowedNewWindow_.isEmpty()) {
      const QUrl allowed = std::exchange(allowedNewWindow_, QUrl());
      if (url == allowed) return true;
    }
    return asks(url, type, isMainFrame);
  }
  QWebEnginePage *createWindow(WebWindowType) override { return new NewWindowPage(profile(), this); }

 private:
  WebViewEngineClient *client_;
  QUrl allowedNewWindow_;
};

NewWindowPage::NewWindowPage(QWebEngineProfile *profile, ClientPage *opener)
    : QWebEnginePage(profile, opener), opener_(opener) {}

bool NewWindowPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) {
  if (!isMainFrame) return false;
  deleteLater();
  if (opener_ && opener_->asks(url, type, true)) opener_->loadAllowedNewWindow(url);
  return false;
}

class QtWebViewEngine : public WebViewEngine {
 public:
  QtWebViewEngine(QWidget *parent, WebViewEngineClient *client, const WebViewEngineFolders &folders)
      : view_(new QWebEngineView(parent)), page_(new ClientPage(profileFor(folders), client, parent)) {
    view_->setPage(page_);
    view_->show();
    QObject::connect(
        page_, &QWebEnginePage::loadingChanged, page_, [client](const QWebEngineLoadingInfo &info) {
          switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
              client->engineLoadStarted();
              break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
              client->engineLoadEnded(true, {});
              break;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
              client->engineLoadEnded(false, QStringLiteral("cancelled"));
              break;
            case QWebEngineLoadingInfo::LoadFailedStatus:
              client->engineLoadEnded(
                  false, info.errorString().isEmpty() ? QStringLiteral("failed") : info.errorString());
              break;
          }
        });
    QObject::connect(page_, &QWebEnginePage::contentsSizeChanged, page_,
                     [client] { client->engineContentsSizeChanged(); });
    QObject::connect(page_, &QWebEnginePage::urlChanged, page_,
                     [client](const QUrl &url) { client->engineUrlChanged(url); });
  }
  ~QtWebViewEngine() override {
    // The page goes before the view that shows it, and while the profile lives.
    delete view_;
    delete page_;
  }

  QWidget *widget() override { return view_; }
  void load(const QUrl &url, bool post, const QByteArray &formBody) override {
    QWebEngineHttpRequest request(url);
    if (post) {
      request.setMethod(QWebEngineHttpRequest::Post);
      request.setHeader("Content-Type", "application/x-www-form-urlencoded");
      request.setPostData(formBody);
    }
    page_->load(request);
  }
  void reload() override { page_->triggerAction(QWebEnginePage::Reload); }
  void stop() override { page_->triggerAction(QWebEnginePage::Stop); }
  bool canGoBack() const override { return page_->action(QWebEnginePage::Back)->isEnabled(); }
  void goBack() override { page_->triggerAction(QWebEnginePage::Back); }
  double zoomFactor() const override { return page_->zoomFactor(); }
  void setZoomFactor(double factor) override { page_->setZoomFactor(factor); }
  QSizeF contentsSize() const override { return page_->contentsSize(); }
  void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override {
    if (done) {
      page_->runJavaScript(script, std::move(done));
    } else {
      page_->runJavaScript(script);
    }
  }
  bool showsScrollBars() const override {
    return page_->settings()->testAttribute(QWebEngineSettings::ShowScrollBars);
  }
  void setShowsScrollBars(bool shows) override {
    page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, shows);
  }

 private:
  QWebEngineView *view_;
  ClientPage *page_;
};

WebViewEngine *createEngine(QWidget *parent, WebViewEngineClient *client,
                            const WebViewEngineFolders &folders) {
  return new QtWebViewEngine(parent, client, folders);
}

bool clearProfile(const WebViewEngineFolders &folders) {
  QWebEngineProfile *profile = profilesByFolder().value(folders.storage);
  if (profile == nullptr) return false;
  profile->cookieStore()->deleteAllCookies();
  profile->clearHttpCache();
  return true;
}

bool clearCache(const WebViewEngineFolders &folders) {
  QWebEngineProfile *profile = profilesByFolder().value(folders.storage);
  if (profile == nullptr) return false;
  profile->clearHttpCache();
  return true;
}

const WebEngineModule kModule{&createEngine, &clearProfile, &clearCache};

}  // namespace

extern "C" Q_DECL_EXPORT const WebEngineModule *salesappWebEngineModule() { return &kModule; }
