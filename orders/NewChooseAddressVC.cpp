/*
 * Lets the user pick a city, an address and a broadband package, then hands the result to block_.
 * Choosing a city fills the address and package requests. Each edit of the address field sends
 * filterAddress, and the reply fills a drop-down list. Choosing an address shows it, stores it in
 * passParams, drops any chosen package and requests the packages for that address. Picking a
 * package enables "确认选择", which passes returnDict_ to block_ and goes back. requestDidFinished
 * routes replies by business code, and a reply is dropped unless it matches the latest request.
 * Both lists share one data source and delegate and are told apart by pointer.
 */
#include "orders/NewChooseAddressVC.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStringList>

#include "orders/BroadbandChoice.h"
#include "orders/passParams.h"
#include "platform/Log.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/FilterAddressPackageMessage.h"
#include "protocol/requests/filterAddressMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/InsetsLabel.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"
#include "tools/UIImage+MQT.h"

namespace {

// Serves as both the width of the row labels and the x at which each row's control starts.
constexpr double kChooseAddressControlX = 60;
const QString kChooseAddressCellId = QStringLiteral("NewChooseAddressCell");
// The only errorCode that requestDidFinished passes on.
const QString kChooseAddressSuccess = QStringLiteral("0000");

// Every value read from a city, address or package row goes through ReplyValues::textOf here.
QString chooseAddressText(const QVariantMap &map, const QString &key) {
  return ReplyValues::textOf(map.value(key));
}

// The background: a touch that no control takes ends the editing, as a
// touch on the phone's screen background does.
class ChooseAddressBackdrop : public View {
 public:
  ChooseAddressBackdrop(const QRectF &frame, std::function<void()> touched)
      : View(frame), touched_(std::move(touched)) {}

 protected:
  void mousePressEvent(QMouseEvent *event) override {
    // Only a left press ends editing, but every press is accepted so it does not travel further
    // up.
    if (event->button() == Qt::LeftButton && touched_) touched_();
    event->accept();
  }

 private:
  std::function<void()> touched_;
};

}  // namespace

NewChooseAddressVC::NewChooseAddressVC(QObject *parent) : PushedScreen(parent) {}

NewChooseAddressVC::~NewChooseAddressVC() = default;

// ---- view ----

void NewChooseAddressVC::loadView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  View *root = newScreenRoot();
  setView(root);

  titleBar_ = addTitleBar(root, this, QStringLiteral("地址与套餐"), true, false, 1);

  const double contentTop = kTitleBarBottom;
  auto *content =
      new ChooseAddressBackdrop(QRectF(0, contentTop, width, height - contentTop), [this] { endEditing(); });
  content->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  root->addSubview(content);
  buildRows(content, width);
}

void NewChooseAddressVC::buildRows(View *content, double width) {
  const QColor grey = ComponentsFactory::createColorByHex(QStringLiteral("#666666"));
  // With width 320 each control is 320 − 60 − 10 = 250 wide.
  const double controlWidth = width - kChooseAddressControlX - 10;
  const auto rowLabel = [&](double y, const QString &text) {
    auto *label = new InsetsLabel(QRectF(0, y, kChooseAddressControlX, kRowHeight), EdgeInsets{0, 15, 0, 0});
    label->setBackgroundColor(Qt::white);
    label->setTextColor(grey);
    label->setText(text);
    content->addSubview(label);
  };
  const auto controlFrame = [&](double y, double height) {
    return QRectF(kChooseAddressControlX, y, controlWidth, height);
  };

  rowLabel(30, QStringLiteral("城市:"));
  cityBox_ = new AddressComBox(controlFrame(30, kRowHeight));
  cityBox_->setTag(kCityBoxTag);
  cityBox_->setBackgroundColor(Qt::white);
  cityBox_->setLabelToLeft();
  // Entries come from cardOrderKeyValuelist_ as it stands when the view is built.
  cityBox_->setDataSources(cardOrderKeyValuelist_);
  cityBox_->setDelegate(this);
  content->addSubview(cityBox_);

  rowLabel(80, QStringLiteral("地址:"));
  addressField_ = new TextField(controlFrame(80, kRowHeight));
  addressField_->setTag(kAddressFieldTag);
  addressField_->setBackgroundColor(Qt::white);
  addressField_->setPlaceholder(QStringLiteral("请输入您的地址(模糊匹配)"));
  addressField_->setFont(Font::systemFont(16));
  addressField_->setClearButtonMode(TextField::ViewMode::WhileEditing);
  addressField_->setReturnKeyType(TextField::ReturnKeyType::Done);
  addressField_->setDelegate(this);
  // Fires on every change of the text. chooseAddress blocks the signal while it sets the text
  // itself.
  connect(addressField_, &TextField::textChanged, this, &NewChooseAddressVC::textchaange);
  content->addSubview(addressField_);

  // The lists start hidden, since makeList hides them. The address list opens at y 120 and the
  // package list at y 170, over the rows and the confirm button below them.
  addressList_ = makeList(controlFrame(120, kAddressListHeight), kAddressListTag);
  content->addSubview(addressList_);

  rowLabel(130, QStringLiteral("套餐:"));
  packageLabel_ = new Label(controlFrame(130, kRowHeight));
  packageLabel_->setTag(kPackageLabelTag);
  packageLabel_->setBackgroundColor(Qt::white);
  packageLabel_->setTextColor(grey);
  // Labels let touches through unless told otherwise.
  packageLabel_->setUserInteractionEnabled(true);
  packageLabel_->addGestureRecognizer(
      new TapGestureRecognizer([this](GestureRecognizer &) { showPack(); }, this));
  content->addSubview(packageLabel_);

  packageList_ = makeList(controlFrame(170, kPackageListHeight), kPackageListTag);
  content->addSubview(packageList_);

  confirmButton_ = new Button(QRectF(10, 180, width - 20, 33));
  confirmButton_->setTag(kConfirmTag);
  confirmButton_->setBackgroundImage(MQT::resizedImage(QStringLiteral("bnt_content_primary_n.png")));
  confirmButton_->setTitle(QStringLiteral("确认选择"));
  connect(confirmButton_, &Button::touchUpInside, this, &NewChooseAddressVC::submit);
  content->addSubview(confirmButton_);

  // The lists drop over the rows below them.
  addressList_->raise();
  packageList_->raise();
}

TableView *NewChooseAddressVC::makeList(const QRectF &frame, int tag) {
  auto *list = new TableView(frame, TableViewStyle::Plain);
  list->setTag(tag);
  list->setBackgroundColor(Qt::white);
  list->setBounces(false);
  list->setShadowColor(Qt::black);
  list->setShadowOffset(QPointF(0, 5));
  list->setShadowOpacity(0.5);
  list->setShadowRadius(10);
  list->setDataSource(this);
  list->setDelegate(this);
  list->setHidden(true);
  return list;
}

// The button stays disabled until choosePackage enables it; forgetPackage disables it again.
void NewChooseAddressVC::viewDidLoad() { confirmButton_->setEnabled(false); }

// Only one list is open at a time. It is reloaded on every showing, so it reflects addrs_ or
// broadBandPkg_ as they are now.
void NewChooseAddressVC::showList(TableView *shown, TableView *other) {
  if (other) other->setHidden(true);
  if (!shown) return;
  shown->setHidden(false);
  shown->raise();
  shown->reloadData();
}

void NewChooseAddressVC::endEditing() {
  if (View *root = view()) root->endEditing(true);
}

void NewChooseAddressVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kHudMs);
}

// ---- city ----

void NewChooseAddressVC::addressComBox_didSelectAtIndex_withData(AddressComBox &box, int index,
                                                                 const QVariantMap &data) {
  Q_UNUSED(index);
  if (box.tag() != kCityBoxTag) return;
  // Kept for keepBroadbandAddress, which runs when an address is chosen.
  resAreaCode_ = chooseAddressText(data, QStringLiteral("resAreaCode"));
  addressRequest_.insert(QStringLiteral("maxRows"), QStringLiteral("10"));
  addressRequest_.insert(QStringLiteral("city"), chooseAddressText(data, QStringLiteral("areaName")));
  packageRequest_.insert(QStringLiteral("cityCode"), chooseAddressText(data, QStringLiteral("areaCode")));
  // Moves the user straight on to typing an address.
  if (addressField_) addressField_->becomeFirstResponder();
}

// ---- address ----

void NewChooseAddressVC::textchaange() {
  if (!addressField_) return;
  const QString text = addressField_->text();
  // The list is hidden on every edit until a reply for the new text arrives. Emptied text sends
  // nothing.
  if (addressList_) addressList_->setHidden(true);
  if (text.isEmpty()) return;

  addressRequest_.insert(QStringLiteral("maxRows"), QStringLiteral("10"));
  addressRequest_.insert(QStringLiteral("addrInfo"), text);
  // The warning does not stop the request.
  if (!addressRequest_.contains(QStringLiteral("city")))
    ShowProgressHUDwithMessage(QStringLiteral("请先选择城市"));
  bussineDataService &service = bussineDataService::sharedDataService();
  // The service is shared, so the target is set again before each request.
  service.setTarget(this);
  // Without a city the request still goes: the dispatcher sends it as null.
  service.filterAddress(addressRequest_);
}

void NewChooseAddressVC::addressReply(const QVariantMap &result) {
  const MessagePtr request = messageFromVariant(result.value(QStringLiteral("MESSAGE_OBJECT")));
  // Every edit sends: an answer to an earlier text must not replace the
  // suggestions for what the field holds now.
  if (!request || !addressField_ ||
      request->requestInfo.value(QStringLiteral("addrInfo")).toString() != addressField_->text())
    return;
  const QVariant list = request->rspInfo.toMap().value(QStringLiteral("addrs"));
  // A missing or empty list of addresses closes the drop-down without any message.
  if (ReplyValues::isNothing(list)) {
    addressList_->setHidden(true);
    return;
  }
  addrs_ = ReplyValues::mapEntriesIn(list);
  if (addrs_.isEmpty()) {
    addressList_->setHidden(true);
  } else {
    showList(addressList_, packageList_);
  }
}

void NewChooseAddressVC::chooseAddress(const QVariantMap &address) {
  const QString areaName = chooseAddressText(address, QStringLiteral("areaName"));
  const QString areaCode = chooseAddressText(address, QStringLiteral("areaCode"));
  {
    // Shown, not typed: nothing is searched for it.
    const QSignalBlocker quiet(addressField_.data());
    addressField_->setText(areaName);
  }
  packageRequest_.insert(QStringLiteral("addrId"), areaCode);
  // moduleId_ is sent as it stands; this file never sets it.
  packageRequest_.insert(QStringLiteral("moduleId"), moduleId_);

  passParams::sharePassParams().keepBroadbandAddress(resAreaCode_, areaName, areaCode);
  returnDict_.insert(QStringLiteral("areaName"), areaName);
  // A new address clears the shown package, closes the list and disables confirm, so a package
  // from the old address cannot be confirmed.
  forgetPackage();

  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // The copy sends bandAddress as null with this one request without storing it in
  // packageRequest_.
  QVariantMap sent = packageRequest_;
  sent.insert(QStringLiteral("bandAddress"), QVariant::fromValue(nullptr));
  service.filterAddressPackage(sent);

  addressField_->resignFirstResponder();
  addressList_->setHidden(true);
}

// ---- package ----

void NewChooseAddressVC::forgetPackage() {
  BroadbandChoice::forgetPackage(returnDict_);
  broadBandPkg_.clear();
  packageLabel_->setText(QString(""));
  packageList_->setHidden(true);
  // Reloading after the clear leaves the list with zero rows.
  packageList_->reloadData();
  confirmButton_->setEnabled(false);
}

void NewChooseAddressVC::packageReply(const QVariantMap &result) {
  const MessagePtr request = messageFromVariant(result.value(QStringLiteral("MESSAGE_OBJECT")));
  // Only the packages of the address chosen last are offered.
  if (!request ||
      request->requestInfo.value(QStringLiteral("addrId")) != packageRequest_.value(QStringLiteral("addrId")))
    return;
  const QVariant offer = request->rspInfo.toMap().value(QStringLiteral("broadbandPackage"));
  // A reply whose offer is not a map is ignored without any message.
  if (!ReplyValues::isMap(offer)) return;
  const QVariantMap broadband = offer.toMap();
  const QVariant packages = broadband.value(QStringLiteral("broadBandPkg"));
  if (ReplyValues::isNothing(packages)) {
    packageList_->setHidden(true);
    ShowProgressHUDwithMessage(QStringLiteral("没有匹配套餐"));
    return;
  }
  broadBandPkg_ = ReplyValues::mapEntriesIn(packages);
  // The order ids are stored even when the package list turns out empty.
  returnDict_.insert(QStringLiteral("broadbrand"), BroadbandChoice::orderIds(broadband));
  if (broadBandPkg_.isEmpty()) {
    packageList_->setHidden(true);
    ShowProgressHUDwithMessage(QStringLiteral("没有匹配套餐"));
  } else {
    showList(packageList_, addressList_);
  }
}

void NewChooseAddressVC::choosePackage(const QVariantMap &package) {
  packageLabel_->setText(chooseAddressText(package, QStringLiteral("packDesc")));
  // The whole package row goes into the result, not just its description.
  returnDict_.insert(QStringLiteral("broadBandPkg"), package);
  confirmButton_->setEnabled(true);
  packageList_->setHidden(true);
}

void NewChooseAddressVC::showPack() {
  // A tap toggles the list. With no packages loaded, a tap only hides it.
  if (packageList_->isHidden() && !broadBandPkg_.isEmpty()) {
    showList(packageList_, nullptr);
  } else {
    packageList_->setHidden(true);
  }
}

void NewChooseAddressVC::submit() {
  // The result holds the customer's address: only the choice is logged.
  Log::info(QStringLiteral("broadband address and package confirmed"));
  // Without block_ the result is discarded, but the screen still goes back.
  if (block_) block_(returnDict_);
  backAction();
}

// ---- lists ----

int NewChooseAddressVC::tableView_numberOfRowsInSection(TableView &tableView, int) {
  // Any table other than addressList_ is counted as the package list.
  return static_cast<int>(&tableView == addressList_ ? addrs_.size() : broadBandPkg_.size());
}

TableViewCell *NewChooseAddressVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                   const IndexPath &indexPath) {
  // Reused cells keep the wrapping and font set when they were created; only the text is set again
  // for each row.
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kChooseAddressCellId);
  if (cell == nullptr) {
    cell = new TableViewCell(TableViewCellStyle::Default, kChooseAddressCellId);
    cell->textLabel()->setNumberOfLines(0);
    cell->textLabel()->setLineBreakMode(LineBreakMode::WordWrap);
    cell->textLabel()->setFont(Font::systemFont(15));
  }
  const bool addresses = &tableView == addressList_;
  // For a row out of range, value() gives an empty variant, so the cell shows empty text.
  const QVariantMap row = (addresses ? addrs_ : broadBandPkg_).value(indexPath.row()).toMap();
  cell->textLabel()->setText(
      chooseAddressText(row, addresses ? QStringLiteral("areaName") : QStringLiteral("packDesc")));
  return cell;
}

double NewChooseAddressVC::tableView_heightForRowAtIndexPath(TableView &, const IndexPath &) {
  return kListRowHeight;
}

void NewChooseAddressVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  // Deselecting right away leaves no highlighted row behind.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  const int row = indexPath.row();
  if (&tableView == addressList_) {
    if (row >= 0 && row < addrs_.size()) chooseAddress(addrs_.at(row).toMap());
  } else if (&tableView == packageList_) {
    if (row >= 0 && row < broadBandPkg_.size()) choosePackage(broadBandPkg_.at(row).toMap());
  }
}

// ---- keyboard ----

bool NewChooseAddressVC::textFieldShouldReturn(TextField &field) {
  field.resignFirstResponder();
  return true;
}

// ---- replies ----

void NewChooseAddressVC::requestDidFinished(const QVariantMap &result) {
  // A reply with any other code is dropped without a message; only requestFailed shows one.
  if (result.value(QStringLiteral("errorCode")).toString() != kChooseAddressSuccess) return;
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  if (code == filterAddressMessage::getBizCode()) {
    addressReply(result);
  } else if (code == FilterAddressPackageMessage::getBizCode()) {
    packageReply(result);
  }
}

void NewChooseAddressVC::requestFailed(const QVariantMap &result) {
  Q_UNUSED(result);
  // A failure of either request shows this same message.
  ShowProgressHUDwithMessage(QStringLiteral("获取网络数据失败"));
}
