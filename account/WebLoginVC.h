#pragma once

#include <QPointer>
#include <QUrl>

#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"
#include "tools/ScreenFrame.h"

class WebView;

// The web site's user page in a web view; each page that loads is asked to
// hide its own header. The site's host is the one of [web] o2o_site_url.
class WebLoginVC : public NavigationBarScreen, public WebViewDelegate {
  Q_OBJECT

 public:
  explicit WebLoginVC(QObject *parent = nullptr);

  WebView *webView() const;
  // The user page: "/user/userpage/" on the site's host; empty when the
  // setting names no web host.
  static QUrl userPageUrl();

  void LayoutV();
  // Leaves the page.
  void back();

  void webViewDidFinishLoad(WebView &webView) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  QPointer<WebView> webView_;
};
