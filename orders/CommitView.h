#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "orders/CommitDelegate.h"
#include "platform/WeakRef.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "tools/QVRCommonPickerView.h"

class Button;
class ImageView;
class Switch;

// The order form: the sections the form type needs, top to bottom in a
// scrolling area, and the footer with the amount and "去结算" fixed at the
// bottom. It checks the entries in a fixed order and hands the checked form
// up to its screen (CommitDelegate).
//
// Form types are product modules (catalog/ProductModule.h), see formTypeFor:
// the contract phone and the number card ask for the customer, the agreement
// and the package start time; broadband for the customer and a contact
// phone, its area fixed; every other type for a receiver. All of them have
// the delivery, pay method, invoice and remark sections.
class CommitView : public View, public ScrollViewDelegate, public TextFieldDelegate {
  Q_OBJECT

 public:
  // Tags of the rows and controls.
  static constexpr int kNameFieldTag = 317;
  static constexpr int kIdNumberFieldTag = 318;
  static constexpr int kReceiverNameFieldTag = 319;
  static constexpr int kPhoneFieldTag = 320;
  static constexpr int kAgreementLinkTag = 321;
  static constexpr int kStartTimeButtonTag = 322;
  static constexpr int kAreaButtonTag = 323;
  static constexpr int kAddressFieldTag = 324;
  static constexpr int kInvoiceFieldTag = 325;
  static constexpr int kRemarkFieldTag = 326;
  static constexpr int kAmountLabelTag = 327;
  static constexpr int kCommitButtonTag = 328;
  static constexpr int kDeliveryModeButtonTag = 1020;
  static constexpr int kAgreementSwitchTag = 2065;
  static constexpr int kOnDeliveryMarkTag = 2000;
  static constexpr int kOnlineMarkTag = 2001;
  static constexpr int kOnDeliveryButtonTag = 2002;
  static constexpr int kOnlineButtonTag = 2003;
  // The ID-card photo section (defined, laid out by no form type).
  static constexpr int kPhotoFrontButtonTag = 315;
  static constexpr int kPhotoFrontMarkTag = 316;
  static constexpr int kPhotoBackButtonTag = 329;
  static constexpr int kPhotoBackMarkTag = 330;
  static constexpr int kPhotoPagesTag = 331;

  static constexpr double kRowHeight = 49;
  static constexpr double kFooterHeight = 70;

  // Pay methods (payType()).
  static inline const QString kPayOnline = QStringLiteral("1");
  static inline const QString kPayOnDelivery = QStringLiteral("2");

  // The texts the area, delivery-mode and start-time buttons show until a
  // choice is made.
  static inline const QString kAreaPrompt = QStringLiteral("选择配送地区");
  static inline const QString kDeliveryModePrompt = QStringLiteral("选择配送方式");

  // The form type of an order of the module: a phone with a chosen number is
  // filled in as a contract phone.
  static int formTypeFor(int module, bool numberChosen);

  // Builds the whole form for the form type (initWithFrame:productType:).
  // The start-time button takes the package modes PackManager holds now.
  CommitView(const QRectF &frame, int productType, QWidget *parent = nullptr);
  ~CommitView() override;

  // Set by the screen right after creation.
  const QVariantList &deliveryList() const { return deliveryList_; }
  void setDeliveryList(const QVariantList &modes) { deliveryList_ = modes; }
  CommitDelegate *target() const { return target_.get(); }
  void setTarget(CommitDelegate *target) { target_ = target; }

  // The amount label shows the text followed by "元".
  void updataPriceinfo(const QString &amount);
  // The area button shows the text.
  void updateAreaData(const QString &area);
  // The area button shows the text and can no longer be tapped.
  void initAreaData(const QString &area);
  // Turns the photo section to the back page.
  void setNeedUploadIDCardBack();
  // Lays the ID-card photo section out below the others, for a form that
  // asks for the customer's ID card; no form type does by itself.
  void addPhotoSection();
  // Shows the photo over the front or the back button in place of its mark.
  void showIDCardPhoto(const QImage &photo, bool back);

  int myType() const { return myType_; }
  QString payType() const { return payType_; }
  QString codeRemark() const { return codeRemark_; }
  const QStringList &pkgDataArray() const { return pkgDataArray_; }
  ScrollView *scrollView() const { return scrollView_; }
  Label *payMoneyLab() const { return payMoneyLab_; }
  // The start-time or delivery-mode sheet while it shows.
  QVRCommonPickerView *pickerSheet() const { return pickerSheet_; }

  // ----- what the buttons do -----
  // "去结算": runs the checks; the first failure is shown in an alert, else
  // the form goes to the target (commitRequestData).
  void commitClicked();
  // The agreement link: asks the target for the page, or the alert for an
  // empty name.
  void protocolClicked();
  void areaClicked();
  void deliveryModeClicked();
  void startTimeClicked();
  void onlinePayClicked();
  void onDeliveryPayClicked();

  // The text of the first check that fails, in the form's order; empty when
  // every check passes.
  QString firstFailedCheck() const;
  // The form dictionary handed to the screen: "addrInfo", "productInfo",
  // "payType" {"payType"} and "deliveryTypeInfo" {"deliveryType"}.
  QVariantMap formDictionary() const;

  // ScrollViewDelegate: scrolling the form ends editing.
  void scrollViewWillBeginDragging(ScrollView &scrollView) override;
  // TextFieldDelegate: the keyboard shifts and the name copy.
  void textFieldDidBeginEditing(TextField &field) override;
  void textFieldDidEndEditing(TextField &field) override;
  bool textFieldShouldReturn(TextField &field) override;

 private:
  // Section builders; each returns the y below what it laid out.
  double buildCustomerSection(double y);
  double buildAgreementSection(double y);
  double buildContactSection(double y);
  double buildReceiverSection(double y);
  double buildDeliverySection(double y);
  double buildPaySection(double y);
  double buildInvoiceSection(double y);
  double buildRemarkSection(double y);
  // The ID-card photo section, kept for a form type that asks for photos.
  double buildPhotoSection(double y);
  void buildFooter();

  // A white row of the scrolling area, with its separator below.
  View *addRow(double y, double height);
  double addSeparator(double y, double height);
  TextField *addField(View *row, const QRectF &frame, int tag, const QString &placeholder);

  TextField *field(int tag) const;
  Button *button(int tag) const;
  QString fieldText(int tag) const;
  QString buttonTitle(int tag) const;
  void closeKeyboard();
  double keyboardShift(int fieldTag) const;
  void slideForm(double shift);
  void startTimeConfirmed(qint64 row);
  void deliveryModeConfirmed(qint64 row);
  void showCheckFailure(const QString &text);

  int myType_ = 0;
  QString payType_ = kPayOnline;
  QString codeRemark_;
  QStringList pkgDataArray_;
  QVariantList deliveryList_;
  WeakRef<CommitDelegate> target_;

  QPointer<ScrollView> scrollView_;
  QPointer<Label> payMoneyLab_;
  QPointer<QVRCommonPickerView> pickerSheet_;
  // The package modes the start-time picker offers, as PackManager held them.
  QVariantList packageModes_;
};
