#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"
#include "tools/ScreenFrame.h"

class TitleBar;
class WebView;

// The featured tab's root screen: the web mall's goods page under the tab's
// title bar. The page loads on the first showing and again whenever another
// screen asks for it through AppDelegate's isSeleat (after a sign-in); other
// showings keep what it shows.
class TextDeclareViewController : public PushedScreen, public WebViewDelegate, public AlertViewDelegate {
  Q_OBJECT

 public:
  explicit TextDeclareViewController(QObject *parent = nullptr);

  TitleBar *titleBar() const { return titleBar_; }
  WebView *myWebView() const;
  // The address last loaded; empty before the first showing.
  QString URL() const { return URL_; }

  // The text without its markup: each tag found in a scan from the start is
  // taken out wherever it occurs. "<b>word</b>" gives "word".
  static QString filterHTML(const QString &html);

  void initTitleBar();

  bool shouldAutorotate() const override { return false; }
  int supportedInterfaceOrientations() const override { return kOrientationMaskPortrait; }

  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

  void webViewDidStartLoad(WebView &webView) override;
  void webViewDidFinishLoad(WebView &webView) override;
  void webView_didFailLoadWithError(WebView &webView, const QString &error) override;

  // Asks for a fresh page and shows the "mine" tab.
  void alertView_didDismissWithButtonIndex(AlertView &alert, int buttonIndex) override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  // The goods page of the configured site, signed with the stored session.
  static QString goodsAddress();
  void load();

  TitleBar *titleBar_ = nullptr;
  QPointer<WebView> myWebView_;
  QString URL_;
};
