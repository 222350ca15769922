#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <memory>

#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/WebViewDelegate.h"
#include "reader/BleTool.h"
#include "tools/QVRPopListViewDelegate.h"
#include "tools/ScreenFrame.h"

class BleCentral;
class ProgressHUD;
class QVRPopListView;
class TitleBar;

// "简易下单": the web mall's quick order of SIM products, in the agent's
// session like the in-app browser, with the ID-card reader added. A mall link
// ending in "=a" or "=b" searches for readers, lets the agent choose one,
// connects it, reads the card and hands the holder's name and ID number to the
// page's refreshWebView; after every load the page hears the agent's city
// through setLocationIOS. The mall's completion page opens in the in-app
// browser.
//
// The customer's identity goes to the mall only: the reading links and the
// completion link act only when they and the page showing are on the mall's
// own site (scheme, host and port of the destination), and the page's
// functions are called only while the page showing is still there.
//
// Each read ends with the reader disconnected, so the next read searches and
// connects again. Reader commands and the one-second pauses after a read turn
// the run loop; a page closed meanwhile hears nothing more.
class WebViewController : public PushedScreen,
                          public WebViewDelegate,
                          public QVRPopListViewDelegate,
                          public BR_Callback {
  Q_OBJECT

 public:
  static constexpr double kScanSeconds = 2.0;
  static constexpr int kOverlayMs = 2500;
  static constexpr int kPauseAfterReadMs = 1000;

  // The reader's Bluetooth comes from the configuration unless one is given (tests).
  explicit WebViewController(std::unique_ptr<BleCentral> central = nullptr, QObject *parent = nullptr);
  ~WebViewController() override;

  // The mall page the session opens: the main server's address (as the
  // settings' server switch left it) before "/mapp/json.do", then the quick
  // order with the agent's channel.
  static QString destinationAddress();
  // The strict escaping of the in-app browser.
  static QString encodeURL(const QString &text);

  // The destination, set by initWithRequestWeb.
  QString URL() const { return URL_; }
  void setURL(const QString &address) { URL_ = address; }
  WebView *webView() const { return webView_; }
  TitleBar *titleBar() const { return titleBar_; }
  // The reader list while it is open.
  QVRPopListView *qvr() const { return qvr_.get(); }
  BleTool *tools() const { return tools_.get(); }
  // The page disconnected the reader itself: the next lost link is not shown.
  bool failStat() const { return failStat_; }

  // Posts the session and the destination to the web entry.
  void initWithRequestWeb();
  // Searches for readers and offers those found.
  void getMessage();
  // Reads the card on the connected reader and fills the page.
  void readCard();
  void fillWebView_CardId(const QString &name, const QString &idNum);
  // A text overlay on the window for 2.5 seconds.
  void ShowProgressHUDwithMessage(const QString &text);
  // Says in a text overlay what the Bluetooth central's state (0 to 5, as the
  // phone numbers its states) means; any other state shows an empty overlay.
  // The reader driver keeps the central's reports to itself, so only a
  // caller that asks directly reaches this.
  void centralManagerDidUpdateState(int state);

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  // QVRPopListViewDelegate: the reader chosen.
  void sureDoneWith(const QVariantMap &row) override;
  // BR_Callback
  void BR_connectResult(bool connected) override;

  // WebViewDelegate
  bool webView_shouldStartLoadWithRequest_navigationType(WebView &webView, const WebRequest &request,
                                                         NavigationType type) override;
  void webViewDidFinishLoad(WebView &webView) override;
  void webView_didFailLoadWithError(WebView &webView, const QString &error) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  // Whether the address is on the destination's site.
  bool isOnMall(const QUrl &address) const;
  // Calls a function of the page while the page showing is the mall's.
  void callPageFunction(const QString &name, const QStringList &arguments);
  // Disconnects after a read; the lost link it brings is then expected.
  void disconnectAfterRead(BleTool &tool);
  // The spinner this page shows while it searches and after a read.
  void showSpinner();
  // Hides this page's spinner, else the last text this page showed; the
  // overlays of other screens stay.
  void hideOverlay();
  // The pause after a read, turning the run loop.
  static void pauseAfterRead();

  QString URL_;
  bool failStat_ = false;
  // The last link asked about was kept from loading.
  bool refusedLoad_ = false;
  std::unique_ptr<BleCentral> pendingCentral_;
  // Shared with a running command, so that the driver outlives a page closed
  // while one of its commands waits.
  std::shared_ptr<BleTool> tools_;
  std::unique_ptr<QVRPopListView> qvr_;
  TitleBar *titleBar_ = nullptr;
  QPointer<WebView> webView_;
  // The overlays this page put on the window; the window outlives the page.
  QPointer<ProgressHUD> spinner_;
  QPointer<ProgressHUD> lastText_;
};
