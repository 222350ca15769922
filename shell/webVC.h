#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"
#include "tools/ScreenFrame.h"

class WebView;

// A web page under the navigation bar, with back and home buttons in the
// bar. The back button walks the page's history first; once none is left it
// leaves: one screen back for type "0", to the root for any other type.
class webVC : public NavigationBarScreen, public WebViewDelegate {
  Q_OBJECT

 public:
  webVC(const QString &address, const QString &title, const QString &type, QObject *parent = nullptr);
  static webVC *initwithStr_title_withType(const QString &address, const QString &title, const QString &type);

  QString Url() const { return Url_; }
  QString TStr() const { return TStr_; }
  QString webType() const { return webType_; }
  WebView *webView() const;

  void back();
  void backHome();

  // Logs the address, with its secrets masked, and always loads.
  bool webView_shouldStartLoadWithRequest_navigationType(WebView &webView, const WebRequest &request,
                                                         NavigationType type) override;
  // Lets the page hide its own header.
  void webViewDidFinishLoad(WebView &webView) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  QString Url_;
  QString TStr_;
  QString webType_;
  QPointer<WebView> webView_;
};
