#include "account/ZorvikLogin.h"

#include <QUrl>

#include "account/KeyMode.h"
#include "account/ZvFirstPageVC.h"
#include "platform/AppInfo.h"
#include "platform/KeyModeMarker.h"
#include "platform/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ZorVikLoginMessage.h"
#include "shell/AppDelegate.h"
#include "shell/LinkQueries.h"
#include "tools/ComponentsFactory.h"

ZorvikLogin::ZorvikLogin(QObject *parent) : ViewController(parent) {}

ZorvikLogin::~ZorvikLogin() = default;

void ZorvikLogin::viewDidLoad() {
  ViewController::viewDidLoad();
  appVersion_ = AppInfo::buildVersion();
  ifLogin_ = QStringLiteral("登录中");
  layout();
  logLink();
  if (carriesKeyModeMarker(pass_Url_)) {
    signIn();
  } else {
    // Not a key-mode link after all: the agent only goes back to the partner.
    if (!returnUrl_.isNull()) KeyMode::openReturnAddress(returnUrl_);
  }
}

void ZorvikLogin::layout() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  view()->setBackgroundColor(QColor(39, 130, 190));
  statusLabel_ = new Label(QRectF(width / 2 - 40, height / 2, 80, 40));
  statusLabel_->setText(ifLogin_);
  statusLabel_->setTextAlignment(Qt::AlignHCenter);
  statusLabel_->setTextColor(Qt::white);
  statusLabel_->setFont(Font::systemFont(17));
  view()->addSubview(statusLabel_);
}

void ZorvikLogin::ShowProgressHUDwithMessage(const QString &text) {
  constexpr int kZorvikLoginHudMs = 1000;
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kZorvikLoginHudMs);
}

// The link and its pairs carry the partner's session and the device key: the
// lines show the link by its shape and the pairs by their keys. Both read the
// link as it came, so an escaped "&" or "=" inside a value ("SESSab%26x%3D...")
// makes no key of its own.
void ZorvikLogin::logLink() const {
  const QString link = receivedLink_.isEmpty() ? pass_Url_ : receivedLink_;
  QVariantMap pairs = LinkQueries::keyModeQuery(QUrl(link, QUrl::TolerantMode).query(QUrl::FullyEncoded));
  // The device key the link handler added.
  pairs.insert(QStringLiteral("UUID"), Log::mask());
  Log::info(QStringLiteral("key mode: link pairs %1").arg(Log::payloadShape(pairs)));
  Log::info(QStringLiteral("key mode: link %1").arg(Log::addressShape(link)));
}

void ZorvikLogin::signIn() {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.zorvikLogin({{QStringLiteral("expand"), QVariantMap{{QStringLiteral("params"), myDic_}}},
                       {QStringLiteral("authKey"), authKey_.isNull() ? QString("") : authKey_},
                       {QStringLiteral("version"), appVersion_},
                       {QStringLiteral("sign"), QString("")}});
}

bool ZorvikLogin::onStack() const {
  NavigationController *nav = navigationController();
  return nav != nullptr && nav->viewControllers().contains(const_cast<ZorvikLogin *>(this));
}

void ZorvikLogin::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  // Gone from the stack: a sign-in still under way must reach nothing.
  if (onStack()) return;
  bussineDataService &service = bussineDataService::sharedDataService();
  if (service.target() == this) service.setTarget(nullptr);
}

void ZorvikLogin::requestDidFinished(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (result.value(QStringLiteral("bussineCode")).toString() != ZorVikLoginMessage::getBizCode()) return;

  alias_Login_ = KeyMode::registerReplyAlias();

  // The key-mode home page takes the tabs' place for good; the tabs, this
  // screen among them, go once this handler has returned.
  ViewController::setRootViewController(new ZvFirstPageVC());
  if (!returnUrl_.isNull()) KeyMode::openReturnAddress(returnUrl_);
}

void ZorvikLogin::requestFailed(const QVariantMap &result) {
  upDateUrl_ = ReplyValues::textOf(result.value(QStringLiteral("MSG")));
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  KeyMode::answerFailure(result, this, QString());
}

void ZorvikLogin::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  if (alert.tag() != KeyMode::kUpgradeAlertTag ||
      alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("确定"))
    return;
  KeyMode::upgrade(upDateUrl_);
}
