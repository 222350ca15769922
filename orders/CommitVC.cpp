/*
 * Runs the order form. The form view is built from the hand-over map kept under "ProductInfo", and
 * the screen serves the view's requests: the ID-card camera, the area chooser, the agreement page
 * and the commit. A commit builds the create-order body from the typed form and the hand-over,
 * then sends it through the shared bussineDataService. Every reply comes back through
 * requestDidFinished or requestFailed and is routed by its business code. The remembered pay type
 * (mYpayType_, wxOrAli_) picks the next step: the completion page, a payment web page, a chat-app
 * payment followed by a result query when a notification arrives, or the bank-card dialog, which
 * requests a code, confirms it and then pays. bankPayFields_ gathers the bank-pay fields across
 * these steps, and photoIds_ gathers the uploaded photo ids.
 */
#include "orders/CommitVC.h"

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QImage>
#include <QMap>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "catalog/DecimalAmount.h"
#include "catalog/PackManager.h"
#include "catalog/ProductModule.h"
#include "orders/ChatAppPayment.h"
#include "orders/CommitView.h"
#include "orders/TextAlertView.h"
#include "orders/passParams.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/services/ChatAppSDK.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/AliPayMessage.h"
#include "protocol/requests/BankPayMessage.h"
#include "protocol/requests/ComfirmBankPayMessage.h"
#include "protocol/requests/CreateOrderMessage.h"
#include "protocol/requests/PaymentUrlMessage.h"
#include "protocol/requests/UploadPhotoMessage.h"
#include "protocol/requests/WeChatPayMessage.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShowWebImageVC.h"
#include "shell/ShowWebVC.h"
#include "tools/ComponentsFactory.h"
#include "tools/KXBottomPopSelctView.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

namespace {

using ReplyValues::isNothing;
using ReplyValues::textOf;

// The key in receiveData_ that holds the hand-over map; productInfo() reads it.
const QString kCommitProductInfoKey = QStringLiteral("ProductInfo");
// The notification observed in chatAppPayFinished; when it arrives, getPayResult runs.
const QString kCommitPayResultNotification = QStringLiteral("resultNotification");

// The Config setting whose value is appended, as "key=…", to the text that createMd5Sign hashes.
const QString kCommitPayKeySetting = QStringLiteral("chatapp/pay_key");
// The respCode that bankPayIdentifyFinished expects after a code request.
const QString kCommitCodeSent = QStringLiteral("00");
// The respCode that bankPayIdentifyFinished expects after a code confirmation; only this value
// lets the pay request go out.
const QString kCommitCodeConfirmed = QStringLiteral("05");
// The respCode that bankPayFinished and weChatPayFinished take as a successful payment.
const QString kCommitPaid = QStringLiteral("00");
// How long, in milliseconds, the "get the code first" text stays on screen.
constexpr int kCommitNoteMs = 2500;
// The lowest JPEG quality: the server wants the photo small, not sharp.
constexpr int kCommitPhotoQuality = 1;
// Shown both when a photo cannot be encoded and when an upload reply carries no saveId.
const QString kCommitPhotoFailed = QStringLiteral("上传图片失败，请重新上传！");

// A QVariant holding nullptr. The key stays in the map with a null value instead of being left
// out.
QVariant commitNull() { return QVariant::fromValue(nullptr); }

// The photo as the server takes it: JPEG of the lowest quality, as Base64
// text; empty when it cannot be encoded (none was read, or it is wider or
// taller than JPEG allows).
QString commitPhotoText(const QImage &photo) {
  if (photo.isNull()) return {};
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  // The QBuffer lets QImage::save write into the QByteArray in memory instead of into a file.
  buffer.open(QIODevice::WriteOnly);
  if (!photo.save(&buffer, "JPG", kCommitPhotoQuality)) return {};
  // Base64 output is ASCII only, so the Latin-1 conversion loses nothing.
  return QString::fromLatin1(jpeg.toBase64());
}

// A value of the hand-over as it is; absent becomes null.
QVariant commitHandOverValue(const QVariantMap &handOver, const QString &key) {
  const QVariant value = handOver.value(key);
  return isNothing(value) ? commitNull() : value;
}

// A typed entry of the form: null stays null, absent becomes the empty text.
QVariant commitTextOrEmpty(const QVariantMap &entries, const QString &key) {
  const auto it = entries.constFind(key);
  // An invalid QVariant counts as absent and becomes "". The nullptr QVariant from commitNull is
  // valid, so it passes through unchanged.
  return it == entries.constEnd() || !it->isValid() ? QVariant(QString("")) : *it;
}

// Text order in which digit runs count as numbers: "k2" before "k10".
bool commitNumericLess(const QString &a, const QString &b) {
  // i and j advance separately: after a digit run, each string resumes behind its own run, and the
  // runs can differ in length.
  qsizetype i = 0;
  qsizetype j = 0;
  while (i < a.size() && j < b.size()) {
    if (a.at(i).isDigit() && b.at(j).isDigit()) {
      qsizetype endA = i;
      qsizetype endB = j;
      while (endA < a.size() && a.at(endA).isDigit()) ++endA;
      while (endB < b.size() && b.at(endB).isDigit()) ++endB;
      QStringView runA = QStringView(a).mid(i, endA - i);
      QStringView runB = QStringView(b).mid(j, endB - j);
      while (runA.size() > 1 && runA.front() == u'0') runA = runA.mid(1);
      while (runB.size() > 1 && runB.front() == u'0') runB = runB.mid(1);
      // With the zeros gone, a longer run is the larger number. Runs of equal length compare digit
      // by digit, so long runs are never turned into integers and cannot overflow. For "k2"
      // against "k10", the runs "2" and "10" have lengths 1 and 2, so the result is true.
      if (runA.size() != runB.size()) return runA.size() < runB.size();
      if (const int order = runA.compare(runB); order != 0) return order < 0;
      i = endA;
      j = endB;
      continue;
    }
    // Characters outside digit runs compare by UTF-16 code unit.
    if (a.at(i) != b.at(j)) return a.at(i) < b.at(j);
    ++i;
    ++j;
  }
  // When either string runs out, the one with fewer characters left is the lesser. "a07" against
  // "a7" leaves 0 against 0, so the result is false both ways and the two count as equal.
  return a.size() - i < b.size() - j;
}

}  // namespace

// The bottom bar stays hidden while this screen is on the navigation stack.
CommitVC::CommitVC(QObject *parent) : PushedScreen(parent) { setHidesBottomBarWhenPushed(true); }

CommitVC::~CommitVC() = default;

CommitView *CommitVC::commitView() const { return commitView_; }

// Empty when the hand-over lacks the key or does not hold a map there, because toMap returns an
// empty map.
QVariantMap CommitVC::productInfo() const { return receiveData_.value(kCommitProductInfoKey).toMap(); }

// Every moduleId check in this file reads the value as text through this accessor.
QString CommitVC::moduleId() const { return textOf(productInfo().value(QStringLiteral("moduleId"))); }

// Broadband orders keep the area that is already in the shared passParams; viewDidLoad and
// viewWillAppear skip their area handling for them.
bool CommitVC::keepsSharedArea() const { return ProductModule::is(moduleId(), ProductModule::kBroadband); }

// ---- building ----

void CommitVC::loadView() {
  View *root = newScreenRoot();
  setView(root);
  // The bank-pay fields start empty whenever the view is built, so nothing from an earlier form
  // carries over.
  bankPayFields_.clear();
  titleBar_ = addTitleBar(root, this, QStringLiteral("提交订单"), true, false, 1);

  // A 10-point grey strip under the title bar; the form view starts just below it.
  auto *strip = new View(QRectF(0, kTitleBarBottom, root->width(), 10), root);
  strip->setTag(kTitleStripTag);
  strip->setBackgroundColor(QColor(0xef, 0xef, 0xf4));

  const QVariantMap order = productInfo();
  // The form type comes from the numeric moduleId and from whether the hand-over carries a card
  // number.
  const int formType = CommitView::formTypeFor(
      static_cast<int>(ReplyValues::integerValueOf(order.value(QStringLiteral("moduleId")))),
      !textOf(order.value(QStringLiteral("cardNum"))).isEmpty());

  const double top = kTitleBarBottom + 10;
  commitView_ = new CommitView(QRectF(0, top, root->width(), root->height() - top), formType, root);
  // The delivery choices are the map entries under moduleDetail.deliveryList, as
  // ReplyValues::mapEntriesIn picks them.
  commitView_->setDeliveryList(ReplyValues::mapEntriesIn(
      order.value(QStringLiteral("moduleDetail")).toMap().value(QStringLiteral("deliveryList"))));
  // The view reports its actions back to this screen: camera, area, agreement and commit.
  commitView_->setTarget(this);
  // The price shown has two decimals, so 1999.9 appears as "1999.90". The amount sent for bank pay
  // is built separately, at createOrder_payOnWhatType.
  commitView_->updataPriceinfo(
      QString::asprintf("%.2f", ReplyValues::doubleValueOf(order.value(QStringLiteral("Price")))));
  // Only the broadband form gets its area text filled in from the hand-over.
  if (formType == ProductModule::kBroadband)
    commitView_->initAreaData(textOf(order.value(QStringLiteral("areaName"))));
}

void CommitVC::viewDidLoad() {
  // A new order starts without the area of the last one; the broadband
  // order brings its area from the address chooser.
  if (!keepsSharedArea()) passParams::sharePassParams().params().clear();
}

void CommitVC::viewWillAppear(bool /*animated*/) {
  // The navigation bar is hidden on every appearance because the screen draws its own title bar.
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
  // This runs on every appearance, so an area placed in the shared params while another screen was
  // on top shows when the user comes back.
  if (!keepsSharedArea()) showAreaOfSharedParams();
}

void CommitVC::showAreaOfSharedParams() {
  const QVariantMap &shared = passParams::sharePassParams().params();
  const QString city = QStringLiteral("cityCode");
  const QString county = QStringLiteral("countryCode");
  // Without the form view there is nothing to update.
  if (commitView_ == nullptr) return;
  // A city without its county is no area yet.
  if (!shared.contains(city) || !shared.contains(county)) {
    commitView_->updateAreaData(CommitView::kAreaPrompt);
    return;
  }
  const QString name = QStringLiteral("areaName");
  // The two area names are joined with no separator: a city "A" and a county "B" show as "AB".
  commitView_->updateAreaData(textOf(shared.value(city).toMap().value(name)) +
                              textOf(shared.value(county).toMap().value(name)));
}

// ---- the form's requests ----

void CommitVC::showCamera() {
  using Source = ImagePickerController::SourceType;
  auto *picker = new ImagePickerController();
  // The camera is used where the device has one; otherwise the photo library opens.
  picker->setSourceType(ImagePickerController::isSourceTypeAvailable(Source::Camera) ? Source::Camera
                                                                                     : Source::PhotoLibrary);
  picker->setAllowsEditing(false);
  picker->setDelegate(this);
  presentViewController_animated_completion(picker, true);
  // A screen that cannot present (it presents already, or is not shown) leaves the picker to us.
  if (picker->presentingViewController() == nullptr) delete picker;
}

void CommitVC::imagePickerController_didFinishPickingMediaWithInfo(ImagePickerController &picker,
                                                                   const QVariantMap &info) {
  // The picker is dismissed first, whatever becomes of the photo.
  picker.dismissViewControllerAnimated_completion(true);
  const QImage photo =
      info.value(QString::fromLatin1(ImagePickerController::kInfoOriginalImage)).value<QImage>();
  // Encoded before it shows: a photo that cannot be sent (nor one the album
  // could not read) leaves its button as it was.
  const QString photoText = commitPhotoText(photo);
  if (photoText.isEmpty()) {
    showNotice(kCommitPhotoFailed);
    return;
  }
  // The accepted photo is kept so that uploadPhotoRequest can encode and send it again.
  idCardPhoto_ = photo;
  // The back is asked for once the server kept the front.
  if (commitView_ != nullptr) commitView_->showIDCardPhoto(photo, !photoIds_.isEmpty());
  uploadPhotoText(photoText);
}

// Resends the last accepted photo. Before any photo has been accepted this sends nothing.
void CommitVC::uploadPhotoRequest() {
  // The connector would drop a request without text.
  const QString photoText = commitPhotoText(idCardPhoto_);
  if (!photoText.isEmpty()) uploadPhotoText(photoText);
}

void CommitVC::uploadPhotoText(const QString &photoText) {
  bussineDataService &service = bussineDataService::sharedDataService();
  // Every send in this file first points the shared service's replies at this screen.
  service.setTarget(this);
  service.uploadPhoto({{QStringLiteral("photoStr"), photoText}});
}

void CommitVC::requestAreaData() {
  NavigationController *nav = navigationController();
  if (nav == nullptr) return;
  // The area chooser is created by its registered name, with an empty title and a null
  // request_data. If the registry returns nothing, nothing is pushed.
  ViewController *chooser = ScreenRegistry::create(
      QStringLiteral("ChooseAreaVC"), {{QString::fromLatin1(ScreenRegistry::kParamsArgument),
                                        QVariantMap{{QStringLiteral("title_str"), QString("")},
                                                    {QStringLiteral("request_data"), commitNull()}}}});
  if (chooser != nullptr) nav->pushViewController(chooser, true);
}

void CommitVC::showProtocal(const QVariantMap &nameAndCodeRemark) {
  // The agreement opens as an untitled web page that is neither a payment page nor a one-page
  // return.
  pushWebPage(protocolAddress(textOf(nameAndCodeRemark.value(QStringLiteral("name"))),
                              textOf(nameAndCodeRemark.value(QStringLiteral("codeRemark")))),
              QString(), false, false);
}

QString CommitVC::mainServerBase() const { return bussineDataService::sharedDataService().serversBase(); }

// Builds something like base + "/mapp/getProtocal?skuId=…&pkgId=…&…&pkgMode=…". Each hand-over
// value is escaped on its own. "basicName" takes "productName", "presentDesc" is always empty, and
// "FROM_ID" is always "app".
QString CommitVC::protocolAddress(const QString &name, const QString &codeRemark) const {
  const QString base = mainServerBase();
  const QVariantMap order = productInfo();
  const auto field = [&order](const char *key) {
    return encodeURL(textOf(order.value(QString::fromLatin1(key))));
  };
  // Put together piece by piece: an escaped value holds "%" signs of its own.
  const QList<std::pair<const char *, QString>> query = {
      {"skuId", field("skuId")},           {"pkgId", field("pkgId")},
      {"moduleId", field("moduleId")},     {"userName", encodeURL(name)},
      {"period", field("period")},         {"cardNum", field("cardNum")},
      {"basicName", field("productName")}, {"productId", field("productId")},
      {"presentDesc", QString("")},        {"FROM_ID", QStringLiteral("app")},
      {"pkgMode", encodeURL(codeRemark)},
  };
  QStringList pairs;
  for (const auto &[key, value] : query) pairs << QString::fromLatin1(key) + QLatin1Char('=') + value;
  return base + QStringLiteral("/mapp/getProtocal?") + pairs.join(QLatin1Char('&'));
}

// Uses the same escaping as the web page screen.
QString CommitVC::encodeURL(const QString &text) { return ShowWebVC::encodeURL(text); }

// The completion page lives under the configured mall base address, with "payType=2" fixed in the
// query.
QString CommitVC::completionPageAddress(const QString &orderCode) {
  return Config::shared().value(QStringLiteral("web/mall_base_url")) +
         QStringLiteral("emallcardorder/completion.do?payType=2&orderCode=%1&orderTitle=选号卡")
             .arg(encodeURL(orderCode));
}

QString CommitVC::scanCodePageAddress(const QString &orderCode) const {
  return QStringLiteral("%1/emallcardorder/wxScanCode.do?orderCode=%2").arg(mainServerBase(), encodeURL(orderCode));
}

void CommitVC::commitRequestData(const QVariantMap &form) {
  saveRequestData_ = form;
  // The pay type sits one level down in the form: form["payType"]["payType"].
  const QString payType =
      form.value(QStringLiteral("payType")).toMap().value(QStringLiteral("payType")).toString();
  // Pay on delivery creates the order at once; any other pay type first asks the user to choose a
  // pay way in a bottom sheet.
  if (payType == CommitView::kPayOnDelivery) {
    createOrder_payOnWhatType(form, CommitView::kPayOnDelivery);
    return;
  }
  // The QPointer lets the sheet's callback tell whether the screen still exists when a button is
  // tapped.
  const QPointer<CommitVC> self(this);
  KXBottomPoper::showPopWithButtonTitles_styles_whenButtonTouchUpInSideCallBack(
      ApplicationWindow::keyWindow(), {QStringLiteral("支付宝支付"), QStringLiteral("微信支付")},
      {QStringLiteral("defaultStyle"), QStringLiteral("defaultStyle")}, [self, form](int button) {
        // Only button 0 or 1 goes on. wxOrAli_ becomes "0" or "1", and later steps compare it with
        // kWebPayment to choose between web payment and the chat-app payment.
        if (self == nullptr || (button != 0 && button != 1)) return;
        self->wxOrAli_ = QString::number(button);
        // Once a pay way is chosen, the order is always created as an online payment.
        self->createOrder_payOnWhatType(form, CommitView::kPayOnline);
      });
}

// ---- the order ----

QVariantMap CommitVC::makeProductInfoData(const QVariantMap &formProductInfo) const {
  // The block mixes values from the hand-over with the values the user typed (formProductInfo).
  const QVariantMap handOver = productInfo();
  QVariantMap block;
  block.insert(QStringLiteral("@class"), CreateOrderMessage::memberClassName(QStringLiteral("ProductInfo")));
  // photoIds_ is "front" or "front|back"; before any upload the field is null.
  block.insert(QStringLiteral("fileId"), photoIds_.isEmpty() ? commitNull() : QVariant(photoIds_));
  block.insert(QStringLiteral("vixDrennicFlag"),
               commitHandOverValue(handOver, QStringLiteral("vixDrennicFlag")));
  block.insert(QStringLiteral("invoiceInfo"),
               commitTextOrEmpty(formProductInfo, QStringLiteral("invoiceInfo")));
  // Typed certificate fields that are absent are sent as null, whereas invoiceInfo and remark fall
  // back to empty text.
  block.insert(QStringLiteral("certName"), commitHandOverValue(formProductInfo, QStringLiteral("certName")));
  block.insert(QStringLiteral("certNum"), commitHandOverValue(formProductInfo, QStringLiteral("certNum")));
  block.insert(QStringLiteral("remark"), commitTextOrEmpty(formProductInfo, QStringLiteral("remark")));
  block.insert(QStringLiteral("moduleId"), commitHandOverValue(handOver, QStringLiteral("moduleId")));
  block.insert(QStringLiteral("modeCode"), commitHandOverValue(formProductInfo, QStringLiteral("modeCode")));
  // The remaining fields come from the hand-over unchanged; an absent one is sent as null.
  for (const char *key : {"period", "pkgId", "productId", "cardNum", "seckillFlag", "skuId", "custType"}) {
    block.insert(QString::fromLatin1(key), commitHandOverValue(handOver, QString::fromLatin1(key)));
  }
  return block;
}

QVariantMap CommitVC::createOrderBody(const QVariantMap &form, const QString &payType) const {
  QVariantMap address = form.value(QStringLiteral("addrInfo")).toMap();
  // The street address is replaced by the full text: cityName "X", countryName "Y" and address
  // "Road 1" become "XYRoad 1".
  address.insert(QStringLiteral("address"), textOf(address.value(QStringLiteral("cityName"))) +
                                                textOf(address.value(QStringLiteral("countryName"))) +
                                                textOf(address.value(QStringLiteral("address"))));

  const QVariant broadband = productInfo().value(QStringLiteral("broadbrand"));
  // expand is {"broadbrand": …} only when the hand-over carries that value; otherwise it is null.
  const QVariant expand =
      isNothing(broadband) ? commitNull() : QVariant(QVariantMap{{QStringLiteral("broadbrand"), broadband}});

  const QVariantMap payInfo{
      {QStringLiteral("@class"), CreateOrderMessage::memberClassName(QStringLiteral("PayInfo"))},
      {QStringLiteral("expand"), commitNull()},
      {QStringLiteral("payType"), payType},
      {QStringLiteral("payWay"), wxOrAli_ == kWebPayment ? QStringLiteral("1") : QStringLiteral("2")},
  };
  return {
      {QStringLiteral("expand"), expand},
      {QStringLiteral("addrInfo"), address},
      {QStringLiteral("deliveryType"),
       commitHandOverValue(form.value(QStringLiteral("deliveryTypeInfo")).toMap(),
                           QStringLiteral("deliveryType"))},
      {QStringLiteral("payInfo"), payInfo},
      {QStringLiteral("productInfo"), makeProductInfoData(form.value(QStringLiteral("productInfo")).toMap())},
  };
}

void CommitVC::createOrder_payOnWhatType(const QVariantMap &form, const QString &payType) {
  // Remembered because createOrderFinished receives only the reply and must still know which way
  // to continue.
  mYpayType_ = payType;
  const QVariantMap body = createOrderBody(form, payType);
  const QVariantMap typed = form.value(QStringLiteral("productInfo")).toMap();
  // Money stays decimal: a float would turn 1999.99 into 1999.989990.
  bankPayFields_.insert(QStringLiteral("txnAmt"),
                        DecimalAmount::of(productInfo().value(QStringLiteral("Price"))).text());
  bankPayFields_.insert(QStringLiteral("certifTp"), QStringLiteral("01"));
  bankPayFields_.insert(QStringLiteral("certifId"), typed.value(QStringLiteral("certNum")));
  bankPayFields_.insert(QStringLiteral("customerNm"), typed.value(QStringLiteral("certName")));
  bankPayFields_.insert(QStringLiteral("bindId"),
                        form.value(QStringLiteral("addrInfo")).toMap().value(QStringLiteral("phoneNum")));
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.createOrder(body);
}

// ---- replies ----

void CommitVC::requestDidFinished(const QVariantMap &result) {
  // Replies are told apart by their bussineCode; a code not listed here is ignored.
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  if (code == CreateOrderMessage::getBizCode()) {
    createOrderFinished();
  } else if (code == UploadPhotoMessage::getBizCode()) {
    uploadPhotoFinished(result);
  } else if (code == PaymentUrlMessage::getBizCode()) {
    paymentUrlFinished(result);
  } else if (code == ComfirmBankPayMessage::getBizCode()) {
    bankPayIdentifyFinished();
  } else if (code == BankPayMessage::getBizCode()) {
    bankPayFinished();
  } else if (code == WeChatPayMessage::getBizCode()) {
    weChatPayFinished();
  } else if (code == AliPayMessage::getBizCode()) {
    // The result query carries "type"; the pay request does not.
    if (bussineDataService::sharedDataService().sendDataDic().contains(QStringLiteral("type"))) {
      payResultFinished();
    } else {
      chatAppPayFinished();
    }
  }
}

void CommitVC::requestFailed(const QVariantMap &result) {
  // Any progress overlay on the key window is removed before the notice appears.
  ProgressHUD::hideHUDForView(&ApplicationWindow::keyWindow(), true);
  const QVariant message = result.value(QStringLiteral("MSG"));
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  if (code == CreateOrderMessage::getBizCode()) {
    // A failed order gets a fallback text when the reply has no MSG; any other failure shows MSG
    // as it is.
    showNotice(isNothing(message) ? QStringLiteral("提交订单失败！") : textOf(message));
    return;
  }
  showNotice(textOf(message));
}

void CommitVC::createOrderFinished() {
  const QVariantMap reply = bussineDataService::sharedDataService().rspInfo().toMap();
  const QString orderCode = textOf(reply.value(QStringLiteral("orderCode")));
  // The order code is also stored under "orderNum" in the user defaults.
  UserDefaults::standard().setObject(orderCode, QStringLiteral("orderNum"));
  // Kept for the bank-card pay request and for the completion page.
  bankPayFields_.insert(QStringLiteral("orderId"), orderCode);

  if (mYpayType_ == CommitView::kPayOnDelivery) {
    pushWebPage(completionPageAddress(orderCode), QString(), false, true);
  } else if (mYpayType_ == CommitView::kPayOnline && wxOrAli_ == kWebPayment) {
    // The reply is kept so that button 0 of the action sheet can ask for the payment address
    // again.
    onlineSendDict_ = reply;
    askPaymentAddress(reply);
  } else if (mYpayType_ == CommitView::kPayOnline) {
    askChatAppPay(orderCode);
  } else if (mYpayType_ == kPayByBankCard) {
    showBankCardDialog();
  }
}

void CommitVC::askPaymentAddress(const QVariantMap &orderReply) {
  // postData holds "key=value": "order=123" sends key "order" with value "123". Text without an
  // "=" sends nothing.
  const QStringList parts = textOf(orderReply.value(QStringLiteral("postData"))).split(QLatin1Char('='));
  if (parts.size() < 2) return;
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.paymentUrl_url_key({{QStringLiteral("order_code"), parts.at(1)}},
                             textOf(orderReply.value(QStringLiteral("postUrl"))), parts.at(0));
}

void CommitVC::paymentUrlFinished(const QVariantMap &result) {
  // The address must pass ReplyValues::webAddressOf, which gives empty text for anything it
  // rejects.
  const QString text = textOf(result.value(QStringLiteral("paymentUrl"))).trimmed();
  // Only a web address is opened: the text comes from the network.
  const QString address = ReplyValues::webAddressOf(text);
  if (address.isEmpty()) {
    // A rejected address is logged, but an empty reply is not; both show the same notice.
    if (!text.isEmpty()) Log::info(QStringLiteral("CommitVC: the payment address is not a web address"));
    showNotice(QStringLiteral("请求支付失败，请重新提交订单"));
    return;
  }
  // The payment opens as a titled payment page.
  pushWebPage(address, QStringLiteral("在线支付"), true, false);
}

void CommitVC::askChatAppPay(const QString &orderCode) {
  // Without the chat app, no payment request is sent.
  if (!ChatAppSDK::current().isInstalled()) {
    showNotice(QStringLiteral("您尚未安装微信"));
    return;
  }
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.comfirmAliPay({{QStringLiteral("orderCode"), orderCode}});
}

void CommitVC::chatAppPayFinished() {
  bussineDataService &service = bussineDataService::sharedDataService();
  // One observation for the life of the screen, however often it pays.
  if (!observesPayResult_) {
    observesPayResult_ = true;
    const QPointer<CommitVC> self(this);
    NotificationCenter::defaultCenter().addObserver_name_object(
        this, kCommitPayResultNotification, nullptr, [self](const NotificationCenter::Notification &) {
          // Goes through the QPointer, so a notification that arrives after the screen is gone
          // does nothing.
          if (self != nullptr) self->getPayResult();
        });
  }
  // The order code is read back from the request just sent, which is the one askChatAppPay passed.
  chatAppOrderCode_ = textOf(service.sendDataDic().value(QStringLiteral("orderCode")));
  UserDefaults::standard().setObject(QStringLiteral("1"), QStringLiteral("whichNotification"));

  // The chat-app request is built from this reply by ChatAppPayment::requestOf.
  ChatAppSDK::current().sendPayRequest(ChatAppPayment::requestOf(service.rspInfo().toMap()));
}

void CommitVC::getPayResult() {
  // Only the payment started here, once: another order's return or a
  // second notification asks nothing.
  if (chatAppOrderCode_.isEmpty()) return;
  const QString orderCode = chatAppOrderCode_;
  chatAppOrderCode_.clear();
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.wxPayRequest(
      {{QStringLiteral("orderCode"), orderCode}, {QStringLiteral("type"), QStringLiteral("1")}});
}

void CommitVC::payResultFinished() {
  // trade_state is turned into a message; empty text means there is nothing to show.
  const QString text = ChatAppPayment::resultText(
      bussineDataService::sharedDataService().rspInfo().toMap().value(QStringLiteral("trade_state")));
  if (!text.isEmpty()) showNotice(text);
}

void CommitVC::uploadPhotoFinished(const QVariantMap &result) {
  const QString id = textOf(result.value(QStringLiteral("saveId")));
  // photoIds_ stays as it was, so the same side can be uploaded again.
  if (id.isEmpty()) {
    showNotice(kCommitPhotoFailed);
    return;
  }
  // The first id is the front: it is stored and the view asks for the back. Later ids are appended
  // with "|", so "A" then "B" gives "A|B", and a third upload would give "A|B|C".
  if (photoIds_.isEmpty()) {
    photoIds_ = id;
    if (commitView_ != nullptr) commitView_->setNeedUploadIDCardBack();
  } else {
    photoIds_ = QStringLiteral("%1|%2").arg(photoIds_, id);
  }
}

// ---- the bank-card dialog ----

TextAlertView *CommitVC::alertView() const { return alertView_; }

void CommitVC::showBankCardDialog() {
  const QPointer<CommitVC> self(this);
  // alertView_ keeps the dialog so that a cancel or a successful payment can dismiss it.
  alertView_ = &TextAlertView::showAlertViewWithTitle_detail_canleButtonTitle_okButtonTitle_callBlock(
      QString(), QString(), QStringLiteral("取消"), QStringLiteral("确定"),
      [self](int index, const QVariantMap &entries) {
        if (self != nullptr) self->bankCardDialogTapped(index, entries);
      },
      this);
}

void CommitVC::bankCardDialogTapped(int index, const QVariantMap &entries) {
  const QString card = entries.value(QStringLiteral("card")).toString();
  const QString phone = entries.value(QStringLiteral("phone")).toString();
  bussineDataService &service = bussineDataService::sharedDataService();
  // The dialog has three buttons: get the code, cancel, and confirm.
  if (index == TextAlertView::kGetCodeIndex) {
    // Set before the checks so that bankPayIdentifyFinished knows which step a reply answers.
    sendType_ = kRequestingCode;
    if (!TextAlertView::looksLikeCard(card)) {
      showNotice(QStringLiteral("请检查银行卡号输入是否正确"));
    } else if (!TextAlertView::looksLikePhone(phone)) {
      showNotice(QStringLiteral("请检查手机号输入是否正确"));
    } else {
      // Card and phone are kept for the final pay request.
      bankPayFields_.insert(QStringLiteral("phoneNo"), phone);
      bankPayFields_.insert(QStringLiteral("accNo"), card);
      service.setTarget(this);
      // The code request is not counted in bankPayRequests_; only the confirm and pay steps go
      // through sendBankPayStep.
      service.comfirmBankPayIdentify({{QStringLiteral("type"), kRequestingCode}, {QStringLiteral("phoneNo"), phone}});
    }
  } else if (index == TextAlertView::kCancelIndex) {
    if (alertView_ != nullptr) alertView_->dismiss();
    alertView_ = nullptr;
  } else if (index == TextAlertView::kConfirmIndex) {
    // isGetIndentify_ turns true only after a code request answered with the "sent" code.
    if (!isGetIndentify_) {
      ProgressHUD::showText(&ApplicationWindow::keyWindow(), QStringLiteral("请先获取验证码"), kCommitNoteMs);
      return;
    }
    // The dialog lies above the request overlay: a second tap must not pay twice.
    if (bankPayRequests_ > 0) return;
    sendType_ = kConfirmingCode;
    sendBankPayStep([&] {
      service.comfirmBankPayIdentify({{QStringLiteral("type"), kConfirmingCode},
                                      {QStringLiteral("code"), entries.value(QStringLiteral("identify"))},
                                      {QStringLiteral("phoneNo"), phone}});
    });
  }
}

// The counter goes up before the send and down when the dispatcher finishes with the request.
// While it is above zero, a confirm tap is ignored.
void CommitVC::sendBankPayStep(const std::function<void()> &send) {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  ++bankPayRequests_;
  // Over once the dispatcher is done with the request, whoever heard of it.
  service.sendTracked(this, send, [this] { --bankPayRequests_; });
}

void CommitVC::bankPayIdentifyFinished() {
  const QString respCode = textOf(bussineDataService::sharedDataService().rspInfo().toMap().value(
      QStringLiteral("respCode")));
  // A reply is read according to the step recorded in sendType_.
  if (sendType_ == kRequestingCode) {
    // A failed code request resets the flag to false, so confirm is blocked again.
    isGetIndentify_ = respCode == kCommitCodeSent;
    showNotice(isGetIndentify_ ? QStringLiteral("已请求验证码") : QStringLiteral("验证码请求失败"));
  } else if (sendType_ == kConfirmingCode) {
    if (respCode != kCommitCodeConfirmed) {
      showNotice(QStringLiteral("验证失败,请重试"));
      return;
    }
    QVariantMap sent;
    // Only these three fields go out with the payment.
    for (const char *key : {"orderId", "accNo", "phoneNo"})
      sent.insert(QString::fromLatin1(key), bankPayFields_.value(QString::fromLatin1(key)));
    // The payment is counted like the confirm step, so a tap during it is ignored.
    sendBankPayStep([&sent] { bussineDataService::sharedDataService().commitBankPay(sent); });
  }
}

void CommitVC::bankPayFinished() {
  const QVariantMap reply = bussineDataService::sharedDataService().rspInfo().toMap();
  // On failure respMsg is shown and the dialog stays open for another try.
  if (textOf(reply.value(QStringLiteral("respCode"))) != kCommitPaid) {
    showNotice(textOf(reply.value(QStringLiteral("respMsg"))));
    return;
  }
  if (alertView_ != nullptr) alertView_->dismiss();
  alertView_ = nullptr;
  // On success the dialog closes and the completion page for the order opens.
  pushWebPage(completionPageAddress(textOf(bankPayFields_.value(QStringLiteral("orderId")))), QString(), false,
              true);
}

// ---- payment pieces no pay way reaches ----

void CommitVC::weChatPayFinished() {
  // Uses the same success check as the bank payment; on success it pushes a page showing
  // resultUrl.
  const QVariantMap reply = bussineDataService::sharedDataService().rspInfo().toMap();
  if (textOf(reply.value(QStringLiteral("respCode"))) != kCommitPaid) {
    showNotice(textOf(reply.value(QStringLiteral("respMsg"))));
    return;
  }
  NavigationController *nav = navigationController();
  if (nav == nullptr) return;
  auto *page = new ShowWebImageVC();
  page->setImageUrl(textOf(reply.value(QStringLiteral("resultUrl"))));
  nav->pushViewController(page, true);
}

void CommitVC::actionSheet_clickedButtonAtIndex(int buttonIndex) {
  // Button 0 asks again for the payment address of the kept order reply, button 1 opens the
  // scan-code page, and any other index does nothing.
  if (buttonIndex == 0) {
    askPaymentAddress(onlineSendDict_);
  } else if (buttonIndex == 1) {
    pushWebPage(scanCodePageAddress(textOf(bankPayFields_.value(QStringLiteral("orderId")))), QString(), false,
                true);
  }
}

// Keys are sorted with digit runs read as numbers. Empty values, "sign" and "key" are skipped, the
// pay key setting is appended, and the MD5 of the UTF-8 text comes back as uppercase hex. {b:"2",
// a:"1", sign:"x", c:""} hashes "a=1&b=2&key=" followed by the setting.
QString CommitVC::createMd5Sign(const QVariantMap &fields) {
  QStringList keys = fields.keys();
  std::sort(keys.begin(), keys.end(), commitNumericLess);
  QString text;
  for (const QString &key : std::as_const(keys)) {
    const QString value = textOf(fields.value(key));
    if (value.isEmpty() || key == QLatin1String("sign") || key == QLatin1String("key")) continue;
    text += QStringLiteral("%1=%2&").arg(key, value);
  }
  text += QStringLiteral("key=") + Config::shared().value(kCommitPayKeySetting);
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

// ---- pages ----

void CommitVC::pushWebPage(const QString &address, const QString &title, bool payment, bool returnsOnePage) {
  NavigationController *nav = navigationController();
  if (nav == nullptr) return;
  auto *page = new ShowWebVC();
  page->setUrlStr(address);
  page->setTitleStr(title);
  page->setIsPayment(payment);
  // Set only for pages marked as one-page returns, as the completion pages are.
  if (returnsOnePage) page->setIsShow(QStringLiteral("YES"));
  nav->pushViewController(page, true);
}

void CommitVC::showNotice(const QString &text) {
  // Every notice here is a simple alert with a cancel button.
  ComponentsFactory::showSimpleAlertView(text, ComponentsFactory::NoticeButton::Cancel);
}
