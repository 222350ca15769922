/*
 * Runs the application's launch and routes what arrives from outside it: opened links, push
 * payloads and the location fix. One shared delegate sets up the window and shows either the guide
 * page or a four-tab frame, then registers the push, share and chat-app services with keys read
 * from the configuration. Links are decoded once and sent by the markers they carry to the share
 * service, to screens pushed on the selected tab, or to the chat app's payment handler. Screens
 * are pushed only while the tab frame is the window's root, so links and pushes that arrive during
 * the guide page open nothing. The location lookup runs once per start: the first fix stops the
 * manager and hands the point to a geocoder, whose answer is stored as the current city.
 */
#include "shell/AppDelegate.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/Config.h"
#include "platform/Dispatch.h"
#include "platform/KeyModeMarker.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/SystemServices.h"
#include "platform/UserDefaults.h"
#include "platform/services/AppStoreLookup.h"
#include "platform/services/ChatAppSDK.h"
#include "platform/services/Geocoder.h"
#include "platform/services/PushService.h"
#include "platform/services/RemoteNotifications.h"
#include "platform/services/ShareService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/StatusBar.h"
#include "protocol/DateRule.h"
#include "protocol/ImageCache.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "shell/ChildNavigationController.h"
#include "shell/ChildTabBarController.h"
#include "shell/DeviceKey.h"
#include "shell/GuidePageVC.h"
#include "shell/LinkQueries.h"
#include "shell/MainVC.h"
#include "shell/PercentEscapes.h"
#include "shell/ProDuctShareManager.h"
#include "shell/ScreenRegistry.h"
#include "shell/TextDeclareViewController.h"
#include "tools/ComponentsFactory.h"
#include "tools/IgnoreException.h"
#include "tools/ScreenFrame.h"

namespace {
// A registered screen of a higher folder; a plain screen when the folder did
// not register (the registry logs it), so the frame is still whole.
ViewController *screenNamed(const QString &name) {
  // A null from the registry falls through to the plain screen below, so wrap, which dereferences
  // its root, never gets null.
  if (ViewController *screen = ScreenRegistry::create(name)) {
    return screen;
  }
  return new ViewController();
}

// The three kinds are bit flags joined into one mask, used both for the push service at launch and
// for the user-notification settings in registerRemoteNotification.
constexpr int kAllNotificationTypes = PushService::kBadge | PushService::kSound | PushService::kAlert;

// Every share and chat-app key in this file is read through this one lookup in the shared
// configuration.
QString configured(const QString &key) { return Config::shared().value(key); }

// The tab of the mine page.
constexpr int kMineTab = 2;

// The share platforms' callbacks: "wb" and the Sina Weibo key, the share
// service's chat-app identifier, and "QQ" with the QQ identifier in eight
// lower-case hexadecimal digits. An empty setting marks nothing. A link's
// scheme reaches us in lower case, and the callbacks come back on schemes of
// those names ("QQ4190ab01://..."): case does not count.
bool linkHasShareCallbackMarker(const QString &link) {
  // The list is rebuilt from the current configuration on each call, so a changed setting counts
  // for the next link.
  QStringList markers;
  const QString sinaKey = configured(QStringLiteral("share/sina_weibo_app_key"));
  if (!sinaKey.isEmpty()) markers << QStringLiteral("wb") + sinaKey;
  const QString chatAppId = configured(QStringLiteral("share/chatapp_app_id"));
  if (!chatAppId.isEmpty()) markers << chatAppId;
  bool numeric = false;
  // A setting that is not a decimal number leaves numeric false and adds no QQ marker. Otherwise
  // the number is written in base 16, padded to 8 digits: 1100000001 becomes "QQ4190ab01" and 255
  // becomes "QQ000000ff".
  const qulonglong qqAppId = configured(QStringLiteral("share/qq_app_id")).toULongLong(&numeric);
  if (numeric) markers << QStringLiteral("QQ%1").arg(qqAppId, 8, 16, QLatin1Char('0'));
  // A marker may stand anywhere in the link. With no settings made the list is empty and the
  // result is false.
  return std::any_of(markers.cbegin(), markers.cend(),
                     [&link](const QString &marker) { return link.contains(marker, Qt::CaseInsensitive); });
}

// The link's query with its escapes decoded; empty when they are not UTF-8.
QString decodedQuery(const QUrl &url) {
  // The query is taken still encoded, so its escapes are decoded exactly once, here. The query
  // parsers then get empty text for escapes that are not UTF-8.
  return percentDecoded(url.query(QUrl::FullyEncoded), "UTF-8").value_or(QString());
}

// "opentype" as the push service sends it: the text "1", or the number 1
// from a payload that carried it as a number.
bool opensCustomerChoice(const QVariant &openType) {
  // Only these types count. "1" matches, but " 1" and "01" do not. The numbers 1 and 1.0 match. A
  // bool true falls to the default and gives false.
  switch (openType.typeId()) {
    case QMetaType::QString:
      return openType.toString() == QLatin1String("1");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return openType.toDouble() == 1.0;
    default:
      return false;
  }
}

// The payload with each of its texts, through maps and lists, as a server's text is logged.
QVariant pushTextsForLog(const QVariant &value) {
  // Maps and lists are copied and rebuilt element by element, so the caller's payload is left
  // unchanged. Only strings pass through Log::serverText, and numbers and bools come back as they
  // were.
  switch (value.typeId()) {
    case QMetaType::QVariantMap: {
      QVariantMap shown = value.toMap();
      for (QVariant &member : shown) member = pushTextsForLog(member);
      return shown;
    }
    case QMetaType::QVariantList: {
      QVariantList shown = value.toList();
      for (QVariant &item : shown) item = pushTextsForLog(item);
      return shown;
    }
    case QMetaType::QString:
      return Log::serverText(value);
    default:
      return value;
  }
}

// The title and image go on the root's tab item before wrapping, because the tab bar shows the
// item of the root screen.
ChildNavigationController *wrap(ViewController *root, const QString &title, const QString &image) {
  root->tabBarItem().title = title;
  root->tabBarItem().imageName = image;
  auto *nav = new ChildNavigationController(root);
  nav->setNavigationBarTintColor(ComponentsFactory::createColorByHex(QStringLiteral("#F6F6F6")));
  return nav;
}
}  // namespace

// The delegate is created on the first call and kept for the life of the process, and every caller
// shares this one object.
AppDelegate &AppDelegate::shareMyApplication() {
  static AppDelegate *delegate = new AppDelegate();
  return *delegate;
}

double AppDelegate::sharePhoneWidth() { return ApplicationWindow::screenSize().width(); }

double AppDelegate::sharePhoneHeight() { return ApplicationWindow::screenSize().height(); }

double AppDelegate::sharePhoneBarHeight() { return kStatusBarHeight; }

double AppDelegate::sharePhoneContentHeight() {
  // The part of the screen left between the status bar and the tab bar, both taken as fixed
  // heights.
  return sharePhoneHeight() - sharePhoneBarHeight() - kTabBarHeight;
}

ApplicationWindow *AppDelegate::window() const { return &ApplicationWindow::shared(); }

void AppDelegate::showSimpleAlertView(const QString &text) {
  ComponentsFactory::showSimpleAlertView(text, ComponentsFactory::NoticeButton::Other);
}

// The alert has no delegate and a single OK button, so its taps never reach
// alertView_clickedButtonAtIndex.
void AppDelegate::alert_msg(const QString &title, const QString &message) {
  (new AlertView(title, message, nullptr, QStringLiteral("OK")))->show();
}

void AppDelegate::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // The alert takes itself off the screen after telling us.
  if (alert.tag() != kStorePageAlertTag || alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("查看")) {
    return;
  }
  // The identifier comes from the push dictionary held by the data service, not from the alert
  // itself.
  const QVariant identifier =
      bussineDataService::sharedDataService().TuiSongDic().value(QStringLiteral("loadurl"));
  const std::optional<QUrl> page = AppStoreLookup::appPageUrl(ReplyValues::textOf(identifier));
  if (!page) {
    Log::info(QStringLiteral("AppDelegate: the push names no store identifier"));
    return;
  }
  SystemServices &system = SystemServices::current();
  // The page is opened only when the system reports that it can open it; otherwise nothing
  // happens, and nothing is logged.
  if (system.canOpenURL(*page)) system.openURL(*page);
}

void AppDelegate::redirectNSlogToDocumentFolder() {
  const QString path = Paths::inDocuments(QStringLiteral("dr.log"));
  // An earlier dr.log is removed first, so each redirect starts with an empty file.
  QFile::remove(path);
  // Opened before the streams are touched: when it cannot be, the console
  // stays where it was instead of being closed.
  const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CREAT, 0644);
  if (file < 0) {
    Log::info(QStringLiteral("AppDelegate: the console could not be moved to dr.log"));
    return;
  }
  // Output still buffered in the C streams is flushed first, so it reaches the old destination and
  // does not land in the file.
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(file, STDOUT_FILENO);
  ::dup2(file, STDERR_FILENO);
  ::close(file);
}

ChildTabBarController *AppDelegate::tabBarVC() const { return tabBarVC_; }

void AppDelegate::setTabBarVC(ChildTabBarController *tabBar) { tabBarVC_ = tabBar; }

void AppDelegate::initTabBar() {
  auto *tabs = new ChildTabBarController();
  // Stored before the frame is built, so tabBarVC() returns it even before it becomes the root.
  tabBarVC_ = tabs;
  // The system's orange, as on every supported system version.
  tabs->setTintColor(QColor(255, 128, 0));

  // Text that is not a whole number becomes 0 before the switch-day check.
  const int today = bussineDataService::sharedDataService().getLoctionTime().toInt();
  // The featured page replaces the search page in its tab from the switch day on.
  ViewController *featured = DateRule::isOnOrAfterSwitchDay(today)
                                 ? static_cast<ViewController *>(new TextDeclareViewController())
                                 : screenNamed(QStringLiteral("NewMainSearchVC"));
  ChildNavigationController *featuredNav =
      wrap(featured, QStringLiteral("精选"), QStringLiteral("icon_navbar_tool_j.png"));
  ChildNavigationController *homeNav =
      wrap(new MainVC(), QStringLiteral("商城"), QStringLiteral("icon_navbar_home.png"));
  ChildNavigationController *mineNav = wrap(screenNamed(QStringLiteral("MyQlmrVC")), QStringLiteral("我的"),
                                            QStringLiteral("icon_navbar_Diamond.png"));
  ChildNavigationController *toolsNav = wrap(screenNamed(QStringLiteral("SettingVC")), QStringLiteral("工具"),
                                             QStringLiteral("icon_navbar_tool.png"));

  // This order fixes the indexes: home 0, featured 1, mine 2 (kMineTab) and tools 3, the last,
  // which openPushedScreen selects.
  tabs->setViewControllers({homeNav, featuredNav, mineNav, toolsNav});
  tabs->setBarTintColor(Qt::white);
  tabs->setSelectedIndex(0);
  // Only from here on does shownTabFrame return this frame, so pushes from links start working.
  ViewController::setRootViewController(tabs);
}

// Removes the guard that application_didFinishLaunchingWithOptions installs first.
AppDelegate::~AppDelegate() { IgnoreException::unInstallIgnoreException(); }

void AppDelegate::DeleteLater::operator()(QObject *object) const {
  // deleteLater leaves the deletion to the event loop, so an object released while one of its own
  // calls is still running outlives that call. Null is skipped.
  if (object != nullptr) object->deleteLater();
}

bool AppDelegate::application_didFinishLaunchingWithOptions(const QVariantMap &launchOptions) {
  // First, so that the guard covers the whole launch.
  IgnoreException::installIgnoreException();
  // Runs once this launch has returned.
  Dispatch::async_main(this, [this] { startLocation(); });

  ApplicationWindow &window = ApplicationWindow::shared();
  window.statusBar()->setStatusBarHidden(false);
  window.statusBar()->setStatusBarStyle(StatusBar::kBlackOpaque);

  UserDefaults &defaults = UserDefaults::standard();
  // On the first run only, the image cache folder is made and the key is set, so later launches
  // skip this block.
  if (!defaults.contains(QStringLiteral("firstLaunch"))) {
    // A folder that cannot be made is no reason to stop.
    QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName()));
    defaults.setObject(true, QStringLiteral("firstLaunch"));
    defaults.synchronize();
  }

  // The window is the screen's size already.
  setIsLogin(false);
  Log::info(QStringLiteral("\n\n\n企业下载\n\n\n"));

  // Its presence alone counts, whatever it holds.
  if (defaults.contains(QStringLiteral("isFirst"))) {
    // The tab frame is built only when isFirst exists; otherwise the guide page becomes the root,
    // and shownTabFrame returns null.
    initTabBar();
  } else {
    ViewController::setRootViewController(new GuidePageVC());
  }
  // Shown after the root is set, so the first frame drawn already has its content.
  window.show();
  window.activateWindow();

  PushService &push = PushService::current();
  push.registerForRemoteNotificationTypes(kAllNotificationTypes);
  // The launch options go to the push service after the notification kinds are registered.
  push.setupWithOption(launchOptions);

  ShareService &share = ShareService::current();
  // The app key is registered before addShared connects each platform.
  share.registerApp(configured(QStringLiteral("share/app_key")));
  addShared();
  share.setInterfaceOrientationMask(kOrientationMaskPortrait);

  ChatAppSDK::current().registerApp_withDescription(configured(QStringLiteral("chatapp/app_id")),
                                                    QStringLiteral("QLMPayTest"));
  registerRemoteNotification();
  // Launch always reports success.
  return true;
}

bool AppDelegate::application_openURL_sourceApplication_annotation(const QUrl &url,
                                                                   const QString &sourceApplication,
                                                                   const QVariant &annotation) {
  // The whole link is decoded. Escapes that are not UTF-8 give nullopt, and the link is then
  // searched as empty text.
  const std::optional<QString> decoded = percentDecoded(url.toString(QUrl::FullyEncoded), "UTF-8");
  if (isShare_) {
    // The flag is cleared before the hand-off, so only the one link after a share goes to the
    // share service without further checks.
    isShare_ = false;
    return ShareService::current().handleOpenURL(url, sourceApplication, annotation, this);
  }
  // Escapes that are not UTF-8 text leave nothing to search: no marker matches.
  const QString link = decoded.value_or(QString());
  if (decoded && linkHasShareCallbackMarker(link)) {
    return ShareService::current().handleOpenURL(url, sourceApplication, annotation, this);
  }
  // A product-share link is never also treated as a key-mode login, because of the else.
  if (link.contains(QLatin1String("qlmmallshareproduct"))) {
    openProductShare(url);
  } else if (carriesKeyModeMarker(link)) {
    openKeyModeLogin(url, link);
  }
  // Checked on its own, so one link can open both the product share and the fans screen.
  if (link.contains(QLatin1String("qlmmallshareapp"))) openFansShare(url);
  if (link.contains(QLatin1String("qlmmallopenapp"))) {
    // Both flags are set even when no tab frame is shown, and the link is taken without reaching
    // the payment check.
    setIsFailToLogin(true);
    setIsSeleat(true);
    if (ChildTabBarController *tabs = shownTabFrame()) tabs->setSelectedIndex(kMineTab);
    return true;
  }
  // Taken whatever the chat app's SDK makes of it.
  if (url.host() == QLatin1String("pay")) ChatAppSDK::current().handleOpenURL(url, this);
  // Every link is reported as handled, whether or not anything matched.
  return true;
}

bool AppDelegate::application_handleOpenURL(const QUrl &url) {
  // Links with the pay host go to the chat app's SDK; all others go to the share service with no
  // source and no annotation.
  if (url.host() == QLatin1String("pay")) return ChatAppSDK::current().handleOpenURL(url, this);
  return ShareService::current().handleOpenURL(url, QString(), QVariant(), this);
}

ChildTabBarController *AppDelegate::shownTabFrame() const {
  ChildTabBarController *tabs = tabBarVC_;
  // Null before initTabBar and while another screen, such as the guide page, is the root.
  return tabs != nullptr && ViewController::rootViewController() == tabs ? tabs : nullptr;
}

void AppDelegate::pushOnSelectedTab(const QString &screenName, const QVariantMap &arguments) {
  ChildTabBarController *tabs = shownTabFrame();
  auto *nav =
      tabs != nullptr ? qobject_cast<NavigationController *>(tabs->selectedViewController()) : nullptr;
  // Nothing is pushed when the selected tab is not a navigation stack or its stack is empty.
  if (nav == nullptr || nav->topViewController() == nullptr) return;
  pushScreen(*nav->topViewController(), ScreenRegistry::create(screenName, arguments),
             {.animated = true, .hidesBottomBar = true});
}

void AppDelegate::openProductShare(const QUrl &url) {
  const QVariantMap pairs = LinkQueries::productShareQuery(decodedQuery(url));
  // With showtype "2" only the contract screen opens, and the share manager is left untouched.
  if (pairs.value(QStringLiteral("showtype")).toString() == QLatin1String("2")) {
    pushOnSelectedTab(QStringLiteral("ContractVC"), {{QLatin1String(ScreenRegistry::kMyDicArgument), pairs}});
    return;
  }
  // The pairs and the raw encoded query are stored before the push.
  ProDuctShareManager::shareInstance().setProductShareDta(pairs);
  ProDuctShareManager::shareInstance().setReceivedQuery(url.query(QUrl::FullyEncoded));
  pushOnSelectedTab(QStringLiteral("ProductShareVC"));
}

void AppDelegate::openKeyModeLogin(const QUrl &url, const QString &decodedLink) {
  // The device key is added to the pairs as "UUID" and also passed on as the separate auth-key
  // argument.
  QVariantMap pairs = LinkQueries::keyModeQuery(decodedQuery(url));
  const QString key = deviceKey();
  pairs.insert(QStringLiteral("UUID"), key);
  QVariantMap arguments = {
      {QLatin1String(ScreenRegistry::kMyDicArgument), pairs},
      {QLatin1String(ScreenRegistry::kAuthKeyArgument), key},
      {QLatin1String(ScreenRegistry::kPassUrlArgument), decodedLink},
      {QLatin1String(ScreenRegistry::kReceivedLinkArgument), url.toString(QUrl::FullyEncoded)}};
  const QString returnKey = QStringLiteral("return");
  // The return link is passed on only when the query carries one, so the screen can tell when it
  // is absent.
  if (pairs.contains(returnKey)) {
    arguments.insert(QLatin1String(ScreenRegistry::kReturnUrlArgument), pairs.value(returnKey));
  }
  // Stored in the share manager before the login screen is pushed.
  ProDuctShareManager::shareInstance().setAuthKey(key);
  pushOnSelectedTab(QStringLiteral("ZorvikLogin"), arguments);
}

void AppDelegate::openFansShare(const QUrl &url) {
  pushOnSelectedTab(QStringLiteral("FansVC"), {{QLatin1String(ScreenRegistry::kParamsArgument),
                                                LinkQueries::fansShareQuery(decodedQuery(url))}});
}

void AppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(
    const QByteArray &deviceToken) {
  // The token names this device to the push service: the log shows that it came, not what it is.
  Log::info(QStringLiteral("获取终端设备标识 %1").arg(Log::mask()));
  // The raw token goes to the push service, while the log line above shows only a mask.
  PushService::current().registerDeviceToken(deviceToken);
}

void AppDelegate::application_didFailToRegisterForRemoteNotificationsWithError(const QString &error) {
  Log::info(QStringLiteral(" 获取终端设备标识Failed to get token, error:%1").arg(Log::serverText(error)));
}

void AppDelegate::application_didReceiveRemoteNotification(const QVariantMap &payload) {
  // The service sees the payload before the screen opens, in both receive paths.
  PushService::current().handleRemoteNotification(payload);
  openPushedScreen(payload);
}

void AppDelegate::application_didReceiveRemoteNotification_fetchCompletionHandler(
    const QVariantMap &payload, const FetchCompletionHandler &completionHandler) {
  PushService::current().handleRemoteNotification(payload);
  // Completed at once with no data, before logging and opening the screen.
  if (completionHandler) completionHandler(kBackgroundFetchResultNoData);
  // The texts of a payload may hold the customer's numbers and, written
  // inside them, fields of a session: each is read on its own.
  Log::info(Log::redactedText(QString::fromUtf8(
      QJsonDocument::fromVariant(pushTextsForLog(Log::redacted(payload))).toJson(QJsonDocument::Compact))));
  openPushedScreen(payload);
}

void AppDelegate::openPushedScreen(const QVariantMap &payload) {
  ChildTabBarController *tabs = shownTabFrame();
  // Needs the tab frame as root and at least one tab, or the last index would be -1.
  if (tabs == nullptr || tabs->viewControllers().isEmpty()) return;
  // The last tab is the tools tab.
  const int last = static_cast<int>(tabs->viewControllers().size()) - 1;
  // The tools tab is selected even when the checks below stop the push.
  tabs->setSelectedIndex(last);
  auto *nav = qobject_cast<NavigationController *>(tabs->viewControllers().at(last));
  if (nav == nullptr || nav->topViewController() == nullptr) return;
  // opentype 1, as text or as a number, opens the customer-choice screen; any other value opens
  // the message centre.
  const QString screenName = opensCustomerChoice(payload.value(QStringLiteral("opentype")))
                                 ? QStringLiteral("NewOldChooseVC")
                                 : QStringLiteral("MessageCenterVC");
  ViewController *screen = ScreenRegistry::create(screenName);
  // The bar is hidden before the push, and it stays hidden on that stack afterwards.
  nav->setNavigationBarHidden(true);
  pushScreen(*nav->topViewController(), screen, {.animated = true});
}

void AppDelegate::onResp(const ChatAppResponse & /*response*/) {
  // The response's content is not read; only the stored whichNotification decides which
  // notification is posted.
  const bool fromOrderForm =
      UserDefaults::standard().stringForKey(QStringLiteral("whichNotification")) == QLatin1String("1");
  // The text "1" posts the order-pay notification, and any other stored text posts the campus-pay
  // one.
  NotificationCenter::defaultCenter().postNotificationName_object_userInfo(
      QLatin1String(fromOrderForm ? kOrderPayNotification : kCampusPayNotification));
}

void AppDelegate::addShared() {
  const QString redirect = configured(QStringLiteral("share/redirect_uri"));
  const QString sinaKey = configured(QStringLiteral("share/sina_weibo_app_key"));
  const QString sinaSecret = configured(QStringLiteral("share/sina_weibo_app_secret"));
  const QString qqAppId = configured(QStringLiteral("share/qq_app_id"));
  const QString qqAppKey = configured(QStringLiteral("share/qq_app_key"));
  const QStringList qqSdk = {QStringLiteral("qq-api"), QStringLiteral("qq-authorisation")};

  // Sina Weibo is connected twice, once without and once with its SDK name. QZone and QQ share the
  // QQ id and SDK list, and SMS needs no keys.
  const QList<ShareConnector> connectors = {
      {ShareConnector::SinaWeibo, sinaKey, sinaSecret, redirect, {}},
      {ShareConnector::SinaWeibo, sinaKey, sinaSecret, redirect, {QStringLiteral("sina-weibo-sdk")}},
      {ShareConnector::TencentWeibo,
       configured(QStringLiteral("share/tencent_weibo_app_key")),
       configured(QStringLiteral("share/tencent_weibo_app_secret")),
       redirect,
       {QStringLiteral("tencent-weibo-sdk")}},
      {ShareConnector::SMS, {}, {}, {}, {}},
      {ShareConnector::QZone, qqAppId, qqAppKey, {}, qqSdk},
      {ShareConnector::ChatApp,
       configured(QStringLiteral("chatapp/app_id")),
       {},
       {},
       {QStringLiteral("chat-app-sdk")}},
      {ShareConnector::QQ, qqAppId, {}, {}, qqSdk},
  };
  // The connectors go to the share service one by one, in list order.
  for (const ShareConnector &connector : connectors) ShareService::current().connectPlatform(connector);
}

void AppDelegate::registerRemoteNotification() {
  // The platform is a current system: settings first, then the token.
  RemoteNotifications &notifications = RemoteNotifications::current();
  // The settings come first, then the token request.
  // application_didRegisterUserNotificationSettings asks for the token once more after the
  // settings are registered.
  notifications.registerUserNotificationSettings(kAllNotificationTypes);
  notifications.registerForRemoteNotifications();
}

void AppDelegate::application_didRegisterUserNotificationSettings(int types) {
  Q_UNUSED(types);
  RemoteNotifications::current().registerForRemoteNotifications();
}

void AppDelegate::startLocation() {
  // Only the first call makes the manager, sets the delegate and asks for authorization. Later
  // calls restart updates on the same manager.
  if (!locationManager_) {
    locationManager_.reset(LocationManager::create().release());
    locationManager_->setDelegate(this);
    locationManager_->requestAlwaysAuthorization();
  }
  locationManager_->startUpdatingLocation();
}

void AppDelegate::locationManager_didUpdateToLocation_fromLocation(
    LocationManager *manager, const Location &newLocation, const std::optional<Location> &oldLocation) {
  Q_UNUSED(oldLocation);
  // Stopped on the first fix, so at most one lookup starts for each startLocation.
  manager->stopUpdatingLocation();
  // Replaces any geocoder still at work, so only the newest lookup can answer.
  geocoder_.reset(Geocoder::create().release());
  geocoder_->reverseGeocodeLocation_completionHandler(
      newLocation, [this](const QList<Placemark> &placemarks, const QString &) { storeCity(placemarks); });
  // One fix is all the lookup needs.
  if (manager == locationManager_.get()) {
    // The delegate is cleared before release, so a late update cannot call back here; another
    // manager's calls leave ours untouched.
    manager->setDelegate(nullptr);
    locationManager_.reset();
  }
}

void AppDelegate::storeCity(const QList<Placemark> &placemarks) {
  UserDefaults &defaults = UserDefaults::standard();
  // Only the first placemark's locality is used. An empty list or locality removes the key, so a
  // city from an earlier start is not kept.
  const QString city = placemarks.isEmpty() ? QString() : placemarks.first().locality;
  if (city.isEmpty()) {
    defaults.removeObjectForKey(QStringLiteral("currentCity"));
  } else {
    defaults.setObject(city, QStringLiteral("currentCity"));
  }
  defaults.synchronize();
  // The geocoder is dropped once its answer is stored; the next fix creates a new one.
  geocoder_.reset();
}
