/*
 * Shows a product's web detail page under a title bar, with a spinner that runs while the web view
 * loads.
 */
#include "catalog/WebProductDetailVC.h"

#include <QUrl>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/WebView.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/TitleBar.h"

void WebProductDetailVC::loadView() {
  setView(newScreenRoot());
  titleBar_ = addTitleBar(view(), this, QStringLiteral("商品图文详情"), true, false, 2);
  const double width = AppDelegate::sharePhoneWidth();
  // Placed just below the title bar, as wide as the phone's full width.
  myWebView_ = new WebView(QRectF(0, kTitleBarBottom, width, AppDelegate::sharePhoneHeight()));
  myWebView_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#f2f0eb")));
  myWebView_->setDelegate(this);
  view()->addSubview(myWebView_);
  indicatorView_ = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, myWebView_);
  const QSizeF window = QSizeF(ApplicationWindow::keyWindow().size());
  QRectF frame = indicatorView_->frame();
  // Centred at half the key window's width and height.
  frame.moveCenter(QPointF(window.width() / 2, window.height() / 2));
  indicatorView_->setFrame(frame);
}

void WebProductDetailVC::viewDidLoad() {
  PushedScreen::viewDidLoad();
  // Characters an address may not hold are escaped as UTF-8; the web view
  // itself loads web addresses only.
  const QUrl url(productDetailUrl_, QUrl::TolerantMode);
  // An invalid or relative address loads nothing, so the spinner never starts.
  if (url.isValid() && !url.isRelative()) myWebView_->loadRequest(WebRequest::get(url));
}

void WebProductDetailVC::webViewDidStartLoad(WebView &webView) {
  Q_UNUSED(webView);
  // The pointer is checked, so a missing spinner is skipped; the finish callback does the same.
  if (indicatorView_) indicatorView_->startAnimating();
}

void WebProductDetailVC::webViewDidFinishLoad(WebView &webView) {
  Q_UNUSED(webView);
  if (indicatorView_) indicatorView_->stopAnimating();
}
