#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "platform/services/ShareService.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class Button;
class ScrollView;
class TitleBar;
class View;
class bussineDataService;

// What the share pages opened by links share: the title bar "分享", the
// orange scroll area the page fills, the white panel with the "share"
// caption and six platform buttons, the share to the tapped button's
// platform and the report of its outcome ("q0005") to the server.
//
// The report is made from values taken at the tap, so a result that comes
// back after the page has gone is still reported (to no screen) and still
// ends the share in progress.
class SharePage : public PushedScreen, public HttpBackDelegate {
  Q_OBJECT

 public:
  static constexpr int kButtonCount = 6;

  explicit SharePage(QObject *parent = nullptr);
  ~SharePage() override;

  // The share service's platform for a button's tag (1 to 6); 0 for any other.
  static int shareTypeForTag(int tag);
  // The report of one share: "useId" from the link's "userid", "productId"
  // from its "qlmProductId" (each left out when the link lacks it), the
  // device key, "ios", the outcome ("1" success, "0" failure) and the tag.
  static QVariantMap shareReport(const QVariantMap &linkPairs, const QString &authKey, bool success, int tag);
  // A picture address the share may fetch: http(s) only; empty otherwise.
  static QString webPictureAddress(const QVariant &address);

  // The device key, read when the view loads.
  QString authKey() const { return authKey_; }
  void setAuthKey(const QString &key) { authKey_ = key; }

  TitleBar *titleBar() const;
  ScrollView *scrollView() const;
  View *sharePanel() const;
  // The button of a tag, 1 to 6; nullptr for others or before the view loads.
  Button *shareButton(int tag) const;

  // Shares to the platform of the button with that tag.
  void shareClicked(int tag);

  bool respondsToBackAction() const override { return true; }
  // Reports reach no screen; a page that answers their failures says so.
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

  // The page's own view in the scroll area, laid out before the panel.
  virtual void layoutContent(ScrollView *scroll) = 0;
  // What a share posts; the image comes from imageAddress().
  virtual ShareContent shareContent() const = 0;
  virtual QString imageAddress() const = 0;
  // The link pairs the report reads ("userid", "qlmProductId").
  virtual QVariantMap reportPairs() const = 0;
  // The dispatcher the report goes through; the main one unless overridden.
  virtual bussineDataService &reportService() const;
  // Whether a share in progress is marked on the application delegate, so
  // the next link that opens the application goes to the share service.
  virtual bool marksShareInProgress() const { return true; }
  // x of the caption, from the middle of the screen.
  virtual double captionOffset() const { return 26; }
  // A report was just sent with this body (only while the page is alive).
  virtual void reportSent(const QVariantMap &report) { (void)report; }

 private:
  void layoutSharePanel();

  QString authKey_;
  QPointer<TitleBar> titleBar_;
  QPointer<ScrollView> scrollView_;
  QPointer<View> sharePanel_;
  QPointer<Button> buttons_[kButtonCount];
};
