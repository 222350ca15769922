/*
 * Shows the key-mode home page: an orange page with a ripple button, two hint lines, three images
 * and the version. Tapping the button opens the key page in the browser. While this screen is the
 * shared service's target, a key-mode sign-in reply registers the push alias and opens the reply's
 * "loadUrl". A failure goes to KeyMode::answerFailure, and pressing "确定" on the upgrade alert
 * calls KeyMode::upgrade with the server's message. Leaving the screen gives up the target.
 */
#include "account/ZvFirstPageVC.h"

#include "account/KeyMode.h"
#include "platform/AppInfo.h"
#include "platform/ApplicationBadge.h"
#include "platform/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ZorVikLoginMessage.h"
#include "shell/AppDelegate.h"
#include "shell/DeviceKey.h"
#include "tools/BMWaveButton.h"
#include "tools/ComponentsFactory.h"

namespace {

Label *firstPageLabel(const QRectF &frame, const QString &text, double size, const QColor &colour) {
  auto *label = new Label(frame);
  label->setText(text);
  label->setFont(Font::systemFont(size));
  label->setTextAlignment(Qt::AlignHCenter);
  label->setTextColor(colour);
  label->setBackgroundColor(Qt::transparent);
  return label;
}

ImageView *firstPageImage(const QRectF &frame, const QString &name) {
  auto *image = new ImageView(frame);
  image->setImage(Image::named(name));
  return image;
}

}  // namespace

ZvFirstPageVC::ZvFirstPageVC(QObject *parent) : ViewController(parent) {}

ZvFirstPageVC::~ZvFirstPageVC() = default;

void ZvFirstPageVC::viewDidLoad() {
  ViewController::viewDidLoad();
  // The icon badge is reset to 0 each time the page loads.
  ApplicationBadge::setApplicationIconBadgeNumber(0);
  // The version is read before layout because the version label's text uses it.
  appVersion_ = AppInfo::buildVersion();
  layout();
  authKey_ = deviceKey();
}

void ZvFirstPageVC::layout() {
  const double w = AppDelegate::sharePhoneWidth();
  const double h = AppDelegate::sharePhoneHeight();
  View *page = view();
  page->setBackgroundColor(QColor(240, 112, 33));

  seachButton_ = new BMWaveButton(0, QStringLiteral("logo_key_safari2"));
  connect(seachButton_, &Button::touchUpInside, this, &ZvFirstPageVC::searchedClicked);
  page->addSubview(seachButton_);

  // The hint labels are 200 points wide and centred. For example, a width of 375 gives x = 87.5.
  page->addSubview(firstPageLabel(QRectF(w / 2 - 100, h / 2 - 50, 200, 40),
                                  QStringLiteral("钥匙已激活，请返回Brelvik"), 15, Qt::white));
  page->addSubview(firstPageLabel(QRectF(w / 2 - 100, h / 2 - 30, 200, 40),
                                  QStringLiteral("请勿删除“Brelvik钥匙”以保证正常使用"), 10,
                                  ComponentsFactory::createColorByHex(QStringLiteral("#fec08a"))));
  page->addSubview(firstPageImage(QRectF(w / 2 - 60, h - 150, 120, 32), QStringLiteral("logo_key_qlmr")));
  // Points at the ripple button.
  page->addSubview(firstPageImage(QRectF(w / 2 + 40, h / 2 - 150, 50, 40), QStringLiteral("chuowo")));
  page->addSubview(
      firstPageImage(QRectF(w / 2 - 112, h - 110, 225, 35), QStringLiteral("txt_key_coryright")));
  // The version label reads "版本号：" followed by the build version.
  versionLabel_ = firstPageLabel(QRectF(w / 2 - 50, h - 70, 100, 40),
                                 QStringLiteral("版本号：%1").arg(appVersion_), 10, Qt::black);
  page->addSubview(versionLabel_);
}

void ZvFirstPageVC::searchedClicked() {
  // The wave is started and then stopped within this one call, around opening the key page.
  seachButton_->StartWave();
  KeyMode::openWebAddress(KeyMode::keyPageUrl(), QStringLiteral("the key page"));
  seachButton_->StopWave();
}

void ZvFirstPageVC::stopButton(bool enable) {
  // Before layout has made the button, there is nothing to stop.
  if (!seachButton_) return;
  seachButton_->StopWave();
  // A false value leaves the button's enabled state as it was; it never disables the button.
  if (enable) seachButton_->setEnabled(true);
}

void ZvFirstPageVC::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  bussineDataService &service = bussineDataService::sharedDataService();
  // The target is cleared only if it is still this screen, so a target set later by another screen
  // is kept.
  if (service.target() == this) service.setTarget(nullptr);
}

void ZvFirstPageVC::requestDidFinished(const QVariantMap &result) {
  // The HUD is hidden for a reply to any request.
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  const bool signIn =
      result.value(QStringLiteral("bussineCode")).toString() == ZorVikLoginMessage::getBizCode();
  // The wave stops on every reply, but the button is re-enabled only for a sign-in reply.
  stopButton(signIn);
  if (!signIn) return;
  const QVariantMap body = bussineDataService::sharedDataService().rspInfo().toMap();
  alias_ = KeyMode::registerReplyAlias();
  // The reply's "loadUrl" is read through textOf and opened as it is.
  loadUrl_ = ReplyValues::textOf(body.value(QStringLiteral("loadUrl")));
  KeyMode::openWebAddress(loadUrl_, QStringLiteral("the reply's page"));
}

void ZvFirstPageVC::requestFailed(const QVariantMap &result) {
  // After a failure the button is always stopped and re-enabled.
  stopButton(true);
  upDateUrl_ = ReplyValues::textOf(result.value(QStringLiteral("MSG")));
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  // "取消" is passed as the third argument to KeyMode::answerFailure.
  KeyMode::answerFailure(result, this, QStringLiteral("取消"));
}

void ZvFirstPageVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // Only the upgrade alert's button whose title is "确定" starts the upgrade; any other alert or
  // button does nothing.
  if (alert.tag() != KeyMode::kUpgradeAlertTag ||
      alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("确定"))
    return;
  KeyMode::upgrade(upDateUrl_);
}
