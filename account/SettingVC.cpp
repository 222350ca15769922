// The frame both modes share: the table and its rows, the title bar, the mode
// switch, the routing of a tapped row, the server's replies and the overlays
// and alerts. The tools list is in SettingToolsList.cpp, the settings page in
// SettingSettingsPage.cpp.
#include "account/SettingVC.h"

#include "account/ScanCodeController.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/RealNameYesOrNoMessage.h"
#include "protocol/requests/UserLogoutMessage.h"
#include "protocol/requests/VersionUpdataMessage.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

namespace {

// Every row shares one identifier, so a reused cell may still carry the version label of an
// earlier "版本信息" row.
const QString kCellIdentifier = QStringLiteral("cell_identifier");
// The mode value that homeAction sets; layoutV shows the settings rows only for exactly this text.
const QString kSettingsMode = QStringLiteral("YES");
// The version label of the "版本信息" row.
constexpr int kVersionLabelTag = 9101;
constexpr double kFooterHeight = 80;
// In milliseconds: the two seconds each text overlay stays up.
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

QWidget *applicationWindow() { return AppDelegate::shareMyApplication().window(); }

// Hides any progress overlay on the application's window; each reply handler calls it first.
void hideProgress() { ProgressHUD::hideHUDForView(applicationWindow(), true); }

}  // namespace

SettingVC::SettingVC(QObject *parent) : PushedScreen(parent) {}

SettingVC::~SettingVC() = default;

TableView *SettingVC::myTable() const { return myTable_; }

TitleBar *SettingVC::titleBar() const { return titleBar_; }

Button *SettingVC::footerButton() const { return footerButton_; }

std::optional<QString> SettingVC::storedSessionId() {
  const QString session = UserDefaults::standard().stringForKey(QStringLiteral("sessionid"));
  // An empty stored id counts as none, so neither a logout nor a rights check sends an empty
  // session.
  if (session.isEmpty()) return std::nullopt;
  return session;
}

QString SettingVC::bodyForLog(const QVariant &body) { return Log::serverText(body); }

void SettingVC::loadView() {
  // layoutV reads the mode, so setIsYesOrNo has to be called before the view loads.
  setView(newScreenRoot());
  layoutV();
}

void SettingVC::layoutV() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();

  // Any non-null mode is the settings page, which shows the left control. The tools tab hides it
  // and puts the settings icon on the right.
  if (isSettingsPage()) {
    titleBar_ = addTitleBar(view(), this, QStringLiteral("设置"), false, false, 0);
    titleBar_->setLeftIsHiden(false);
  } else {
    titleBar_ = addTitleBar(view(), this, QStringLiteral("工具"), true, false, 0);
    titleBar_->setRightImage(QStringLiteral("icon_navbar_set"));
    titleBar_->setLeftIsHiden(true);
  }

  // A null mode, or any text other than "YES", gets the tools rows.
  dataSource_ = isYesOrNo_ == kSettingsMode ? settingsRows() : toolsRows();

  // The tools tab leaves room for the tab bar; the settings page hides it.
  const double tableHeight = height - kTitleBarBottom - (isSettingsPage() ? 0 : kTabBarHeight);
  myTable_ = new TableView(QRectF(0, kTitleBarBottom, width, tableHeight), TableViewStyle::Plain);
  myTable_->setDataSource(this);
  myTable_->setDelegate(this);
  myTable_->setBackgroundColor(QColor(240, 239, 245));
  myTable_->setShowsVerticalScrollIndicator(false);
  // Scrolling is off, so rows beyond the table's height cannot be reached.
  myTable_->setScrollEnabled(false);
  // A 20-point blank header puts space above the first row.
  myTable_->setTableHeaderView(new View(QRectF(0, 0, width, 20)));
  // No separator lines under the last row.
  myTable_->setTableFooterView(new View(QRectF(0, 0, width, 0)));
  view()->addSubview(myTable_);
}

void SettingVC::viewDidLoad() {
  ViewController::viewDidLoad();
  // Hidden because each mode draws its own title bar.
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

void SettingVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The footer follows the stored session each time the page shows.
  if (myTable_) myTable_->reloadData();
}

void SettingVC::homeAction() {
  // A fresh page in settings mode, pushed over this one with the bottom bar hidden.
  auto *settings = new SettingVC();
  settings->setIsYesOrNo(kSettingsMode);
  pushScreen(*this, settings, {.hidesBottomBar = true});
}

// ---- table ----

int SettingVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(dataSource_.size());
}

TableViewCell *SettingVC::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (cell == nullptr) cell = new TableViewCell(TableViewCellStyle::Default, kCellIdentifier);
  // value() gives an empty title for a row past the list's end rather than failing.
  const QString title = dataSource_.value(indexPath.row());
  cell->textLabel()->setFont(Font::systemFont(16));
  cell->textLabel()->setText(title);
  cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);

  // Looked up first because a reused cell may already hold the label from an earlier "版本信息" row.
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
    // Laid out again on each use: in a cell 320 wide it runs from 100 to 270, right-aligned.
    version->setFrame(QRectF(100, 0, size.width() - 150, size.height()));
    version->setText(QStringLiteral("当前版本：V%1").arg(AppInfo::buildVersion()));
    version->setHidden(false);
  } else if (version != nullptr) {
    // Hidden rather than removed, so a reused cell shows no stale version on another row.
    version->setHidden(true);
  }
  return cell;
}

double SettingVC::tableView_heightForFooterInSection(TableView & /*tableView*/, int /*section*/) {
  return kFooterHeight;
}

View *SettingVC::tableView_viewForFooterInSection(TableView & /*tableView*/, int /*section*/) {
  const double width = view()->frame().width();
  // A new band is built on each call; the tools tab gets it empty, as 80 points of space.
  auto *band = new View(QRectF(0, 0, width, kFooterHeight));
  band->setBackgroundColor(Qt::transparent);
  if (!isSettingsPage()) return band;

  // Replaces the earlier footer button each time the footer is built. On a view 375 wide it spans
  // 87.5 to 287.5.
  footerButton_ = new Button(QRectF(width / 2 - 100, 10, 200, 44));
  // The system orange.
  footerButton_->setBackgroundColor(QColor(255, 127, 0));
  footerButton_->setCornerRadius(4);
  // The title is read from the stored session when the footer is built, and the reload in
  // viewWillAppear repeats this.
  footerButton_->setTitle(storedSessionId() ? QStringLiteral("退出登录") : QStringLiteral("请登录"));
  footerButton_->setTitleColor(Qt::white);
  footerButton_->setTitleColor(Qt::darkGray, Button::Highlighted);
  // With a session the button logs out; without one it opens the mine tab. LogoutEven decides
  // which.
  connect(footerButton_, &Button::touchUpInside, this, &SettingVC::LogoutEven);
  band->addSubview(footerButton_);
  return band;
}

void SettingVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  // Stored before acting because rightsAnswered reads it when the server's answer comes back.
  TabStr_ = dataSource_.value(indexPath.row());
  selectTitle(TabStr_);
}

void SettingVC::selectTitle(const QString &title) {
  if (title == QStringLiteral("消息中心")) {
    pushScreen(*this, ScreenRegistry::create(QStringLiteral("MessageCenterVC")), {.hidesBottomBar = true});
  } else if (title == QStringLiteral("清除缓存")) {
    askToClearCache();
  } else if (title == QStringLiteral("加入机构")) {
    if (!AppDelegate::shareMyApplication().isLogin()) {
      showLoginPrompt();
      return;
    }
    pushScreen(*this, ScreenRegistry::create(QStringLiteral("JiGouWebViewControler")),
               {.hidesBottomBar = true});
  } else if (title == QStringLiteral("实名返档")) {
    isRootGuidang();
  } else if (title == QStringLiteral("Vix校园办理")) {
    isRootSchool();
  } else if (title == QStringLiteral("现场开户")) {
    // Sent directly with the menu name "openAccount"; its reply goes the same way as the other
    // rights checks.
    sendRightsCheck(QStringLiteral("openAccount"));
  } else if (title == QStringLiteral("简易下单")) {
    isRootEasyCommit();
  } else if (title == QStringLiteral("电子协议认证")) {
    pushScreen(*this, new ScanCodeController(), {.hidesBottomBar = true});
  } else if (title == QStringLiteral("检测版本")) {
    updataVersion();
  } else if (title == QStringLiteral("版本信息")) {
    // Shows the version only.
  } else if (title == QStringLiteral("校园宽带工单查询")) {
    pushScreen(*this, ScreenRegistry::create(QStringLiteral("SchoolBandQueryVC")), {.hidesBottomBar = true});
  } else {
    // Any other title shows the "敬请期待" overlay.
    ShowProgressHUDwithMessage(QStringLiteral("敬请期待"));
  }
}

// ---- replies ----

void SettingVC::requestDidFinished(const QVariantMap &result) {
  hideProgress();
  // Replies are told apart by "bussineCode". One matching none of the three is dropped after the
  // overlay is hidden.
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
    // Any present, non-null MSG is shown; otherwise "退出失败！" is. The alert's "重试" runs LogoutEven
    // again.
    const QString text = msg.isValid() && !msg.isNull() ? msg.toString() : QStringLiteral("退出失败！");
    ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
        QStringLiteral("提示"), text, this, kLogoutFailedTag, QStringLiteral("取消"),
        {QStringLiteral("重试")});
  } else if (code == VersionUpdataMessage::getBizCode()) {
    // Version failures show an overlay rather than an alert, with MSG or the general failure text.
    const QString text = msg.isValid() && !msg.isNull() && !msg.toString().isEmpty()
                             ? msg.toString()
                             : QStringLiteral("获取数据失败!");
    ShowProgressHUDwithMessage(text);
  }
}

// ---- overlays and alerts ----

void SettingVC::ShowProgressHUDwithMessage(const QString &message) {
  // Shown on the key window rather than on this page's view.
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), message, kOverlayMs);
}

void SettingVC::showSimpleAlertView(const QString &message) {
  ComponentsFactory::showSimpleAlertView(message, ComponentsFactory::NoticeButton::Other);
}
