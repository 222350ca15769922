/*
 * Builds the order screen and routes every server reply for it. loadView lays out the form by
 * isChangGui_: a single number row for "1", or for "2" an SMS block, a hidden reader row and a way
 * segment; then come the three choice rows, the owner rows, the remark and the order bar. Fields
 * are found again by tag from root_, and which number field is in use depends on isChangGui_ and
 * flagInteger_. Every request goes through send(), which records a mark with the parameter map; a
 * reply is matched to its mark by that map, checked against the mark's business code and
 * dispatched. Editing a number clears the city, street, package and confirmed code tied to the old
 * number.
 */
#include "campus/VixSchoolViewController.h"

#include <QRectF>

#include "orders/CommitVC.h"
#include "platform/DispatchTimerSource.h"
#include "platform/NotificationCenter.h"
#include "platform/bluetooth/BleCentral.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/AliPayMessage.h"
#include "protocol/requests/ChooseAreaMessage.h"
#include "protocol/requests/ComfirmIndentifyMessage.h"
#include "protocol/requests/CreateOrderMessage.h"
#include "protocol/requests/FilterAddressPackageMessage.h"
#include "protocol/requests/GetIndentifyCodeMessage.h"
#include "protocol/requests/GetRHKDcodeMessage.h"
#include "protocol/requests/IndentifyMessage.h"
#include "protocol/requests/OpenNetworkUserMessage.h"
#include "protocol/requests/PaymentUrlMessage.h"
#include "protocol/requests/filterAddressMessage.h"
#include "reader/ReaderLink.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/KXBottomPopSelctView.h"
#include "tools/QVRPopListView.h"
#include "tools/TitleBar.h"
#include "tools/UIColor+UIColorWithString.h"

namespace {

using ReplyValues::isNothing;
using ReplyValues::textOf;

QColor vixHex(const char *text) { return UIColorWithString::colorWithHexString(QString::fromLatin1(text)); }

constexpr double kVixRowHeight = 50;
constexpr double kVixChoiceRowHeight = 44;
constexpr double kVixOwnerRowHeight = 44;
constexpr double kVixMargin = 10;
constexpr double kVixCaptionWidth = 80;
constexpr double kVixBottomBarHeight = 50;
constexpr double kVixSegmentArea = 45;
constexpr double kVixBottomSpace = 30;
// A complete mobile number's length: number fields stop taking input once they reach it.
constexpr int kVixNumberLength = 11;

// Builds the orange action buttons; the tag lets button() find one later.
Button *vixOrangeButton(const QRectF &frame, const QString &title, int tag) {
  auto *button = new Button(frame);
  button->setTag(tag);
  button->setTitle(title);
  button->setTitleColor(Qt::white);
  button->setTitleColor(Qt::darkGray, Button::Highlighted);
  button->setTitleFont(Font::systemFont(15));
  button->setBackgroundColor(vixHex("#ff7e0c"));
  button->setCornerRadius(4);
  return button;
}

Label *vixLabel(const QRectF &frame, const QString &text, double size, const QColor &colour) {
  auto *label = new Label(frame);
  label->setText(text);
  label->setFont(Font::systemFont(size));
  label->setTextColor(colour);
  return label;
}

}  // namespace

// A central passed in is held until viewDidLoad builds the reader tool with it; without one,
// ReaderLink supplies it there.
VixSchoolViewController::VixSchoolViewController(std::unique_ptr<BleCentral> central, QObject *parent)
    : PushedScreen(parent), pendingCentral_(std::move(central)) {
  setHidesBottomBarWhenPushed(true);
}

VixSchoolViewController::~VixSchoolViewController() {
  NotificationCenter::defaultCenter().removeObserver(this);
  // A countdown still running is cancelled, so no tick is handled for a screen that is gone.
  if (countdown_) countdown_->cancel();
  readerList_.reset();
  tools_.reset();
}

// ---- building ----

void VixSchoolViewController::loadView() {
  View *root = newScreenRoot();
  setView(root);
  root_ = root;
  const double w = root->width();
  const double h = root->height();
  titleBar_ = addTitleBar(root, this, QStringLiteral("Vix校园办理"), false, false, 0);

  double top = kTitleBarBottom;
  // Only form "2" has the way segment, which pushes the scroll area down by kVixSegmentArea.
  if (isChangGui_ == QLatin1String("2")) {
    auto *strip = new View(QRectF(0, top, w, kVixSegmentArea));
    strip->setBackgroundColor(Qt::white);
    root->addSubview(strip);
    segment_ = new SegmentedControl({QStringLiteral("验证码校验"), QStringLiteral("阅读器校验")});
    segment_->setFrame(QRectF(kVixMargin, top + 8, w - 2 * kVixMargin, SegmentedControl::kDefaultHeight));
    segment_->setTintColor(vixHex("#ff7e0c"));
    segment_->setSelectedSegmentIndex(0);
    segment_->addTarget(
        Button::Event::ValueChanged, [this] { chooseIdentifyMode(segment_->selectedSegmentIndex()); }, this);
    root->addSubview(segment_);
    top += kVixSegmentArea;
  }

  // The scroll area fills the space between the title bar (or segment) and the bottom bar.
  scrollView_ = new ScrollView(QRectF(0, top, w, h - top - kVixBottomBarHeight));
  scrollView_->setBackgroundColor(vixHex("#efeff4"));
  scrollView_->setBounces(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  root->addSubview(scrollView_);
  content_ = new View(QRectF(0, 0, w, scrollView_->height()));
  // A touch on the background ends all editing.
  content_->addGestureRecognizer(
      new TapGestureRecognizer([this](GestureRecognizer &) { view()->endEditing(true); }, this));
  scrollView_->addSubview(content_);

  buildNumberArea(content_, w);
  // The choice table starts below the number area: two rows plus 15 in form "2", one row plus 10
  // in "1", otherwise just the margin. For example, form "2" gives 2*50+15 = 115.
  double y = isChangGui_ == QLatin1String("2")   ? 2 * kVixRowHeight + 15
             : isChangGui_ == QLatin1String("1") ? kVixRowHeight + 10
                                                 : kVixMargin;
  y = buildChoiceTable(content_, y, w);
  if (isChangGui_ == QLatin1String("2")) {
    // Room for the reader button and its labels in the reader way.
    auto *readerButton = vixOrangeButton(QRectF(kVixMargin, y - kReaderTableLift + 6, w - 2 * kVixMargin, 36),
                                         QStringLiteral("身份证识别"), kReaderButtonTag);
    readerButton->addTarget(
        Button::Event::TouchUpInside, [this] { sureOrderEven(kReaderButtonTag); }, this);
    readerButton->setHidden(true);
    content_->addSubview(readerButton);
    const double labelTop = y - kReaderTableLift + 46;
    readerStatus_ = vixLabel(QRectF(kVixMargin, labelTop, w - 2 * kVixMargin, 16),
                             QStringLiteral("您当前暂无连接蓝牙设备，请打开蓝牙"), 13, vixHex("#b6b6b6"));
    readerStatus_->setTag(kReaderStatusLabelTag);
    readerStatus_->setHidden(true);
    content_->addSubview(readerStatus_);
    readerHint_ = vixLabel(QRectF(kVixMargin, labelTop + 17, w - kVixMargin - 2, 16),
                           QStringLiteral("获取身份证信息前，请将身份证原件放置在阅读器上"), 13, vixHex("#b6b6b6"));
    readerHint_->setTag(kReaderHintLabelTag);
    // Narrow phones: the hint shrinks rather than losing its end.
    readerHint_->setAdjustsFontSizeToFitWidth(true);
    readerHint_->setMinimumFontSize(10);
    readerHint_->setHidden(true);
    content_->addSubview(readerHint_);
    // Form "2" moves the owner rows down by kReaderOwnerDrop + 10. This offset becomes part of
    // ownerTop_, to which applyWayLayout adds kReaderOwnerDrop in the reader way.
    y += kReaderOwnerDrop + 10;
  }
  y = buildOwnerRows(content_, y + 5, w);

  remark_ = new TextView(QRectF(kVixMargin, y + 5, w - 2 * kVixMargin, 100));
  remark_->setTag(kRemarkTag);
  remark_->setFont(Font::systemFont(15));
  // The placeholder is real grey text; the remark callbacks swap it out and back, and the order
  // treats it as empty.
  remark_->setText(kRemarkPlaceholder);
  remark_->setTextColor(vixHex("#8e8e8e"));
  remark_->setDelegate(this);
  content_->addSubview(remark_);
  y += 105;

  const double contentHeight = y + kVixBottomSpace;
  // The content view is at least the visible height, so the background tap covers the whole area,
  // while the scroll size follows the real content.
  content_->setFrame(QRectF(0, 0, w, std::max<double>(contentHeight, scrollView_->height())));
  scrollView_->setContentSize(QSizeF(w, contentHeight));

  auto *bottomBar = new View(QRectF(0, h - kVixBottomBarHeight, w, kVixBottomBarHeight));
  bottomBar->setBackgroundColor(Qt::white);
  root->addSubview(bottomBar);
  auto *order = vixOrangeButton(QRectF(kVixMargin, 5, w - 2 * kVixMargin, 40), QStringLiteral("确认下单"),
                                kOrderButtonTag);
  order->addTarget(
      Button::Event::TouchUpInside, [this] { sureOrderEven(kOrderButtonTag); }, this);
  bottomBar->addSubview(order);
}

TextField *VixSchoolViewController::makeField(const QRectF &frame, int tag, const QString &placeholder,
                                              View *parent) {
  auto *field = new TextField(frame);
  field->setTag(tag);
  field->setPlaceholder(placeholder);
  field->setFont(Font::systemFont(15));
  field->setReturnKeyType(TextField::ReturnKeyType::Done);
  field->setAutocorrection(false);
  field->setClearButtonMode(TextField::ViewMode::WhileEditing);
  // Every field gets this screen as delegate, so the text field callbacks below see all of them,
  // including the choice fields that share one tag.
  field->setDelegate(this);
  parent->addSubview(field);
  return field;
}

void VixSchoolViewController::buildNumberArea(View *content, double w) {
  const auto whiteRow = [content, w](double y, double height) {
    auto *row = new View(QRectF(0, y, w, height));
    row->setBackgroundColor(Qt::white);
    content->addSubview(row);
    return row;
  };
  // Leaves room for the 100-wide button beside the field and for three margins.
  const double fieldWidth = w - 3 * kVixMargin - 100;
  if (isChangGui_ == QLatin1String("1")) {
    View *row = whiteRow(0, kVixRowHeight);
    makeField(QRectF(kVixMargin, 5, w - 2 * kVixMargin, 40), kNumberOnlyFieldTag, QStringLiteral("请输入手机号"), row)
        ->setKeyboardType(TextField::KeyboardType::NumbersAndPunctuation);
  } else if (isChangGui_ == QLatin1String("2")) {
    // The SMS block holds the number and code rows; readerRow_ takes the same top row and stays
    // hidden until the reader way is chosen.
    smsView_ = whiteRow(0, 2 * kVixRowHeight);
    smsView_->setTag(kSmsViewTag);
    makeField(QRectF(kVixMargin, 5, fieldWidth, 40), kSmsNumberFieldTag, QStringLiteral("请输入手机号"), smsView_)
        ->setKeyboardType(TextField::KeyboardType::NumbersAndPunctuation);
    makeField(QRectF(kVixMargin, kVixRowHeight + 5, fieldWidth, 40), kSmsCodeFieldTag,
              QStringLiteral("请输入短信验证码"), smsView_)
        ->setKeyboardType(TextField::KeyboardType::NumbersAndPunctuation);
    auto *line = new View(QRectF(kVixMargin, kVixRowHeight, w - 2 * kVixMargin, 0.5), smsView_);
    line->setBackgroundColor(vixHex("#e0e0e0"));
    // The button's title doubles as its state: sureOrGetCodeEven requests a code only while it
    // shows kIdleCodeTitle.
    auto *getCode = vixOrangeButton(QRectF(w - kVixMargin - 100, 5, 100, 40), kIdleCodeTitle, kGetCodeButtonTag);
    getCode->addTarget(
        Button::Event::TouchUpInside, [this] { sureOrGetCodeEven(kGetCodeButtonTag); }, this);
    smsView_->addSubview(getCode);
    auto *confirm = vixOrangeButton(QRectF(w - kVixMargin - 100, kVixRowHeight + 5, 100, 40),
                                    QStringLiteral("确定"), kConfirmCodeButtonTag);
    confirm->addTarget(
        Button::Event::TouchUpInside, [this] { sureOrGetCodeEven(kConfirmCodeButtonTag); }, this);
    smsView_->addSubview(confirm);

    readerRow_ = whiteRow(0, kVixRowHeight);
    readerRow_->setTag(kReaderNumberRowTag);
    readerRow_->setHidden(true);
    readerRow_->addSubview(vixLabel(QRectF(kVixMargin, 0, 50, kVixRowHeight), QStringLiteral("号码"), 15,
                                    vixHex("#363636")));
    makeField(QRectF(kVixMargin + 55, 5, w - 3 * kVixMargin - 55, 40), kReaderNumberFieldTag,
              QStringLiteral("请输入手机号"), readerRow_)
        ->setKeyboardType(TextField::KeyboardType::NumbersAndPunctuation);
  }
}

double VixSchoolViewController::buildChoiceTable(View *content, double y, double w) {
  // tableTop_ is the table's position in the SMS way; applyWayLayout moves the table relative to
  // it.
  tableTop_ = y;
  choiceTable_ = new View(QRectF(0, y, w, 3 * kVixChoiceRowHeight));
  choiceTable_->setBackgroundColor(Qt::white);
  content->addSubview(choiceTable_);
  const QStringList titles = {QStringLiteral("地市"), QStringLiteral("街道"), QStringLiteral("套餐")};
  const QStringList placeholders = {QStringLiteral("请选择地市"), QStringLiteral("请输入小区/街道名称"),
                                    QStringLiteral("请选择套餐")};
  for (int row = 0; row < 3; ++row) {
    auto *rowButton = new Button(QRectF(0, row * kVixChoiceRowHeight, w, kVixChoiceRowHeight));
    rowButton->setBackgroundColor(Qt::white);
    rowButton->addTarget(
        Button::Event::TouchUpInside, [this, row] { tableView_didSelectRowAtIndexPath(row); }, this);
    choiceTable_->addSubview(rowButton);
    rowButton->addSubview(vixLabel(QRectF(kVixMargin + 5, 0, 50, kVixChoiceRowHeight), titles.at(row), 15,
                                   vixHex("#363636")));
    rowButton->addSubview(vixLabel(QRectF(w - 25, 0, 15, kVixChoiceRowHeight), QStringLiteral("›"), 22,
                                   vixHex("#b6b6b6")));
    // All three row fields share kChoiceFieldTag, so they are reached by row through
    // choiceFields_, not by tag.
    TextField *field = makeField(QRectF(kVixMargin + 60, 2, w - 2 * kVixMargin - 85, 40), kChoiceFieldTag,
                                 placeholders.at(row), rowButton);
    // Only the street is typed; the city and the package come from lists.
    if (row != kStreetRow) {
      field->setClearButtonMode(TextField::ViewMode::Never);
      field->setUserInteractionEnabled(false);
    }
    if (row > 0) {
      auto *line = new View(QRectF(kVixMargin, 0, w - kVixMargin, 0.5), rowButton);
      line->setBackgroundColor(vixHex("#e0e0e0"));
    }
    choiceFields_ << field;
    choiceButtons_ << rowButton;
  }
  return y + 3 * kVixChoiceRowHeight;
}

double VixSchoolViewController::buildOwnerRows(View *content, double y, double w) {
  ownerTop_ = y;
  const struct {
    int tag;
    const char *caption;
    const char *placeholder;
  } rows[] = {
      {kNameFieldTag, "姓名", "机主姓名"},
      {kIdFieldTag, "身份证", "机主身份证号"},
      {kAddressFieldTag, "地址", "详细地址(在报装地址基础上加)"},
      {kContactFieldTag, "联系电话", "请输入联系电话"},
      {kFeeFieldTag, "手续费", ""},
  };
  // Each row takes its height plus 1, leaving a one-point gap between rows; for example, five rows
  // take 5*45 = 225.
  ownerArea_ = new View(QRectF(0, y, w, 5 * (kVixOwnerRowHeight + 1)));
  content->addSubview(ownerArea_);
  double rowY = 0;
  for (const auto &row : rows) {
    auto *rowView = new View(QRectF(0, rowY, w, kVixOwnerRowHeight), ownerArea_);
    rowView->setBackgroundColor(Qt::white);
    rowView->addSubview(vixLabel(QRectF(kVixMargin + 5, 0, kVixCaptionWidth, kVixOwnerRowHeight),
                                 QString::fromUtf8(row.caption), 15, vixHex("#363636")));
    TextField *field = makeField(QRectF(kVixMargin + kVixCaptionWidth, 2, w - 2 * kVixMargin - kVixCaptionWidth, 40),
                                 row.tag, QString::fromUtf8(row.placeholder), rowView);
    if (row.tag == kIdFieldTag) field->setKeyboardType(TextField::KeyboardType::NumbersAndPunctuation);
    if (row.tag == kFeeFieldTag) {
      // The fee is only shown; it is not sent.
      field->setText(QStringLiteral("10元"));
      field->setTextColor(vixHex("#ff7e0c"));
      field->setClearButtonMode(TextField::ViewMode::Never);
      field->setUserInteractionEnabled(false);
    }
    rowY += kVixOwnerRowHeight + 1;
  }
  return y + rowY;
}

void VixSchoolViewController::viewDidLoad() {
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
  NotificationCenter &center = NotificationCenter::defaultCenter();
  const QPointer<VixSchoolViewController> self(this);
  // The observers hold a guarded pointer, and the destructor removes every observation made for
  // this screen.
  center.addObserver_name_object(this, Keyboard::willShowNotification, nullptr,
                                 [self](const NotificationCenter::Notification &note) {
                                   if (self)
                                     self->keyboardWillShow(
                                         note.userInfo.value(Keyboard::frameEndUserInfoKey).toRectF().height());
                                 });
  center.addObserver_name_object(this, Keyboard::willHideNotification, nullptr,
                                 [self](const NotificationCenter::Notification &) {
                                   if (self) self->keyboardWillHide();
                                 });
  sendRequestData();
  // The reader tool is built here, using the central handed in if there is one; tools_ is shared
  // so that a running ReaderCommand keeps it alive.
  tools_ = std::make_shared<BleTool>(this, pendingCentral_ ? std::move(pendingCentral_) : ReaderLink::makeCentral());
  // The form starts open; a short number closes it again.
  setEditAble(true);
}

void VixSchoolViewController::viewWillAppear(bool /*animated*/) {
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
}

// ---- controls ----

TextField *VixSchoolViewController::field(int tag) const {
  // Searches the view tree from root_; before loadView there is no root, so every lookup gives
  // null.
  return root_ == nullptr ? nullptr : qobject_cast<TextField *>(root_->viewWithTag(tag));
}

QString VixSchoolViewController::typedText(int tag) const {
  TextField *each = field(tag);
  return each == nullptr ? QString() : each->text();
}

Button *VixSchoolViewController::button(int tag) const {
  return root_ == nullptr ? nullptr : qobject_cast<Button *>(root_->viewWithTag(tag));
}

// QList::value gives null for a row outside 0..2, or before the table is built.
TextField *VixSchoolViewController::choiceField(int row) const { return choiceFields_.value(row); }
Button *VixSchoolViewController::choiceRowButton(int row) const { return choiceButtons_.value(row); }

TextField *VixSchoolViewController::currentNumberField() const {
  // Form "1" has one number field; form "2" uses the reader row's field in the reader way and the
  // SMS field otherwise; other forms have none.
  if (isChangGui_ == QLatin1String("1")) return field(kNumberOnlyFieldTag);
  if (isChangGui_ == QLatin1String("2"))
    return field(flagInteger_ == 1 ? kReaderNumberFieldTag : kSmsNumberFieldTag);
  return nullptr;
}

// ---- the form ----

void VixSchoolViewController::setEditAble(bool editable) {
  editAble_ = editable;
  // The number fields are not closed here, so a short number can still be corrected, and editing
  // any field reopens the form.
  for (int tag : {kSmsCodeFieldTag, kNameFieldTag, kIdFieldTag, kAddressFieldTag, kContactFieldTag}) {
    if (TextField *each = field(tag)) each->setUserInteractionEnabled(editable);
  }
  // The choice table is closed as a whole, so no row opens a list while the form is closed.
  if (choiceTable_) choiceTable_->setUserInteractionEnabled(editable);
}

void VixSchoolViewController::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kOverlayMs);
}

void VixSchoolViewController::ShowAlertMyView(const QString &text) {
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), text, nullptr, 0, QStringLiteral("确定"), {});
}

void VixSchoolViewController::showSimpleAlertView(const QString &text) {
  ComponentsFactory::showSimpleAlertView(text, ComponentsFactory::NoticeButton::Cancel);
}

// ---- text fields ----

bool VixSchoolViewController::isNumberField(const TextField &field) const {
  // The three number fields, whichever form built them.
  return field.tag() == kNumberOnlyFieldTag || field.tag() == kSmsNumberFieldTag ||
         field.tag() == kReaderNumberFieldTag;
}

bool VixSchoolViewController::textFieldShouldBeginEditing(TextField &field) {
  // The name and ID come from the card in the reader way.
  if (flagInteger_ == 1 && (field.tag() == kNameFieldTag || field.tag() == kIdFieldTag)) return false;
  setEditAble(true);
  return true;
}

void VixSchoolViewController::textFieldDidBeginEditing(TextField &field) {
  // Only the owner rows (tags from name through fee, taken as a range) and the remark move the
  // view for the keyboard.
  canMove_ = field.tag() >= kNameFieldTag && field.tag() <= kFeeFieldTag;
}

bool VixSchoolViewController::textField_shouldChangeCharactersInRange_replacementString(TextField &field,
                                                                                        int location, int length,
                                                                                        const QString &replacement) {
  if (!isNumberField(field)) return true;
  // Any keystroke in a number field clears the choices tied to the old number, even before the
  // text changes.
  numberEdited();
  QString after = field.text();
  after.replace(location, length, replacement);
  // The proposed text is built first. Reaching 11 characters sets it cut to 11 and ends editing,
  // which sends the number check; for example, pasting 13 digits keeps the first 11.
  if (after.size() >= kVixNumberLength) {
    field.setText(after.left(kVixNumberLength));
    field.resignFirstResponder();
    return false;
  }
  return true;
}

bool VixSchoolViewController::textFieldShouldClear(TextField &field) {
  // Clearing with the clear button also counts as a number change.
  if (isNumberField(field)) numberEdited();
  return true;
}

bool VixSchoolViewController::textFieldShouldReturn(TextField &field) {
  field.resignFirstResponder();
  return true;
}

void VixSchoolViewController::textFieldDidEndEditing(TextField &field) {
  if (isNumberField(field)) {
    numberFieldEnded(field);
  } else if (field.tag() == kChoiceFieldTag && &field == choiceField(kStreetRow)) {
    adrrFiterRequest(field.text());
  } else if (field.tag() >= kNameFieldTag && field.tag() <= kFeeFieldTag && IsKeyBoardHide_) {
    keyboardWillHide();
  }
}

void VixSchoolViewController::numberEdited() {
  // A new number: the rows shown for the old one go, with what they stood for.
  if (TextField *city = choiceField(kCityRow)) city->setText(QString());
  cityCode_ = QVariant();
  resAreaCode_ = QVariant();
  iPhoneNumDic_.clear();
  pkgId_ = QVariant();
  forgetStreet();
  // The SMS confirmation belonged to the old number, so ordering needs a new one.
  codeMSM_.clear();
}

void VixSchoolViewController::forgetStreet() {
  if (TextField *street = choiceField(kStreetRow)) street->setText(QString());
  addrCode_ = QVariant();
  addressString_ = QVariant();
  forgetPackage();
}

void VixSchoolViewController::forgetPackage() {
  if (TextField *package = choiceField(kPackageRow)) package->setText(QString());
  // All package state is cleared together, so no order is built from a package whose row is blank.
  taoCanDic_ = QVariant();
  selectDic_.clear();
  choosetablepkgId_ = QVariant();
  rhPackegeCode_ = QVariant();
}

void VixSchoolViewController::numberFieldEnded(TextField &field) {
  const QString number = field.text();
  // An empty number still goes to the check. A partial one, such as 10 digits, alerts and closes
  // the form until any field starts editing again.
  if (!number.isEmpty() && number.size() < kVixNumberLength) {
    ShowAlertMyView(QStringLiteral("请输入完整手机号"));
    setEditAble(false);
    return;
  }
  // The same methodType the SMS way sends; the kMarkNumberCheck mark routes this reply to
  // numberChecked instead.
  send(kMarkNumberCheck, &bussineDataService::identifyManeger,
       {{QStringLiteral("svcNum"), number}, {QStringLiteral("methodType"), QStringLiteral("1")}});
}

void VixSchoolViewController::takeProductIds(const QVariantMap &body) {
  // Until a product id is held, each reply offers one: a JSON null sets kDefaultProductId, and any
  // other value is taken as it is.
  if (isNothing(myProductId_)) {
    const QVariant product = body.value(QStringLiteral("productId"));
    if (ReplyValues::isJsonNull(product)) {
      myProductId_ = kDefaultProductId;
    } else {
      myProductId_ = product;
    }
  }
  const QVariant sku = body.value(QStringLiteral("skuId"));
  // The SKU id is taken once, from the first reply with a skuId that is set and not null.
  if (isNothing(skuID_) && !ReplyValues::isJsonNull(sku)) skuID_ = sku;
}

void VixSchoolViewController::numberChecked(const QVariantMap &body) {
  setEditAble(true);
  // The whole reply is kept: packageChosen waits for it, and convergedCodeRequest reads its
  // svcNumProperty.
  iPhoneNumDic_ = body;
  const QVariantMap property = body.value(QStringLiteral("svcNumProperty")).toMap();
  pkgId_ = property.value(QStringLiteral("product"));
  cityCode_ = property.value(QStringLiteral("areaCode"));
  resAreaCode_ = property.value(QStringLiteral("local_net"));
  // A number that names its place fixes the city row; one that does not leaves it to the list.
  const QVariant localName = property.value(QStringLiteral("localname"));
  const bool placeNamed = !isNothing(localName);
  if (TextField *city = choiceField(kCityRow)) {
    if (placeNamed) city->setText(textOf(localName));
    // The city row's button and field are added in the same loop, so the button exists whenever
    // the field does. A named place locks the row.
    choiceRowButton(kCityRow)->setUserInteractionEnabled(!placeNamed);
  }
  takeProductIds(body);
}

// ---- the remark ----

void VixSchoolViewController::textViewDidBeginEditing(TextView &view) {
  canMove_ = true;
  // Clears only the placeholder, not a remark the user has typed.
  if (view.text() == kRemarkPlaceholder) {
    view.setText(QString());
    view.setTextColor(vixHex("#363636"));
  }
}

void VixSchoolViewController::textViewDidEndEditing(TextView &view) {
  canMove_ = false;
  if (view.text().isEmpty()) {
    view.setText(kRemarkPlaceholder);
    view.setTextColor(vixHex("#8e8e8e"));
  }
}

bool VixSchoolViewController::textView_shouldChangeTextInRange_replacementText(TextView &view, int /*location*/,
                                                                               int /*length*/,
                                                                               const QString &text) {
  // A return key press ends editing and inserts no newline; only an exact "\n" replacement is
  // caught.
  if (text == QLatin1String("\n")) {
    view.resignFirstResponder();
    return false;
  }
  return true;
}

// ---- the keyboard ----

void VixSchoolViewController::keyboardWillShow(double height) {
  KeyboardHeight_ = height;
  if (canMove_ && view() != nullptr) {
    View *root = view();
    const QSizeF screen = ApplicationWindow::screenSize();
    View::animateWithDuration_animations(0.4, [root, height, screen] {
      // The root moves up by the keyboard height and grows by the same amount, so its bottom stays
      // at the screen bottom; a 260-high keyboard puts the top at -260.
      root->setFrame(QRectF(0, -height, screen.width(), screen.height() + height));
    });
  }
  // IsKeyBoardHide_ lets textFieldDidEndEditing restore the view once the keyboard has gone.
  IsKeyBoardHide_ = false;
}

void VixSchoolViewController::keyboardWillHide() {
  if (view() != nullptr) {
    View *root = view();
    const QSizeF screen = ApplicationWindow::screenSize();
    View::animateWithDuration_animations(
        0.15, [root, screen] { root->setFrame(QRectF(QPointF(0, 0), screen)); });
  }
  IsKeyBoardHide_ = true;
}

// ---- sending and routing ----

void VixSchoolViewController::send(int mark, void (bussineDataService::*operation)(const QVariantMap &),
                                   const QVariantMap &params) {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // A negative mark sends without recording anything, for replies routed by business code alone.
  if (mark >= 0) {
    // mark_ keeps the last recorded mark for replies that markOf cannot match.
    mark_ = mark;
    // Requests that never reached the wire leave no answer behind.
    if (sent_.size() > 32) sent_.removeFirst();
    // markOf later looks for a request whose parameters share data with this map.
    sent_.append({params, mark});
  }
  (service.*operation)(params);
}

QVariantMap VixSchoolViewController::parametersOf(const QVariantMap &result) {
  const MessagePtr request = messageFromVariant(result.value(QStringLiteral("MESSAGE_OBJECT")));
  return request ? request->requestInfo : QVariantMap();
}

QVariantMap VixSchoolViewController::bodyOf(const QVariantMap &result) {
  const MessagePtr request = messageFromVariant(result.value(QStringLiteral("MESSAGE_OBJECT")));
  // Without a request object, the service's current rspInfo is used.
  return request ? request->rspInfo.toMap() : bussineDataService::sharedDataService().rspInfo().toMap();
}

int VixSchoolViewController::markOf(const QVariantMap &result) {
  const MessagePtr request = messageFromVariant(result.value(QStringLiteral("MESSAGE_OBJECT")));
  if (request) {
    // The request object carries the very parameters this screen sent.
    for (qsizetype i = 0; i < sent_.size(); ++i) {
      // isSharedWith compares shared data, not contents, so two requests with equal parameters
      // still find their own marks; a matched entry is removed, so it answers only once.
      if (!sent_.at(i).params.isSharedWith(request->requestInfo)) continue;
      const int mark = sent_.at(i).mark;
      sent_.removeAt(i);
      return mark;
    }
  }
  // With no match, the last recorded mark is assumed.
  return mark_;
}

// Gives the business code that each mark's reply must carry; both reply handlers drop a reply
// whose code differs. kMarkCodeRequest and kMarkNumberCheck share one code.
QString VixSchoolViewController::expectedCode(int mark) {
  switch (mark) {
    case kMarkCities:
      return ChooseAreaMessage::getBizCode();
    case kMarkSmsNumberCheck:
      return IndentifyMessage::getBizCode();
    case kMarkCodeRequest:
    case kMarkNumberCheck:
      return GetIndentifyCodeMessage::getBizCode();
    case kMarkCodeConfirm:
      return ComfirmIndentifyMessage::getBizCode();
    case kMarkStreets:
      return filterAddressMessage::getBizCode();
    case kMarkPackages:
      return FilterAddressPackageMessage::getBizCode();
    case kMarkConvergedCode:
      return GetRHKDcodeMessage::getBizCode();
    case kMarkOwnerCheck:
      return OpenNetworkUserMessage::getBizCode();
    case kMarkCreateOrder:
      return CreateOrderMessage::getBizCode();
    default:
      return QString();
  }
}

void VixSchoolViewController::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(&ApplicationWindow::keyWindow(), true);
  const QString message = textOf(result.value(QStringLiteral("MSG")));
  // A missing MSG falls back to a general failure text, and only a server message closes the form
  // after a failed number check.
  const QString text = message.isEmpty() ? QStringLiteral("获取数据失败!") : message;
  const int mark = markOf(result);
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  // A failure without a business code, or with another mark's code, does nothing beyond hiding the
  // spinner.
  if (code.isEmpty() || code != expectedCode(mark)) return;
  switch (mark) {
    case kMarkNumberCheck:
      ShowProgressHUDwithMessage(text);
      if (!message.isEmpty()) setEditAble(false);
      break;
    // These steps show an alert that must be dismissed; the rest show a passing message.
    case kMarkConvergedCode:
    case kMarkOwnerCheck:
    case kMarkCreateOrder:
      ShowAlertMyView(text);
      break;
    default:
      ShowProgressHUDwithMessage(text);
      break;
  }
}

void VixSchoolViewController::requestDidFinished(const QVariantMap &result) {
  // The spinner is hidden first, even for replies that are then dropped.
  ProgressHUD::hideHUDForView(&ApplicationWindow::keyWindow(), true);
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  // The payment requests go by their code: they carry no step of their own.
  if (code == PaymentUrlMessage::getBizCode()) {
    paymentAddressArrived(result);
    return;
  }
  if (code == AliPayMessage::getBizCode()) {
    // The result query carries "type"; the pay request does not.
    const QVariantMap params = parametersOf(result);
    if (params.contains(QStringLiteral("type"))) {
      payResultArrived(bodyOf(result));
    } else {
      chatAppPayArrived(bodyOf(result), params);
    }
    return;
  }
  const int mark = markOf(result);
  if (code.isEmpty() || code != expectedCode(mark)) return;
  const QVariantMap body = bodyOf(result);
  switch (mark) {
    case kMarkCities:
      citiesArrived(body);
      break;
    case kMarkSmsNumberCheck:
      smsNumberChecked(body);
      break;
    case kMarkCodeRequest:
      codeRequested(body);
      break;
    case kMarkCodeConfirm:
      codeConfirmed(body, parametersOf(result));
      break;
    case kMarkStreets:
      streetsArrived(body);
      break;
    case kMarkPackages:
      packagesArrived(body);
      break;
    case kMarkNumberCheck:
      numberChecked(body);
      break;
    case kMarkConvergedCode:
      convergedCodeArrived(body);
      break;
    case kMarkOwnerCheck:
      ownerChecked(body);
      break;
    case kMarkCreateOrder:
      orderCreated(body);
      break;
    default:
      break;
  }
}

// ---- spare ----

void VixSchoolViewController::initWithOldView() {
  // Built at most once, and only after content_ exists; it stays hidden.
  if (oldView_ || !content_) return;
  oldView_ = oldPackageView(content_->width());
  oldView_->setHidden(true);
  content_->addSubview(oldView_);
}

// Three text rows and a package button. The fields have no tag or delegate, so field() and the
// text field callbacks do not reach them.
View *VixSchoolViewController::oldPackageView(double w) {
  const char *const captions[] = {"宽带设备号", "号码", "验证码", "套餐"};
  const char *const placeholders[] = {"请输入宽带设备号", "请输入手机号", "请输入短信验证码"};
  auto *old = new View(QRectF(0, 0, w, 4 * kVixRowHeight));
  old->setBackgroundColor(Qt::white);
  for (int row = 0; row < 4; ++row) {
    const double y = row * kVixRowHeight;
    old->addSubview(vixLabel(QRectF(kVixMargin, y, kVixCaptionWidth, kVixRowHeight),
                             QString::fromUtf8(captions[row]), 15, vixHex("#363636")));
    const QRectF valueFrame(kVixMargin + kVixCaptionWidth, y + 5, w - 2 * kVixMargin - kVixCaptionWidth, 40);
    if (row < 3) {
      auto *field = new TextField(valueFrame);
      field->setPlaceholder(QString::fromUtf8(placeholders[row]));
      field->setFont(Font::systemFont(15));
      old->addSubview(field);
    } else {
      old->addSubview(vixOrangeButton(valueFrame, QStringLiteral("请选择套餐"), 0));
    }
  }
  return old;
}

void VixSchoolViewController::chooseComfirmMode() {
  // A guarded pointer drops a sheet answer that arrives after the screen is gone.
  const QPointer<VixSchoolViewController> self(this);
  KXBottomPoper::showPopWithButtonTitles_styles_whenButtonTouchUpInSideCallBack(
      ApplicationWindow::keyWindow(), {QStringLiteral("验证码校验"), QStringLiteral("身份证阅读器校验")},
      {QStringLiteral("defaultStyle"), QStringLiteral("defaultStyle"), QStringLiteral("defaultStyle")},
      [self](int index) {
        // The last button is the sheet's own "取消".
        if (!self || index > 1) return;
        // The segment is moved too, so it shows the same way as the layout.
        if (self->segment_) self->segment_->setSelectedSegmentIndex(index);
        self->chooseIdentifyMode(index);
      });
}

void VixSchoolViewController::hideKeyBoard() { view()->endEditing(true); }

void VixSchoolViewController::dismissKeyboard() { view()->endEditing(true); }

// Hands the signature to CommitVC.
QString VixSchoolViewController::createMd5Sign(const QVariantMap &fields) {
  return CommitVC::createMd5Sign(fields);
}
