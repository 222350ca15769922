#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "orders/CommitDelegate.h"
#include "platform/ui/ImagePickerControllerDelegate.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class CommitView;
class TextAlertView;
class TitleBar;

// "提交订单": the order form for the product the detail page handed over,
// the creation of the order on the server ("qm0026") and its payment: on
// delivery the mall's completion page; online either the web payment page
// whose address the server gives for the order, or the chat app, after
// whose return the server is asked for the payment state.
//
// An order created to be paid by bank card ("3") is paid in the bank-card
// dialog: the server sends an SMS code to the card's phone, confirms the
// typed code and then charges the card. The form itself offers no such pay
// way.
//
// A form with the ID-card photo section sends each photo picked there to
// the server at once and keeps the ids it answers for the order.
//
// The screen stays under the pages it pushes; committing again creates a
// new order.
class CommitVC : public PushedScreen,
                 public CommitDelegate,
                 public HttpBackDelegate,
                 public ImagePickerControllerDelegate {
  Q_OBJECT

 public:
  static constexpr int kTitleStripTag = 8101;

  // Online pay choices (wxOrAli()).
  static inline const QString kWebPayment = QStringLiteral("0");
  static inline const QString kChatAppPayment = QStringLiteral("1");
  // The pay type of an order paid in the bank-card dialog.
  static inline const QString kPayByBankCard = QStringLiteral("3");
  // sendType(): what the last SMS-code request of the dialog asked.
  static inline const QString kRequestingCode = QStringLiteral("1");
  static inline const QString kConfirmingCode = QStringLiteral("2");

  // Hides the bottom tab bar while shown.
  explicit CommitVC(QObject *parent = nullptr);
  ~CommitVC() override;

  // The hand-over, {"ProductInfo": the order fields}; set before the screen
  // loads.
  const QVariantMap &receiveData() const { return receiveData_; }
  void setReceiveData(const QVariantMap &data) { receiveData_ = data; }

  CommitView *commitView() const;
  TitleBar *titleBar() const { return titleBar_; }
  const QVariantMap &saveRequestData() const { return saveRequestData_; }
  QString mYpayType() const { return mYpayType_; }
  QString wxOrAli() const { return wxOrAli_; }
  const QVariantMap &onlineSendDict() const { return onlineSendDict_; }
  // The bank-card payment fields noted for each order: "txnAmt" (the price
  // with six decimals), "certifTp", "certifId", "customerNm", "bindId",
  // "orderId", and from the dialog "phoneNo" and "accNo". Only "orderId",
  // "accNo" and "phoneNo" are sent.
  const QVariantMap &bankPayFields() const { return bankPayFields_; }
  QString sendType() const { return sendType_; }
  bool isGetIndentify() const { return isGetIndentify_; }
  // The bank-card dialog while this screen shows it.
  TextAlertView *alertView() const;

  // Creates the order from the checked form with the pay type ("1" online,
  // "2" on delivery).
  void createOrder_payOnWhatType(const QVariantMap &form, const QString &payType);
  // The body of the create-order request for the form and pay type.
  QVariantMap createOrderBody(const QVariantMap &form, const QString &payType) const;
  // The order's product block from the form's "productInfo" and the
  // hand-over.
  QVariantMap makeProductInfoData(const QVariantMap &formProductInfo) const;

  // The agreement page's address for the typed name and package mode.
  QString protocolAddress(const QString &name, const QString &codeRemark) const;
  // Every character but ASCII letters, digits, "-", "." and "_" as "%XX" of
  // its UTF-8 bytes.
  static QString encodeURL(const QString &text);
  // The mall's completion page for an order paid on delivery.
  static QString completionPageAddress(const QString &orderCode);
  // The main server's scan-to-pay page of an order.
  QString scanCodePageAddress(const QString &orderCode) const;

  // The pay choice sheet's answer: 0 the web payment of the last created
  // order, 1 its scan-to-pay page.
  void actionSheet_clickedButtonAtIndex(int buttonIndex);
  // The signature of pay fields: the non-empty pairs but "sign" and "key" in
  // key order (numbers in keys compared as numbers) as "k=v&", then
  // "key=" and the merchant's pay key, as upper-case hexadecimal MD5.
  static QString createMd5Sign(const QVariantMap &fields);

  // The chat app is back: asks the server for the state of the payment made
  // from this screen.
  void getPayResult();

  // Sends the ID-card photo picked last as {"photoStr": its JPEG of the
  // lowest quality, as Base64 text}; one that cannot be encoded sends nothing.
  void uploadPhotoRequest();
  // The ID-card photo picked and shown last; null until one is. A photo
  // that cannot be encoded is not taken.
  const QImage &idCardPhoto() const { return idCardPhoto_; }

  // CommitDelegate
  void showCamera() override;
  void commitRequestData(const QVariantMap &form) override;
  void requestAreaData() override;
  void showProtocal(const QVariantMap &nameAndCodeRemark) override;

  // ImagePickerControllerDelegate: the picked photo goes on the side of the
  // card still to come, and out to the server; one that cannot be encoded,
  // or a null one (the album could not read the file), leaves the side as it
  // was and says the upload failed.
  void imagePickerController_didFinishPickingMediaWithInfo(ImagePickerController &picker,
                                                           const QVariantMap &info) override;

  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  QVariantMap productInfo() const;
  QString moduleId() const;
  bool keepsSharedArea() const;
  void showAreaOfSharedParams();

  void createOrderFinished();
  void paymentUrlFinished(const QVariantMap &result);
  void uploadPhotoText(const QString &photoText);
  void uploadPhotoFinished(const QVariantMap &result);
  void chatAppPayFinished();
  void payResultFinished();
  void showBankCardDialog();
  void bankCardDialogTapped(int index, const QVariantMap &entries);
  void bankPayIdentifyFinished();
  void bankPayFinished();
  void weChatPayFinished();
  // Sends a step of the card payment ("qm0050" confirming, "qm0049").
  void sendBankPayStep(const std::function<void()> &send);
  QString mainServerBase() const;
  void askPaymentAddress(const QVariantMap &orderReply);
  void askChatAppPay(const QString &orderCode);
  void pushWebPage(const QString &address, const QString &title, bool payment, bool returnsOnePage);
  static void showNotice(const QString &text);

  QVariantMap receiveData_;
  QVariantMap saveRequestData_;
  QVariantMap bankPayFields_;
  QVariantMap onlineSendDict_;
  QString mYpayType_;
  QString wxOrAli_;
  // The ID-card photo ids kept so far ("front|back").
  QString photoIds_;
  QImage idCardPhoto_;
  // The order of the chat-app payment under way, asked about once the chat
  // app is back; empty when none is.
  QString chatAppOrderCode_;
  bool observesPayResult_ = false;
  QString sendType_;
  bool isGetIndentify_ = false;
  // Confirming requests and charges the dispatcher is not yet done with:
  // "确定" waits while there is one.
  int bankPayRequests_ = 0;
  QPointer<TextAlertView> alertView_;

  TitleBar *titleBar_ = nullptr;
  QPointer<CommitView> commitView_;
};
