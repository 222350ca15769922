#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/NotificationCenter.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"

class Button;
class GestureRecognizer;
class MainView;
class QDate;
class View;

// The home tab's root screen: its own orange bar (logo, name, search box,
// share button), the server's module list below it, and during the June
// promotion a strip above the tab bar. Screens that the link router makes
// without an asking screen are pushed on this tab's stack. On load it checks
// the store for a newer version and signs the agent in when the stored
// credentials allow it, then asks for the home modules.
class MainVC : public ViewController, public HttpBackDelegate, public AlertViewDelegate {
  Q_OBJECT

 public:
  static constexpr int kNewVersionAlertTag = 266;
  // The server's upgrade offer; this screen makes no such alert itself.
  static constexpr int kUpgradeAlertTag = 10106;
  // How much lower the list ends while the promotion strip shows.
  static constexpr double kPromotionRoom = 60;

  explicit MainVC(QObject *parent = nullptr);
  ~MainVC() override;

  MainView *mainView() const;
  // The promotion strip and its hide-and-show button; nullptr outside the
  // promotion days. The button's tag is the strip's state: 0 shown, 1 away.
  View *promotionStrip() const;
  Button *promotionButton() const;
  // The drop-down panel, built hidden.
  View *menu() const;
  // The store page of the newest version; empty until the store answered.
  QString appstoreUrl() const { return appstoreUrl_; }
  // Whether a declined upgrade ends the application; nothing sets it.
  bool isForceToUpdata() const { return isForceToUpdata_; }

  // Whether the promotion strip shows on that day: 16 to 30 June 2015.
  static bool isPromotionDay(const QDate &day);
  // A version text read as the platform reads a float from text: the leading
  // decimal number, so "2.1.3" is 2.1 and "1.10" is 1.1; 0 without one.
  static float versionNumber(const QString &text);

  void layoutView();
  // A screen handed over by the link router: pushed on this tab's stack.
  void mainPageItemClick(const NotificationCenter::Notification &notification);
  // Asks the store for its newest version; the answer comes later.
  void GetAppStrore();
  // Starts the automatic sign-in. True when the stored name, id and type are
  // all there: the sign-in (or, without a kept password, the home request)
  // follows once the keychain has answered. False: nothing was sent.
  bool userLogin();
  void gotoSearch();
  void sharetoXX();
  void SingleTap(GestureRecognizer &recognizer);
  void sureOrderEven(Button *sender);
  // Asks the main server for a newer version; its answer starts the
  // automatic sign-in, or asks for the home modules when none is sent.
  void checkVersion();
  // Shows the drop-down panel, or hides it when it shows.
  void popMenu();
  // Only logged.
  void DoubleTap(GestureRecognizer &recognizer);
  void showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
      const QString &cancelButtonTitle, const QStringList &otherButtonTitles);

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void cancelTimeOutAndLinkError() override;
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

 signals:
  // The version check has ended, whatever it found.
  void versionCheckEnded();

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  void initMenuView();
  // The sign-in's or the version check's reply, success or failure.
  void loginAnswered(const QVariantMap &result);
  // The upgrade offer's button.
  void upgradeAnswered(const QString &button);
  // The store's answer, read: its last entry's version and page.
  void storeVersionFound(const QString &version, const QString &pageUrl);
  // The web shop's address with this path after it.
  static QString shopAddress(const QString &path);

  QPointer<MainView> mainView_;
  QPointer<View> promotionStrip_;
  QPointer<Button> promotionButton_;
  QPointer<View> menu_;
  QString appstoreUrl_;
  bool isForceToUpdata_ = false;
};
