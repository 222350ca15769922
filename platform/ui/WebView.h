#pragma once

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "platform/WeakRef.h"
#include "platform/ui/View.h"
#include "platform/ui/WebViewDelegate.h"

class WebViewEngine;
class WebViewEngineBridge;

// Shows web pages in the screen, over Qt WebEngine. The delegate decides
// every navigation of the main frame and hears of each load's start and end.
//
// The web engine starts with the first web view, not with the application:
// its libraries come in then, as a module of their own, so a run that shows
// no web page never maps them. All web views share one profile whose cookies
// and cache live in the application's data folder and outlive the process,
// as the phone keeps them.
class WebView : public View {
  Q_OBJECT

 public:
  explicit WebView(QWidget *parent = nullptr);
  explicit WebView(const QRectF &frame, QWidget *parent = nullptr);
  ~WebView() override;

  WebViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(WebViewDelegate *delegate) { delegate_ = delegate; }

  // GET, or POST with the body as a form (application/x-www-form-urlencoded).
  // The delegate is asked first, as for any other navigation.
  void loadRequest(const WebRequest &request);
  // The main frame's current request: the address shown (after redirects),
  // or the one being loaded while nothing has committed yet.
  WebRequest request() const;

  void reload();
  void stopLoading();
  bool canGoBack() const;
  void goBack();
  bool isLoading() const { return loading_; }

  // Zooms pages wider than the view out to its width (never in). Off by
  // default.
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool scales);

  // Runs the script in the main frame; `done` gets its result (an invalid
  // variant for undefined or an error) on the main thread, and only while
  // `context` lives. Without `done` the result is dropped.
  void evaluateJavaScript(const QString &script, QObject *context = nullptr,
                          std::function<void(const QVariant &)> done = {});
  // Calls the page's global function `name` with each argument as a string.
  void callFunction(const QString &name, const QStringList &textArguments = {}, QObject *context = nullptr,
                    std::function<void(const QVariant &)> done = {});
  // A JavaScript string literal that reads back as `text`.
  static QString javaScriptStringLiteral(const QString &text);

  // Deletes every cookie and the cached pages, of this run and earlier ones.
  // Does not start the web engine when no web view has.
  static void clearCookiesAndCache();
  // Deletes the cached pages alone; the cookies (the agent's sessions) stay.
  static void clearCache();
  // Whether a web view has started the web engine in this process.
  static bool engineStarted();
  // Whether the web engine module may come from the build folder: only when
  // the program runs from inside it (links resolved). An installed program
  // never loads what now lies at the path its build had.
  static bool looksInBuildFolder(const QString &programDir, const QString &buildDir);

  // The page's scroll bars; shown by default.
  bool showsScrollIndicators() const;
  void setShowsScrollIndicators(bool shows);
  // The page's current zoom (scale-to-fit changes it).
  double zoomFactor() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  friend class WebViewEngineBridge;

  void setUp();
  bool decideNavigation(const QUrl &url, NavigationType type, bool isMainFrame);
  void loadingStarted();
  void loadingEnded(bool ok, const QString &error);
  void fitPage();

  std::unique_ptr<WebViewEngineBridge> bridge_;
  std::unique_ptr<WebViewEngine> engine_;
  WeakRef<WebViewDelegate> delegate_;
  // The request loadRequest made, until the navigation it starts is asked
  // about: it carries the method and body Qt does not report.
  std::optional<WebRequest> pending_;
  std::optional<WebRequest> current_;
  bool loading_ = false;
  bool scalesPageToFit_ = false;
};
