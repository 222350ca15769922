/*
 * Builds the shop's home screen: an orange bar with logo, name, search box and share button above
 * the MainView module list. On promotion days it adds a tappable picture strip and a button that
 * slides the strip away while the list grows into its room. After the window's first frame it asks
 * the store for the newest release and, when a user name, id and type are kept, signs in with the
 * keychain password. The sign-in's answer, success or failure, reaches loginAnswered, which then
 * asks for the modules. A hidden drop-down menu offers search and share, and pages built by the
 * URL router arrive by notification and are pushed on this screen's navigation stack.
 */
#include "shell/MainVC.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <optional>

#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Dispatch.h"
#include "platform/Keychain.h"
#include "platform/Log.h"
#include "platform/SystemServices.h"
#include "platform/UserDefaults.h"
#include "platform/services/AppStoreLookup.h"
#include "platform/services/ShareService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "protocol/DateRule.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/LoginMessage.h"
#include "protocol/requests/VersionUpdataMessage.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "shell/MainView.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShareSheetWithAlerts.h"
#include "shell/UrlParser.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"

namespace {

// The system's orange.
const QColor kMainVCBarColor(255, 128, 0);
// The first and the day after the last day of the June promotion.
constexpr int kMainVCPromotionFrom = 20150616;
// An exclusive upper bound on yyyyMMdd integers; the test compares plain numbers, not calendar
// days.
constexpr int kMainVCPromotionUntil = 20150631;
// The length of the one animation that moves the strip and resizes the list.
constexpr double kMainVCStripSlideSeconds = 0.2;

// Turns a day into its yyyyMMdd digits read as an integer, so a later day always gives a larger
// number and ranges can be tested with >= and <.
int mainVCDateNumber(const QDate &day) { return day.toString(QStringLiteral("yyyyMMdd")).toInt(); }

// The version and the store page of the last entry of the store's
// "results"; nothing when the text is not JSON or lists no result.
QVariant mainVCLatestRelease(const QByteArray &text) {
  // Text that is not JSON gives an empty document whose object is empty, so the lookup is
  // undefined and the isArray test rejects it.
  const QJsonValue results = QJsonDocument::fromJson(text).object().value(QStringLiteral("results"));
  if (!results.isArray() || results.toArray().isEmpty()) return {};
  QString version;
  QString pageUrl;
  // Each entry overwrites both texts, so the last result's version and page are the ones returned.
  for (const QJsonValue &entry : results.toArray()) {
    version = ReplyValues::textOf(entry.toObject().value(QStringLiteral("version")).toVariant());
    pageUrl = ReplyValues::textOf(entry.toObject().value(QStringLiteral("trackViewUrl")).toVariant());
  }
  // Packed as a QStringList in a QVariant so it can come back from the worker; an invalid QVariant
  // means no release was found.
  return QStringList{version, pageUrl};
}

// A picture at its own size, centred on the point.
ImageView *mainVCCentredImage(const QString &name, const QPointF &centre) {
  auto *image = new ImageView(Image::named(name));
  image->setCenter(centre);
  return image;
}

// The shared look of both drop-down rows, an icon with a dark grey 15-point title; the caller
// connects the action and adds the row.
Button *mainVCMenuRow(const QRectF &frame, const QString &title, const QString &imageName) {
  auto *row = new Button(frame);
  row->setImage(Image::named(imageName));
  row->setTitle(title);
  row->setTitleColor(QColor(0x33, 0x33, 0x33));
  row->setTitleFont(Font::systemFont(15));
  return row;
}

}  // namespace

MainVC::MainVC(QObject *parent) : ViewController(parent) {}

MainVC::~MainVC() { NotificationCenter::defaultCenter().removeObserver(this); }

MainView *MainVC::mainView() const { return mainView_; }

View *MainVC::promotionStrip() const { return promotionStrip_; }

Button *MainVC::promotionButton() const { return promotionButton_; }

View *MainVC::menu() const { return menu_; }

bool MainVC::isPromotionDay(const QDate &day) {
  const int date = mainVCDateNumber(day);
  // The first day counts and the bound does not: a day whose number equals kMainVCPromotionUntil
  // is not a promotion day.
  return date >= kMainVCPromotionFrom && date < kMainVCPromotionUntil;
}

float MainVC::versionNumber(const QString &text) {
  // Reads only the leading decimal number, with an optional sign, fraction and exponent, and
  // ignores the rest: "2.3.1" gives 2.3, while "v2" and empty text give 0.
  static const QRegularExpression leadingNumber(
      QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
  const QRegularExpressionMatch match = leadingNumber.match(text);
  if (!match.hasMatch()) return 0;
  bool ok = false;
  // The C locale keeps "." as the decimal point whatever the device's language; a value out of
  // float range leaves ok false, so the result is 0.
  const float number = QLocale::c().toFloat(match.captured(1), &ok);
  return ok ? number : 0;
}

QString MainVC::shopAddress(const QString &path) {
  QString base = Config::shared().value(QStringLiteral("web/shop_base_url"));
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + path;
}

void MainVC::loadView() {
  auto *root = new View(QRectF(0, 0, AppDelegate::sharePhoneWidth(), AppDelegate::sharePhoneHeight()));
  root->setBackgroundColor(Qt::black);
  setView(root);
  // Hidden because layoutView draws the screen's own bar in the title bar's place.
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
  layoutView();
  // Cleared so the upgrade alert's button opens nothing until the store has answered with a page.
  appstoreUrl_.clear();
}

void MainVC::layoutView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();

  // The page's own bar stands in the title bar's place.
  auto *bar = new View(QRectF(0, kStatusBarHeight, width, kTitleBarHeight));
  bar->setBackgroundColor(kMainVCBarColor);
  view()->addSubview(bar);
  bar->addSubview(mainVCCentredImage(QStringLiteral("logo"), QPointF(25, 22)));

  auto *name = new Label(QRectF(45, 0, 60, kTitleBarHeight));
  name->setText(QStringLiteral("Quelmara"));
  name->setFont(Font::boldSystemFont(16));
  name->setTextColor(Qt::white);
  // The name is wider than its place in this font: smaller, rather than cut.
  name->setAdjustsFontSizeToFitWidth(true);
  name->setMinimumFontSize(10);
  bar->addSubview(name);

  // The whole white box is one button: a tap anywhere on it goes to gotoSearch, and there is no
  // text field.
  auto *searchBox = new Button(QRectF(100, 7, 180, 30));
  searchBox->setBackgroundColor(Qt::white);
  searchBox->addSubview(mainVCCentredImage(QStringLiteral("icon_search"), QPointF(15, 15)));
  connect(searchBox, &Button::touchUpInside, this, &MainVC::gotoSearch);
  bar->addSubview(searchBox);

  auto *shareButton = new Button(QRectF(width - 42, 0, 44, 44));
  auto *shareImage = new ImageView(QRectF(10, 12, 20, 20));
  shareImage->setImage(Image::named(QStringLiteral("sharew.png")));
  shareButton->addSubview(shareImage);
  connect(shareButton, &Button::touchUpInside, this, &MainVC::sharetoXX);
  bar->addSubview(shareButton);

  const double listTop = kTitleBarBottom;
  // The list fills the room the bars leave: the screen height minus the title bar's bottom and the
  // tab bar's height.
  const double listHeight = height - listTop - kTabBarHeight;
  // Outside the promotion the list takes all of that room, and neither the strip nor its button is
  // made; their pointers stay null, which sureOrderEven checks.
  if (!isPromotionDay(Clock::today())) {
    mainView_ = new MainView(QRectF(0, listTop, width, listHeight));
    view()->addSubview(mainView_);
    return;
  }

  // Shortened by kPromotionRoom so the list does not cover the strip placed above the tab bar.
  mainView_ = new MainView(QRectF(0, listTop, width, listHeight - kPromotionRoom));
  view()->addSubview(mainView_);

  // The strip is 62 high with its top 110 above the screen's bottom; the 59-high picture leaves 3
  // points of white below it.
  promotionStrip_ = new View(QRectF(0, height - 110, width, 62));
  promotionStrip_->setBackgroundColor(Qt::white);
  auto *picture = new ImageView(QRectF(0, 0, width, 59));
  picture->setImage(Image::named(QStringLiteral("618image.png")));
  promotionStrip_->addSubview(picture);
  auto *tap =
      new TapGestureRecognizer([this](GestureRecognizer &recognizer) { SingleTap(recognizer); }, this);
  tap->setNumberOfTapsRequired(1);
  promotionStrip_->addGestureRecognizer(tap);
  view()->addSubview(promotionStrip_);

  // On the screen's view, not in the strip: it stays when the strip slides away.
  promotionButton_ = new Button(QRectF(width - 52.5, height - 103, 50, 44));
  promotionButton_->setBackgroundColor(Qt::transparent);
  promotionButton_->setImage(Image::named(QStringLiteral("imagebtn.png")));
  // Tag 0 marks the strip as shown: sureOrderEven flips it to 1 when the strip slides out and back
  // to 0 when it returns.
  promotionButton_->setTag(0);
  connect(promotionButton_, &Button::touchUpInside, this, [this] { sureOrderEven(promotionButton_); });
  view()->addSubview(promotionButton_);
}

void MainVC::viewDidLoad() {
  // Pages the URL router builds arrive as this notification's object and are pushed by
  // mainPageItemClick; the destructor removes the observer.
  NotificationCenter::defaultCenter().addObserver_name_object(
      this, UrlParser::kMainPageUrlParse, nullptr,
      [this](const NotificationCenter::Notification &notification) { mainPageItemClick(notification); });
  // What the page fetches (the store's version, the sign-in when one is kept,
  // the modules) waits for the window's first frame, so a launch shows first.
  ApplicationWindow::shared().afterFirstPaint(this, [this] {
    Dispatch::async_main(this, [this] { GetAppStrore(); });
    // userLogin returns false when no account is kept, and the modules are then requested at once;
    // when it returns true, its keychain callback or the sign-in's answer asks for them later.
    if (!userLogin()) mainView_->sendMainUIRequest();
  });
  // Built after the layout, so the menu is added above the bar and list, which were added earlier.
  initMenuView();
}

void MainVC::initMenuView() {
  const double width = AppDelegate::sharePhoneWidth();
  // The two rows of 46 and 48 points and the 1-point divider between them make up the 95-point
  // height.
  menu_ = new View(QRectF(width - 130, kTitleBarBottom, 135, 95));
  menu_->setBackgroundColor(Qt::white);
  menu_->setAlpha(0.9);
  menu_->setShadowColor(Qt::black);
  menu_->setShadowOffset(QPointF(2, 2));
  menu_->setShadowRadius(1);
  menu_->setShadowOpacity(0.8);

  Button *search =
      mainVCMenuRow(QRectF(0, 0, 135, 46), QStringLiteral("搜索"), QStringLiteral("search88.png"));
  connect(search, &Button::touchUpInside, this, &MainVC::gotoSearch);
  menu_->addSubview(search);
  auto *line = new View(QRectF(0, 46, 135, 1));
  line->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#ff6600")));
  menu_->addSubview(line);
  Button *share = mainVCMenuRow(QRectF(0, 47, 135, 48), QStringLiteral("分享"), QStringLiteral("sharee.png"));
  connect(share, &Button::touchUpInside, this, &MainVC::sharetoXX);
  menu_->addSubview(share);

  // Starts hidden: popMenu toggles it, and both search and share hide it again.
  menu_->setHidden(true);
  view()->addSubview(menu_);
}

void MainVC::mainPageItemClick(const NotificationCenter::Notification &notification) {
  // A notification whose object is not a ViewController is ignored.
  auto *screen = qobject_cast<ViewController *>(notification.object.data());
  if (screen == nullptr) return;
  screen->setHidesBottomBarWhenPushed(true);
  // On this tab's stack, whichever tab shows: the agent finds the screen
  // there on the way back to the home tab.
  if (NavigationController *nav = navigationController()) nav->pushViewController(screen, true);
}

bool MainVC::userLogin() {
  bussineDataService::sharedDataService().setTarget(this);
  const UserDefaults &defaults = UserDefaults::standard();
  // Presence is what counts: a logout leaves empty texts behind.
  for (const char *key : {"UserName", "userId", "userType"}) {
    if (!defaults.contains(QString::fromLatin1(key))) return false;
  }
  const QString userName = ReplyValues::textOf(defaults.objectForKey(QStringLiteral("UserName")));
  const QString userType = ReplyValues::textOf(defaults.objectForKey(QStringLiteral("userType")));
  // Read without a nested event loop: the screen is still being loaded.
  Keychain::readItemLater(QStringLiteral("PassWord"), this,
                          [this, userName, userType](const std::optional<QString> &password) {
                            // Without a stored password the sign-in is skipped and the modules are
                            // requested, provided the list still exists.
                            if (!password) {
                              if (mainView_) mainView_->sendMainUIRequest();
                              return;
                            }
                            bussineDataService &service = bussineDataService::sharedDataService();
                            service.setTarget(this);
                            // The sign-in's answer comes back to this screen, the service's
                            // target, and reaches loginAnswered.
                            service.login({{QStringLiteral("passWd"), *password},
                                           {QStringLiteral("userCode"), userName},
                                           {QStringLiteral("type"), userType}});
                          });
  // true means an answer is still to come, first the keychain read and then the sign-in, so a
  // caller must not request the modules itself.
  return true;
}

void MainVC::requestDidFinished(const QVariantMap &result) {
  // Removes any progress overlay from the window first; the failure path skips this step.
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  loginAnswered(result);
}

void MainVC::requestFailed(const QVariantMap &result) { loginAnswered(result); }

void MainVC::loginAnswered(const QVariantMap &result) {
  // The answer's business code tells which request it belongs to; answers carrying any other code
  // are ignored.
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  // Whatever the sign-in's outcome, the home modules come next.
  if (code == LoginMessage::getBizCode() && mainView_) {
    mainView_->sendMainUIRequest();
  } else if (code == VersionUpdataMessage::getBizCode()) {
    // The version answered: the sign-in follows, or the modules at once.
    if (!userLogin() && mainView_) mainView_->sendMainUIRequest();
  }
}

void MainVC::checkVersion() {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // Its answer carries VersionUpdataMessage's code, which loginAnswered turns into the sign-in or
  // the modules request.
  service.updateVersion({});
}

void MainVC::popMenu() {
  // Each call flips visibility; a menu that has not been built yet is left alone.
  if (menu_) menu_->setHidden(!menu_->isHidden());
}

void MainVC::DoubleTap(GestureRecognizer &recognizer) {
  Q_UNUSED(recognizer);
  Log::info(QStringLiteral("DoubleTap"));
}

void MainVC::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
    const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
    const QString &cancelButtonTitle, const QStringList &otherButtonTitles) {
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      title, message, delegate, tag, cancelButtonTitle, otherButtonTitles);
}

void MainVC::cancelTimeOutAndLinkError() {
  if (mainView_) mainView_->cancelTimeOut();
}

void MainVC::GetAppStrore() {
  // versionCheckEnded is emitted on every path: no reply, a reply with no release, or a release
  // that has been handled. The body is copied into the worker's lambda.
  AppStoreLookup::fetch(this, [this](const QByteArray *body) {
    // A null body means the lookup got no reply.
    if (body == nullptr) {
      emit versionCheckEnded();
      return;
    }
    // Read off the main thread; what it found comes back to this screen.
    ComponentsFactory::dispatch_process_with_thread_result(
        this, [text = *body]() -> QVariant { return mainVCLatestRelease(text); },
        [this](const QVariant &found) {
          if (found.isValid()) {
            const QStringList release = found.toStringList();
            storeVersionFound(release.value(0), release.value(1));
          }
          emit versionCheckEnded();
        });
  });
}

void MainVC::storeVersionFound(const QString &version, const QString &pageUrl) {
  // The page address is kept even when no upgrade is offered, so the last store answer always
  // decides it.
  appstoreUrl_ = pageUrl;
  // Compared as floats: a store "3.1" against a build "3.0" shows the alert, while an equal or
  // lower number returns here.
  if (versionNumber(version) <= versionNumber(AppInfo::buildVersion())) return;
  auto *alert = new AlertView(QStringLiteral("有新版本V%1发布，是否升级？").arg(version), QString(), this,
                              QStringLiteral("取消"), {QStringLiteral("确定升级")});
  // The tag routes the button press in alertView_clickedButtonAtIndex, and this screen is the
  // alert's delegate.
  alert->setTag(kNewVersionAlertTag);
  alert->show();
}

void MainVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // Alerts with this tag are decided by their button title in upgradeAnswered.
  if (alert.tag() == kUpgradeAlertTag) {
    upgradeAnswered(alert.buttonTitleAtIndex(buttonIndex));
    return;
  }
  // Only the new-version alert's confirm button goes on; cancel and every other alert end here.
  if (alert.tag() != kNewVersionAlertTag ||
      alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("确定升级")) {
    return;
  }
  // Only a web page: the store's answer decides the address, and no other
  // kind of address is handed to the system.
  const QUrl page(appstoreUrl_);
  const bool web = page.scheme() == QLatin1String("http") || page.scheme() == QLatin1String("https");
  SystemServices &system = SystemServices::current();
  if (web && system.canOpenURL(page)) system.openURL(page);
}

void MainVC::upgradeAnswered(const QString &button) {
  SystemServices &system = SystemServices::current();
  // Confirm opens the server's download page when it is a web address and then ends the process
  // either way; cancel ends it only when the update is forced, otherwise the app carries on.
  if (button == QStringLiteral("确定")) {
    // Only a web page: the server's answer decides the address.
    const QUrl download(bussineDataService::sharedDataService().updateUrl());
    const bool web =
        download.scheme() == QLatin1String("http") || download.scheme() == QLatin1String("https");
    if (web && system.canOpenURL(download)) system.openURL(download);
    system.exitProcess(0);
  } else if (button == QStringLiteral("取消") && isForceToUpdata_) {
    system.exitProcess(0);
  }
}

void MainVC::gotoSearch() {
  // The service's time text read as an integer; text that is not a number gives 0.
  const int today = bussineDataService::sharedDataService().getLoctionTime().toInt();
  // After the switch day the search box opens the search page here; until
  // then the featured tab holds it.
  if (!DateRule::isAfterSwitchDay(today)) {
    if (ChildTabBarController *tabs = AppDelegate::shareMyApplication().tabBarVC()) tabs->setSelectedIndex(1);
    return;
  }
  if (menu_) menu_->setHidden(true);
  ViewController *search = ScreenRegistry::create(QStringLiteral("NewMainSearchVC"));
  // When the registry cannot make the search screen, the tap has no effect.
  if (search == nullptr) return;
  if (NavigationController *nav = navigationController()) {
    nav->pushViewController(search, true);
  } else {
    // Without a navigation stack nothing takes the new screen, so it is deleted here.
    delete search;
  }
}

void MainVC::sharetoXX() {
  // The "qq" default becomes the share link's last path segment; an empty one gives the shop root
  // with a trailing "/".
  const QString channel = UserDefaults::standard().stringForKey(QStringLiteral("qq"));
  if (menu_) menu_->setHidden(true);
  // FullyEncoded percent-escapes whatever the channel text holds before the address goes into the
  // message and the link.
  const QString address = QUrl(shopAddress(QStringLiteral("/") + channel)).toString(QUrl::FullyEncoded);
  const QString text =
      QStringLiteral("700分钟通话时长+2G流量的逆天套餐每月只需41元，更有高速宽带免费送，还不快快来抢！\n%1")
          .arg(address);

  ShareSheetRequest sheet;
  sheet.content.content = text;
  sheet.content.defaultContent = text;
  sheet.content.description = text;
  sheet.content.pngImage = Image::PNGRepresentation(Image::named(QStringLiteral("icon.png")).bitmap());
  sheet.content.title = QStringLiteral("奔跑吧！Vix4G！爽翻小鲜肉!");
  sheet.content.url = address;
  sheet.content.mediaType = 2;
  sheet.anchorView = view();
  sheet.arrowDirections = 15;
  sheet.shareTypes = {kShareTypeChatAppSession, kShareTypeChatAppTimeline, kShareTypeQQ, kShareTypeQQSpace,
                      kShareTypeTencentWeibo,   kShareTypeSinaWeibo,       kShareTypeSMS};
  sheet.statusBarTips = true;

  showShareSheetWithAlerts(sheet, this, this);
}

void MainVC::SingleTap(GestureRecognizer &recognizer) {
  Q_UNUSED(recognizer);
  // The router hands the page back through the notification this screen observes.
  UrlParser::gotoNewVCWithUrl(shopAddress(QStringLiteral("/zt/ad618/site/index")));
}

void MainVC::sureOrderEven(Button *sender) {
  // Without a promotion strip (any day outside the promotion) or without the list, the button does
  // nothing.
  if (sender == nullptr || !promotionStrip_ || !mainView_) return;
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  // Tag 0 slides the strip out to x = width and grows the list by kPromotionRoom; tag 1 brings it
  // back to x 0 and shrinks the list by the same amount, so two taps restore the layout.
  const bool slideAway = sender->tag() == 0;
  sender->setTag(slideAway ? 1 : 0);
  const QRectF strip(slideAway ? width : 0, height - 110, width, 62);
  const double change = slideAway ? kPromotionRoom : -kPromotionRoom;
  ScrollView *list = mainView_->allScrollView();
  QRectF listFrame = list->frame();
  listFrame.setHeight(listFrame.height() + change);
  // The list's view grows along with its scroll view: a view here cuts off
  // what lies outside it, and the freed room would show the black beneath.
  QRectF holder = mainView_->frame();
  holder.setHeight(holder.height() + change);
  View::animateWithDuration_animations(kMainVCStripSlideSeconds, [&] {
    promotionStrip_->setFrame(strip);
    mainView_->setFrame(holder);
    list->setFrame(listFrame);
  });
}
