#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "account/KeyMode.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/BMWaveButton.h"

// The key-mode home page: once a key-mode sign-in succeeded it is the
// window's root until the application ends. It tells the agent the key is
// active; its ripple button opens the partner's key page. It sends nothing
// itself; a key-mode sign-in reply that reaches it (as the dispatcher's
// target) registers the alias and opens the reply's page.
class ZvFirstPageVC : public ViewController, public HttpBackDelegate, public AlertViewDelegate {
  Q_OBJECT

 public:
  // The failure alert; both its buttons only close it.
  static constexpr int kFailureAlertTag = KeyMode::kFailureAlertTag;

  explicit ZvFirstPageVC(QObject *parent = nullptr);
  ~ZvFirstPageVC() override;

  // The device key, read or made when the page loads.
  QString authKey() const { return authKey_; }
  QString appVersion() const { return appVersion_; }
  BMWaveButton *seachButton() const { return seachButton_; }
  Label *versionLabel() const { return versionLabel_; }
  QString loadUrl() const { return loadUrl_; }
  QString alias() const { return alias_; }
  QString upDateUrl() const { return upDateUrl_; }

  void layout();
  // The ripple button: the ripple runs while the key page is opened.
  void searchedClicked();

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

 protected:
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

 private:
  // The ripple stops; with `enable` the button takes taps again.
  void stopButton(bool enable);

  QString authKey_;
  QString appVersion_;
  QPointer<BMWaveButton> seachButton_;
  QPointer<Label> versionLabel_;
  QString loadUrl_;
  QString alias_;
  QString upDateUrl_;
};
