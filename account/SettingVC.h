#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class Button;
class TableView;
class TitleBar;

// One screen in two modes. Without a mode it is the tools tab: business
// entries that open only once the server has granted the agent the right to
// them, and the electronic-agreement page. With the mode "YES" it is the
// settings page: message centre, cache clearing, joining an organisation and
// a footer button that logs out (or sends the agent to log in). It also
// carries the version check and the server switch, which no row reaches.
// SettingVC.cpp holds what both modes share, SettingToolsList.cpp the tools
// tab's rights checks and SettingSettingsPage.cpp the settings page.
class SettingVC : public PushedScreen,
                  public HttpBackDelegate,
                  public AlertViewDelegate,
                  public TableViewDataSource,
                  public TableViewDelegate {
  Q_OBJECT

 public:
  // Alert tags.
  static constexpr int kRightsFailedTag = 10101;
  static constexpr int kCacheQuestionTag = 2324;
  static constexpr int kUpgradeTag = 10106;
  static constexpr int kLogoutFailedTag = 10108;
  static constexpr int kLoginPromptTag = 20015;
  static constexpr int kCacheClearedTag = 8778;
  // An organisation code typed into the alert's text field.
  static constexpr int kJoinOrganisationTag = 2377;
  // The senders of switchURL.
  static constexpr int kProductionServersTag = 1992;
  static constexpr int kTestServersTag = 1993;
  static constexpr int kTypedServersTag = 1994;
  // The label switchURL writes the chosen addresses into.
  static constexpr int kServerLabelTag = 258;
  // The tab the login panel lives on, and the one this tab frame returns to.
  static constexpr int kMineTab = 2;
  static constexpr int kToolsTab = 3;

  explicit SettingVC(QObject *parent = nullptr);
  ~SettingVC() override;

  // The mode: null for the tools tab, "YES" for the settings page. Set
  // before the view loads.
  QString isYesOrNo() const { return isYesOrNo_; }
  void setIsYesOrNo(const QString &mode) { isYesOrNo_ = mode; }

  QStringList dataSource() const { return dataSource_; }
  TableView *myTable() const;
  TitleBar *titleBar() const;
  // The title of the row tapped last.
  QString TabStr() const { return TabStr_; }
  // The settings page's footer button; nullptr on the tools tab or before
  // the table has laid out its footer.
  Button *footerButton() const;

  // Title bar.
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }
  // Pushes a settings page.
  void homeAction() override;

  // Table.
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForFooterInSection(TableView &tableView, int section) override;
  View *tableView_viewForFooterInSection(TableView &tableView, int section) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

  // Rights checks of "实名返档", "Vix校园办理" and "简易下单".
  void isRootGuidang();
  void isRootSchool();
  void isRootEasyCommit();

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

  // A text overlay on the key window for two seconds.
  void ShowProgressHUDwithMessage(const QString &message);
  // The notice "提示信息" with the message and the one button "确定".
  void showSimpleAlertView(const QString &message);

  // Megabytes taken by everything below the path; 0 when it does not exist.
  static float folderSizeAtPath(const QString &path);
  // The item's size in bytes; 0 when it does not exist.
  static qint64 fileSizeAtPath(const QString &path);
  // Every cookie and every cached response of the web pages.
  static void clearWebViewCache();

  // The footer button: logs out with a stored session, else opens the mine tab.
  void LogoutEven();
  // What a successful logout changes here.
  void userLogout();
  // Asks the main server for a newer version.
  void updataVersion();

  // Points both dispatchers at the configured production (1992) or test
  // (1993) servers. Any other sender, the typed addresses of 1994 included,
  // changes nothing: only configured servers are ever used.
  void switchURL(int senderTag);
  // The share sheet with the application's recommendation.
  void share();
  // Empties the application's cache folders (never its settings, documents
  // or keychain) and says a restart completes it.
  void clearCache();
  void exitApplication();
  // The IPv4 address of the interface "en0", or "error".
  static QString getIPAddress();

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  void layoutV();
  bool isSettingsPage() const { return !isYesOrNo_.isNull(); }
  // Acts on a tapped row's title.
  void selectTitle(const QString &title);
  void sendRightsCheck(const QString &menuName);
  void rightsAnswered();
  void rightsFailed(const QVariantMap &result);
  void versionAnswered(const QVariantMap &result);
  void askToClearCache();
  void clearCaches();
  void showLoginPrompt();
  void selectTab(int index);
  // The stored session id, when there is one to send.
  static std::optional<QString> storedSessionId();
  // A reply body as the log writes a server's text.
  static QString bodyForLog(const QVariant &body);

  QString isYesOrNo_;
  QStringList dataSource_;
  QString TabStr_;
  QPointer<TableView> myTable_;
  QPointer<TitleBar> titleBar_;
  QPointer<Button> footerButton_;
};
