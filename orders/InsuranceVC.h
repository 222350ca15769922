#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "orders/InsuranceShowVC.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TextField.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// "手机意外保": the accident insurance of a customer's phone. The agent types
// the customer's name, phone and ID numbers, the phone's model and IMEI and
// picks its brand; "提交" hands them to the order page, which places the
// order. A form with a field left empty or no brand is not submitted, and
// nothing is said about it.
class InsuranceVC : public PushedScreen, public TextFieldDelegate, public ScrollViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kFieldHeight = 33;
  static constexpr double kBottomBarHeight = 60;
  static const QString kBrandPlaceholder;  // "手机品牌"

  explicit InsuranceVC(QObject *parent = nullptr);
  ~InsuranceVC() override;

  // The brands offered, in the picker's order.
  static const QStringList &phoneTypeData();

  TitleBar *titleBar() const { return titleBar_; }
  ScrollView *scrollView() const { return scrollView_; }
  TextField *userName() const { return userName_; }
  TextField *userPhoneNum() const { return userPhoneNum_; }
  TextField *certNum() const { return certNum_; }
  TextField *phoneName() const { return phoneName_; }
  TextField *imeiNub() const { return imeiNub_; }
  Button *choosePhBtn() const { return choosePhBtn_; }
  Button *sendButton() const { return sendButton_; }
  // The chosen brand; none until one is chosen, and again after a cancelled choice.
  const std::optional<QString> &phoneType() const { return phoneType_; }
  // The brand sheet while it is open.
  QVRCommonPickerView *pickerSheet() const { return pickerSheet_; }
  // The order page the last submit pushed, while it lives.
  InsuranceShowVC *shownPage() const { return shownPage_; }

  // The brand button: the brand sheet, "联想" turned to.
  void choosePhClicked();
  // "提交": a complete form pushes the order page.
  void sendClicked();
  // A tap on the form closes the keyboard.
  void tap();

  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

  bool textFieldShouldReturn(TextField &field) override;

 protected:
  void loadView() override;
  void viewWillAppear(bool animated) override;

 private:
  TextField *addField(const QRectF &frame, const QString &placeholder);
  void addBrandButton(double width);
  void addBottomBar(double width, double height);
  void showBrand(const std::optional<QString> &brand);
  bool isComplete() const;

  TitleBar *titleBar_ = nullptr;
  QPointer<ScrollView> scrollView_;
  QPointer<TextField> userName_;
  QPointer<TextField> userPhoneNum_;
  QPointer<TextField> certNum_;
  QPointer<TextField> phoneName_;
  QPointer<TextField> imeiNub_;
  QPointer<Button> choosePhBtn_;
  QPointer<Button> sendButton_;
  QPointer<QVRCommonPickerView> pickerSheet_;
  QPointer<InsuranceShowVC> shownPage_;
  std::optional<QString> phoneType_;
};
