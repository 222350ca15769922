/*
 * The first broadband form: a city combo box, an address field and a package label on three white
 * strips, with a submit button off until a package is chosen. A city fills the address request's
 * "city" and the package request's "cityCode"; leaving the field with enough text sends the
 * address search, whose reply opens a picker sheet. A picked address is sent on for its packages
 * and drops any earlier package; a picked package enables submit, which hands returnDict_ to
 * block_ and goes back. lastRequest_ records which list the sheet is showing, so one confirm
 * handler serves both.
 */
#include "orders/ChooseAddressVC.h"

#include "orders/BroadbandChoice.h"
#include "orders/passParams.h"
#include "platform/Log.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/ProgressHUD.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/message.h"
#include "protocol/requests/FilterAddressPackageMessage.h"
#include "protocol/requests/filterAddressMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/TitleBar.h"
#include "tools/UIImage+MQT.h"

namespace {

// The only errorCode that requestDidFinished accepts as success.
const QString kFirstAddressSuccess = QStringLiteral("0000");
const QString kFirstAddressPickerTitle = QStringLiteral("地址选择");

// Each value from a reply or a row is read as text through ReplyValues.
QString firstAddressText(const QVariantMap &map, const QString &key) {
  return ReplyValues::textOf(map.value(key));
}

}  // namespace

ChooseAddressVC::ChooseAddressVC(QObject *parent) : PushedScreen(parent) {}

ChooseAddressVC::~ChooseAddressVC() {
  // The sheet lives on the window, not on this screen.
  if (pickerSheet_) pickerSheet_->deleteLater();
}

// ---- view ----

void ChooseAddressVC::loadView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  View *root = newScreenRoot();
  setView(root);

  titleBar_ = addTitleBar(root, this, QStringLiteral("地址和套餐"), true, false, 0);

  // The content fills the screen below the title bar.
  auto *content = new View(QRectF(0, kTitleBarBottom, width, height - kTitleBarBottom));
  content->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#f0eff4")));
  root->addSubview(content);
  buildRows(content, width);
}

void ChooseAddressVC::buildRows(View *content, double width) {
  // Three white strips 40 high with 5 between them; each label sits 7 below its strip's top, which
  // roughly centres its 25-high text: 30 + 7 = 37.
  for (const double y : {30.0, 75.0, 120.0}) {
    auto *row = new View(QRectF(0, y, width, 40));
    row->setBackgroundColor(Qt::white);
    content->addSubview(row);
  }
  const auto rowLabel = [content](double y, const QString &text) {
    auto *label = new Label(QRectF(35, y, 50, 25));
    label->setText(text);
    content->addSubview(label);
  };

  rowLabel(37, QStringLiteral("城市:"));
  // The cities reach the box only here, so setCardOrderKeyValuelist must come before the view
  // loads.
  cityBox_ = new ComBoxView(QRectF(80, 30, 235, 40));
  cityBox_->setBackgroundColor(Qt::white);
  cityBox_->setArrowImgName(QStringLiteral("down_dark0.png"));
  cityBox_->setTitlesList(cardOrderKeyValuelist_);
  cityBox_->setDelegate(this);
  cityBox_->setSupView(content);
  cityBox_->defaultSettings();
  content->addSubview(cityBox_);

  rowLabel(82, QStringLiteral("地址:"));
  addressInput_ = new TextField(QRectF(85, 82, 200, 25));
  addressInput_->setPlaceholder(QStringLiteral("请输入您的地址(模糊匹配)"));
  // The tag is how textFieldShouldEndEditing tells the address field from any other field.
  addressInput_->setTag(kAddressFieldTag);
  addressInput_->setFont(Font::systemFont(14));
  addressInput_->setDelegate(this);
  content->addSubview(addressInput_);

  rowLabel(127, QStringLiteral("套餐:"));
  packageLabel_ = new Label(QRectF(85, 127, 220, 25));
  packageLabel_->setFont(Font::systemFont(14));
  content->addSubview(packageLabel_);

  // The button spans the width with a margin of 10 on each side.
  submitBtn_ = new Button(QRectF(10, 180, width - 20, 33));
  submitBtn_->setBackgroundImage(MQT::resizedImage(QStringLiteral("bnt_content_primary_n.png")));
  submitBtn_->setTitle(QStringLiteral("确认选择"));
  connect(submitBtn_, &Button::touchUpInside, this, &ChooseAddressVC::submit);
  content->addSubview(submitBtn_);
}

// Stays disabled until choosePackage enables it.
void ChooseAddressVC::viewDidLoad() { submitBtn_->setEnabled(false); }

void ChooseAddressVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kHudMs);
}

QVariantMap &ChooseAddressVC::addressParams() {
  // The map is empty only before its first use, so "maxRows" is added once and later inserts keep
  // it.
  if (addressRequest_.isEmpty()) addressRequest_.insert(QStringLiteral("maxRows"), QStringLiteral("10"));
  return addressRequest_;
}

QVariantMap &ChooseAddressVC::packageParams() {
  if (packageRequest_.isEmpty()) {
    // The server expects the key, as a JSON null.
    packageRequest_.insert(QStringLiteral("bandAddress"), QVariant::fromValue(nullptr));
    // moduleId_ is read at first use; chooseAddress writes it again before each package request.
    packageRequest_.insert(QStringLiteral("moduleId"), moduleId_);
  }
  return packageRequest_;
}

// ---- city ----

void ChooseAddressVC::comBoxView_didSelectAtIndex_withData(ComBoxView &box, qint64 index,
                                                           const QVariantMap &data) {
  Q_UNUSED(box);
  Q_UNUSED(index);
  // resAreaCode is kept for passParams; the city's name goes to the address search and its
  // areaCode to the package search.
  resAreaCode_ = firstAddressText(data, QStringLiteral("resAreaCode"));
  addressParams().insert(QStringLiteral("city"), firstAddressText(data, QStringLiteral("areaName")));
  packageParams().insert(QStringLiteral("cityCode"), firstAddressText(data, QStringLiteral("areaCode")));
}

// ---- address ----

bool ChooseAddressVC::textFieldShouldEndEditing(TextField &field) {
  // Fields other than the address field end editing with no check.
  if (field.tag() != kAddressFieldTag) return true;
  const QString text = field.text();
  // With kMinAddressLength 2, "a" keeps the focus and shows a hint, while "ab" goes on to search.
  if (text.size() < kMinAddressLength) {
    ShowProgressHUDwithMessage(QStringLiteral("请至少输入两个字符"));
    return false;
  }
  QVariantMap &request = addressParams();
  // The typed text is stored before the city check, so the request holds it even when the search
  // is refused.
  request.insert(QStringLiteral("addrInfo"), text);
  if (!request.contains(QStringLiteral("city"))) {
    ShowProgressHUDwithMessage(QStringLiteral("请先选择城市"));
    return false;
  }
  bussineDataService &service = bussineDataService::sharedDataService();
  // The service is shared, so its target is set to this screen on every request to route the reply
  // here.
  service.setTarget(this);
  service.filterAddress(request);
  // The field may lose focus while the search runs.
  return true;
}

bool ChooseAddressVC::textFieldShouldReturn(TextField &field) {
  // Leaving the field is what searches.
  field.resignFirstResponder();
  // Resigning triggers textFieldShouldEndEditing, and false stops the return key from adding
  // anything else.
  return false;
}

void ChooseAddressVC::addressReply(const QVariantMap &reply) {
  const QVariantList addresses = ReplyValues::mapEntriesIn(reply.value(QStringLiteral("addrs")));
  // With no map entries the hint shows and the earlier addresses and picker state stay as they
  // were.
  if (addresses.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("没有搜索结果"));
    return;
  }
  addrs_ = addresses;
  // Set before the sheet opens, so pickerConfirmed reads this row as an address.
  lastRequest_ = filterAddressMessage::getBizCode();
  showDataPickerWithArray(addrs_, QStringLiteral("areaName"), QStringLiteral("areaCode"));
}

void ChooseAddressVC::chooseAddress(const QVariantMap &address) {
  const QString areaName = firstAddressText(address, QStringLiteral("areaName"));
  const QString areaCode = firstAddressText(address, QStringLiteral("areaCode"));
  // The chosen address's name replaces the typed text.
  addressInput_->setText(areaName);
  QVariantMap &request = packageParams();
  request.insert(QStringLiteral("addrId"), areaCode);
  request.insert(QStringLiteral("moduleId"), moduleId_);

  // The address goes to the order form at once, before any package is known.
  passParams::sharePassParams().keepBroadbandAddress(resAreaCode_, areaName, areaCode);
  returnDict_.insert(QStringLiteral("areaName"), areaName);
  // The old package is dropped before the new request, so it can never pair with this address.
  forgetPackage();

  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.filterAddressPackage(request);
}

// ---- package ----

void ChooseAddressVC::forgetPackage() {
  BroadbandChoice::forgetPackage(returnDict_);
  broadBandPkg_.clear();
  packageLabel_->setText(QString(""));
  // Disabled again until a package for the new address is chosen.
  submitBtn_->setEnabled(false);
}

void ChooseAddressVC::packageReply(const QVariantMap &reply) {
  const QVariant offer = reply.value(QStringLiteral("broadbandPackage"));
  // A reply whose offer is not a map changes nothing and shows no hint.
  if (!ReplyValues::isMap(offer)) return;
  const QVariantMap broadband = offer.toMap();
  const QVariant packages = broadband.value(QStringLiteral("broadBandPkg"));
  if (ReplyValues::isNothing(packages)) {
    ShowProgressHUDwithMessage(QStringLiteral("没有匹配套餐"));
    return;
  }
  broadBandPkg_ = ReplyValues::mapEntriesIn(packages);
  // The ids are kept even if the list proves empty; submit stays off, as forgetPackage left it.
  returnDict_.insert(QStringLiteral("broadbrand"), BroadbandChoice::orderIds(broadband));
  if (broadBandPkg_.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("没有匹配套餐"));
    return;
  }
  // Set before the sheet opens, so pickerConfirmed reads this row as a package.
  lastRequest_ = FilterAddressPackageMessage::getBizCode();
  showDataPickerWithArray(broadBandPkg_, QStringLiteral("packDesc"), QStringLiteral("packCode"));
}

void ChooseAddressVC::choosePackage(const QVariantMap &package) {
  returnDict_.insert(QStringLiteral("broadBandPkg"), package);
  packageLabel_->setText(firstAddressText(package, QStringLiteral("packDesc")));
  // The only place that enables submit.
  submitBtn_->setEnabled(true);
}

void ChooseAddressVC::submit() {
  if (cityInput_) cityInput_->resignFirstResponder();
  if (addressInput_) addressInput_->resignFirstResponder();
  // The result holds the customer's address: only the choice is logged.
  Log::info(QStringLiteral("first-form broadband address and package confirmed"));
  // An unset block is skipped; the screen goes back either way.
  if (block_) block_(returnDict_);
  backAction();
}

// ---- picker ----

void ChooseAddressVC::showDataPickerWithArray(const QVariantList &rows, const QString &nameKey,
                                              const QString &codeKey) {
  QList<DataDictionary_back_cart_item> items;
  for (const QVariant &row : rows) {
    DataDictionary_back_cart_item item;
    // A row that is not a map gives an empty name and code.
    item.setITEM_NAME(firstAddressText(row.toMap(), nameKey));
    item.setITEM_CODE(firstAddressText(row.toMap(), codeKey));
    items.append(item);
  }
  // An open sheet is closed before the new one opens.
  if (pickerSheet_) pickerSheet_->disMiss();
  // A confirm that comes after this screen is gone does nothing.
  QPointer<ChooseAddressVC> self(this);
  pickerSheet_ =
      new QVRCommonPickerView(kFirstAddressPickerTitle, false, items, 0, QString(), {}, [self](qint64 row) {
        if (self) self->pickerConfirmed(row);
      });
  pickerSheet_->show();
}

void ChooseAddressVC::pickerConfirmed(qint64 row) {
  // The row is range-checked against the list the sheet was built from.
  if (lastRequest_ == filterAddressMessage::getBizCode()) {
    if (row >= 0 && row < addrs_.size()) chooseAddress(addrs_.at(row).toMap());
  } else if (lastRequest_ == FilterAddressPackageMessage::getBizCode()) {
    if (row >= 0 && row < broadBandPkg_.size()) choosePackage(broadBandPkg_.at(row).toMap());
  }
}

// ---- replies ----

void ChooseAddressVC::requestDidFinished(const QVariantMap &result) {
  // The HUD is hidden on every finished request, whatever its outcome.
  ProgressHUD::hideHUDForView(&ApplicationWindow::keyWindow(), true);
  // Replies without the success code are dropped here, with no hint.
  if (result.value(QStringLiteral("errorCode")).toString() != kFirstAddressSuccess) return;
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  const MessagePtr request = messageFromVariant(result.value(QStringLiteral("MESSAGE_OBJECT")));
  // Without a message object the reply is an empty map: addressReply shows "no results" and
  // packageReply does nothing.
  const QVariantMap reply = request ? request->rspInfo.toMap() : QVariantMap();
  if (code == filterAddressMessage::getBizCode()) {
    addressReply(reply);
  } else if (code == FilterAddressPackageMessage::getBizCode()) {
    packageReply(reply);
  }
}

void ChooseAddressVC::requestFailed(const QVariantMap &result) {
  // The dispatcher has told the agent already.
  Q_UNUSED(result);
}
