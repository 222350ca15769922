#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "orders/CommitDelegate.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class CommitView;
class TitleBar;

// "提交订单": the order form for the product the detail page handed over,
// the creation of the order on the server ("qm0026") and its payment: on
// delivery the mall's completion page; online either the web payment page
// whose address the server gives for the order, or the chat app, after
// whose return the server is asked for the payment state.
//
// The screen stays under the pages it pushes; committing again creates a
// new order.
class CommitVC : public PushedScreen, public CommitDelegate, public HttpBackDelegate {
  Q_OBJECT

 public:
  static constexpr int kTitleStripTag = 8101;

  // Online pay choices (wxOrAli()).
  static inline const QString kWebPayment = QStringLiteral("0");
  static inline const QString kChatAppPayment = QStringLiteral("1");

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
  // The bank-card payment fields noted for each order.
  const QVariantMap &bankPayFields() const { return bankPayFields_; }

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

  // The chat app is back: asks the server for the state of the payment made
  // from this screen.
  void getPayResult();

  // CommitDelegate
  void showCamera() override;
  void commitRequestData(const QVariantMap &form) override;
  void requestAreaData() override;
  void showProtocal(const QVariantMap &nameAndCodeRemark) override;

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
  void uploadPhotoFinished(const QVariantMap &result);
  void chatAppPayFinished();
  void payResultFinished();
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
  // The order of the chat-app payment under way, asked about once the chat
  // app is back; empty when none is.
  QString chatAppOrderCode_;
  bool observesPayResult_ = false;

  TitleBar *titleBar_ = nullptr;
  QPointer<CommitView> commitView_;
};
