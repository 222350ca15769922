#pragma once

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "orders/AddressComBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// Completes a broadband order: the agent picks the city, types part of the
// installation address and picks one of the standard addresses the server
// suggests ("qm0029"), then one of the packages offered there ("qm0035").
// The address goes to the order form through passParams at once; address,
// package and the package's provisioning ids go back through the block.
class NewChooseAddressVC : public PushedScreen,
                           public AddressComBoxDelegate,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public TextFieldDelegate,
                           public HttpBackDelegate {
  Q_OBJECT

 public:
  using Block = std::function<void(const QVariantMap &)>;

  enum Tag {
    kCityBoxTag = 7000,
    kAddressFieldTag = 1024,
    kAddressListTag = 1500,
    kPackageLabelTag = 1025,
    kPackageListTag = 7001,
    kConfirmTag = 1026,
  };
  static constexpr double kRowHeight = 40;
  static constexpr double kListRowHeight = 60;
  static constexpr double kAddressListHeight = 240;
  static constexpr double kPackageListHeight = 180;
  static constexpr int kHudMs = 1000;

  explicit NewChooseAddressVC(QObject *parent = nullptr);
  ~NewChooseAddressVC() override;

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
  const QString &resAreaCode() const { return resAreaCode_; }
  const QVariantList &addrs() const { return addrs_; }
  const QVariantList &broadBandPkg() const { return broadBandPkg_; }
  // The result under construction: "areaName", "broadbrand", "broadBandPkg".
  const QVariantMap &returnDict() const { return returnDict_; }

  TitleBar *titleBar() const { return titleBar_; }
  AddressComBox *cityBox() const { return cityBox_; }
  TextField *addressField() const { return addressField_; }
  TableView *addressList() const { return addressList_; }
  Label *packageLabel() const { return packageLabel_; }
  TableView *packageList() const { return packageList_; }
  Button *confirmButton() const { return confirmButton_; }

  // A change of the address field's text.
  void textchaange();
  // The package label was tapped: opens the package list, or closes it.
  void showPack();
  // "确认选择".
  void submit();
  void ShowProgressHUDwithMessage(const QString &text);

  // AddressComBoxDelegate
  void addressComBox_didSelectAtIndex_withData(AddressComBox &box, int index,
                                               const QVariantMap &data) override;

  // The address and package lists.
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

  // TextFieldDelegate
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
  TableView *makeList(const QRectF &frame, int tag);
  void showList(TableView *shown, TableView *other);
  void addressReply(const QVariantMap &result);
  void packageReply(const QVariantMap &result);
  void chooseAddress(const QVariantMap &address);
  void choosePackage(const QVariantMap &package);
  // The package chosen for another address is forgotten.
  void forgetPackage();
  void endEditing();

  QString moduleId_;
  QVariantList cardOrderKeyValuelist_;
  Block block_;

  QVariantMap addressRequest_;
  QVariantMap packageRequest_;
  QString resAreaCode_;
  QVariantList addrs_;
  QVariantList broadBandPkg_;
  QVariantMap returnDict_;

  TitleBar *titleBar_ = nullptr;
  QPointer<AddressComBox> cityBox_;
  QPointer<TextField> addressField_;
  QPointer<TableView> addressList_;
  QPointer<Label> packageLabel_;
  QPointer<TableView> packageList_;
  QPointer<Button> confirmButton_;
};
