// The campus order's owner check, pay choice, order and payment.
#include <QPointer>

#include "campus/SearchFitterView.h"
#include "campus/VixSchoolViewController.h"
#include "orders/ChatAppPayment.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/services/ChatAppSDK.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/CreateOrderMessage.h"
#include "shell/ShowWebVC.h"
#include "tools/ComponentsFactory.h"
#include "tools/KXBottomPopSelctView.h"

namespace {

using ReplyValues::isNothing;
using ReplyValues::textOf;

// Carries the order from the order button to payment. In form "2", orderComfirm requires a
// confirmed SMS code unless the reader way is chosen; then sureOpenUserIphoneNum checks the number
// and ID with the server. A success asks for confirmation, the confirmation opens a pay sheet, and
// the chosen way is checked field by field before createOrderBody assembles the nested order.
// orderCreated either fetches a web payment address or asks for the chat app pay request, whose
// reply starts the SDK payment and registers once for the result notification that leads to the
// payment result query. wxOrAli_ holds the chosen way and decides both payWay and the branch taken
// after the order.
const QString kOrderPayResultNotification = QStringLiteral("vixResultNotification");
// wxOrAli_ holds the sheet index as text: index 0, the first button, takes the web payment branch
// and payWay 1, and any other index takes the chat app branch.
const QString kOrderWebPayment = QStringLiteral("0");

// Puts the value in unless it is unset: the order leaves such members out.
void orderPut(QVariantMap &map, const QString &key, const QVariant &value) {
  if (!isNothing(value)) map.insert(key, value);
}

}  // namespace

void VixSchoolViewController::sureOrderEven(int buttonTag) {
  view()->endEditing(true);
  // The reader button and the order button share this handler; any other tag only ends editing.
  if (buttonTag == kReaderButtonTag) {
    getMessage();
  } else if (buttonTag == kOrderButtonTag) {
    orderComfirm();
  }
}

void VixSchoolViewController::orderComfirm() {
  // The check depends on isChangGui_: "2" needs a confirmed code unless the reader way is chosen,
  // "1" goes straight on, and any other value orders nothing.
  if (isChangGui_ == QLatin1String("2")) {
    // flagInteger_ 1 is the reader way, where the card read takes the code's place; codeMSM_ is
    // set only by a successful confirm for the same number.
    if (flagInteger_ == 0 && codeMSM_.isEmpty()) {
      ShowAlertMyView(QStringLiteral("请先验证手机收到的验证码"));
      return;
    }
  } else if (isChangGui_ != QLatin1String("1")) {
    return;
  }
  sureOpenUserIphoneNum();
}

void VixSchoolViewController::sureOpenUserIphoneNum() {
  TextField *number = currentNumberField();
  TextField *id = field(kIdFieldTag);
  if (number == nullptr || number->text().isEmpty()) {
    ShowAlertMyView(QStringLiteral("请先输入手机号码"));
    return;
  }
  if (id == nullptr || id->text().isEmpty()) {
    ShowAlertMyView(QStringLiteral("请先输入身份证号码"));
    return;
  }
  // The reply comes back to ownerChecked through the kMarkOwnerCheck mark.
  send(kMarkOwnerCheck, &bussineDataService::sureSFZandIphoneNum,
       {{QStringLiteral("svcNum"), number->text()},
        {QStringLiteral("cDCardId"), id->text()},
        {QStringLiteral("methodType"), QStringLiteral("4")}});
}

void VixSchoolViewController::ownerChecked(const QVariantMap &body) {
  if (ReplyValues::integerValueOf(body.value(QStringLiteral("respCode"))) == 1) {
    // The confirmation alert carries kConfirmOrderAlertTag, so alertView_clickedButtonAtIndex can
    // tell it from other alerts.
    ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
        QStringLiteral("提示"), QStringLiteral("是否确定马上下单"), this, kConfirmOrderAlertTag,
        QStringLiteral("取消"), {QStringLiteral("马上下单")});
    return;
  }
  ShowAlertMyView(textOf(body.value(QStringLiteral("respDesc"))));
}

void VixSchoolViewController::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // Index 1 is the first other button, the order one; index 0 is cancel.
  if (alert.tag() == kConfirmOrderAlertTag && buttonIndex == 1) sureBuyOrder();
}

void VixSchoolViewController::sureBuyOrder() {
  // The sheet may answer after the screen is gone; the guarded pointer drops such an answer.
  const QPointer<VixSchoolViewController> self(this);
  KXBottomPoper::showPopWithButtonTitles_styles_whenButtonTouchUpInSideCallBack(
      ApplicationWindow::keyWindow(), {QStringLiteral("支付宝支付"), QStringLiteral("微信支付")},
      {QStringLiteral("defaultStyle"), QStringLiteral("defaultStyle"), QStringLiteral("defaultStyle")},
      [self](int index) {
        if (self) self->orderWithPayChoice(index);
      });
}

void VixSchoolViewController::orderWithPayChoice(int index) {
  // Index 2 is the sheet's cancel button.
  if (index == 2) return;
  wxOrAli_ = QString::number(index);
  TextField *number = currentNumberField();
  if (number == nullptr) return;
  // The remark placeholder is not a remark, so it is cleared before it can count against the
  // length limit.
  if (remark_ && remark_->text() == kRemarkPlaceholder) remark_->setText(QString());
  // Checks run in table order and only the first failure is shown. For example, with the number
  // and ID filled but the name empty, the name alert appears and nothing is sent. The
  // 100-character remark limit applies only in form "1".
  const struct {
    bool failed;
    const char *text;
  } checks[] = {
      {number->text().isEmpty(), "请先输入手机号码"},
      {typedText(kIdFieldTag).isEmpty(), "请先输入身份证号码"},
      {typedText(kNameFieldTag).isEmpty(), "请先输入您的姓名"},
      {typedText(kAddressFieldTag).isEmpty(), "请先输入您的报装地址"},
      {isChangGui_ == QLatin1String("1") && remark_ &&
           SearchFitterView::characterCount(remark_->text()) > 100,
       "请输入小于100个字"},
  };
  for (const auto &check : checks) {
    if (!check.failed) continue;
    ShowAlertMyView(QString::fromUtf8(check.text));
    return;
  }
  // The reply comes back to orderCreated by the kMarkCreateOrder mark.
  send(kMarkCreateOrder, &bussineDataService::createOrder, createOrderBody());
}

QVariantMap VixSchoolViewController::createOrderBody() const {
  TextField *number = currentNumberField();
  // addressString_ is the chosen street's name and the typed detail is appended with no separator;
  // for example, "X Road" and "No. 5" give "X RoadNo. 5".
  const QString street = textOf(addressString_);
  const QString detail = typedText(kAddressFieldTag);
  QString remark = remark_ ? remark_->text() : QString();
  if (remark == kRemarkPlaceholder) remark.clear();

  // cityName depends on the form: in "1" it is street and detail joined by a bar, such as "X
  // Road|No. 5"; otherwise it is the same joined text as address.
  QVariantMap address{
      {QStringLiteral("@class"), CreateOrderMessage::memberClassName(QStringLiteral("AddrInfo"))},
      {QStringLiteral("countryId"), QString("")},
      {QStringLiteral("address"), street + detail},
      {QStringLiteral("countryName"), QString("")},
      {QStringLiteral("phoneNum"), typedText(kContactFieldTag)},
      {QStringLiteral("cityName"),
       isChangGui_ == QLatin1String("1") ? QStringLiteral("%1|%2").arg(street, detail) : street + detail},
  };
  // cityId comes from resAreaCode_, which is set by the number check or by the city choice.
  orderPut(address, QStringLiteral("cityId"), resAreaCode_);

  // taoCanDic_ is the whole broadbandPackage of the last package reply, and it is cleared together
  // with the street or package.
  const QVariantMap offer = taoCanDic_.toMap();
  QVariantMap broadband{{QStringLiteral("bssBandFlag"), QStringLiteral("1")},
                        {QStringLiteral("isNewUser"), QStringLiteral("2")}};
  orderPut(broadband, QStringLiteral("bssproduct_Id"), offer.value(QStringLiteral("bssProductId")));
  orderPut(broadband, QStringLiteral("aLType_Id"), offer.value(QStringLiteral("alTypeId")));
  orderPut(broadband, QStringLiteral("bssAddr_Id"), addrCode_);
  orderPut(broadband, QStringLiteral("usertype_Id"), offer.value(QStringLiteral("usertypeId")));
  // Left out when the converged code request failed or has not yet answered.
  orderPut(broadband, QStringLiteral("rhPackegeCode"), rhPackegeCode_);
  orderPut(broadband, QStringLiteral("essPkgId"), selectDic_.value(QStringLiteral("packCode")));
  orderPut(broadband, QStringLiteral("tablepkgId"), choosetablepkgId_);

  const QVariantMap payInfo{
      {QStringLiteral("@class"), CreateOrderMessage::memberClassName(QStringLiteral("PayInfo"))},
      {QStringLiteral("payWay"), wxOrAli_ == kOrderWebPayment ? QStringLiteral("1") : QStringLiteral("2")},
      {QStringLiteral("payType"), QStringLiteral("1")},
  };

  QVariantMap product{
      {QStringLiteral("@class"), CreateOrderMessage::memberClassName(QStringLiteral("ProductInfo"))},
      {QStringLiteral("modeCode"), QString("")},
      {QStringLiteral("invoiceInfo"), QString("")},
      {QStringLiteral("fileId"), QString("")},
      {QStringLiteral("cardNum"), number == nullptr ? QString() : number->text()},
      {QStringLiteral("certNum"), typedText(kIdFieldTag)},
      {QStringLiteral("certName"), typedText(kNameFieldTag)},
      {QStringLiteral("remark"), remark},
      {QStringLiteral("moduleId"), QStringLiteral("1018")},
  };
  // These ids come from the number check replies, through takeProductIds and numberChecked.
  orderPut(product, QStringLiteral("skuId"), skuID_);
  orderPut(product, QStringLiteral("pkgId"), pkgId_);
  orderPut(product, QStringLiteral("productId"), myProductId_);
  orderPut(product, QStringLiteral("tablepkgId"), choosetablepkgId_);

  return {
      {QStringLiteral("addrInfo"), address},
      {QStringLiteral("expand"), QVariantMap{{QStringLiteral("broadbrand"), broadband}}},
      {QStringLiteral("payInfo"), payInfo},
      {QStringLiteral("productInfo"), product},
  };
}

void VixSchoolViewController::orderCreated(const QVariantMap &body) {
  const QString orderCode = textOf(body.value(QStringLiteral("orderCode")));
  // The order code is stored under vixorderNum before payment starts, so it is kept even when the
  // payment step stops early.
  UserDefaults::standard().setObject(orderCode, QStringLiteral("vixorderNum"));
  if (wxOrAli_ == kOrderWebPayment) {
    onlineSendDict_ = body;
    // postData is split at each '=': the first part is sent as the key and the second as
    // order_code, so "code=123" gives key "code" and "123". With no '=', nothing is requested.
    const QStringList parts = textOf(body.value(QStringLiteral("postData"))).split(QLatin1Char('='));
    if (parts.size() < 2) return;
    bussineDataService &service = bussineDataService::sharedDataService();
    // This request bypasses send(), so no mark is recorded; requestDidFinished recognises its
    // reply by business code alone.
    service.setTarget(this);
    service.paymentUrl_url_key({{QStringLiteral("order_code"), parts.at(1)}},
                               textOf(body.value(QStringLiteral("postUrl"))), parts.at(0));
    return;
  }
  // Without the app installed, only an alert shows and no pay request is sent for the created
  // order.
  if (!ChatAppSDK::current().isInstalled()) {
    showSimpleAlertView(QStringLiteral("您尚未安装微信"));
    return;
  }
  // Mark -1 keeps this out of the sent list; requestDidFinished tells its reply from the result
  // query because it has no type parameter.
  send(-1, &bussineDataService::comfirmAliPay, {{QStringLiteral("orderCode"), orderCode}});
}

void VixSchoolViewController::paymentAddressArrived(const QVariantMap &result) {
  // Only a web address is opened: the text comes from the network.
  const QString address = ReplyValues::webAddressOf(textOf(result.value(QStringLiteral("paymentUrl"))).trimmed());
  if (address.isEmpty()) {
    showSimpleAlertView(QStringLiteral("请求支付失败，请重新提交订单"));
    return;
  }
  NavigationController *nav = navigationController();
  if (nav == nullptr) return;
  auto *page = new ShowWebVC();
  page->setTitleStr(QStringLiteral("在线支付"));
  page->setUrlStr(address);
  page->setIsPayment(true);
  nav->pushViewController(page, true);
}

void VixSchoolViewController::chatAppPayArrived(const QVariantMap &body, const QVariantMap &params) {
  // One observation for the life of the screen, however often it pays.
  if (!observesPayResult_) {
    observesPayResult_ = true;
    const QPointer<VixSchoolViewController> self(this);
    NotificationCenter::defaultCenter().addObserver_name_object(
        this, kOrderPayResultNotification, nullptr, [self](const NotificationCenter::Notification &) {
          if (self) self->getPayResult();
        });
  }
  // The order code is taken from the request's own parameters, so it is the order this reply
  // belongs to.
  chatAppOrderCode_ = textOf(params.value(QStringLiteral("orderCode")));
  UserDefaults::standard().setObject(QStringLiteral("2"), QStringLiteral("whichNotification"));
  ChatAppSDK::current().sendPayRequest(ChatAppPayment::requestOf(body));
}

void VixSchoolViewController::getPayResult() {
  // Only the payment started here, once.
  if (chatAppOrderCode_.isEmpty()) return;
  const QString orderCode = chatAppOrderCode_;
  // Cleared before the query, so a repeated notification for the same payment sends no second
  // query.
  chatAppOrderCode_.clear();
  // type 1 in the parameters is what requestDidFinished uses to route this reply to
  // payResultArrived.
  send(-1, &bussineDataService::wxPayRequest,
       {{QStringLiteral("orderCode"), orderCode}, {QStringLiteral("type"), QStringLiteral("1")}});
}

void VixSchoolViewController::payResultArrived(const QVariantMap &body) {
  const QString text = ChatAppPayment::resultText(body.value(QStringLiteral("trade_state")));
  // An empty text from ChatAppPayment::resultText shows nothing.
  if (!text.isEmpty()) showSimpleAlertView(text);
}
