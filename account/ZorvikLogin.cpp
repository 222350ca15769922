#include "account/ZorvikLogin.h"

#include <QJsonDocument>
#include <QRegularExpression>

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

namespace {

// A key as the link reader left it may still be a whole query ("x#passWord", "?%73ession_id"):
// a plain name is letters, digits and "_", "-", "." once every escape is decoded.
bool zorvikLoginIsPlainKey(const QString &key) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.\\-]*$"));
  return plain.match(Log::decodedKey(key)).hasMatch();
}

}  // namespace

// The pairs as the log may show them. A key that is not a plain name hides its value and shows
// itself masked as a query would be. The return address that is not a web address hides
// itself: the reader may have cut it out of another value, session and all.
QVariantMap ZorvikLogin::pairsForLog(const QVariantMap &pairs) {
  QVariantMap shown;
  for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it) {
    if (!zorvikLoginIsPlainKey(it.key())) {
      shown.insert(Log::outsideText(QLatin1Char('&') + it.key()).mid(1), Log::mask());
      continue;
    }
    // A key still escaped ("session%255Fid" read once) names a secret all the same.
    if (Log::isSecretKey(Log::decodedKey(it.key()))) {
      shown.insert(it.key(), Log::mask());
      continue;
    }
    const QString value = ReplyValues::textOf(it.value());
    const bool returnAddress = it.key().compare(QLatin1String("return"), Qt::CaseInsensitive) == 0;
    const bool hidden = returnAddress && !value.isEmpty() && !KeyMode::isWebAddress(value);
    shown.insert(it.key(), hidden ? QVariant(Log::mask()) : it.value());
  }
  return shown;
}

// The link and its pairs carry the partner's session and the device key: the
// log shows them masked, wherever they stand (a return address may repeat them).
void ZorvikLogin::logLink() const {
  QStringList secrets{authKey_};
  for (auto it = myDic_.constBegin(); it != myDic_.constEnd(); ++it) {
    if (Log::isSecretKey(Log::decodedKey(it.key()))) secrets << ReplyValues::textOf(it.value());
  }
  // Masking by key reads the text as it came. The secrets' own values are
  // hidden only after it: a short value cut out of a key's name ("id" of
  // "session_id") would otherwise leave that key's value unmasked.
  const auto shown = [&secrets](const QString &text) {
    QString out = Log::outsideText(text);
    for (const QString &secret : std::as_const(secrets)) {
      if (secret.isEmpty()) continue;
      out.replace(secret, Log::mask());
      out.replace(Log::outsideText(secret), Log::mask());
    }
    return out;
  };
  const QByteArray pairs =
      QJsonDocument::fromVariant(Log::redacted(pairsForLog(myDic_))).toJson(QJsonDocument::Compact);
  // The return address among the pairs may repeat the session in its own
  // query or fragment; the link is decoded, so its escapes are characters now.
  Log::info(QStringLiteral("key mode: link pairs %1").arg(shown(QString::fromUtf8(pairs))));
  Log::info(QStringLiteral("key mode: link %1").arg(shown(pass_Url_)));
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
