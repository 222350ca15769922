#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/WebViewDelegate.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// The product's picture-and-text page ("商品图文详情"), opened from the older
// product detail page: one web page under the title bar, with a turning
// indicator while it loads.
class WebProductDetailVC : public PushedScreen, public WebViewDelegate {
  Q_OBJECT

 public:
  using PushedScreen::PushedScreen;

  const QString &productDetailUrl() const { return productDetailUrl_; }
  void setProductDetailUrl(const QString &address) { productDetailUrl_ = address; }

  TitleBar *titleBar() const { return titleBar_; }
  WebView *myWebView() const { return myWebView_; }
  ActivityIndicatorView *indicatorView() const { return indicatorView_; }

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

  // WebViewDelegate
  void webViewDidStartLoad(WebView &webView) override;
  void webViewDidFinishLoad(WebView &webView) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  QString productDetailUrl_;
  TitleBar *titleBar_ = nullptr;
  QPointer<WebView> myWebView_;
  QPointer<ActivityIndicatorView> indicatorView_;
};
