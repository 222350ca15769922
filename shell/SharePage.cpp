/*
 * Base of the link-opened share pages. When the view loads, it reads the device key and builds the
 * orange scroll area, the title bar, the subclass's content and the white panel of six buttons. A
 * tap shares the subclass's content through ShareService. On success or failure, a report built
 * from values captured at the tap is sent through reportService(), with the page as target while
 * it still exists. viewDidDisappear detaches the page as target once it has left the navigation
 * stack. Subclasses supply the content, the picture address and the link pairs.
 */
#include "shell/SharePage.h"

#include <QUrl>

#include "platform/Log.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/DeviceKey.h"
#include "tools/TitleBar.h"

namespace {

// Image names in tag order: a tag's image is at index tag − 1.
const char *const kSharePageButtonImages[SharePage::kButtonCount] = {"weixin", "pyq",    "sc",
                                                                     "weibo",  "qq.png", "qqkj.png"};

// A link value as text; nothing for a missing key, JSON null or a container.
QString sharePageLinkValue(const QVariantMap &pairs, const QString &key) {
  const QVariant value = pairs.value(key);
  // These cases return a default, null QString, which shareReport's isNull checks use to leave the
  // key out.
  if (ReplyValues::isNothing(value) || ReplyValues::isMap(value) || ReplyValues::isList(value)) return {};
  return ReplyValues::textOf(value);
}

// Sends a report on `service`, its failures to `target` (none once the page
// has gone).
void sharePageSendReport(bussineDataService &service, HttpBackDelegate *target, const QVariantMap &report) {
  // The target is set just before sending, so a failure reaches the page, or nobody when the
  // captured QPointer has gone null.
  service.setTarget(target);
  service.zorvikShare(report);
}

}  // namespace

SharePage::SharePage(QObject *parent) : PushedScreen(parent) {}

SharePage::~SharePage() = default;

int SharePage::shareTypeForTag(int tag) {
  static const int types[kButtonCount] = {kShareTypeChatAppSession,
                                          kShareTypeChatAppTimeline,
                                          kShareTypeChatAppFavorite,
                                          kShareTypeSinaWeibo,
                                          kShareTypeQQ,
                                          kShareTypeQQSpace};
  // Tags 1 to 6 map to entries 0 to 5; for example, tag 5 gives kShareTypeQQ, and tag 0 or 7 gives
  // 0.
  return tag >= 1 && tag <= kButtonCount ? types[tag - 1] : 0;
}

QVariantMap SharePage::shareReport(const QVariantMap &linkPairs, const QString &authKey, bool success,
                                   int tag) {
  // `sharePlat` carries the button tag, not the share type; tag 2 gives "2".
  QVariantMap report{{QStringLiteral("clientKey"), QStringLiteral("ios")},
                     {QStringLiteral("sharedStatus"), success ? QStringLiteral("1") : QStringLiteral("0")},
                     {QStringLiteral("sharePlat"), QString::number(tag)}};
  const QString userId = sharePageLinkValue(linkPairs, QStringLiteral("userid"));
  if (!userId.isNull()) report.insert(QStringLiteral("useId"), userId);
  const QString productId = sharePageLinkValue(linkPairs, QStringLiteral("qlmProductId"));
  if (!productId.isNull()) report.insert(QStringLiteral("productId"), productId);
  // Only a null key is left out; an empty, non-null key is still sent.
  if (!authKey.isNull()) report.insert(QStringLiteral("authKey"), authKey);
  return report;
}

QString SharePage::webPictureAddress(const QVariant &address) {
  if (ReplyValues::isNothing(address) || ReplyValues::isMap(address) || ReplyValues::isList(address))
    return {};
  const QString text = ReplyValues::textOf(address);
  const QUrl url(text);
  const QString scheme = url.scheme().toLower();
  const bool web = url.isValid() && !url.host().isEmpty() &&
                   (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
  // Empty text is refused silently; other refusals are logged without the address itself.
  if (!web && !text.isEmpty())
    Log::info(QStringLiteral("share: picture address not a web address, not used"));
  return web ? text : QString();
}

TitleBar *SharePage::titleBar() const { return titleBar_; }

ScrollView *SharePage::scrollView() const { return scrollView_; }

View *SharePage::sharePanel() const { return sharePanel_; }

Button *SharePage::shareButton(int tag) const {
  // Also nullptr when the button has been deleted, since the QPointer then holds null.
  return tag >= 1 && tag <= kButtonCount ? buttons_[tag - 1].data() : nullptr;
}

void SharePage::loadView() { setView(newScreenRoot()); }

void SharePage::viewDidLoad() {
  PushedScreen::viewDidLoad();
  // Read on every view load, so it replaces a key set through setAuthKey beforehand.
  authKey_ = deviceKey();
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  // The scroll area starts at y 60, under the title bar; its content is 50 taller than its frame,
  // so it scrolls.
  scrollView_ = new ScrollView(QRectF(0, 60, width, height));
  scrollView_->setContentSize(QSizeF(width, height + 50));
  scrollView_->setBackgroundColor(QColor(255, 126, 12));
  view()->addSubview(scrollView_);
  titleBar_ = addTitleBar(view(), this, QStringLiteral("分享"), false, false, 2);
  layoutContent(scrollView_);
  layoutSharePanel();
}

void SharePage::layoutSharePanel() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  // Short screens get a lower panel with smaller buttons.
  const bool small = height < 560;
  // Screens under 560 tall get the smaller panel: height 480 puts a 200-high panel at 310, while
  // 667 puts a 250-high panel at 417.
  sharePanel_ =
      small ? new View(QRectF(0, height - 170, width, 200)) : new View(QRectF(0, height - 220, width, 250));
  sharePanel_->setBackgroundColor(Qt::white);
  view()->addSubview(sharePanel_);

  // The 35-wide caption sits `captionOffset()` left of the middle, 26 by default.
  auto *caption = new ImageView(QRectF(width / 2 - captionOffset(), 15, 35, 12));
  caption->setImage(Image::named(QStringLiteral("share")));
  sharePanel_->addSubview(caption);

  const double side = small ? 65 : 70;
  const double rows[2] = {small ? 30.0 : 50.0, small ? 90.0 : 120.0};
  for (int i = 0; i < kButtonCount; ++i) {
    const int tag = i + 1;
    // Three columns 100 apart from x 20, with i / 3 choosing the row; i = 4 lands at x 120 in the
    // second row (y 90 small, 120 otherwise).
    auto *button = new Button(QRectF(20 + 100 * (i % 3), rows[i / 3], side, side));
    button->setTag(tag);
    button->setImage(Image::named(QString::fromLatin1(kSharePageButtonImages[i])));
    // The lambda captures the tag by value, so each button shares to its own platform.
    connect(button, &Button::touchUpInside, this, [this, tag] { shareClicked(tag); });
    sharePanel_->addSubview(button);
    buttons_[i] = button;
  }
}

void SharePage::shareClicked(int tag) {
  const bool marks = marksShareInProgress();
  // Marked before the share view opens; the result callback clears the mark.
  if (marks) AppDelegate::shareMyApplication().setIsShare(true);
  const int shareType = shareTypeForTag(tag);
  ShareContent content = shareContent();
  // Every share posts media type 2, whatever shareContent() set.
  content.mediaType = 2;
  const QString picture = imageAddress();
  // With no picture address, the content keeps whatever image shareContent() gave.
  if (!picture.isEmpty()) content.imageUrl = QUrl(picture);

  // What the report needs, taken now: the page may be gone when the result comes.
  const QVariantMap pairs = reportPairs();
  const QString key = authKey_;
  // The callback uses this service even after the page is gone, so it must outlive the page; by
  // default it is the shared dispatcher.
  bussineDataService *service = &reportService();
  // Becomes null when the page is destroyed, which makes `page.data()` a null target.
  const QPointer<SharePage> page(this);
  ShareService::current().showShareViewWithType(
      shareType, content, true, [page, pairs, key, service, tag, marks](const ShareOutcome &outcome) {
        // The begin state is not an end: the share stays marked and no report is sent.
        if (outcome.state == kShareStateBegin) return;
        // Any end of the share, a cancelled one too, ends the share in progress.
        if (marks) AppDelegate::shareMyApplication().setIsShare(false);
        // Other end states clear the mark but send no report.
        if (outcome.state != kShareStateSuccess && outcome.state != kShareStateFail) return;
        const bool success = outcome.state == kShareStateSuccess;
        if (success) {
          Log::info(QStringLiteral("分享成功"));
        } else {
          // The description is passed through Log::serverText before it is logged.
          Log::info(QStringLiteral("分享失败,错误码:%1,错误描述%2")
                        .arg(outcome.errorCode)
                        .arg(Log::serverText(outcome.errorDescription)));
        }
        const QVariantMap report = shareReport(pairs, key, success, tag);
        sharePageSendReport(*service, page.data(), report);
        // The report is sent even without the page; only the hook needs the page alive.
        if (page) page->reportSent(report);
      });
}

bussineDataService &SharePage::reportService() const { return bussineDataService::sharedDataService(); }

void SharePage::requestDidFinished(const QVariantMap &result) {
  (void)result;
  // Both outcomes only hide the HUD on the application window; the result is unused.
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
}

void SharePage::requestFailed(const QVariantMap &result) {
  (void)result;
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
}

void SharePage::viewDidDisappear(bool animated) {
  PushedScreen::viewDidDisappear(animated);
  NavigationController *nav = navigationController();
  // A page still in the stack (for example, covered by a pushed screen) stays the target.
  if (nav != nullptr && nav->viewControllers().contains(this)) return;
  // Gone from the stack: a report still under way reaches nothing.
  bussineDataService &service = reportService();
  // Clears the target only if it is still this page, leaving another screen's target in place.
  if (service.target() == this) service.setTarget(nullptr);
}
