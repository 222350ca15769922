#include "account/SettingVC.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QUrl>
#include <optional>

#include "account/ScanCodeController.h"
#include "platform/AppInfo.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SystemServices.h"
#include "platform/UserDefaults.h"
#include "platform/services/ShareService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "protocol/ImageCache.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/RealNameYesOrNoMessage.h"
#include "protocol/requests/UserLogoutMessage.h"
#include "protocol/requests/VersionUpdataMessage.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShareSheetWithAlerts.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

namespace {

const QString kCellIdentifier = QStringLiteral("cell_identifier");
const QString kSettingsMode = QStringLiteral("YES");
// The version label of the "版本信息" row.
constexpr int kVersionLabelTag = 9101;
constexpr double kBarHeight = 44;
constexpr double kFooterHeight = 80;
constexpr int kOverlayMs = 2000;

const QStringList &toolsRows() {
  static const QStringList rows = {QStringLiteral("实名返档"), QStringLiteral("Vix校园办理"),
                                   QStringLiteral("现场开户"), QStringLiteral("简易下单"),
                                   QStringLiteral("电子协议认证")};
  return rows;
}

const QStringList &settingsRows() {
  static const QStringList rows = {QStringLiteral("消息中心"), QStringLiteral("清除缓存"),
                                   QStringLiteral("加入机构")};
  return rows;
}

// The share platforms whose stored authorisation a cache clearing drops, in order.
const QList<int> &sharePlatforms() {
  static const QList<int> types = {
      kShareTypeChatAppSession, kShareTypeChatAppTimeline, kShareTypeQQ, kShareTypeQQSpace,
      kShareTypeTencentWeibo,   kShareTypeSinaWeibo,       kShareTypeSMS};
  return types;
}

// The stored session id, when there is one to send.
std::optional<QString> storedSessionId() {
  const QString session = UserDefaults::standard().stringForKey(QStringLiteral("sessionid"));
  if (session.isEmpty()) return std::nullopt;
  return session;
}

QWidget *applicationWindow() { return AppDelegate::shareMyApplication().window(); }

void hideProgress() { ProgressHUD::hideHUDForView(applicationWindow(), true); }

// A reply body grants a right only with a "respCode" of 0, as a number or
// as text; a missing, null, unreadable or other value refuses it.
bool rightGranted(const QVariant &body) {
  if (body.typeId() != QMetaType::QVariantMap) return false;
  const QVariant code = body.toMap().value(QStringLiteral("respCode"));
  if (!code.isValid() || code.isNull()) return false;
  switch (code.typeId()) {
    case QMetaType::QString: {
      bool ok = false;
      const int value = code.toString().trimmed().toInt(&ok);
      return ok && value == 0;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return code.toLongLong() == 0;
    case QMetaType::Double:
      return code.toDouble() == 0.0;
    default:
      return false;
  }
}

// A reply value as text, the way the server's values have always been
// handed on: "(null)" when missing, "<null>" for JSON null.
QString describedValue(const QVariant &value) {
  if (!value.isValid()) return QStringLiteral("(null)");
  if (value.isNull()) return QStringLiteral("<null>");
  switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
      return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
      return value.toString();
  }
}

// A result dictionary for the log: secrets hidden, the request object left out.
QString resultForLog(QVariantMap result) {
  result.remove(QStringLiteral("MESSAGE_OBJECT"));
  return QString::fromUtf8(QJsonDocument::fromVariant(Log::redacted(result)).toJson(QJsonDocument::Compact));
}

QString bodyForLog(const QVariant &body) {
  return QString::fromUtf8(QJsonDocument::fromVariant(Log::redacted(body)).toJson(QJsonDocument::Compact));
}

}  // namespace

SettingVC::SettingVC(QObject *parent) : ViewController(parent) {}

SettingVC::~SettingVC() = default;

TableView *SettingVC::myTable() const { return myTable_; }

TitleBar *SettingVC::titleBar() const { return titleBar_; }

Button *SettingVC::footerButton() const { return footerButton_; }

void SettingVC::loadView() {
  setView(newScreenRoot());
  layoutV();
}

void SettingVC::layoutV() {
  const double top = StatusBar::kHeight;
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();

  if (isSettingsPage()) {
    titleBar_ = addTitleBar(view(), this, QStringLiteral("设置"), false, false, 0);
    titleBar_->setLeftIsHiden(false);
  } else {
    titleBar_ = addTitleBar(view(), this, QStringLiteral("工具"), true, false, 0);
    titleBar_->setRightImage(QStringLiteral("icon_navbar_set"));
    titleBar_->setLeftIsHiden(true);
  }

  dataSource_ = isYesOrNo_ == kSettingsMode ? settingsRows() : toolsRows();

  // The tools tab leaves room for the tab bar; the settings page hides it.
  const double tableHeight = height - top - kBarHeight - (isSettingsPage() ? 0 : TabBar::kHeight);
  myTable_ = new TableView(QRectF(0, top + kBarHeight, width, tableHeight), TableViewStyle::Plain);
  myTable_->setDataSource(this);
  myTable_->setDelegate(this);
  myTable_->setBackgroundColor(QColor(240, 239, 245));
  myTable_->setShowsVerticalScrollIndicator(false);
  myTable_->setScrollEnabled(false);
  myTable_->setTableHeaderView(new View(QRectF(0, 0, width, 20)));
  // No separator lines under the last row.
  myTable_->setTableFooterView(new View(QRectF(0, 0, width, 0)));
  view()->addSubview(myTable_);
}

void SettingVC::viewDidLoad() {
  ViewController::viewDidLoad();
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

void SettingVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The footer follows the stored session each time the page shows.
  if (myTable_) myTable_->reloadData();
}

void SettingVC::homeAction() {
  auto *settings = new SettingVC();
  settings->setIsYesOrNo(kSettingsMode);
  pushScreen(settings, true);
}

void SettingVC::backAction() {
  if (NavigationController *navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- table ----

int SettingVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(dataSource_.size());
}

TableViewCell *SettingVC::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (cell == nullptr) cell = new TableViewCell(TableViewCellStyle::Default, kCellIdentifier);
  const QString title = dataSource_.value(indexPath.row());
  cell->textLabel()->setFont(Font::systemFont(16));
  cell->textLabel()->setText(title);
  cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);

  auto *version = qobject_cast<Label *>(cell->contentView()->viewWithTag(kVersionLabelTag));
  if (title == QStringLiteral("版本信息")) {
    if (version == nullptr) {
      version = new Label();
      version->setTag(kVersionLabelTag);
      version->setTextColor(Qt::gray);
      version->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      cell->contentView()->addSubview(version);
    }
    const QSizeF size = cell->frame().size();
    version->setFrame(QRectF(100, 0, size.width() - 150, size.height()));
    version->setText(QStringLiteral("当前版本：V%1").arg(AppInfo::buildVersion()));
    version->setHidden(false);
  } else if (version != nullptr) {
    version->setHidden(true);
  }
  return cell;
}

double SettingVC::tableView_heightForFooterInSection(TableView & /*tableView*/, int /*section*/) {
  return kFooterHeight;
}

View *SettingVC::tableView_viewForFooterInSection(TableView & /*tableView*/, int /*section*/) {
  const double width = view()->frame().width();
  auto *band = new View(QRectF(0, 0, width, kFooterHeight));
  band->setBackgroundColor(Qt::transparent);
  if (!isSettingsPage()) return band;

  footerButton_ = new Button(QRectF(width / 2 - 100, 10, 200, 44));
  // The system orange.
  footerButton_->setBackgroundColor(QColor(255, 127, 0));
  footerButton_->setCornerRadius(4);
  footerButton_->setTitle(storedSessionId() ? QStringLiteral("退出登录") : QStringLiteral("请登录"));
  footerButton_->setTitleColor(Qt::white);
  footerButton_->setTitleColor(Qt::darkGray, Button::Highlighted);
  connect(footerButton_, &Button::touchUpInside, this, &SettingVC::LogoutEven);
  band->addSubview(footerButton_);
  return band;
}

void SettingVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  TabStr_ = dataSource_.value(indexPath.row());
  selectTitle(TabStr_);
}

void SettingVC::selectTitle(const QString &title) {
  if (title == QStringLiteral("消息中心")) {
    pushScreen(ScreenRegistry::create(QStringLiteral("MessageCenterVC")), true);
  } else if (title == QStringLiteral("清除缓存")) {
    askToClearCache();
  } else if (title == QStringLiteral("加入机构")) {
    if (!AppDelegate::shareMyApplication().isLogin()) {
      showLoginPrompt();
      return;
    }
    pushScreen(ScreenRegistry::create(QStringLiteral("JiGouWebViewControler")), true);
  } else if (title == QStringLiteral("实名返档")) {
    isRootGuidang();
  } else if (title == QStringLiteral("Vix校园办理")) {
    isRootSchool();
  } else if (title == QStringLiteral("现场开户")) {
    sendRightsCheck(QStringLiteral("openAccount"));
  } else if (title == QStringLiteral("简易下单")) {
    isRootEasyCommit();
  } else if (title == QStringLiteral("电子协议认证")) {
    pushScreen(new ScanCodeController(), true);
  } else if (title == QStringLiteral("检测版本")) {
    updataVersion();
  } else if (title == QStringLiteral("版本信息")) {
    // Shows the version only.
  } else if (title == QStringLiteral("校园宽带工单查询")) {
    pushScreen(ScreenRegistry::create(QStringLiteral("SchoolBandQueryVC")), true);
  } else {
    ShowProgressHUDwithMessage(QStringLiteral("敬请期待"));
  }
}

void SettingVC::pushScreen(ViewController *screen, bool animated) {
  if (screen == nullptr) return;
  NavigationController *navigation = navigationController();
  if (navigation == nullptr) {
    delete screen;
    return;
  }
  screen->setHidesBottomBarWhenPushed(true);
  navigation->pushViewController(screen, animated);
}

void SettingVC::selectTab(int index) {
  TabBarController *tabs = tabBarController();
  if (tabs == nullptr) tabs = AppDelegate::shareMyApplication().tabBarVC();
  if (tabs != nullptr) tabs->setSelectedIndex(index);
}

void SettingVC::showLoginPrompt() {
  showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), QStringLiteral("请先登录"), this, kLoginPromptTag, QString(),
      {QStringLiteral("马上登录")});
}

// ---- rights checks ----

void SettingVC::isRootGuidang() { sendRightsCheck(QStringLiteral("realNameReturn")); }

void SettingVC::isRootSchool() { sendRightsCheck(QStringLiteral("vixSchool")); }

void SettingVC::isRootEasyCommit() { sendRightsCheck(QStringLiteral("simpleOrder")); }

void SettingVC::sendRightsCheck(const QString &menuName) {
  QVariantMap params = {{QStringLiteral("menuName"), menuName}};
  if (const auto session = storedSessionId()) params.insert(QStringLiteral("sessionId"), *session);
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.isRootPush(params);
}

void SettingVC::rightsAnswered() {
  const QVariant body = bussineDataService::sharedDataService().rspInfo();
  Log::info(QStringLiteral("权限: %1").arg(bodyForLog(body)));
  if (!rightGranted(body)) {
    ShowProgressHUDwithMessage(QStringLiteral("对不起，您暂无权限查看"));
    return;
  }
  ViewController *screen = nullptr;
  if (TabStr_ == QStringLiteral("Vix校园办理")) {
    const QVariant methods = body.toMap().value(QStringLiteral("marketingMethods"));
    screen = ScreenRegistry::create(
        QStringLiteral("VixSchoolViewController"),
        {{QString::fromLatin1(ScreenRegistry::kIsCGArgument), describedValue(methods)}});
  } else if (TabStr_ == QStringLiteral("实名返档")) {
    screen = ScreenRegistry::create(QStringLiteral("RealnameVC"));
  } else if (TabStr_ == QStringLiteral("现场开户")) {
    screen = ScreenRegistry::create(QStringLiteral("SendOrderVC"));
  } else if (TabStr_ == QStringLiteral("简易下单")) {
    screen = ScreenRegistry::create(QStringLiteral("WebViewController"));
  }
  pushScreen(screen, true);
}

void SettingVC::rightsFailed(const QVariantMap &result) {
  Log::info(QStringLiteral("权限查询失败: %1").arg(resultForLog(result)));
  const QVariant msg = result.value(QStringLiteral("MSG"));
  const QString text = msg.isValid() && !msg.isNull() && !msg.toString().isEmpty()
                           ? msg.toString()
                           : QStringLiteral("获取数据失败!");
  showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), text, this, kRightsFailedTag, QStringLiteral("确定"), {});
}

// ---- replies ----

void SettingVC::requestDidFinished(const QVariantMap &result) {
  hideProgress();
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  if (code == RealNameYesOrNoMessage::getBizCode()) {
    rightsAnswered();
  } else if (code == UserLogoutMessage::getBizCode()) {
    Log::info(
        QStringLiteral("退出登录: %1").arg(bodyForLog(bussineDataService::sharedDataServicee().rspInfo())));
    userLogout();
  } else if (code == VersionUpdataMessage::getBizCode()) {
    versionAnswered(result);
  }
}

void SettingVC::requestFailed(const QVariantMap &result) {
  hideProgress();
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  const QVariant msg = result.value(QStringLiteral("MSG"));
  if (code == RealNameYesOrNoMessage::getBizCode()) {
    rightsFailed(result);
  } else if (code == UserLogoutMessage::getBizCode()) {
    const QString text = msg.isValid() && !msg.isNull() ? msg.toString() : QStringLiteral("退出失败！");
    showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
        QStringLiteral("提示"), text, this, kLogoutFailedTag, QStringLiteral("取消"),
        {QStringLiteral("重试")});
  } else if (code == VersionUpdataMessage::getBizCode()) {
    const QString text = msg.isValid() && !msg.isNull() && !msg.toString().isEmpty()
                             ? msg.toString()
                             : QStringLiteral("获取数据失败!");
    ShowProgressHUDwithMessage(text);
  }
}

void SettingVC::versionAnswered(const QVariantMap &result) {
  if (result.value(QStringLiteral("errorCode")).toString() != QStringLiteral("7777")) {
    ShowProgressHUDwithMessage(QStringLiteral("当前已是最新版本"));
    return;
  }
  const QVariant remark =
      bussineDataService::sharedDataService().rspInfo().toMap().value(QStringLiteral("remark"));
  showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("有新版本发布，是否升级？"), remark.isNull() ? QString("") : remark.toString(), this,
      kUpgradeTag, QStringLiteral("取消"), {QStringLiteral("确定")});
}

void SettingVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  const QString button = alert.buttonTitleAtIndex(buttonIndex);
  switch (alert.tag()) {
    case kCacheQuestionTag:
      if (button == QStringLiteral("确定")) clearCaches();
      break;
    case kUpgradeTag: {
      if (button != QStringLiteral("确定")) break;
      const QString address = bussineDataService::sharedDataService().updateUrl();
      Log::info(QStringLiteral("更新地址 %1").arg(Log::redactedQuery(address)));
      // Only a web page: the server's answer decides the address, and no
      // other kind of address is handed to the system.
      const QUrl url(address);
      const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
      SystemServices &system = SystemServices::current();
      if (web && system.canOpenURL(url)) {
        system.openURL(url);
        system.exitProcess(0);
      }
      break;
    }
    case kLogoutFailedTag:
      if (button == QStringLiteral("重试")) LogoutEven();
      break;
    case kLoginPromptTag: {
      AppDelegate &app = AppDelegate::shareMyApplication();
      app.setSelectInteger(kToolsTab);
      app.setIsSeleat(true);
      selectTab(kMineTab);
      break;
    }
    case kCacheClearedTag:
      if (button == QStringLiteral("是")) exitApplication();
      break;
    default:
      break;
  }
}

// ---- overlays and alerts ----

void SettingVC::ShowProgressHUDwithMessage(const QString &message) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), message, kOverlayMs);
}

void SettingVC::showSimpleAlertView(const QString &message) {
  showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示信息"), message, nullptr, 0, QStringLiteral("确定"), {});
}

void SettingVC::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
    const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
    const QString &cancelButtonTitle, const QStringList &otherButtonTitles) {
  auto *alert = new AlertView(title, message, delegate, cancelButtonTitle, otherButtonTitles);
  alert->setTag(tag);
  alert->show();
}

// ---- cache clearing ----

qint64 SettingVC::fileSizeAtPath(const QString &path) {
  const QFileInfo info(path);
  // The item itself, not what a link points at.
  if (!info.exists() && !info.isSymLink()) return 0;
  return info.size();
}

float SettingVC::folderSizeAtPath(const QString &path) {
  if (!QFileInfo::exists(path)) return 0;
  qint64 total = 0;
  QDirIterator items(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
  while (items.hasNext()) total += fileSizeAtPath(items.next());
  return static_cast<float>(static_cast<double>(total) * (1.0 / 1048576.0));
}

void SettingVC::clearWebViewCache() { WebView::clearCookiesAndCache(); }

void SettingVC::askToClearCache() {
  const float size = folderSizeAtPath(Paths::libraryDir());
  showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"),
      QStringLiteral("应用缓存共%1M,是否清除?").arg(static_cast<double>(size), 0, 'f', 1), this,
      kCacheQuestionTag, QStringLiteral("取消"), {QStringLiteral("确定")});
}

void SettingVC::clearCaches() {
  const QString images = ImageCache::cacheDirectoryPath(ImageCache::folderName());
  QDir(images).removeRecursively();
  QDir().mkpath(images);
  ShareService &share = ShareService::current();
  for (const int type : sharePlatforms()) share.cancelAuthWithType(type);
  clearWebViewCache();
  ShowProgressHUDwithMessage(QStringLiteral("已清除缓存"));
}

void SettingVC::clearCache() {
  Log::info(QStringLiteral("缓存已清除%1M")
                .arg(static_cast<double>(folderSizeAtPath(Paths::libraryDir())), 0, 'f', 1));
  // The cache folders only: the settings, the documents, the web storage and
  // the keychain live elsewhere and stay.
  QDir caches(Paths::cachesDir());
  for (const QFileInfo &item :
       caches.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    if (item.isDir() && !item.isSymLink()) {
      QDir(item.filePath()).removeRecursively();
    } else {
      QFile::remove(item.filePath());
    }
  }
  QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName()));
  showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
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
  const QPointF centre = shown->frame().center();
  View::animateWithDuration_animations_completion(
      0.5, [shown, centre] { shown->setFrame(QRectF(centre, QSizeF(0, 0))); },
      [](bool /*finished*/) { SystemServices::current().exitProcess(0); });
}

// ---- logout and version ----

void SettingVC::LogoutEven() {
  const auto session = storedSessionId();
  if (!session) {
    selectTab(kMineTab);
    return;
  }
  UserDefaults::standard().setObject(QString(""), QStringLiteral("qq"));
  bussineDataService &service = bussineDataService::sharedDataServicee();
  service.setTarget(this);
  service.usrtLogout({{QStringLiteral("sessionId"), *session}});
}

void SettingVC::userLogout() {
  UserDefaults &defaults = UserDefaults::standard();
  defaults.removeObjectForKey(QStringLiteral("sessionid"));
  defaults.synchronize();
  TabBarController *tabs = tabBarController();
  if (tabs != nullptr && tabs->selectedIndex() != kMineTab) {
    // A settings page of the tools tab stays on that tab's stack.
    tabs->setSelectedIndex(kMineTab);
  } else if (NavigationController *navigation = navigationController()) {
    navigation->popViewControllerAnimated(true);
  }
}

void SettingVC::updataVersion() {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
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
  if (mainAddress.isEmpty() || secondAddress.isEmpty()) return;

  if (ViewController *choose = ScreenRegistry::create(QStringLiteral("NewOldChooseVC")))
    pushScreen(choose, false);
  if (auto *label = qobject_cast<Label *>(viewWithTag(view(), kServerLabelTag))) {
    label->setText(QStringLiteral("%1\n%2\n%3").arg(QStringLiteral("当前地址"), mainAddress, secondAddress));
  }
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
  sheet.shareTypes = sharePlatforms();
  sheet.statusBarTips = true;
  showShareSheetWithAlerts(sheet, this, this);
}

QString SettingVC::getIPAddress() {
  const QNetworkInterface en0 = QNetworkInterface::interfaceFromName(QStringLiteral("en0"));
  for (const QNetworkAddressEntry &entry : en0.addressEntries()) {
    if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) return entry.ip().toString();
  }
  return QStringLiteral("error");
}
