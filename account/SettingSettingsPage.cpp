// The settings page: cache size and clearing, logout, the version check, the
// login prompt and the answers to the page's alerts, and the server switch,
// share sheet and address lookup that no row reaches.
#include <QDir>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QUrl>

#include "account/SettingVC.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SystemServices.h"
#include "platform/UserDefaults.h"
#include "platform/services/ShareService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "protocol/ImageCache.h"
#include "protocol/PictureFetcher.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShareSheetWithAlerts.h"
#include "tools/CacheManager.h"
#include "tools/ComponentsFactory.h"

namespace {

// The share platforms whose stored authorisation a cache clearing drops, in order.
const QList<int> &sharePlatforms() {
  // The same list sets the share sheet's platforms and the authorisations that clearCaches drops,
  // so a platform added here is both offered and forgotten.
  static const QList<int> types = {
      kShareTypeChatAppSession, kShareTypeChatAppTimeline, kShareTypeQQ, kShareTypeQQSpace,
      kShareTypeTencentWeibo,   kShareTypeSinaWeibo,       kShareTypeSMS};
  return types;
}

}  // namespace

void SettingVC::selectTab(int index) {
  // The page's own tab bar comes first. A page where none is found falls back to the
  // application's, and with neither, nothing changes.
  TabBarController *tabs = tabBarController();
  if (tabs == nullptr) tabs = AppDelegate::shareMyApplication().tabBarVC();
  if (tabs != nullptr) tabs->setSelectedIndex(index);
}

void SettingVC::showLoginPrompt() {
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), QStringLiteral("请先登录"), this, kLoginPromptTag, QString(),
      {QStringLiteral("马上登录")});
}

void SettingVC::versionAnswered(const QVariantMap &result) {
  // Only an errorCode of "7777" leads to the upgrade question. Any other value, including a
  // missing one, reports the version as current.
  if (result.value(QStringLiteral("errorCode")).toString() != QStringLiteral("7777")) {
    ShowProgressHUDwithMessage(QStringLiteral("当前已是最新版本"));
    return;
  }
  // The alert's text comes from the main service's last reply body, not from result; a null remark
  // shows an empty message.
  const QVariant remark =
      bussineDataService::sharedDataService().rspInfo().toMap().value(QStringLiteral("remark"));
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("有新版本发布，是否升级？"), remark.isNull() ? QString("") : remark.toString(), this,
      kUpgradeTag, QStringLiteral("取消"), {QStringLiteral("确定")});
}

void SettingVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // Every branch below keys on the alert's tag and then, where it matters, on the tapped button's
  // title rather than its index.
  const QString button = alert.buttonTitleAtIndex(buttonIndex);
  switch (alert.tag()) {
    case kCacheQuestionTag:
      if (button == QStringLiteral("确定")) clearCaches();
      break;
    case kUpgradeTag: {
      if (button != QStringLiteral("确定")) break;
      const QString address = bussineDataService::sharedDataService().updateUrl();
      Log::info(QStringLiteral("更新地址 %1").arg(Log::webAddressShape(address)));
      // Only a web page: the server's answer decides the address, and no
      // other kind of address is handed to the system.
      const QUrl url(address);
      // An address whose scheme is neither http nor https, or one with no scheme at all, leaves
      // the alert closed with nothing opened.
      const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
      SystemServices &system = SystemServices::current();
      if (web && system.canOpenURL(url)) {
        system.openURL(url);
        // The process ends right after the page is handed to the system, so the application does
        // not keep running behind it.
        system.exitProcess(0);
      }
      break;
    }
    case kLogoutFailedTag:
      if (button == QStringLiteral("重试")) LogoutEven();
      break;
    case kLoginPromptTag: {
      // No button title is checked: closing the login prompt in any way records the tools tab as
      // the one to come back to and opens the mine tab.
      AppDelegate &app = AppDelegate::shareMyApplication();
      app.setSelectInteger(kToolsTab);
      app.setIsSeleat(true);
      selectTab(kMineTab);
      break;
    }
    case kCacheClearedTag:
      if (button == QStringLiteral("是")) exitApplication();
      break;
    case kJoinOrganisationTag: {
      if (button != QStringLiteral("确定")) break;
      // Answered here, without a request.
      const TextField *code = alert.textFieldAtIndex(0);
      ShowProgressHUDwithMessage(code == nullptr || code->text().isEmpty()
                                     ? QStringLiteral("请先输入机构代码")
                                     : QStringLiteral("已加入机构"));
      break;
    }
    default:
      break;
  }
}

// ---- cache clearing ----

qint64 SettingVC::fileSizeAtPath(const QString &path) { return CacheManager::fileSizeAtPath(path); }

float SettingVC::folderSizeAtPath(const QString &path) { return CacheManager::folderSizeAtPath(path); }

void SettingVC::clearWebViewCache() { WebView::clearCookiesAndCache(); }

void SettingVC::askToClearCache() {
  // Measures the whole library folder; for example, 12.345 megabytes is asked about as "12.3M".
  const float size = folderSizeAtPath(Paths::libraryDir());
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"),
      QStringLiteral("应用缓存共%1M,是否清除?").arg(static_cast<double>(size), 0, 'f', 1), this,
      kCacheQuestionTag, QStringLiteral("取消"), {QStringLiteral("确定")});
}

void SettingVC::clearCaches() {
  const QString images = ImageCache::cacheDirectoryPath(ImageCache::folderName());
  // The image folder is removed with everything in it and then made again empty, so its path
  // exists for later writes.
  QDir(images).removeRecursively();
  QDir().mkpath(images);
  PictureFetcher::forgetDecodedPictures();
  ShareService &share = ShareService::current();
  // Drops the stored authorisation of each platform in sharePlatforms, in that list's order.
  for (const int type : sharePlatforms()) share.cancelAuthWithType(type);
  clearWebViewCache();
  ShowProgressHUDwithMessage(QStringLiteral("已清除缓存"));
}

void SettingVC::clearCache() {
  // The size is logged before the folders are emptied, so it reports what was there.
  Log::info(QStringLiteral("缓存已清除%1M")
                .arg(static_cast<double>(folderSizeAtPath(Paths::libraryDir())), 0, 'f', 1));
  // The cache folders only: the settings, the documents, the web storage and
  // the keychain live elsewhere and stay.
  CacheManager::clearCachesFolder();
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), QStringLiteral("缓存清除成功,手动重启生效"), this, kCacheClearedTag,
      QStringLiteral("取消"), {QStringLiteral("确定")});
}

void SettingVC::exitApplication() {
  ViewController *root = ViewController::rootViewController();
  if (root == nullptr) {
    SystemServices::current().exitProcess(0);
    return;
  }
  View *shown = root->view();
  // The root view shrinks over half a second into a zero-size rectangle at its own centre. The
  // process exits in the completion whether or not the animation finished.
  const QPointF centre = shown->frame().center();
  View::animateWithDuration_animations_completion(
      0.5, [shown, centre] { shown->setFrame(QRectF(centre, QSizeF(0, 0))); },
      [](bool /*finished*/) { SystemServices::current().exitProcess(0); });
}

// ---- logout and version ----

void SettingVC::LogoutEven() {
  // Without a stored session there is nothing to log out of, so the mine tab opens instead.
  const auto session = storedSessionId();
  if (!session) {
    selectTab(kMineTab);
    return;
  }
  // The "qq" default is blanked before the request goes out, so it stays blank even if the logout
  // then fails.
  UserDefaults::standard().setObject(QString(""), QStringLiteral("qq"));
  // Logout goes through sharedDataServicee. Its answer returns with UserLogoutMessage's code to
  // requestDidFinished or requestFailed.
  bussineDataService &service = bussineDataService::sharedDataServicee();
  service.setTarget(this);
  service.usrtLogout({{QStringLiteral("sessionId"), *session}});
}

void SettingVC::userLogout() {
  UserDefaults &defaults = UserDefaults::standard();
  // Removing "sessionid" is what makes storedSessionId empty, so the footer reads "请登录" the next
  // time the page shows.
  defaults.removeObjectForKey(QStringLiteral("sessionid"));
  defaults.synchronize();
  TabBarController *tabs = tabBarController();
  if (tabs != nullptr && tabs->selectedIndex() != kMineTab) {
    // A settings page of the tools tab stays on that tab's stack.
    tabs->setSelectedIndex(kMineTab);
  } else {
    backAction();
  }
}

void SettingVC::updataVersion() {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // Sends an empty parameter map. The answer arrives with VersionUpdataMessage's code and goes on
  // to versionAnswered.
  service.updateVersion({});
}

// ---- operations no control reaches ----

void SettingVC::switchURL(int senderTag) {
  QString mainAddress;
  QString secondAddress;
  if (senderTag == kProductionServersTag) {
    mainAddress = Config::shared().value(QStringLiteral("server/main_production"));
    secondAddress = Config::shared().value(QStringLiteral("server/second_production"));
  } else if (senderTag == kTestServersTag) {
    mainAddress = Config::shared().value(QStringLiteral("server/main_test"));
    secondAddress = Config::shared().value(QStringLiteral("server/second_test"));
  } else {
    // Typed or unknown addresses are never used.
    Log::info(QStringLiteral("switchURL: no configured servers for %1").arg(senderTag));
    return;
  }
  // An empty configured address stops here, before any screen is pushed or any address is written.
  if (mainAddress.isEmpty() || secondAddress.isEmpty()) return;

  // The chooser screen is pushed first, then the label and both dispatchers change. A screen the
  // registry cannot create skips only the push.
  if (ViewController *choose = ScreenRegistry::create(QStringLiteral("NewOldChooseVC")))
    pushScreen(*this, choose, {.animated = false, .hidesBottomBar = true});
  if (auto *label = qobject_cast<Label *>(viewWithTag(view(), kServerLabelTag))) {
    label->setText(QStringLiteral("%1\n%2\n%3").arg(QStringLiteral("当前地址"), mainAddress, secondAddress));
  }
  // A main address M becomes "M/mapp/json.do" for sharedDataService, and the second address is
  // treated the same way for sharedDataServicee.
  bussineDataService::sharedDataService().setServersUrl(QStringLiteral("%1/mapp/json.do").arg(mainAddress));
  bussineDataService::sharedDataServicee().setServersUrl(
      QStringLiteral("%1/mapp/json.do").arg(secondAddress));
}

void SettingVC::share() {
  const QString text = QStringLiteral("有一种手机叫别人家的手机，不要太羡慕~");
  ShareSheetRequest sheet;
  sheet.content.content = text;
  sheet.content.defaultContent = text;
  sheet.content.pngImage = Image::PNGRepresentation(Image::named(QStringLiteral("icon.png")).bitmap());
  sheet.content.title = QStringLiteral("Quelmara");
  sheet.content.url = Config::shared().value(QStringLiteral("web/shop_base_url"));
  sheet.content.description = QString("");
  sheet.content.mediaType = 2;
  sheet.anchorView = view();
  // Offers the same platforms whose authorisations clearCaches drops.
  sheet.shareTypes = sharePlatforms();
  sheet.statusBarTips = true;
  showShareSheetWithAlerts(sheet, this, this);
}

QString SettingVC::getIPAddress() {
  const QNetworkInterface en0 = QNetworkInterface::interfaceFromName(QStringLiteral("en0"));
  // The first IPv4 entry wins. A missing "en0" has no entries and gives "error".
  for (const QNetworkAddressEntry &entry : en0.addressEntries()) {
    if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) return entry.ip().toString();
  }
  return QStringLiteral("error");
}
