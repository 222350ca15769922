#pragma once

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ComBoxView.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// The first form of the broadband chooser: the agent picks the city in a
// combo box, types part of the installation address and, on leaving the
// field, picks one of the matching addresses ("qm0029") and then one of the
// packages offered there ("qm0035") from a picker sheet. The address goes
// to the order form through passParams at once; address, package and the
// package's provisioning ids go back through the block on "确认选择".
class ChooseAddressVC : public PushedScreen,
                        public ComBoxViewDelegate,
                        public TextFieldDelegate,
                        public HttpBackDelegate {
  Q_OBJECT

 public:
  using Block = std::function<void(const QVariantMap &)>;

  enum Tag {
    kAddressFieldTag = 1024,
  };
  static constexpr int kHudMs = 1000;
  static constexpr int kMinAddressLength = 2;

  explicit ChooseAddressVC(QObject *parent = nullptr);
  ~ChooseAddressVC() override;

  // Set by the opener before the push.
  const QString &moduleId() const { return moduleId_; }
  void setModuleId(const QString &moduleId) { moduleId_ = moduleId; }
  // The cities offered: maps with "areaName", "areaCode" and "resAreaCode".
  const QVariantList &cardOrderKeyValuelist() const { return cardOrderKeyValuelist_; }
  void setCardOrderKeyValuelist(const QVariantList &cities) { cardOrderKeyValuelist_ = cities; }
  // Gets the result on "确认选择".
  const Block &block() const { return block_; }
  void setBlock(Block block) { block_ = std::move(block); }

  const QVariantMap &addressRequest() const { return addressRequest_; }
  const QVariantMap &packageRequest() const { return packageRequest_; }
  // The business code of the list shown last in the picker.
  const QString &lastRequest() const { return lastRequest_; }
  const QString &resAreaCode() const { return resAreaCode_; }
  const QVariantList &addrs() const { return addrs_; }
  const QVariantList &broadBandPkg() const { return broadBandPkg_; }
  // The result under construction: "areaName", "broadbrand", "broadBandPkg".
  const QVariantMap &returnDict() const { return returnDict_; }

  TitleBar *titleBar() const { return titleBar_; }
  ComBoxView *cityBox() const { return cityBox_; }
  TextField *cityInput() const { return cityInput_; }
  TextField *addressInput() const { return addressInput_; }
  Label *packageLabel() const { return packageLabel_; }
  Button *submitBtn() const { return submitBtn_; }
  // The picker sheet while it shows.
  QVRCommonPickerView *pickerSheet() const { return pickerSheet_; }

  // "确认选择".
  void submit();
  void ShowProgressHUDwithMessage(const QString &text);

  // ComBoxViewDelegate
  void comBoxView_didSelectAtIndex_withData(ComBoxView &box, qint64 index, const QVariantMap &data) override;

  // TextFieldDelegate
  bool textFieldShouldEndEditing(TextField &field) override;
  bool textFieldShouldReturn(TextField &field) override;

  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  void buildRows(View *content, double width);
  // The request parameters, made on first use.
  QVariantMap &addressParams();
  QVariantMap &packageParams();
  void addressReply(const QVariantMap &reply);
  void packageReply(const QVariantMap &reply);
  // A sheet of `rows`, shown by `nameKey` and coded by `codeKey`.
  void showDataPickerWithArray(const QVariantList &rows, const QString &nameKey, const QString &codeKey);
  void pickerConfirmed(qint64 row);
  void chooseAddress(const QVariantMap &address);
  void choosePackage(const QVariantMap &package);
  // The package chosen at another address is forgotten.
  void forgetPackage();

  QString moduleId_;
  QVariantList cardOrderKeyValuelist_;
  Block block_;

  QVariantMap addressRequest_;
  QVariantMap packageRequest_;
  QString lastRequest_;
  QString resAreaCode_;
  QVariantList addrs_;
  QVariantList broadBandPkg_;
  QVariantMap returnDict_;

  TitleBar *titleBar_ = nullptr;
  QPointer<ComBoxView> cityBox_;
  // Never set: the city is chosen in the combo box.
  QPointer<TextField> cityInput_;
  QPointer<TextField> addressInput_;
  QPointer<Label> packageLabel_;
  QPointer<Button> submitBtn_;
  QPointer<QVRCommonPickerView> pickerSheet_;
};
