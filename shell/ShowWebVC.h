#pragma once

#include <QString>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ImagePickerControllerDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"
#include "tools/ScreenFrame.h"

class ActivityIndicatorView;
class Button;
class TitleBar;
class WebView;
struct ShareSheetRequest;

// The in-app browser: a page of the web mall in the agent's session, or a
// payment page, under the orange title bar. It watches every link the page
// follows: links that carry one of the mall's markers open native screens
// (a share sheet, the campus broadband order, the new-or-existing customer
// choice, product pages through the link router) instead of loading.
//
// The mall is reached through the web entry: the page posts the session id
// and the destination to the sales server's entry, which opens the
// destination in that session. Payment pages are fetched directly by GET.
class ShowWebVC : public PushedScreen,
                  public AlertViewDelegate,
                  public WebViewDelegate,
                  public ImagePickerControllerDelegate {
  Q_OBJECT

 public:
  static constexpr int kSaveButtonTag = 3698;
  static constexpr int kSavedAlertTag = 1056;

  explicit ShowWebVC(QObject *parent = nullptr);

  // Set by the creator before the page is shown.
  QString urlStr() const { return urlStr_; }
  void setUrlStr(const QString &address) { urlStr_ = address; }
  // The bar's title; "Quelmara" when empty.
  QString titleStr() const { return titleStr_; }
  void setTitleStr(const QString &title) { titleStr_ = title; }
  // A ready form body posted instead of the session's.
  QString postData() const { return postData_; }
  void setPostData(const QString &body) { postData_ = body; }
  // Payment mode: the page is fetched by GET and every link loads in it
  // (the markers still open their screens).
  bool isPayment() const { return isPayment_; }
  void setIsPayment(bool payment) { isPayment_ = payment; }
  // The sign-in variant: no home button, a centred title, no return button,
  // and the buttons do nothing except on the full-screen pages.
  bool isLogin() const { return isLogin_; }
  void setIsLogin(bool login) { isLogin_ = login; }
  // Any text, even an empty one, makes the home button go back one page
  // instead of to the first page of the stack; a null text unsets it.
  bool hasIsShow() const { return !isShow_.isNull(); }
  void setIsShow(const QString &text) { isShow_ = text; }
  // A full-screen page's return button goes back one page, to the screen
  // that opened it, instead of to the first page of the stack.
  bool returnsToOpener() const { return returnsToOpener_; }
  void setReturnsToOpener(bool returns) { returnsToOpener_ = returns; }

  TitleBar *titleBar() const { return titleBar_; }
  WebView *webView() const { return webView_; }
  ActivityIndicatorView *indicator() const { return indicator_; }
  Button *saveButton() const { return saveButton_; }
  // The page's address as given, kept for sharing and the full-screen test.
  QString shareUrl() const { return shareUrl_; }
  // The share text the last page share link chose.
  QString shareTitle() const { return shareTitle_; }

  // Shares the page the browser was opened on, with the agent's channel.
  void sharetoXX();

  // A mall product page that the application shows natively.
  static bool isProductDetail(const QString &address);
  // The payment address with each query value decoded and strictly escaped
  // again; "" when it has no query.
  static QString processPaymentUrl(const QString &address);
  // Every character but ASCII letters, digits, "-", "." and "_" as "%XX" of
  // its UTF-8 bytes; "" for text that is not valid Unicode.
  static QString encodeURL(const QString &text);
  // Today's main business endpoint with "json" replaced by "appweb".
  static QString webEntryAddress();
  // Whether the address contains one of the configured full-screen pages.
  static bool isFullScreenPage(const QString &address);

  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }
  void backAction() override;
  void homeAction() override;

  bool webView_shouldStartLoadWithRequest_navigationType(WebView &webView, const WebRequest &request,
                                                         NavigationType type) override;
  void webViewDidStartLoad(WebView &webView) override;
  void webViewDidFinishLoad(WebView &webView) override;
  void webView_didFailLoadWithError(WebView &webView, const QString &error) override;

  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  void buildTitleBar();
  void buildWebView();
  void buildSaveButton();
  WebRequest firstRequest() const;
  void shareProductOfLink(const QUrl &link);
  void showShareSheet(const ShareSheetRequest &sheet);
  void pushNamedScreen(const QString &name, const QVariantMap &arguments = {});
  void saveScreenshot();
  bool onFullScreenPage() const { return isFullScreenPage(shareUrl_); }
  void leaveFullScreenPage();

  QString urlStr_;
  QString titleStr_;
  QString postData_;
  bool isPayment_ = false;
  bool isLogin_ = false;
  QString isShow_;
  bool returnsToOpener_ = false;
  qint64 FIRST = 0;
  QString shareUrl_;
  QString shareTitle_;
  TitleBar *titleBar_ = nullptr;
  WebView *webView_ = nullptr;
  ActivityIndicatorView *indicator_ = nullptr;
  Button *saveButton_ = nullptr;
};
