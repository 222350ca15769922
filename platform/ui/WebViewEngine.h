#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

#include "platform/ui/WebViewDelegate.h"

class QWidget;

// The browser engine behind one web view. It lives in a module of its own
// (the web engine module), loaded when the first web view is made, so that
// an application that shows no web page never maps the engine's libraries.
class WebViewEngine {
 public:
  virtual ~WebViewEngine() = default;

  // The engine's widget, a child of the web view's.
  virtual QWidget *widget() = 0;
  virtual void load(const QUrl &url, bool post, const QByteArray &formBody) = 0;
  virtual void reload() = 0;
  virtual void stop() = 0;
  virtual bool canGoBack() const = 0;
  virtual void goBack() = 0;
  virtual double zoomFactor() const = 0;
  virtual void setZoomFactor(double factor) = 0;
  // In zoomed pixels.
  virtual QSizeF contentsSize() const = 0;
  // `done` (may be empty) gets the result on the main thread.
  virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) = 0;
  virtual bool showsScrollBars() const = 0;
  virtual void setShowsScrollBars(bool shows) = 0;
};

// What an engine tells its web view, on the main thread.
class WebViewEngineClient {
 public:
  virtual ~WebViewEngineClient() = default;
  virtual bool engineAsksNavigation(const QUrl &url, NavigationType type, bool isMainFrame) = 0;
  virtual void engineLoadStarted() = 0;
  virtual void engineLoadEnded(bool ok, const QString &error) = 0;
  virtual void engineContentsSizeChanged() = 0;
  virtual void engineUrlChanged(const QUrl &url) = 0;
};

// The folders of the engine's profile: cookies and local storage, and the cache.
struct WebViewEngineFolders {
  QString storage;
  QString cache;
};

// The module's table of entry points, answered by its exported function
// kWebEngineModuleEntry.
struct WebEngineModule {
  // A new engine whose widget is a child of `parent`. One profile serves
  // every engine of one pair of folders.
  WebViewEngine *(*create)(QWidget *parent, WebViewEngineClient *client, const WebViewEngineFolders &folders);
  // Deletes the cookies and cache of the profile on these folders, when the
  // module made one; answers false when it did not.
  bool (*clearProfile)(const WebViewEngineFolders &folders);
  // The same for the cached pages alone, the cookies kept.
  bool (*clearCache)(const WebViewEngineFolders &folders);
};

inline constexpr const char *kWebEngineModuleEntry = "salesappWebEngineModule";
using WebEngineModuleEntry = const WebEngineModule *(*)();
