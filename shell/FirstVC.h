#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "platform/Timer.h"
#include "platform/WeakRef.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"
#include "protocol/HttpBackDelegate.h"
#include "shell/FirstDelegate.h"
#include "tools/CustomPageControl.h"
#include "tools/MyOvrRefreshTableHeaderView.h"


// A home page of an earlier design: the branch's o2o web site in a web view
// and, from the server's home data ("c0002"), a banner and a menu grid with
// pull-to-refresh; it checks for a new version and uploads the crash report.
// It lives in the slide-out frame of TopVC, its delegates.
class FirstVC : public ViewController,
                public HttpBackDelegate,
                public ScrollViewDelegate,
                public MyOvrRefreshTableHeaderDelegate,
                public WebViewDelegate,
                public AlertViewDelegate,
                public FirstDelegate,
                public FirTabDelegate {
  Q_OBJECT

 public:
  // The product name, the page's title.
  static constexpr const char *kProductName = "Quelmara";
  static constexpr int kCoverTag = 202;
  static constexpr int kBannerTagBase = 5000;
  static constexpr int kMenuTagBase = 4000;
  static constexpr int kHomeDataFailedTag = 10101;
  static constexpr int kVersionFailedTag = 10102;
  static constexpr int kUpgradeTag = 10106;
  static constexpr int kStoreUpgradeTag = 20202;
  static constexpr double kBannerSeconds = 5.0;
  static constexpr double kRippleSeconds = 0.7;

  explicit FirstVC(QObject *parent = nullptr);
  ~FirstVC() override;

  FirstDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(FirstDelegate *delegate) { delegate_ = delegate; }
  FirTabDelegate *tabDelegate() const { return tabDelegate_.get(); }
  void setTabDelegate(FirTabDelegate *delegate) { tabDelegate_ = delegate; }
  QVariantMap SendDic() const { return SendDic_; }

  // The o2o site's root ([web] o2o_site_url) and the agent's page under it.
  static QString siteRootUrl();
  static QString signedInPageUrl();

  WebView *viewWeb() const { return viewWeb_; }
  ScrollView *scroll() const { return scroll_; }
  ScrollView *scrView() const { return scrView_; }
  CustomPageControl *Page() const { return Page_; }
  MyOvrRefreshTableHeaderView *refreshHeaderView() const { return refreshHeaderView_; }
  Timer *bannerTimer() const { return Timer_; }
  int PageNum() const { return PageNum_; }
  bool isReloading() const { return reloading_; }
  QVariantMap ShujuDic() const { return ShujuDic_; }
  // The home data's query type: "0" (the page) in the application; any
  // other fills the slide-out list instead.
  QString TypeStr() const { return TypeStr_; }
  void setTypeStr(const QString &type) { TypeStr_ = type; }
  QString appstoreUrl() const { return appstoreUrl_; }

  // Asks for the home data again (the pull's refresh), when there is a network.
  void refreshHomeData();
  // Sends the crash report, when there is one, as an error report.
  void uploadCrashReport();
  // Asks the store for the newest release.
  void checkStoreVersion();
  // The admin page of the signed-in agent.
  void ShowList() override;
  // Opens a banner or grid item's page.
  void openItem(const QVariantMap &item);

  // Shows the picture of the address in the image view or button: from the
  // image disk cache when there, else downloaded, fitted into `box` (pixels,
  // twice the points) and kept in the cache as PNG in place of the download.
  // Nothing reaches the slot once it or `context` is gone.
  // The slot keeps the address it last asked for under this property; a
  // picture for another address does not land on it.
  static void loadPicture(View *slot, const QString &address, QSizeF box, QObject *context);
  static constexpr const char *kPictureAddressProperty = "pictureAddress";

  void showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
      const QString &cancelButtonTitle, const QStringList &otherButtonTitles);
  void showSimpleAlertView(const QString &text);
  // Gzip or zlib data inflated, bounded as replies are; empty input comes
  // back as it is; nothing for data that does not inflate.
  static std::optional<QByteArray> uncompressZippedData(const QByteArray &data);

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  void scrollViewDidScroll(ScrollView &scrollView) override;
  void scrollViewWillBeginDragging(ScrollView &scrollView) override;
  void scrollViewDidEndDragging_willDecelerate(ScrollView &scrollView, bool decelerate) override;

  void MyOvrRefreshTableHeaderDidTriggerRefresh(MyOvrRefreshTableHeaderView &view) override;
  std::optional<bool> MyOvrRefreshTableHeaderDataSourceIsLoading(MyOvrRefreshTableHeaderView &view) override;
  std::optional<QDateTime> MyOvrRefreshTableHeaderDataSourceLastUpdated(MyOvrRefreshTableHeaderView &view) override;

  bool webView_shouldStartLoadWithRequest_navigationType(WebView &webView, const WebRequest &request,
                                                         NavigationType type) override;
  void webViewDidFinishLoad(WebView &webView) override;

  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

 signals:
  // The store's answer, or its silence, has been dealt with.
  void storeCheckEnded();

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  void sendHomeData(const QVariantMap &params);
  void sendVersionCheck(const QVariantMap &params);
  void coverTapped();
  void storeAnswered(const QByteArray *body);
  void layoutPage();
  void clearPage();
  void doneLoadingTableViewData();
  void fillSlideOutList();
  void advanceBanner();
  void setRightButton(const QString &image, const QString &highlighted, void (FirstVC::*action)());
  void openWeb(const QString &address, const QString &title);
  void ShowSlideOutList();
  static void endApplication();

  WeakRef<FirstDelegate> delegate_;
  WeakRef<FirTabDelegate> tabDelegate_;
  QVariantMap SendDic_;
  QPointer<ScrollView> scroll_;
  QVariantList PageArr_;
  QPointer<ScrollView> scrView_;
  QPointer<CustomPageControl> Page_;
  int PageNum_ = 0;
  QPointer<MyOvrRefreshTableHeaderView> refreshHeaderView_;
  bool reloading_ = false;
  QPointer<Timer> Timer_;
  bool isFirst_ = true;
  bool isLogINCome_ = true;
  QVariantMap ShujuDic_;
  QString TypeStr_ = QStringLiteral("0");
  QPointer<WebView> viewWeb_;
  QString URlStr_;
  QString appstoreUrl_;
  bool laidOut_ = false;
  // The crash report's text as sent, removed once the server has taken it.
  QString sentReport_;
};
