/*
 * Sends an insurance order and shows the outcome. viewDidLoad lays out a white panel holding a
 * hidden success line, an "订单号:" caption and an empty order-number label. It then packs the
 * customer and phone members into SendDic_ and sends them through the shared bussineDataService,
 * with this screen set as the service's target. A successful reply fills in the order number from
 * the service's rspInfo. A failed request offers a retry alert, and choosing "重试" sends the same
 * SendDic_ again.
 */
#include "orders/InsuranceShowVC.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/InsuranceMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/TitleBar.h"

namespace {

const QColor kInsuranceShowBackground(208, 208, 208);
const QColor kInsuranceShowOrange(255, 127, 0);
constexpr double kInsuranceShowMargin = 15;
constexpr double kInsuranceShowCaptionWidth = 60;

// Builds the reply and request dictionary keys from Latin-1 literals.
QString key(const char *name) { return QString::fromLatin1(name); }

// The reply's "MSG", or `fallback` when the reply has none.
QString messageOr(const QVariantMap &result, const QString &fallback) {
  const QVariant message = result.value(key("MSG"));
  return ReplyValues::isNothing(message) ? fallback : ReplyValues::textOf(message);
}

// Makes a left-aligned, vertically centred label in the system font at the given point size; the
// caller adds it to a view.
Label *newPanelLabel(const QRectF &frame, const QString &text, const QColor &color, int size) {
  auto *label = new Label(frame);
  label->setText(text);
  label->setTextColor(color);
  label->setFont(Font::systemFont(size));
  label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

}  // namespace

InsuranceShowVC::InsuranceShowVC(QObject *parent) : PushedScreen(parent) {}

InsuranceShowVC::~InsuranceShowVC() = default;

void InsuranceShowVC::loadView() { setView(newScreenRoot()); }

void InsuranceShowVC::viewDidLoad() {
  // The labels are built before the request goes out, so the reply handlers can write into odNum_
  // and successLabel_.
  layoutV();
  // Takes the values these members hold when the view loads; a later retry resends this same map.
  SendDic_ = {{key("custName"), userName_},    {key("custPhoneNum"), userPhoneNum_},
              {key("custCertNum"), certNum_},  {key("phoneBrand"), phoneType_},
              {key("phoneModel"), phoneName_}, {key("phoneImeiNum"), imeiNub_}};
  sendOrder();
}

void InsuranceShowVC::viewWillAppear(bool /*animated*/) {
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
}

void InsuranceShowVC::layoutV() {
  View *root = view();
  titleBar_ = addTitleBar(root, this, QStringLiteral("下单完成"), true, false, 0);
  const double width = root->width();

  // Fills the root below the title bar with a grey area, with the white panel at its top.
  auto *area = new View(QRectF(0, kTitleBarBottom, width, root->height() - kTitleBarBottom));
  area->setBackgroundColor(kInsuranceShowBackground);
  root->addSubview(area);

  panel_ = new View(QRectF(0, 0, width, kPanelHeight));
  panel_->setBackgroundColor(Qt::white);
  area->addSubview(panel_);

  const double textWidth = width - 2 * kInsuranceShowMargin;
  successLabel_ = newPanelLabel(QRectF(kInsuranceShowMargin, 15, textWidth, 35),
                                QStringLiteral("恭喜您下单成功"), kInsuranceShowOrange, 20);
  // Said only once the server has taken the order.
  successLabel_->setHidden(true);
  panel_->addSubview(successLabel_);
  captionLabel_ = newPanelLabel(QRectF(kInsuranceShowMargin, 55, kInsuranceShowCaptionWidth, 30),
                                QStringLiteral("订单号:"), Qt::black, 16);
  panel_->addSubview(captionLabel_);
  // The number starts where the caption ends, at 15 + 60 = 75, and takes the rest of the text
  // width.
  odNum_ = newPanelLabel(QRectF(kInsuranceShowMargin + kInsuranceShowCaptionWidth, 55,
                                textWidth - kInsuranceShowCaptionWidth, 30),
                         QString(), kInsuranceShowOrange, 16);
  panel_->addSubview(odNum_);
}

void InsuranceShowVC::sendOrder() {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.creatInsurance(SendDic_);
}

void InsuranceShowVC::requestDidFinished(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  // The HUD is hidden for every reply, but replies carrying another business code change nothing
  // here.
  if (result.value(key("bussineCode")).toString() != InsuranceMessage::getBizCode()) return;
  // Only the error code "0000" counts as success; any other code shows the reply's MSG, or the
  // fallback text when it has none.
  if (result.value(key("errorCode")).toString() != QStringLiteral("0000")) {
    showSimpleAlertView(messageOr(result, QStringLiteral("获取数据异常！")));
    return;
  }
  // The order code is read from the service's rspInfo, not from the result map passed in.
  const QVariantMap reply = bussineDataService::sharedDataService().rspInfo().toMap();
  orderCode_ = ReplyValues::textOf(reply.value(key("orderCode")));
  odNum_->setText(orderCode_);
  // A reply without an order code leaves the success line hidden and the number empty.
  successLabel_->setHidden(orderCode_.isEmpty());
}

void InsuranceShowVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (result.value(key("bussineCode")).toString() != InsuranceMessage::getBizCode()) return;
  showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), messageOr(result, QStringLiteral("获取数据失败！")), this, kRetryAlertTag,
      QStringLiteral("取消"), {QStringLiteral("重试")});
}

void InsuranceShowVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // Only the retry alert's "重试" button resends; the button is matched by its title, not its index.
  if (alert.tag() != kRetryAlertTag || alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("重试"))
    return;
  // The same order, whatever has happened since.
  sendOrder();
}

void InsuranceShowVC::showSimpleAlertView(const QString &message) {
  // Shows the message with a single cancel button.
  ComponentsFactory::showSimpleAlertView(message, ComponentsFactory::NoticeButton::Cancel);
}

void InsuranceShowVC::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
    const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
    const QString &cancelButtonTitle, const QStringList &otherButtonTitles) {
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      title, message, delegate, tag, cancelButtonTitle, otherButtonTitles);
}
