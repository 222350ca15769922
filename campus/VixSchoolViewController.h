#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "protocol/HttpBackDelegate.h"
#include "reader/BleTool.h"
#include "tools/QVRPopListViewDelegate.h"
#include "tools/ScreenFrame.h"

class BleCentral;
class bussineDataService;
class Button;
class DispatchTimerSource;
class QVRPopListView;
class TitleBar;
class View;

// "Vix校园办理": orders a campus broadband line for a customer known by a
// mobile number. The agent types the number (checked by the server when the
// field is left), picks city, street and package, verifies the customer by an
// SMS code or by reading the ID card on the Bluetooth reader (mode "2"; mode
// "1" needs no verification), fills in the owner and places the order, which
// is paid on the web payment page or through the chat app.
//
// Every request remembers which step sent it, so that each reply reaches
// the step that asked, even with two requests in flight. The order carries
// only what the choice rows show: a row emptied by a new number or city
// forgets its value.
class VixSchoolViewController : public PushedScreen,
                                public HttpBackDelegate,
                                public BR_Callback,
                                public QVRPopListViewDelegate,
                                public AlertViewDelegate,
                                public TextFieldDelegate,
                                public TextViewDelegate {
  Q_OBJECT

 public:
  // Control tags.
  enum Tag {
    kChoiceFieldTag = 100,
    kNumberOnlyFieldTag = 1100,
    kSmsNumberFieldTag = 1200,
    kSmsCodeFieldTag = 1201,
    kGetCodeButtonTag = 1400,
    kConfirmCodeButtonTag = 1401,
    kReaderButtonTag = 2000,
    kOrderButtonTag = 3000,
    kRemarkTag = 3004,
    kReaderStatusLabelTag = 3320,
    kReaderHintLabelTag = 3321,
    kNameFieldTag = 4000,
    kIdFieldTag = 4001,
    kAddressFieldTag = 4002,
    kContactFieldTag = 4003,
    kFeeFieldTag = 4004,
    kSmsViewTag = 8000,
    kReaderNumberRowTag = 8001,
    kReaderNumberFieldTag = 8003,
  };
  // Which request is in flight.
  enum Mark {
    kMarkCities = 0,
    kMarkSmsNumberCheck = 1,
    kMarkCodeRequest = 2,
    kMarkCodeConfirm = 3,
    kMarkStreets = 5,
    kMarkPackages = 6,
    kMarkNumberCheck = 7,
    kMarkConvergedCode = 8,
    kMarkOwnerCheck = 10,
    kMarkCreateOrder = 11,
  };
  enum ChoiceRow { kCityRow = 0, kStreetRow = 1, kPackageRow = 2 };
  static constexpr int kConfirmOrderAlertTag = 288;
  static constexpr int kOverlayMs = 2500;
  static constexpr int kCountdownSeconds = 59;
  static constexpr double kScanSeconds = 2.0;
  // The reader way lifts the choice table and lowers the owner rows.
  static constexpr double kReaderTableLift = 65;
  static constexpr double kReaderOwnerDrop = 5;
  // The product a first verification reply with a null "productId" gives.
  static inline const QString kDefaultProductId = QStringLiteral("30670");
  static inline const QString kRemarkPlaceholder = QStringLiteral("备注(选填)");
  static inline const QString kIdleCodeTitle = QStringLiteral("获取验证码");

  // The reader's Bluetooth comes from the configuration unless one is given (tests).
  explicit VixSchoolViewController(std::unique_ptr<BleCentral> central = nullptr, QObject *parent = nullptr);
  ~VixSchoolViewController() override;

  // The mode, set before the screen loads: "1" number only, "2" verified.
  void setIsCG(const QString &mode) { isChangGui_ = mode; }
  QString isChangGui() const { return isChangGui_; }

  // ---- state, as the rules read it ----
  int mark() const { return mark_; }
  int flagInteger() const { return flagInteger_; }
  const QVariantList &areaData() const { return areaData_; }
  const QVariantList &jiedaoData() const { return jiedaoData_; }
  const QVariantList &packages() const { return packages_; }
  const QVariant &taoCanDic() const { return taoCanDic_; }
  const QVariantMap &selectDic() const { return selectDic_; }
  const QVariant &choosetablepkgId() const { return choosetablepkgId_; }
  const QVariant &rhPackegeCode() const { return rhPackegeCode_; }
  const QVariant &cityCode() const { return cityCode_; }
  const QVariant &resAreaCode() const { return resAreaCode_; }
  const QVariant &addrCode() const { return addrCode_; }
  const QVariant &addressString() const { return addressString_; }
  const QVariantMap &iPhoneNumDic() const { return iPhoneNumDic_; }
  const QVariant &pkgId() const { return pkgId_; }
  const QVariant &myProductId() const { return myProductId_; }
  const QVariant &skuID() const { return skuID_; }
  QString codeMSM() const { return codeMSM_; }
  QString wxOrAli() const { return wxOrAli_; }
  const QVariantMap &onlineSendDict() const { return onlineSendDict_; }
  const QVariantMap &blootDic() const { return blootDic_; }
  bool failStat() const { return failStat_; }
  bool isAutoShow() const { return isAutoShow_; }
  bool isEditAble() const { return editAble_; }
  double keyboardHeight() const { return KeyboardHeight_; }
  bool canMove() const { return canMove_; }
  bool isKeyBoardHide() const { return IsKeyBoardHide_; }

  // ---- controls ----
  TitleBar *titleBar() const { return titleBar_; }
  SegmentedControl *segment() const { return segment_; }
  ScrollView *scrollView() const { return scrollView_; }
  // The number field of the mode and way (1100, 1200 or 8003); none in an
  // unknown mode.
  TextField *currentNumberField() const;
  TextField *field(int tag) const;
  // The text of the field with the tag; empty when there is none.
  QString typedText(int tag) const;
  Button *button(int tag) const;
  View *choiceTable() const { return choiceTable_; }
  TextField *choiceField(int row) const;
  Button *choiceRowButton(int row) const;
  Label *readerStatusLabel() const { return readerStatus_; }
  Label *readerHintLabel() const { return readerHint_; }
  TextView *remarkView() const { return remark_; }
  View *smsView() const { return smsView_; }
  View *readerNumberRow() const { return readerRow_; }
  BleTool *tools() const { return tools_.get(); }
  QVRPopListView *readerList() const { return readerList_.get(); }

  // ---- the form ----
  void setEditAble(bool editable);
  void ShowProgressHUDwithMessage(const QString &text);
  void ShowAlertMyView(const QString &text);
  void showSimpleAlertView(const QString &text);

  // ---- area, street and package ----
  void sendRequestData();
  void tableView_didSelectRowAtIndexPath(int row);
  void adrrFiterRequest(const QString &typed);
  void packageRequest();
  void cityChosen(const QVariantMap &row);
  void streetChosen(const QVariantMap &row);
  void packageChosen(const QVariantMap &row);

  // ---- verification ----
  void chooseIdentifyMode(int way);
  void sureOrGetCodeEven(int buttonTag);
  void getIdentifyingCode();
  void getIndentify();
  void comfirmIdentify();
  void btnClock();
  void getMessage();
  void readCard();
  // QVRPopListViewDelegate: the reader chosen.
  void sureDoneWith(const QVariantMap &row) override;
  // BR_Callback
  void BR_connectResult(bool connected) override;

  // ---- order and payment ----
  void sureOrderEven(int buttonTag);
  void orderComfirm();
  void sureOpenUserIphoneNum();
  void sureBuyOrder();
  void orderWithPayChoice(int index);
  // The create-order body for the form as it stands.
  QVariantMap createOrderBody() const;
  // The chat app is back: asks the server how the payment made here ended.
  void getPayResult();

  // ---- spare ----
  // Builds the package-only form of an earlier version into the content,
  // hidden: the device number, the number with its SMS code and the package.
  void initWithOldView();
  View *oldView() const { return oldView_; }
  // That form, `width` wide, shown; fields and button do nothing.
  static View *oldPackageView(double width);
  // Asks in the bottom sheet how the customer is verified and switches to it.
  void chooseComfirmMode();
  // Both end all editing, closing the keyboard.
  void hideKeyBoard();
  void dismissKeyboard();
  // The signature of chat-app pay fields, as the order form signs them.
  static QString createMd5Sign(const QVariantMap &fields);

  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  // AlertViewDelegate
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;
  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }

  // TextFieldDelegate
  bool textFieldShouldBeginEditing(TextField &field) override;
  void textFieldDidBeginEditing(TextField &field) override;
  void textFieldDidEndEditing(TextField &field) override;
  bool textField_shouldChangeCharactersInRange_replacementString(TextField &field, int location, int length,
                                                                 const QString &replacement) override;
  bool textFieldShouldClear(TextField &field) override;
  bool textFieldShouldReturn(TextField &field) override;
  // TextViewDelegate
  void textViewDidBeginEditing(TextView &view) override;
  void textViewDidEndEditing(TextView &view) override;
  bool textView_shouldChangeTextInRange_replacementText(TextView &view, int location, int length,
                                                        const QString &text) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  class ReaderCommand;
  struct Sent {
    QVariantMap params;  // shared with the request object the dispatcher made
    int mark;
  };

  // Building.
  void buildNumberArea(View *content, double width);
  double buildChoiceTable(View *content, double y, double width);
  double buildOwnerRows(View *content, double y, double width);
  TextField *makeField(const QRectF &frame, int tag, const QString &placeholder, View *parent);
  void keyboardWillShow(double height);
  void keyboardWillHide();

  // Sending: the dispatcher gets this screen as target, the step its mark.
  void send(int mark, void (bussineDataService::*operation)(const QVariantMap &), const QVariantMap &params);
  // The step a reply or failure belongs to: the mark of the request it
  // answers, or the last mark when it cannot be told.
  int markOf(const QVariantMap &result);
  static QString expectedCode(int mark);
  static QVariantMap bodyOf(const QVariantMap &result);
  static QVariantMap parametersOf(const QVariantMap &result);

  // The number field rule.
  bool isNumberField(const TextField &field) const;
  void numberEdited();
  void numberFieldEnded(TextField &field);
  // Emptying a choice row together with the value it stood for; the street's
  // takes the package's along.
  void forgetStreet();
  void forgetPackage();
  void takeProductIds(const QVariantMap &body);

  // Replies.
  void numberChecked(const QVariantMap &body);
  void citiesArrived(const QVariantMap &body);
  void streetsArrived(const QVariantMap &body);
  void packagesArrived(const QVariantMap &body);
  void convergedCodeArrived(const QVariantMap &body);
  void convergedCodeRequest(const QVariantMap &row);
  void smsNumberChecked(const QVariantMap &body);
  void codeRequested(const QVariantMap &body);
  void codeConfirmed(const QVariantMap &body, const QVariantMap &params);
  void ownerChecked(const QVariantMap &body);
  void orderCreated(const QVariantMap &body);
  void paymentAddressArrived(const QVariantMap &result);
  void chatAppPayArrived(const QVariantMap &body, const QVariantMap &params);
  void payResultArrived(const QVariantMap &body);
  void showChoiceList(const QVariantList &rows, std::function<void(VixSchoolViewController &, const QVariantMap &)> chosen);

  // Verification.
  void stopCountdown();
  void applyWayLayout();

  QString isChangGui_;
  int mark_ = kMarkCities;
  int flagInteger_ = 0;
  QVariantList areaData_;
  QVariantList jiedaoData_;
  QVariantList packages_;
  QVariantList packageRows_;
  QVariant taoCanDic_;
  QVariantMap selectDic_;
  QVariant choosetablepkgId_;
  QVariant rhPackegeCode_;
  QVariant cityCode_;
  QVariant resAreaCode_;
  QVariant addrCode_;
  QVariant addressString_;
  QVariantMap iPhoneNumDic_;
  QVariant pkgId_;
  QVariant myProductId_;
  QVariant skuID_;
  QString codeMSM_;
  QString wxOrAli_;
  QVariantMap onlineSendDict_;
  QVariantMap blootDic_;
  bool failStat_ = false;
  bool isAutoShow_ = false;
  bool editAble_ = true;
  double KeyboardHeight_ = 0;
  bool canMove_ = false;
  bool IsKeyBoardHide_ = true;

  QList<Sent> sent_;
  // The order of the chat-app payment under way; empty when none is.
  QString chatAppOrderCode_;
  bool observesPayResult_ = false;

  // The countdown's stop: cancels the timer and frees the button.
  std::function<void()> timeBlock_;
  std::shared_ptr<DispatchTimerSource> countdown_;
  std::shared_ptr<bool> countdownStopped_;

  std::unique_ptr<BleCentral> pendingCentral_;
  // Shared with a running reader command, so that the driver outlives a
  // screen closed while the command waits.
  std::shared_ptr<BleTool> tools_;
  std::unique_ptr<QVRPopListView> readerList_;
  bool readerBusy_ = false;
  bool connectResultHeard_ = false;
  // The read a connection starts may run while the connect still holds the reader.
  bool readQueued_ = false;
  // A read has run on the current connection: losing the link says nothing.
  bool readEnded_ = false;

  TitleBar *titleBar_ = nullptr;
  QPointer<View> root_;
  QPointer<SegmentedControl> segment_;
  QPointer<ScrollView> scrollView_;
  QPointer<View> content_;
  QPointer<View> smsView_;
  QPointer<View> readerRow_;
  QPointer<View> choiceTable_;
  QPointer<View> ownerArea_;
  QPointer<Label> readerStatus_;
  QPointer<Label> readerHint_;
  QPointer<TextView> remark_;
  QList<QPointer<TextField>> choiceFields_;
  QList<QPointer<Button>> choiceButtons_;
  double tableTop_ = 0;
  double ownerTop_ = 0;
  QPointer<View> oldView_;
};
