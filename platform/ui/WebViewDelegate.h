#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "platform/WeakRef.h"

class WebView;

// A request of the web view's main frame. The method and body are known for
// the requests loadRequest makes; for navigations the page starts itself
// the method is "GET" (Qt does not tell a form's method: a submitted form
// reads as "GET" too) and the body is empty.
struct WebRequest {
  QUrl url;  // absolute
  QByteArray method = "GET";
  QByteArray body;

  static WebRequest get(const QUrl &url) { return {url, "GET", {}}; }
  // A form POST; `body` is the encoded form (name=value&...).
  static WebRequest post(const QUrl &url, const QByteArray &body) { return {url, "POST", body}; }
};

// What started a navigation, as the phone's web view tells it. A server
// redirect is a navigation of its own and reads as Other.
enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// What a web view asks and tells about its loads. Every operation is
// optional; all run on the main thread.
class WebViewDelegate : public virtual Trackable {
 public:
  virtual ~WebViewDelegate() = default;

  // Asked before every navigation of the main frame: the first load, links,
  // forms, script navigations and server redirects. No: the navigation does
  // not happen and the page keeps what it shows.
  virtual bool webView_shouldStartLoadWithRequest_navigationType(WebView & /*webView*/,
                                                                 const WebRequest & /*request*/,
                                                                 NavigationType /*type*/) {
    return true;
  }
  // Each start is followed by one finish or one failure.
  virtual void webViewDidStartLoad(WebView & /*webView*/) {}
  virtual void webViewDidFinishLoad(WebView & /*webView*/) {}
  // Also told when stopLoading or a new load cuts a load short.
  virtual void webView_didFailLoadWithError(WebView & /*webView*/, const QString & /*error*/) {}
};
