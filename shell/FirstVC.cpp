/*
 * The home screen. It shows the configured site in a web view, and on its first appearance it
 * either lays a first-run cover over the window or checks the store for a newer release. Requests
 * go through the shared business data service, which this screen names as its target right before
 * each call. Replies come back through requestDidFinished or requestFailed and are told apart by
 * "bussineCode". A home-data reply of type "0" builds a native page over the web view: a paged
 * banner turned by a repeating timer, a four-column menu grid and a pull-to-refresh header. Any
 * other type fills the slide-out list instead. The alert tags decide what a retry, upgrade or
 * cancel button does, and the version-check outcomes end by uploading a leftover crash report.
 */
#include "shell/FirstVC.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <QUrl>
#include <cmath>

#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Reachability.h"
#include "platform/SystemServices.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "platform/services/AppStoreLookup.h"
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
#include "platform/ui/StatusBar.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "protocol/ImageCache.h"
#include "protocol/PictureFetcher.h"
#include "protocol/ReplyValues.h"
#include "protocol/ZlibCodec.h"
#include "protocol/bussineDataService.h"
#include "shell/MainVC.h"
#include "shell/NdUncaughtExceptionHandler.h"
#include "shell/ScreenRegistry.h"
#include "shell/webVC.h"
#include "tools/ComponentsFactory.h"
#include "tools/CustomPageControl.h"
#include "tools/MyOvrRefreshTableHeaderView.h"
#include "tools/ScreenFrame.h"

namespace {

// The crash report file in Documents. uploadCrashReport sends it, and it is deleted only after a
// "qzerror" reply with "0000".
const QString kFirstVCCrashReport = QStringLiteral("Exception.txt");
const QString kFirstVCPageColor = QStringLiteral("#F8F8F8");
constexpr double kFirstVCBannerHeight = 100;
// Grid origin: item i sits at column i%4 and row i/4. Item 5, for example, is column 1 and row 1,
// so x = 1*74.5+27 = 101.5 and y = 120+90 = 210.
constexpr double kFirstVCGridTop = 120;
constexpr double kFirstVCRowPitch = 90;
constexpr double kFirstVCCellWidth = 74.5;
constexpr double kFirstVCCellLeft = 27;
constexpr double kFirstVCIconSide = 43.5;
constexpr int kFirstVCColumns = 4;
constexpr double kFirstVCDotPitch = 13;
constexpr int kFirstVCRefreshEndMs = 500;
// The pictures are kept at twice their size in points.
const QSizeF kFirstVCBannerBox(640, 200);
// The grid box is twice the 43.5-point icon side (87), and the banner box is twice a 320x100-point
// banner.
const QSizeF kFirstVCGridBox(87, 87);

// One service object is shared by all screens, and replies go to whichever target was set last.
bussineDataService &firstVCService() { return bussineDataService::sharedDataService(); }

QString firstVCText(const QVariant &value) { return ReplyValues::textOf(value); }

// The picture scaled to fit inside the box, centred on a clear ground.
QImage firstVCFitted(const QImage &picture, const QSizeF &box) {
  // A 400x100 picture in the 640x200 box scales by min(1.6, 2) = 1.6 to 640x160 and is drawn 20
  // pixels from the top.
  QImage fitted(box.toSize(), QImage::Format_ARGB32_Premultiplied);
  fitted.fill(Qt::transparent);
  // A missing picture still gives a clear image of the box's size, so the slot loses its
  // placeholder.
  if (picture.isNull()) return fitted;
  const QSizeF size = QSizeF(picture.size()).scaled(box, Qt::KeepAspectRatio);
  QPainter painter(&fitted);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(QPointF((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size),
                    picture);
  return fitted;
}

// Where a link goes: a web page of the site in place, or a page of its own.
bool firstVCLoadsInPlace(const QString &link, const QString &root) {
  return !root.isEmpty() && link.startsWith(root) && link.split(QLatin1Char('/')).size() < 5;
}

bool firstVCIsWebLink(const QUrl &url) {
  // Any other scheme is refused by the web view delegate, apart from "about", which it checks
  // first.
  return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

}  // namespace

FirstVC::FirstVC(QObject *parent) : ViewController(parent) {}

FirstVC::~FirstVC() {
  // The timer's callback captures this screen, so it is stopped before the screen goes.
  if (Timer_) Timer_->invalidate();
}

QString FirstVC::siteRootUrl() {
  // Empty when the configuration names no web address; callers then load nothing.
  return ReplyValues::webAddressOf(Config::shared().value(QStringLiteral("web/o2o_site_url")));
}

QString FirstVC::signedInPageUrl() {
  const QString root = siteRootUrl();
  if (root.isEmpty()) return QString();
  // The name is one path segment: its "/", "?" and "#" are escaped too.
  const QString name = UserDefaults::standard().stringForKey(QStringLiteral("UserName"));
  return root + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

void FirstVC::loadView() {
  auto *root = new View(QRectF(QPointF(0, 0), QSizeF(ApplicationWindow::screenSize())));
  root->setBackgroundColor(ComponentsFactory::createColorByHex(kFirstVCPageColor));
  setView(root);
  setTitle(QString::fromLatin1(kProductName));
}

void FirstVC::viewDidLoad() {
  ViewController::viewDidLoad();
  // The web cache is emptied each time the view is built, before the first load.
  WebView::clearCache();
  Button *login = newBarImageButton(QStringLiteral("Log.png"), QStringLiteral("Log-on.png"));
  login->addTarget(
      Button::Event::TouchUpInside,
      [this] {
        pushScreen(*this, ScreenRegistry::create(QStringLiteral("WebLoginVC")),
                   PushOptions{true, false, QStringLiteral("WebLoginVC")});
      },
      this);
  navigationItem().setRightBarButtonItem(login);

  const QSize screen = ApplicationWindow::screenSize();
  // The web view fills the screen below the status bar and the title bar.
  viewWeb_ = new WebView(QRectF(0, 0, screen.width(), screen.height() - kStatusBarHeight - kTitleBarHeight));
  viewWeb_->setScalesPageToFit(true);
  viewWeb_->setDelegate(this);
  view()->addSubview(viewWeb_);
  URlStr_ = siteRootUrl();
  // Without a site root the screen keeps only its login button and loads nothing.
  if (URlStr_.isEmpty()) {
    Log::info(QStringLiteral("FirstVC: [web] o2o_site_url names no web site, nothing loaded"));
    return;
  }
  // Parsing tolerantly and then re-reading the encoded form turns a loosely written address into a
  // strictly encoded URL.
  viewWeb_->loadRequest(WebRequest::get(QUrl::fromEncoded(QUrl(URlStr_, QUrl::TolerantMode).toEncoded())));
}

void FirstVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // On every appearance the crash handler is installed again and the status bar turns light.
  NdUncaughtExceptionHandler::setDefaultHandler();
  ApplicationWindow::shared().statusBar()->setStatusBarStyle(StatusBar::kLightContent);
  // isFirst_ marks this instance's first appearance, while the user default "isFirst" marks the
  // first run of the install.
  if (isFirst_) {
    isFirst_ = false;
    UserDefaults &defaults = UserDefaults::standard();
    // On the first run the flag is written and the cover is shown, and the version check waits for
    // a tap on the cover. On later runs the store is checked at once.
    if (defaults.stringForKey(QStringLiteral("isFirst")) != QLatin1String("yes")) {
      defaults.setObject(QStringLiteral("yes"), QStringLiteral("isFirst"));
      defaults.synchronize();
      ApplicationWindow &window = ApplicationWindow::keyWindow();
      // The cover is a direct child of the key window, not of this screen's view: that is where
      // coverTapped looks for it, and it covers everything below the status bar.
      auto *cover = new ImageView(QRectF(0, kStatusBarHeight, window.width(), window.height() - kStatusBarHeight),
                                  &window);
      cover->setImage(Image::named(QStringLiteral("kanshaomiao.png")));
      // The picture keeps its shape on taller screens; its ground fills the rest.
      cover->setContentMode(ImageView::ContentMode::ScaleAspectFit);
      cover->setBackgroundColor(QColor(0x1d, 0x20, 0x26, 235));
      cover->setTag(kCoverTag);
      cover->setUserInteractionEnabled(true);
      auto *tap = new TapGestureRecognizer(
          [this](GestureRecognizer &gesture) {
            if (gesture.state() == GestureRecognizer::State::Ended) coverTapped();
          },
          this);
      cover->addGestureRecognizer(tap);
      cover->show();
      cover->raise();
      // The screen's own view joins the window after this call: stay above it.
      QPointer<ImageView> above(cover);
      Dispatch::async_main(cover, [above] {
        if (above) above->raise();
      });
    } else {
      checkStoreVersion();
    }
    return;
  }
  // Later appearances load the signed-in page once, only when the service reports a login and
  // isLogINCome_ is set. The right button then opens the admin page through ShowList.
  if (firstVCService().HasLogIn() && isLogINCome_) {
    isLogINCome_ = false;
    const QString page = signedInPageUrl();
    if (!page.isEmpty() && viewWeb_) viewWeb_->loadRequest(WebRequest::get(QUrl(page)));
    setRightButton(QStringLiteral("caidan.png"), QStringLiteral("caidan-on.png"), &FirstVC::ShowList);
  }
}

void FirstVC::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // Replies meant for this page no longer reach it once it leaves.
  if (firstVCService().target() == this) firstVCService().setTarget(nullptr);
}

// The last direct image child of the window that carries the cover tag is taken.
void FirstVC::coverTapped() {
  View *cover = nullptr;
  for (ImageView *image : ApplicationWindow::keyWindow().findChildren<ImageView *>(Qt::FindDirectChildrenOnly)) {
    if (image->tag() == kCoverTag) cover = image;
  }
  // A missing cover, or one already faded below touchable alpha, ignores the tap, so repeated taps
  // send one check.
  if (cover == nullptr || cover->alpha() < View::kTouchableAlpha) return;
  Transition ripple;
  ripple.type = Transition::Type::Ripple;
  ripple.duration = kRippleSeconds;
  Transition::add(*cover, ripple);
  // The cover stays in the window, transparent, after the ripple.
  cover->setAlpha(0);
  sendVersionCheck({});
}

// Replaces the right bar button; a press calls the member function on this screen.
void FirstVC::setRightButton(const QString &image, const QString &highlighted, void (FirstVC::*action)()) {
  Button *button = newBarImageButton(image, highlighted);
  button->addTarget(
      Button::Event::TouchUpInside, [this, action] { (this->*action)(); }, this);
  navigationItem().setRightBarButtonItem(button);
}

// ---- requests ----

void FirstVC::sendHomeData(const QVariantMap &params) {
  // Kept so that the home-data retry alert can send the same parameters again.
  SendDic_ = params;
  // The target must be set before the call; otherwise the reply reaches whichever screen set it
  // last.
  firstVCService().setTarget(this);
  firstVCService().zhuye(params);
}

void FirstVC::sendVersionCheck(const QVariantMap &params) {
  firstVCService().setTarget(this);
  firstVCService().updateVersion(params);
}

void FirstVC::refreshHomeData() {
  // Offline, nothing is sent and reloading_ stays as it was.
  if (!Reachability::isReachable()) return;
  reloading_ = true;
  sendHomeData({{QStringLiteral("queryType"), TypeStr_}, {QStringLiteral("userCode"), QString("")}});
  // The header is released after 500 ms whether or not the reply has come.
  Dispatch::after(kFirstVCRefreshEndMs, this, [this] { doneLoadingTableViewData(); });
}

void FirstVC::doneLoadingTableViewData() {
  reloading_ = false;
  // Tells the refresh header that loading ended so it can slide back.
  if (refreshHeaderView_ && scroll_)
    refreshHeaderView_->MyOvrRefreshScrollViewDataSourceDidFinishedLoading(*scroll_);
}

void FirstVC::uploadCrashReport() {
  QFile file(Paths::inDocuments(kFirstVCCrashReport));
  // A missing or empty report file sends nothing.
  if (!file.open(QIODevice::ReadOnly)) return;
  const QString report = QString::fromUtf8(file.readAll());
  file.close();
  if (report.isEmpty()) return;
  // The file stays until the server has taken the report: a failed upload
  // is tried again on a later start.
  sentReport_ = report;
  SendDic_ = {{QStringLiteral("device_info"), QStringLiteral("iphone")},
              {QStringLiteral("error_Content"), Log::redactedText(report)}};
  firstVCService().setTarget(this);
  firstVCService().BaoCuoback(SendDic_);
}

void FirstVC::checkStoreVersion() {
  AppStoreLookup::fetch(this, [this](const QByteArray *body) { storeAnswered(body); });
}

// storeCheckEnded is emitted on every path.
void FirstVC::storeAnswered(const QByteArray *body) {
  // A failed lookup only alerts; no crash report goes out on this path.
  if (body == nullptr) {
    showSimpleAlertView(QStringLiteral("网络连接异常！"));
    emit storeCheckEnded();
    return;
  }
  const QJsonValue results = QJsonDocument::fromJson(*body).object().value(QStringLiteral("results"));
  // No result from the store counts as no newer release, so the crash report goes out.
  if (!results.isArray() || results.toArray().isEmpty()) {
    uploadCrashReport();
    emit storeCheckEnded();
    return;
  }
  const QVariantMap release = results.toArray().first().toObject().toVariantMap();
  const QString version = firstVCText(release.value(QStringLiteral("version")));
  appstoreUrl_ = firstVCText(release.value(QStringLiteral("trackViewUrl")));
  const QString notes = firstVCText(release.value(QStringLiteral("releaseNotes")));
  // Both versions go through MainVC::versionNumber. The crash report waits when an upgrade is
  // offered, and is not sent if the store-upgrade alert is dismissed.
  if (MainVC::versionNumber(version) > MainVC::versionNumber(AppInfo::buildVersion())) {
    showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
        QStringLiteral("有新版本V%1发布，是否升级？").arg(version), notes, this, kStoreUpgradeTag,
        QStringLiteral("确认"), {QStringLiteral("取消")});
  } else {
    uploadCrashReport();
  }
  emit storeCheckEnded();
}

void FirstVC::requestDidFinished(const QVariantMap &result) {
  // The progress overlay is hidden before any reply code is looked at.
  ProgressHUD::hideHUDForView(&ApplicationWindow::shared(), true);
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  const QString error = result.value(QStringLiteral("errorCode")).toString();
  const QVariantMap body = firstVCService().rspInfo().toMap();
  // "c0002" is the home-data reply, "c0001" the version check and "qzerror" the crash-report
  // upload.
  if (code == QLatin1String("c0002")) {
    if (error != QLatin1String("0000")) {
      const QString msg = firstVCText(result.value(QStringLiteral("MSG")));
      showSimpleAlertView(msg.isEmpty() ? QStringLiteral("请求数据异常！") : msg);
      return;
    }
    const QVariant menuList = body.value(QStringLiteral("menuList"));
    // Type "0" builds the native page. Any other type takes "pri_menu" for the slide-out list.
    if (TypeStr_ == QLatin1String("0")) {
      // Only a dictionary lays the page out: anything else leaves it as it is.
      if (!ReplyValues::isMap(menuList)) return;
      ShujuDic_ = menuList.toMap();
      // On a refresh the old page and timer go first, then the header is released.
      if (laidOut_) {
        clearPage();
        layoutPage();
        doneLoadingTableViewData();
      } else {
        layoutPage();
      }
      return;
    }
    isLogINCome_ = false;
    // A non-dictionary menu leaves an empty dictionary, so the slide-out button is removed.
    ShujuDic_ = ReplyValues::isMap(menuList) ? menuList.toMap() : QVariantMap();
    fillSlideOutList();
    return;
  }
  if (code == QLatin1String("c0001")) {
    // Error "7777" opens the upgrade alert, showing the remark when present; any other error
    // uploads the crash report.
    if (error == QLatin1String("7777")) {
      const QVariant remark = body.value(QStringLiteral("remark"));
      showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
          QStringLiteral("有新版本发布，是否升级？"), ReplyValues::isNothing(remark) ? QString("") : firstVCText(remark),
          this, kUpgradeTag, QStringLiteral("取消"), {QStringLiteral("确定")});
    } else {
      uploadCrashReport();
    }
    return;
  }
  // The acknowledgement only counts when a report was sent from this screen.
  if (code == QLatin1String("qzerror") && error == QLatin1String("0000") && !sentReport_.isEmpty()) {
    // Removed only when it still holds the report the server took.
    QFile file(Paths::inDocuments(kFirstVCCrashReport));
    if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()) == sentReport_) {
      file.close();
      file.remove();
    }
    sentReport_.clear();
  }
}

// Only the home-data and version replies get a retry alert. A failed crash upload is silent and
// the file stays for a later start.
void FirstVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(&ApplicationWindow::shared(), true);
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  const QString msg = firstVCText(result.value(QStringLiteral("MSG")));
  if (code == QLatin1String("c0002")) {
    showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
        QStringLiteral("提示"), msg.isEmpty() ? QStringLiteral("请求数据失败！") : msg, this, kHomeDataFailedTag,
        QStringLiteral("取消"), {QStringLiteral("重试")});
  } else if (code == QLatin1String("c0001")) {
    showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
        QStringLiteral("提示"), msg.isEmpty() ? QStringLiteral("获取新版本失败！") : msg, this, kVersionFailedTag,
        QStringLiteral("取消"), {QStringLiteral("重试")});
  }
}

// ---- the page ----

void FirstVC::clearPage() {
  if (Timer_) Timer_->invalidate();
  Timer_ = nullptr;
  // The page is removed by deleting the outer scroll view that holds it; a null pointer deletes
  // nothing.
  delete scroll_.data();
}

void FirstVC::layoutPage() {
  laidOut_ = true;
  const double width = view()->width();
  const double height = viewWeb_ ? viewWeb_->height() : view()->height();
  scroll_ = new ScrollView(QRectF(0, 0, width, height));
  scroll_->setDelegate(this);
  scroll_->setBackgroundColor(ComponentsFactory::createColorByHex(kFirstVCPageColor));
  // One point taller than the view, so the page can always be dragged to pull the refresh header.
  scroll_->setContentSize(QSizeF(width, height + 1));
  view()->addSubview(scroll_);

  // The header sits 60 points above the content and shows only when the page is pulled down.
  refreshHeaderView_ = new MyOvrRefreshTableHeaderView(QRectF(0, -60, width, 60));
  refreshHeaderView_->setBackgroundColor(ComponentsFactory::createColorByHex(kFirstVCPageColor));
  refreshHeaderView_->setDelegate(this);
  scroll_->addSubview(refreshHeaderView_);

  PageArr_ = ReplyValues::mapEntriesIn(ShujuDic_.value(QStringLiteral("header")));
  const auto pages = static_cast<int>(PageArr_.size());
  scrView_ = new ScrollView(QRectF(0, 0, width, kFirstVCBannerHeight));
  scrView_->setPagingEnabled(true);
  scrView_->setShowsHorizontalScrollIndicator(false);
  // Pages are laid side by side: 3 banners in a 320-point view give a content width of 960.
  scrView_->setContentSize(QSizeF(width * pages, kFirstVCBannerHeight));
  scrView_->setDelegate(this);
  scroll_->addSubview(scrView_);
  for (int i = 0; i < pages; ++i) {
    const QVariantMap item = PageArr_.at(i).toMap();
    auto *banner = new ImageView(QRectF(width * i, 0, width, kFirstVCBannerHeight));
    banner->setImage(Image::named(QStringLiteral("ic_launcher.png")));
    banner->setTag(kBannerTagBase + i);
    banner->setUserInteractionEnabled(true);
    banner->addGestureRecognizer(new TapGestureRecognizer(
        [this, item](GestureRecognizer &gesture) {
          if (gesture.state() == GestureRecognizer::State::Ended) openItem(item);
        },
        this));
    scrView_->addSubview(banner);
    loadPicture(banner, firstVCText(item.value(QStringLiteral("ptPath"))), kFirstVCBannerBox, this);
  }
  // Right-aligned at 13 points per dot: 3 pages give a control 39 points wide at x = width - 39.
  Page_ = new CustomPageControl(QRectF(width - kFirstVCDotPitch * pages, 80, kFirstVCDotPitch * pages, 20), pages,
                                0, Qt::white, QColor(255, 128, 0));
  scroll_->addSubview(Page_);
  // The page the timer scrolls to next: 1 when there are several banners, else 0.
  PageNum_ = pages > 1 ? 1 : 0;

  const QVariantList menu = ReplyValues::mapEntriesIn(ShujuDic_.value(QStringLiteral("menu")));
  const auto items = static_cast<int>(menu.size());
  // Rounded up: 9 items give 3 rows.
  const int rows = (items + kFirstVCColumns - 1) / kFirstVCColumns;
  for (int row = 0; row < rows; ++row) {
    // A separator line lies 12 points above each row's icons.
    auto *line = new View(QRectF(0, kFirstVCGridTop + row * kFirstVCRowPitch - 12, width, 1));
    line->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#d0d0d0")));
    scroll_->addSubview(line);
  }
  for (int i = 0; i < items; ++i) {
    const QVariantMap item = menu.at(i).toMap();
    const int row = i / kFirstVCColumns;
    const int column = i % kFirstVCColumns;
    auto *button = new Button(QRectF(column * kFirstVCCellWidth + kFirstVCCellLeft,
                                     kFirstVCGridTop + row * kFirstVCRowPitch, kFirstVCIconSide, kFirstVCIconSide));
    button->setImage(Image::named(QStringLiteral("ic_launcher.png")));
    button->setTitle(firstVCText(item.value(QStringLiteral("name"))));
    button->setTitleFont(Font::systemFont(15));
    button->setTitleColor(Qt::black);
    button->setTitleEdgeInsets(EdgeInsets{kFirstVCIconSide, -10, -20, -10});
    button->setTag(kMenuTagBase + i);
    button->addTarget(
        Button::Event::TouchUpInside, [this, item] { openItem(item); }, this);
    scroll_->addSubview(button);
    // The title lies under the icon, past the button's own edges, where a
    // button here draws nothing: a label shows it there.
    const QRectF icon = button->frame();
    auto *title = new Label(QRectF(icon.x() - 10, icon.bottom(), icon.width() + 20, 20));
    title->setText(button->titleForState(Button::Normal));
    title->setFont(button->titleFont());
    title->setTextColor(Qt::black);
    title->setTextAlignment(Qt::AlignCenter);
    scroll_->addSubview(title);
    loadPicture(button, firstVCText(item.value(QStringLiteral("ptPath"))), kFirstVCGridBox, this);
  }
  // With 3 rows the content needs 120 + 270 = 390 points, and it only grows when that exceeds the
  // view.
  const double contentHeight = kFirstVCGridTop + rows * kFirstVCRowPitch;
  if (contentHeight > height) scroll_->setContentSize(QSizeF(width, contentHeight));
  scroll_->show();

  // The callback captures this screen; clearPage and the destructor stop the timer.
  Timer_ = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      kBannerSeconds, this, [this](Timer &) { advanceBanner(); }, QVariant(), true);
}

// A cached picture is fitted and shown at once. Otherwise it is fetched, fitted, saved over the
// cache file and shown.
void FirstVC::loadPicture(View *slot, const QString &address, QSizeF box, QObject *context) {
  QPointer<View> target(slot);
  // A reused slot (a list's row) shows only the picture it last asked for.
  slot->setProperty(kPictureAddressProperty, address);
  const auto show = [target, address](const QImage &picture) {
    if (target == nullptr || target->property(kPictureAddressProperty).toString() != address) return;
    // Scale 2 shows a 640x200 picture as 320x100 points.
    const Image image(picture, 2.0);
    if (auto *imageView = qobject_cast<ImageView *>(target.data())) imageView->setImage(image);
    if (auto *button = qobject_cast<Button *>(target.data())) button->setImage(image);
  };
  const QImage cached = PictureFetcher::cachedPicture(address);
  if (!cached.isNull()) {
    show(firstVCFitted(cached, box));
    return;
  }
  // Replies are tied to context, the object passed in by the caller.
  PictureFetcher::fetch(address, context, [show, address, box](const QImage &picture) {
    // Kept fitted to its slot, as PNG, in place of the file as downloaded.
    const QImage fitted = firstVCFitted(picture, box);
    QSaveFile file(ImageCache::cachedImagePath(address));
    if (file.open(QIODevice::WriteOnly) && fitted.save(&file, "PNG")) file.commit();
    show(fitted);
  });
}

void FirstVC::advanceBanner() {
  if (!scrView_) return;
  const double width = scrView_->width();
  scrView_->scrollRectToVisible_animated(QRectF(PageNum_ * width, 0, width, 135), true);
  const auto pages = static_cast<int>(PageArr_.size());
  // With 3 pages PageNum_ runs 1, 2, 0, 1, … The dots are set only in scrollViewDidScroll.
  PageNum_ = PageNum_ + 1 < pages ? PageNum_ + 1 : 0;
}

// Both scroll views share this delegate. The outer one drives the refresh header, and the banner
// drives the dots only while it is dragged.
void FirstVC::scrollViewDidScroll(ScrollView &scrollView) {
  if (&scrollView == scroll_.data()) {
    if (refreshHeaderView_) refreshHeaderView_->MyOvrRefreshScrollViewDidScroll(scrollView);
    return;
  }
  if (&scrollView != scrView_.data() || !scrollView.isDragging()) return;
  const double width = scrollView.width();
  const auto pages = static_cast<int>(PageArr_.size());
  if (width <= 0 || pages == 0) return;
  // Rounds to the nearest page: width 320 and offset 500 give floor(660/320) = 2. The result is
  // clamped to the last page.
  const int page = std::clamp(static_cast<int>(std::floor((scrollView.contentOffset().x() + width / 2) / width)), 0,
                              pages - 1);
  if (Page_) Page_->setCurrentPage(static_cast<quint64>(page));
  // The timer continues from the page after the one dragged to.
  PageNum_ = page + 1 < pages ? page + 1 : 0;
}

void FirstVC::scrollViewWillBeginDragging(ScrollView &scrollView) {
  if (&scrollView == scroll_.data() && refreshHeaderView_)
    refreshHeaderView_->MyOvrRefreshScrollViewWillBeginScroll(scrollView);
}

void FirstVC::scrollViewDidEndDragging_willDecelerate(ScrollView &scrollView, bool) {
  if (&scrollView == scroll_.data() && refreshHeaderView_)
    refreshHeaderView_->MyOvrRefreshScrollViewDidEndDragging(scrollView);
}

void FirstVC::MyOvrRefreshTableHeaderDidTriggerRefresh(MyOvrRefreshTableHeaderView &) { refreshHomeData(); }

std::optional<bool> FirstVC::MyOvrRefreshTableHeaderDataSourceIsLoading(MyOvrRefreshTableHeaderView &) {
  return reloading_;
}

std::optional<QDateTime> FirstVC::MyOvrRefreshTableHeaderDataSourceLastUpdated(MyOvrRefreshTableHeaderView &) {
  // The header is told the data was updated now on every ask.
  return Clock::now();
}

void FirstVC::fillSlideOutList() {
  const QVariant rows = ShujuDic_.value(QStringLiteral("pri_menu"));
  // A non-empty "pri_menu" list gets the slide-out button and hands its rows to the list;
  // otherwise the button is removed.
  if (ReplyValues::isList(rows) && !rows.toList().isEmpty()) {
    setRightButton(QStringLiteral("caidan.png"), QStringLiteral("caidan-on.png"), &FirstVC::ShowSlideOutList);
    // The list delegate is held weakly; once it is gone the rows go nowhere.
    if (FirTabDelegate *tabs = tabDelegate_.get()) tabs->SetTab(ReplyValues::mapEntriesIn(rows));
  } else {
    navigationItem().setRightBarButtonItem(nullptr);
  }
}

void FirstVC::ShowSlideOutList() {
  if (FirstDelegate *frame = delegate_.get()) frame->ShowList();
}

// ---- links ----

void FirstVC::openWeb(const QString &address, const QString &title) {
  // Only a web address is pushed, in a web screen of type "0", with the given title.
  const QString web = ReplyValues::webAddressOf(address);
  if (web.isEmpty()) {
    Log::info(QStringLiteral("FirstVC: not a web address, not opened"));
    return;
  }
  pushScreen(*this, webVC::initwithStr_title_withType(web, title, QStringLiteral("0")));
}

void FirstVC::openItem(const QVariantMap &item) {
  const QVariant link = item.value(QStringLiteral("clickUrl"));
  // An item without "clickUrl" does nothing.
  if (ReplyValues::isNothing(link)) return;
  openWeb(firstVCText(link), firstVCText(item.value(QStringLiteral("name"))));
}

void FirstVC::ShowList() {
  // The admin page comes from the service's login info; without it an alert says the jump failed.
  const QVariant admin = firstVCService().loginInfo().value(QStringLiteral("adminUrl"));
  if (ReplyValues::isNothing(admin)) {
    showSimpleAlertView(QStringLiteral("跳转失败"));
    return;
  }
  openWeb(firstVCText(admin), QString::fromLatin1(kProductName));
}

bool FirstVC::webView_shouldStartLoadWithRequest_navigationType(WebView &, const WebRequest &request,
                                                                NavigationType) {
  const QUrl &url = request.url;
  // "about" pages load. Other non-web schemes are refused. The site's own short links stay in this
  // view, and any other web link opens its own screen.
  if (url.scheme() == QLatin1String("about")) return true;
  if (!firstVCIsWebLink(url)) return false;
  const QString link = QString::fromUtf8(url.toEncoded());
  if (firstVCLoadsInPlace(link, siteRootUrl())) return true;
  openWeb(link, QString::fromLatin1(kProductName));
  return false;
}

// The page's own header is hidden by its script after each load.
void FirstVC::webViewDidFinishLoad(WebView &webView) { webView.evaluateJavaScript(QStringLiteral("hideHeader()")); }

// ---- alerts ----

void FirstVC::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
    const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
    const QString &cancelButtonTitle, const QStringList &otherButtonTitles) {
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      title, message, delegate, tag, cancelButtonTitle, otherButtonTitles);
}

void FirstVC::showSimpleAlertView(const QString &text) {
  ComponentsFactory::showSimpleAlertView(text, ComponentsFactory::NoticeButton::Cancel);
}

// Ends the process with status 0.
void FirstVC::endApplication() { SystemServices::current().exitProcess(0); }

void FirstVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  const QString button = alert.buttonTitleAtIndex(buttonIndex);
  // Only a web page is handed to the system; the application ends once one opened.
  const auto openAndEnd = [](const QString &address) {
    const QUrl url(ReplyValues::webAddressOf(address));
    SystemServices &system = SystemServices::current();
    if (!url.isEmpty() && system.canOpenURL(url) && system.openURL(url)) endApplication();
  };
  switch (alert.tag()) {
    case kHomeDataFailedTag:
      if (button == QStringLiteral("重试")) sendHomeData(SendDic_);
      break;
    case kVersionFailedTag:
      // The retry sends SendDic_ as it stands when the button is pressed.
      if (button == QStringLiteral("重试")) sendVersionCheck(SendDic_);
      break;
    case kUpgradeTag:
      if (button == QStringLiteral("确定")) {
        openAndEnd(firstVCService().updateUrl());
      } else {
        // Declining the upgrade lets the crash report go out.
        uploadCrashReport();
      }
      break;
    case kStoreUpgradeTag:
      if (button == QStringLiteral("确认")) openAndEnd(appstoreUrl_);
      break;
    default:
      break;
  }
}

std::optional<QByteArray> FirstVC::uncompressZippedData(const QByteArray &data) {
  // Empty input comes back unchanged; anything else goes to the zlib codec.
  if (data.isEmpty()) return data;
  return ZlibCodec::inflateAuto(data);
}
