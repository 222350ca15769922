/*
 * Builds the fans invitation page on SharePage: the link's pairs in params_ feed the card's ID
 * label, the share content and the picture address through the overrides. reportSent keeps the
 * last report in myDic_. When the share request fails, an alert offers a retry that sends that
 * same report again with this page as the target, so a second failure brings the alert back.
 */
#include "account/FansVC.h"

#include "platform/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ShareMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"

FansVC::FansVC(QObject *parent) : SharePage(parent) {}

FansVC::~FansVC() = default;

ImageView *FansVC::invitation() const { return invitation_; }

Label *FansVC::idLabel() const { return idLabel_; }

// Only scalar values count: a missing, null, map or list value answers an empty string, so a list
// under "fuserId" shows "ID:" alone.
QString FansVC::param(const char *key) const {
  const QVariant value = params_.value(QString::fromLatin1(key));
  if (ReplyValues::isNothing(value) || ReplyValues::isMap(value) || ReplyValues::isList(value)) return {};
  return ReplyValues::textOf(value);
}

void FansVC::viewDidLoad() {
  // The title is the link's, as any sender wrote it.
  Log::info(QStringLiteral("fans share: %1").arg(Log::outsideText(param("sharetitle"))));
  SharePage::viewDidLoad();
}

void FansVC::layoutContent(ScrollView *scroll) {
  const double width = AppDelegate::sharePhoneWidth();
  // Centred on the phone width: at 320 the 250-wide card starts at x 35.
  invitation_ = new ImageView(QRectF(width / 2 - 125, 30, 250, 180));
  invitation_->setImage(Image::fromResourceFile(QStringLiteral("envolope@2x.png")));
  scroll->addSubview(invitation_);

  // A link without "fuserId" shows the label alone.
  idLabel_ = new Label(QRectF(40, 108, 170, 15));
  idLabel_->setText(QStringLiteral("ID:") + param("fuserId"));
  idLabel_->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#348fa2")));
  idLabel_->setTextAlignment(Qt::AlignHCenter);
  idLabel_->setBackgroundColor(Qt::transparent);
  // The label sits inside the card, so its frame is in the card's coordinates.
  invitation_->addSubview(idLabel_);
}

ShareContent FansVC::shareContent() const {
  ShareContent content;
  content.content = param("sharecontent");
  // With neither pair present this is a lone comma.
  content.defaultContent = QStringLiteral("%1,%2").arg(param("name"), param("desc"));
  content.title = param("sharetitle");
  content.url = param("shareurl");
  content.description = param("sharecontent");
  return content;
}

QString FansVC::imageAddress() const { return webPictureAddress(params_.value(QStringLiteral("shareimg"))); }

void FansVC::requestFailed(const QVariantMap &result) {
  // The base handles every failure first; only the share request's failures, checked next, get the
  // retry alert.
  SharePage::requestFailed(result);
  if (result.value(QStringLiteral("bussineCode")).toString() != ShareMessage::getBizCode()) return;
  const QVariant message = result.value(QStringLiteral("MSG"));
  const bool text =
      !ReplyValues::isNothing(message) && !ReplyValues::isMap(message) && !ReplyValues::isList(message);
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), text ? ReplyValues::textOf(message) : QStringLiteral("回调失败！"), this,
      kReportFailureAlertTag, QStringLiteral("取消"), {QStringLiteral("重试")});
}

void FansVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  if (alert.tag() != kReportFailureAlertTag ||
      alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("重试"))
    return;
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.zorvikShare(myDic_);
}
