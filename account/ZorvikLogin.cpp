#include "account/ZorvikLogin.h"

#include <QJsonDocument>

#include "account/KeyMode.h"
#include "account/ZvFirstPageVC.h"
#include "platform/AppInfo.h"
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
#include "shell/KeyModeMarker.h"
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
// log shows them masked, wherever they stand (a return address may repeat them).
void ZorvikLogin::logLink() const {
  QStringList secrets{authKey_};
  for (auto it = myDic_.constBegin(); it != myDic_.constEnd(); ++it) {
    if (Log::isSecretKey(it.key())) secrets << ReplyValues::textOf(it.value());
  }
  const auto masked = [&secrets](QString text) {
    for (const QString &secret : std::as_const(secrets)) {
      if (!secret.isEmpty()) text.replace(secret, Log::mask());
    }
    return text;
  };
  const QByteArray pairs = QJsonDocument::fromVariant(Log::redacted(myDic_)).toJson(QJsonDocument::Compact);
  // The return address among the pairs may repeat the session in its own
  // query or fragment; the link is decoded, so its escapes are characters now.
  Log::info(
      QStringLiteral("key mode: link pairs %1").arg(Log::outsideText(masked(QString::fromUtf8(pairs)))));
  Log::info(QStringLiteral("key mode: link %1").arg(Log::outsideText(masked(pass_Url_))));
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
