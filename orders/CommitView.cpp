/*
 * Builds and runs the order form. The constructor stacks white rows and grey separators in a
 * scroll area according to the product type, with each builder taking the top y and returning the
 * y below its section. A fixed footer with the amount and the commit button sits under the scroll
 * area. Widgets are found again by tag: fields inside the scroll area, buttons anywhere in the
 * view. Taps hand work to the target CommitDelegate (camera, areas, agreement page, commit), while
 * the screen sets the price, the area and the ID-card photos through the public setters. On commit
 * the checks run in a fixed order and the first failure is shown; only a form that passes them
 * becomes the order dictionary.
 */
#include "orders/CommitView.h"

#include <algorithm>

#include "catalog/PackManager.h"
#include "catalog/ProductModule.h"
#include "orders/passParams.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "protocol/ReplyValues.h"
#include "protocol/requests/CreateOrderMessage.h"
#include "tools/ComponentsFactory.h"
#include "tools/QVRCommonPickerView.h"

namespace {

// Grey gap heights: thin gaps part the rows of one section, wide gaps part the sections.
constexpr double kCommitViewThinSeparator = 2;
constexpr double kCommitViewWideSeparator = 10;
// Height of the pay and remark rows, which hold more than one row's height of content.
constexpr double kCommitViewTallSection = 98;
constexpr double kCommitViewFieldFont = 16;
// Duration of each slide of the form when a field starts or ends editing.
constexpr double kCommitViewSlideSeconds = 0.3;
// Height of the paged ID-card area; each photo button is 20 shorter, inset 10 at top and bottom.
constexpr double kCommitViewPhotoPagesHeight = 196;
// Where the pay buttons stand: both start at the left; once on-delivery
// payment is offered, the online button moves right of it.
constexpr double kCommitViewPayLeftX = 10;
constexpr double kCommitViewPayRightX = 150;
constexpr double kCommitViewPayButtonWidth = 100;
// Side of the square selection mark inside each pay button.
constexpr double kCommitViewMarkSize = 20;

// The checks treat a start-time title equal to this as not chosen.
const QString kCommitViewStartTimePrompt = QStringLiteral("套餐生效时间");
// Only these two delivery names can change the pay choices, and only they map to a delivery type
// in the form.
const QString kCommitViewMailDelivery = QStringLiteral("邮寄快递");
const QString kCommitViewHomeDelivery = QStringLiteral("上门配送");

// Colours are written as hex text and turned into colours by the components factory.
QColor commitViewColor(const char *hex) {
  return ComponentsFactory::createColorByHex(QString::fromLatin1(hex));
}

// The null value the form sends for a field that has nothing, as opposed to an empty text.
QVariant commitViewNull() { return QVariant::fromValue(nullptr); }

// A text value of a dictionary; absent, null or not text gives the empty text.
QString commitViewText(const QVariantMap &map, const char *key) {
  return ReplyValues::textOf(map.value(QString::fromLatin1(key)));
}

// The value itself when there is one, JSON null otherwise.
QVariant commitViewTextOrNull(const QVariantMap &map, const char *key) {
  // Maps and lists also count as no value. Anything else is sent as text, so a number 110 becomes
  // "110".
  const QVariant value = map.value(QString::fromLatin1(key));
  if (ReplyValues::isNothing(value) || ReplyValues::isMap(value) || ReplyValues::isList(value))
    return commitViewNull();
  return value.toString();
}

// The selected or normal mark image shown inside the pay choices.
Image commitViewMark(bool selected) {
  return Image::named(selected ? QStringLiteral("fs_main_login_selected")
                               : QStringLiteral("fs_main_login_normal"));
}

// Contract phone, number card and broadband forms show the name and ID-number rows. The agreement
// types below are a subset of these, so every form with the agreement also has the customer rows.
bool commitViewHasCustomer(int type) {
  return type == ProductModule::kContractPhone || type == ProductModule::kNumberCard ||
         type == ProductModule::kBroadband;
}
bool commitViewHasAgreement(int type) {
  return type == ProductModule::kContractPhone || type == ProductModule::kNumberCard;
}

}  // namespace

// A phone sold with a chosen number gets the contract-phone form; every other case keeps its
// module. For example, (kPhone, true) gives kContractPhone, and (kPhone, false) gives kPhone.
int CommitView::formTypeFor(int module, bool numberChosen) {
  return module == ProductModule::kPhone && numberChosen ? ProductModule::kContractPhone : module;
}

CommitView::CommitView(const QRectF &frame, int productType, QWidget *parent)
    : View(frame, parent), myType_(productType) {
  setBackgroundColor(commitViewColor("#efeff4"));
  const double width = frame.width();
  // The scroll area stops above the footer, which is added last over the bottom kFooterHeight of
  // the view.
  scrollView_ = new ScrollView(QRectF(0, 0, width, frame.height() - kFooterHeight));
  scrollView_->setBackgroundColor(commitViewColor("#efeff4"));
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setDelegate(this);
  addSubview(scrollView_);

  // packageModes_ and pkgDataArray_ are kept index for index, so a picker row number picks the
  // mode with the same index.
  const QVariantList modes = PackManager::shareInstance().packageModes();
  for (const QVariant &mode : modes) {
    packageModes_.append(mode);
    pkgDataArray_.append(commitViewText(mode.toMap(), "codeName"));
  }
  // The first mode is the one the start-time button shows at first. With no modes, value(0) gives
  // an empty map and the remark is empty.
  codeRemark_ = commitViewText(packageModes_.value(0).toMap(), "codeRemark");

  // The broadband form starts 5 below the top; the others start at 0.
  double y = myType_ == ProductModule::kBroadband ? 5 : 0;
  if (commitViewHasCustomer(myType_)) y = buildCustomerSection(y);
  if (commitViewHasAgreement(myType_)) y = buildAgreementSection(y);
  // Broadband asks only for a contact phone; the other forms ask for a receiver's name and phone.
  // Both use kPhoneFieldTag, so the checks and the form read the phone the same way.
  y = myType_ == ProductModule::kBroadband ? buildContactSection(y) : buildReceiverSection(y);
  y = buildDeliverySection(y);
  y = buildPaySection(y);
  y = buildInvoiceSection(y);
  y = buildRemarkSection(y);
  // The content height is the bottom of the last section, so the whole form can be scrolled into
  // view.
  scrollView_->setContentSize(QSizeF(width, y));
  buildFooter();

  // The receiver is most often the customer.
  TextField *name = field(kNameFieldTag);
  if (name != nullptr) {
    // Broadband has a name row but no receiver row, so there the copy finds no field and does
    // nothing. Elsewhere each change of the name replaces whatever the receiver field holds.
    connect(name, &TextField::textChanged, this, [this](const QString &text) {
      if (TextField *receiver = field(kReceiverNameFieldTag)) receiver->setText(text);
    });
  }

  // A keyboard panel's height may be told after editing began.
  NotificationCenter::defaultCenter().addObserver_name_object(
      this, Keyboard::willShowNotification, nullptr, [this](const NotificationCenter::Notification &) {
        // Only a text field inside the form's scroll area is moved for; the first responder may be
        // any other view.
        auto *input = qobject_cast<TextField *>(Responder::firstResponderView());
        if (input != nullptr && scrollView_ != nullptr && scrollView_->isAncestorOf(input))
          slideForm(keyboardShift(input->tag()));
      });
}

CommitView::~CommitView() = default;

// ----- building -----

View *CommitView::addRow(double y, double height) {
  // Rows are white and sit in the scroll area on the grey background, so the gaps between them
  // show as separators.
  auto *row = new View(QRectF(0, y, frame().width(), height));
  row->setBackgroundColor(Qt::white);
  scrollView_->addSubview(row);
  return row;
}

// Returns the y just below the separator, where the next row starts.
double CommitView::addSeparator(double y, double height) {
  auto *line = new View(QRectF(0, y, frame().width(), height));
  line->setBackgroundColor(commitViewColor("#efeff4"));
  scrollView_->addSubview(line);
  return y + height;
}

// Every field reports its editing to this view, which is how the form slides for the keyboard.
// Each field shows a Done key that ends editing.
TextField *CommitView::addField(View *row, const QRectF &frame, int tag, const QString &placeholder) {
  auto *input = new TextField(frame);
  input->setTag(tag);
  input->setPlaceholder(placeholder);
  input->setFont(Font::systemFont(kCommitViewFieldFont));
  input->setClearButtonMode(TextField::ViewMode::WhileEditing);
  input->setReturnKeyType(TextField::ReturnKeyType::Done);
  input->setDelegate(this);
  row->addSubview(input);
  return input;
}

double CommitView::buildCustomerSection(double y) {
  const double width = frame().width();
  View *nameRow = addRow(y, kRowHeight);
  addField(nameRow, QRectF(10, 0, width - 20, kRowHeight), kNameFieldTag, QStringLiteral("请输入姓名"));
  y = addSeparator(y + kRowHeight, kCommitViewThinSeparator);
  View *idRow = addRow(y, kRowHeight);
  addField(idRow, QRectF(10, 0, width - 20, kRowHeight), kIdNumberFieldTag, QStringLiteral("请输入身份证号"))
      ->setKeyboardType(TextField::KeyboardType::NumbersAndPunctuation);
  // The wide gap closes the section; the next section starts at the returned y.
  return addSeparator(y + kRowHeight, kCommitViewWideSeparator);
}

double CommitView::buildAgreementSection(double y) {
  const double width = frame().width();
  View *agreementRow = addRow(y, kRowHeight);
  // The agreement switch starts off, and the checks refuse the order until it is turned on.
  auto *agree = new Switch(QRectF(10, (kRowHeight - Switch::kHeight) / 2, Switch::kWidth, Switch::kHeight));
  agree->setTag(kAgreementSwitchTag);
  agree->setOn(false);
  agreementRow->addSubview(agree);
  const QString linkTitle = QStringLiteral("《Veltra移动用户入网协议》");
  const QFont linkFont = Font::systemFont(15);
  // The link is as wide as its title plus 4, but never wider than the row leaves after its x of 70
  // and a 10 margin. For a row 320 wide it is at most 240.
  auto *link =
      new Button(QRectF(70, 0, std::min(width - 80, Label::textWidth(linkTitle, linkFont) + 4), kRowHeight));
  link->setTag(kAgreementLinkTag);
  link->setTitle(linkTitle);
  link->setTitleFont(linkFont);
  link->setTitleColor(commitViewColor("#1f6fd6"));
  connect(link, &Button::touchUpInside, this, &CommitView::protocolClicked);
  agreementRow->addSubview(link);
  y = addSeparator(y + kRowHeight, kCommitViewThinSeparator);

  View *timeRow = addRow(y, kRowHeight);
  auto *label = new Label(QRectF(10, 0, 110, kRowHeight));
  label->setText(QStringLiteral("套餐生效时间:"));
  label->setFont(Font::systemFont(kCommitViewFieldFont));
  timeRow->addSubview(label);
  auto *startTime = new Button(QRectF(120, 0, width - 130, kRowHeight));
  startTime->setTag(kStartTimeButtonTag);
  startTime->setTitleFont(Font::systemFont(kCommitViewFieldFont));
  startTime->setTitleColor(commitViewColor("#333333"));
  startTime->setTitleColor(commitViewColor("#333333"), Button::Disabled);
  // The button shows the first mode's name. With no modes it stays without a title, which the
  // checks treat as not chosen.
  if (!pkgDataArray_.isEmpty()) startTime->setTitle(pkgDataArray_.first());
  // One mode leaves nothing to choose.
  startTime->setEnabled(packageModes_.size() != 1);
  connect(startTime, &Button::touchUpInside, this, &CommitView::startTimeClicked);
  timeRow->addSubview(startTime);
  return addSeparator(y + kRowHeight, kCommitViewWideSeparator);
}

double CommitView::buildContactSection(double y) {
  View *row = addRow(y, kRowHeight);
  addField(row, QRectF(10, 0, frame().width() - 20, kRowHeight), kPhoneFieldTag,
           QStringLiteral("请输入联系人手机号码"));
  return addSeparator(y + kRowHeight, kCommitViewWideSeparator);
}

double CommitView::buildReceiverSection(double y) {
  const double width = frame().width();
  View *nameRow = addRow(y, kRowHeight);
  addField(nameRow, QRectF(10, 0, width - 20, kRowHeight), kReceiverNameFieldTag,
           QStringLiteral("请输入收货人姓名"));
  y = addSeparator(y + kRowHeight, kCommitViewThinSeparator);
  View *phoneRow = addRow(y, kRowHeight);
  addField(phoneRow, QRectF(10, 0, width - 20, kRowHeight), kPhoneFieldTag,
           QStringLiteral("请输入收货人手机号码"))
      ->setKeyboardType(TextField::KeyboardType::NumbersAndPunctuation);
  return addSeparator(y + kRowHeight, kCommitViewWideSeparator);
}

double CommitView::buildDeliverySection(double y) {
  const double width = frame().width();
  const double half = width / 2;
  View *choiceRow = addRow(y, kRowHeight);
  // The area and delivery-mode buttons share a row, each taking half its width. The disabled
  // colour keeps the area's text readable after initAreaData locks it.
  const auto choiceButton = [&](const QRectF &rect, int tag, const QString &title) {
    auto *choice = new Button(rect);
    choice->setTag(tag);
    choice->setTitle(title);
    choice->setTitleFont(Font::systemFont(kCommitViewFieldFont));
    choice->setTitleColor(commitViewColor("#333333"));
    choice->setTitleColor(commitViewColor("#333333"), Button::Disabled);
    choiceRow->addSubview(choice);
    return choice;
  };
  // Both buttons start with their prompt titles, which the checks read as not chosen.
  Button *area = choiceButton(QRectF(0, 0, half, kRowHeight), kAreaButtonTag, kAreaPrompt);
  connect(area, &Button::touchUpInside, this, &CommitView::areaClicked);
  Button *mode =
      choiceButton(QRectF(half, 0, width - half, kRowHeight), kDeliveryModeButtonTag, kDeliveryModePrompt);
  connect(mode, &Button::touchUpInside, this, &CommitView::deliveryModeClicked);
  auto *divider = new View(QRectF(half, 10, 1, kRowHeight - 20));
  divider->setBackgroundColor(commitViewColor("#e3e3e8"));
  // The divider ignores taps so they reach the buttons beside it.
  divider->setUserInteractionEnabled(false);
  choiceRow->addSubview(divider);
  y = addSeparator(y + kRowHeight, kCommitViewThinSeparator);

  View *addressRow = addRow(y, kRowHeight);
  addField(addressRow, QRectF(10, 0, width - 20, kRowHeight), kAddressFieldTag,
           QStringLiteral("请输入详细地址"));
  return addSeparator(y + kRowHeight, kCommitViewWideSeparator);
}

double CommitView::buildPaySection(double y) {
  View *row = addRow(y, kCommitViewTallSection);
  auto *label = new Label(QRectF(10, 0, frame().width() - 20, kRowHeight));
  label->setText(QStringLiteral("支付方式"));
  label->setFont(Font::systemFont(kCommitViewFieldFont));
  row->addSubview(label);
  const auto payButton = [&](int tag, int markTag, const QString &title, bool selected) {
    // Both pay buttons are made at the same left spot; deliveryModeConfirmed places them once
    // on-delivery payment is offered.
    auto *pay = new Button(QRectF(kCommitViewPayLeftX, kRowHeight, kCommitViewPayButtonWidth, kRowHeight));
    pay->setTag(tag);
    pay->setTitle(title);
    pay->setTitleFont(Font::systemFont(15));
    pay->setTitleColor(commitViewColor("#333333"));
    // The left inset of the mark's size plus 4 keeps the title clear of the mark drawn at the
    // button's left edge.
    pay->setContentEdgeInsets({0, kCommitViewMarkSize + 4, 0, 0});
    pay->setSelected(selected);
    auto *mark = new ImageView(
        QRectF(0, (kRowHeight - kCommitViewMarkSize) / 2, kCommitViewMarkSize, kCommitViewMarkSize));
    mark->setTag(markTag);
    mark->setImage(commitViewMark(selected));
    pay->addSubview(mark);
    row->addSubview(pay);
    return pay;
  };
  // Online payment is selected at first, with its mark set to match.
  Button *online = payButton(kOnlineButtonTag, kOnlineMarkTag, QStringLiteral("网上支付"), true);
  connect(online, &Button::touchUpInside, this, &CommitView::onlinePayClicked);
  // Offered once a delivery mode allows it.
  Button *onDelivery = payButton(kOnDeliveryButtonTag, kOnDeliveryMarkTag, QStringLiteral("货到付款"), false);
  onDelivery->setHidden(true);
  connect(onDelivery, &Button::touchUpInside, this, &CommitView::onDeliveryPayClicked);
  return addSeparator(y + kCommitViewTallSection, kCommitViewWideSeparator);
}

double CommitView::buildInvoiceSection(double y) {
  View *row = addRow(y, kRowHeight);
  auto *label = new Label(QRectF(10, 0, 70, kRowHeight));
  label->setText(QStringLiteral("发票信息"));
  label->setFont(Font::systemFont(kCommitViewFieldFont));
  row->addSubview(label);
  addField(row, QRectF(90, 0, frame().width() - 100, kRowHeight), kInvoiceFieldTag,
           QStringLiteral("公司名称或个人姓名，可不填"));
  return addSeparator(y + kRowHeight, kCommitViewWideSeparator);
}

double CommitView::buildRemarkSection(double y) {
  View *row = addRow(y, kCommitViewTallSection);
  addField(row, QRectF(10, 0, frame().width() - 20, kRowHeight), kRemarkFieldTag,
           QStringLiteral("订单备注，限100个字以内"));
  // The last section has no separator below it; the remark row's extra height ends the content.
  return y + kCommitViewTallSection;
}

double CommitView::buildPhotoSection(double y) {
  const double width = frame().width();
  // A 50-high notice above the photo pages, on the grey background.
  auto *hint = new Label(QRectF(10, y, width - 20, 50));
  hint->setText(QStringLiteral("按照公安部、工信部实名制要求，为保障用户的合法权益，请机主上传本人身份证！"));
  hint->setFont(Font::systemFont(14));
  hint->setTextColor(commitViewColor("#666666"));
  hint->setBackgroundColor(commitViewColor("#efeff4"));
  hint->setNumberOfLines(0);
  scrollView_->addSubview(hint);
  y += 50;

  // Two pages, each the width of the view, with the front ID side on the first and the back on the
  // second. Paging stops on one side at a time.
  auto *pages = new ScrollView(QRectF(0, y, width, kCommitViewPhotoPagesHeight));
  pages->setTag(kPhotoPagesTag);
  pages->setPagingEnabled(true);
  pages->setShowsHorizontalScrollIndicator(false);
  pages->setContentSize(QSizeF(width * 2, kCommitViewPhotoPagesHeight));
  pages->setBackgroundColor(Qt::white);
  const auto photoButton = [&](int page, int tag, int markTag, const QString &title) {
    auto *photo = new Button(QRectF(page * width + 20, 10, width - 40, kCommitViewPhotoPagesHeight - 20));
    photo->setTag(tag);
    photo->setTitle(title);
    photo->setTitleFont(Font::systemFont(14));
    photo->setTitleColor(commitViewColor("#666666"));
    // The top inset of 120 sets the title below the camera mark, which starts 10 from the top.
    photo->setContentEdgeInsets({120, 0, 0, 0});
    const Image camera = Image::named(QStringLiteral("btn_order_photo_n"));
    // Without the camera image, a 150 by 100 box is kept for the mark, so the layout stays the
    // same.
    const QSizeF size = camera.isNull() ? QSizeF(150, 100) : camera.size();
    auto *mark =
        new ImageView(QRectF((photo->frame().width() - size.width()) / 2, 10, size.width(), size.height()));
    mark->setTag(markTag);
    mark->setImage(camera);
    photo->addSubview(mark);
    // Either side's button asks the target to open the camera; the call does not say which side
    // was tapped.
    connect(photo, &Button::touchUpInside, this, [this] {
      if (CommitDelegate *screen = target()) screen->showCamera();
    });
    pages->addSubview(photo);
  };
  photoButton(0, kPhotoFrontButtonTag, kPhotoFrontMarkTag, QStringLiteral("上传本人身份证正面"));
  photoButton(1, kPhotoBackButtonTag, kPhotoBackMarkTag, QStringLiteral("上传本人身份证反面"));
  scrollView_->addSubview(pages);
  // The section is placed at the y given and returns the bottom below its separator.
  return addSeparator(y + kCommitViewPhotoPagesHeight, kCommitViewWideSeparator);
}

void CommitView::buildFooter() {
  const double width = frame().width();
  auto *footer = new View(QRectF(0, frame().height() - kFooterHeight, width, kFooterHeight));
  footer->setBackgroundColor(Qt::white);
  // Parts the footer from a white row scrolled beneath it.
  auto *topLine = new View(QRectF(0, 0, width, 1));
  topLine->setBackgroundColor(commitViewColor("#e3e3e8"));
  footer->addSubview(topLine);
  auto *label = new Label(QRectF(10, 0, 60, kFooterHeight));
  label->setText(QStringLiteral("实付款"));
  label->setFont(Font::systemFont(kCommitViewFieldFont));
  footer->addSubview(label);
  // The amount label ends at width - 130, 10 before the commit button's left edge at width - 120.
  payMoneyLab_ = new Label(QRectF(70, 0, width - 200, kFooterHeight));
  payMoneyLab_->setTag(kAmountLabelTag);
  payMoneyLab_->setTextColor(commitViewColor("#ff7e0c"));
  payMoneyLab_->setFont(Font::systemFont(18));
  footer->addSubview(payMoneyLab_);
  // The commit button is inset 12 above and below inside the footer.
  auto *commit = new Button(QRectF(width - 120, 12, 110, kFooterHeight - 24));
  commit->setTag(kCommitButtonTag);
  commit->setTitle(QStringLiteral("去结算"));
  commit->setTitleFont(Font::systemFont(17));
  commit->setTitleColor(Qt::white);
  commit->setBackgroundColor(commitViewColor("#ff7e0c"));
  commit->setCornerRadius(4);
  connect(commit, &Button::touchUpInside, this, &CommitView::commitClicked);
  footer->addSubview(commit);
  addSubview(footer);
}

// ----- lookups -----

TextField *CommitView::field(int tag) const {
  // Fields are looked up only inside the scroll area. The result is null when the tag is absent or
  // does not belong to a text field.
  return scrollView_ ? qobject_cast<TextField *>(scrollView_->viewWithTag(tag)) : nullptr;
}

Button *CommitView::button(int tag) const {
  // Buttons are looked up in the whole view, footer included. A tag this form lacks, such as the
  // start-time button on a broadband form, gives null.
  return qobject_cast<Button *>(const_cast<CommitView *>(this)->viewWithTag(tag));
}

// A missing field reads as the empty text, so the checks treat it like an untyped field.
QString CommitView::fieldText(int tag) const {
  TextField *input = field(tag);
  return input ? input->text() : QString();
}

QString CommitView::buttonTitle(int tag) const {
  Button *choice = button(tag);
  // The checks compare the normal-state title with the prompts, so a button whose title was never
  // set reads as empty.
  return choice ? choice->titleForState(Button::Normal) : QString();
}

// ----- what the screen sets -----

void CommitView::updataPriceinfo(const QString &amount) {
  // The amount is shown as given with "元" after it: "99.00" shows as "99.00元".
  if (payMoneyLab_) payMoneyLab_->setText(amount + QStringLiteral("元"));
}

// Leaves the button enabled, so the area can still be picked again.
void CommitView::updateAreaData(const QString &area) {
  if (Button *choice = button(kAreaButtonTag)) choice->setTitle(area);
}

// Unlike updateAreaData, this disables the button so the area cannot be picked again.
void CommitView::initAreaData(const QString &area) {
  Button *choice = button(kAreaButtonTag);
  if (choice == nullptr) return;
  choice->setTitle(area);
  choice->setEnabled(false);
}

void CommitView::setNeedUploadIDCardBack() {
  auto *pages = qobject_cast<ScrollView *>(viewWithTag(kPhotoPagesTag));
  // Scrolls one page width to the right, onto the back side. Before the photo section is added, it
  // finds no pages and does nothing.
  if (pages != nullptr) pages->setContentOffset_animated(QPointF(pages->frame().width(), 0), true);
}

void CommitView::addPhotoSection() {
  // Builds the photo section under the current content and stretches the content to its bottom, so
  // it comes after the remark row.
  const double bottom = buildPhotoSection(scrollView_->contentSize().height());
  scrollView_->setContentSize(QSizeF(scrollView_->contentSize().width(), bottom));
}

void CommitView::showIDCardPhoto(const QImage &photo, bool back) {
  // Behind the title, over the whole button: as its image it would sit
  // squeezed beside the title, below where the mark was.
  if (Button *side = button(back ? kPhotoBackButtonTag : kPhotoFrontButtonTag))
    side->setBackgroundImage(Image(photo, 1.0));
  // The camera mark is hidden so it does not cover the photo.
  if (auto *mark = qobject_cast<ImageView *>(viewWithTag(back ? kPhotoBackMarkTag : kPhotoFrontMarkTag)))
    mark->setHidden(true);
}

// ----- keyboard -----

void CommitView::closeKeyboard() {
  // Ends editing in each listed field this form has; fields missing from the form are skipped.
  for (const int tag : {kNameFieldTag, kIdNumberFieldTag, kPhoneFieldTag, kAddressFieldTag, kInvoiceFieldTag,
                        kRemarkFieldTag}) {
    if (TextField *input = field(tag)) input->resignFirstResponder();
  }
}

// The shifts make room for a phone's keyboard: never more than a panel
// covers of the window, so on a desktop nothing moves.
double CommitView::keyboardShift(int fieldTag) const {
  double phoneShift = 0;
  // Fields lower in the form get a larger shift, and the contract-phone form gets the largest. For
  // example, a number-card form's remark field asks 200: with a panel covering 260 it moves 200,
  // with one covering 180 only 180. Fields not listed here do not move the form.
  switch (fieldTag) {
    case kAddressFieldTag:
    case kInvoiceFieldTag:
      phoneShift = myType_ == ProductModule::kContractPhone ? 230 : 150;
      break;
    case kRemarkFieldTag:
      phoneShift = myType_ == ProductModule::kContractPhone ? 230 : 200;
      break;
    case kReceiverNameFieldTag:
    case kPhoneFieldTag:
      phoneShift =
          myType_ == ProductModule::kContractPhone || myType_ == ProductModule::kNumberCard ? 150 : 0;
      break;
    default:
      break;
  }
  return std::min(phoneShift, Keyboard::coveredHeight());
}

void CommitView::slideForm(double shift) {
  // The animation runs later, so the scroll area is held by a guarded pointer and skipped if it
  // has gone.
  QPointer<ScrollView> area = scrollView_;
  if (!area) return;
  View::animateWithDuration_animations(kCommitViewSlideSeconds, [area, shift] {
    if (!area) return;
    QRectF rect = area->frame();
    // Only the top moves: a shift of 230 puts the scroll area's top at -230, and a shift of 0
    // returns it to the top of the view.
    rect.moveTop(-shift);
    area->setFrame(rect);
  });
}

// Dragging the form ends any editing in it, so the keyboard is put away.
void CommitView::scrollViewWillBeginDragging(ScrollView & /*scrollView*/) { endEditing(true); }

// Slides by the field's shift as soon as editing starts; the keyboard notice may slide again once
// the panel's height is known.
void CommitView::textFieldDidBeginEditing(TextField &input) { slideForm(keyboardShift(input.tag())); }

void CommitView::textFieldDidEndEditing(TextField & /*input*/) { slideForm(0); }

// The Done key ends editing and puts the form back at once.
bool CommitView::textFieldShouldReturn(TextField &input) {
  input.resignFirstResponder();
  slideForm(0);
  return true;
}

// ----- buttons -----

void CommitView::protocolClicked() {
  const QString name = fieldText(kNameFieldTag);
  // The agreement page needs the customer's name, so the name must be typed before the link opens
  // it.
  if (name.isEmpty()) {
    showCheckFailure(QStringLiteral("请先输入身份证名称！"));
    return;
  }
  if (CommitDelegate *screen = target())
    screen->showProtocal({{QStringLiteral("name"), name}, {QStringLiteral("codeRemark"), codeRemark_}});
}

void CommitView::areaClicked() {
  closeKeyboard();
  if (CommitDelegate *screen = target()) screen->requestAreaData();
}

void CommitView::startTimeClicked() {
  closeKeyboard();
  if (packageModes_.isEmpty()) return;
  QList<DataDictionary_back_cart_item> rows;
  for (int i = 0; i < pkgDataArray_.size(); ++i) {
    DataDictionary_back_cart_item row;
    // Each row's code is its index, so the picker's answer indexes packageModes_ and pkgDataArray_
    // alike.
    row.setITEM_CODE(QString::number(i));
    row.setITEM_NAME(pkgDataArray_.at(i));
    rows.append(row);
  }
  // The picker answers later; the guarded pointer drops the answer if this view is gone by then.
  QPointer<CommitView> self(this);
  pickerSheet_ =
      new QVRCommonPickerView(QStringLiteral("选择套餐"), false, rows, 1, QString(), {}, [self](qint64 row) {
        if (self) self->startTimeConfirmed(row);
      });
  pickerSheet_->show();
}

void CommitView::startTimeConfirmed(qint64 row) {
  // A row outside the mode list is ignored.
  if (row < 0 || row >= packageModes_.size()) return;
  const QVariantMap mode = packageModes_.at(static_cast<int>(row)).toMap();
  if (Button *startTime = button(kStartTimeButtonTag)) startTime->setTitle(commitViewText(mode, "codeName"));
  // The chosen mode's remark is what the agreement link sends from now on.
  codeRemark_ = commitViewText(mode, "codeRemark");
}

void CommitView::deliveryModeClicked() {
  closeKeyboard();
  // With no delivery modes known, the tap opens nothing.
  if (deliveryList_.isEmpty()) return;
  QList<DataDictionary_back_cart_item> rows;
  for (const QVariant &mode : deliveryList_) {
    DataDictionary_back_cart_item row;
    // Every row gets the code "0"; the answer is used as a row index into deliveryList_.
    row.setITEM_CODE(QStringLiteral("0"));
    row.setITEM_NAME(commitViewText(mode.toMap(), "deliveryName"));
    rows.append(row);
  }
  QPointer<CommitView> self(this);
  pickerSheet_ =
      new QVRCommonPickerView(QStringLiteral("配送方式"), false, rows, 0, QString(), {}, [self](qint64 row) {
        if (self) self->deliveryModeConfirmed(row);
      });
  pickerSheet_->show();
}

void CommitView::deliveryModeConfirmed(qint64 row) {
  if (row < 0 || row >= deliveryList_.size()) return;
  const QVariantMap mode = deliveryList_.at(static_cast<int>(row)).toMap();
  const QString name = commitViewText(mode, "deliveryName");
  if (Button *choice = button(kDeliveryModeButtonTag)) choice->setTitle(name);
  // Only mail and home delivery change the pay choices. For any other mode only the title changes,
  // and the pay buttons stay as they were.
  if (name != kCommitViewMailDelivery && name != kCommitViewHomeDelivery) return;
  Button *online = button(kOnlineButtonTag);
  Button *onDelivery = button(kOnDeliveryButtonTag);
  if (online == nullptr || onDelivery == nullptr) return;
  const QVariant payTypes = mode.value(QStringLiteral("payTypeList"));
  // A pay-type list of exactly one entry is taken as online only. Two entries, or a value that is
  // not a list, offer both: ["1","2"] puts on-delivery at x 10 and online at x 150.
  const bool onlineOnly = ReplyValues::isList(payTypes) && payTypes.toList().size() == 1;
  QRectF onlineFrame = online->frame();
  QRectF onDeliveryFrame = onDelivery->frame();
  if (onlineOnly) {
    onDelivery->setHidden(true);
    onlineFrame.moveLeft(kCommitViewPayLeftX);
    // A hidden choice must not stay in force: back to paying online.
    payType_ = kPayOnline;
    online->setSelected(true);
    onDelivery->setSelected(false);
    if (auto *onlineMark = qobject_cast<ImageView *>(viewWithTag(kOnlineMarkTag)))
      onlineMark->setImage(commitViewMark(true));
    if (auto *onDeliveryMark = qobject_cast<ImageView *>(viewWithTag(kOnDeliveryMarkTag)))
      onDeliveryMark->setImage(commitViewMark(false));
  } else {
    onDelivery->setHidden(false);
    onDeliveryFrame.moveLeft(kCommitViewPayLeftX);
    onlineFrame.moveLeft(kCommitViewPayRightX);
  }
  // In the online-only case on-delivery keeps its old frame but is hidden.
  online->setFrame(onlineFrame);
  onDelivery->setFrame(onDeliveryFrame);
}

void CommitView::onlinePayClicked() {
  Button *online = button(kOnlineButtonTag);
  if (online == nullptr) return;
  // A tap toggles the button. Selecting it sets payType_ to online and clears the other mark;
  // deselecting clears only its own mark and leaves payType_ unchanged.
  online->setSelected(!online->isSelected());
  auto *ownMark = qobject_cast<ImageView *>(viewWithTag(kOnlineMarkTag));
  auto *otherMark = qobject_cast<ImageView *>(viewWithTag(kOnDeliveryMarkTag));
  if (online->isSelected()) {
    payType_ = kPayOnline;
    if (ownMark) ownMark->setImage(commitViewMark(true));
    if (otherMark) otherMark->setImage(commitViewMark(false));
  } else if (ownMark) {
    ownMark->setImage(commitViewMark(false));
  }
}

void CommitView::onDeliveryPayClicked() {
  Button *onDelivery = button(kOnDeliveryButtonTag);
  if (onDelivery == nullptr) return;
  // The same toggle for on-delivery: selecting it sets payType_ to on-delivery and clears the
  // online mark.
  onDelivery->setSelected(!onDelivery->isSelected());
  auto *ownMark = qobject_cast<ImageView *>(viewWithTag(kOnDeliveryMarkTag));
  auto *otherMark = qobject_cast<ImageView *>(viewWithTag(kOnlineMarkTag));
  if (onDelivery->isSelected()) {
    payType_ = kPayOnDelivery;
    if (ownMark) ownMark->setImage(commitViewMark(true));
    if (otherMark) otherMark->setImage(commitViewMark(false));
  } else if (ownMark) {
    ownMark->setImage(commitViewMark(false));
  }
}

// ----- checks and the form -----

QString CommitView::firstFailedCheck() const {
  // Returns the message of the first check that fails, or the empty text when all pass. The order
  // decides which message shows when several fields are wrong.
  const bool agreementType = commitViewHasAgreement(myType_);
  if (agreementType) {
    auto *agree = qobject_cast<Switch *>(const_cast<CommitView *>(this)->viewWithTag(kAgreementSwitchTag));
    if (agree == nullptr || !agree->isOn()) return QStringLiteral("请同意《Veltra移动用户入网协议》");
    const QString startTime = buttonTitle(kStartTimeButtonTag);
    // An empty title also counts as not chosen, as on a form with no package modes.
    if (startTime.isEmpty() || startTime == kCommitViewStartTimePrompt)
      return QStringLiteral("请选择套餐生效时间!");
  }
  // Only a type that shows the customer's fields can fill them in.
  if (commitViewHasCustomer(myType_)) {
    if (fieldText(kNameFieldTag).isEmpty()) return QStringLiteral("请手动输入身份证名称！");
    if (fieldText(kIdNumberFieldTag).isEmpty()) return QStringLiteral("请手动输入身份证号码！");
  }
  // Broadband has no receiver row, so only the other forms need a receiver name.
  if (myType_ != ProductModule::kBroadband && fieldText(kReceiverNameFieldTag).isEmpty())
    return QStringLiteral("请输入收货人名称！");
  const QString phone = fieldText(kPhoneFieldTag);
  if (phone.isEmpty()) return QStringLiteral("请输入联系方式！");
  // The phone must be exactly 11 characters, counted as UTF-16 units; nothing here checks that
  // they are digits.
  if (phone.size() != 11) return QStringLiteral("联系电话输入有误！");
  const QString area = buttonTitle(kAreaButtonTag);
  if (area.isEmpty() || area == kAreaPrompt) return QStringLiteral("请选择配送地区！");
  const QString mode = buttonTitle(kDeliveryModeButtonTag);
  if (mode.isEmpty() || mode == kDeliveryModePrompt) return QStringLiteral("请选择配送方式！");
  if (fieldText(kAddressFieldTag).isEmpty()) return QStringLiteral("请输入详细收货地址！");
  // The city and county come from passParams' shared parameters, which this view only reads. Both
  // must be present even when the area button already shows a name.
  const QVariantMap &shared = passParams::sharePassParams().params();
  if (ReplyValues::isNothing(shared.value(QStringLiteral("cityCode"))) ||
      ReplyValues::isNothing(shared.value(QStringLiteral("countryCode"))))
    return QStringLiteral("请先选择收货地址！");
  // Empty means every check passed.
  return QString();
}

void CommitView::showCheckFailure(const QString &text) {
  ComponentsFactory::showSimpleAlertView(text, ComponentsFactory::NoticeButton::Cancel);
}

void CommitView::commitClicked() {
  const QString failure = firstFailedCheck();
  if (!failure.isEmpty()) {
    showCheckFailure(failure);
    return;
  }
  // The form is built only after the checks pass, so the target gets only a checked form.
  if (CommitDelegate *screen = target()) screen->commitRequestData(formDictionary());
}

QVariantMap CommitView::formDictionary() const {
  const QVariantMap &shared = passParams::sharePassParams().params();
  // A missing city or county gives an empty map, and so the empty text or null for each of its
  // fields.
  const QVariantMap city = shared.value(QStringLiteral("cityCode")).toMap();
  const QVariantMap county = shared.value(QStringLiteral("countryCode")).toMap();

  QVariantMap address;
  // The broadband form sends no receiver-name key at all, rather than a null one.
  if (myType_ != ProductModule::kBroadband)
    address.insert(QStringLiteral("name"), fieldText(kReceiverNameFieldTag));
  address.insert(QStringLiteral("phoneNum"), fieldText(kPhoneFieldTag));
  // The city id is always text, possibly empty, while the county id and both names are null when
  // absent.
  address.insert(QStringLiteral("cityId"), commitViewText(city, "resAreaCode"));
  address.insert(QStringLiteral("cityName"), commitViewTextOrNull(city, "areaName"));
  address.insert(QStringLiteral("countryId"), commitViewTextOrNull(county, "areaCode"));
  address.insert(QStringLiteral("countryName"), commitViewTextOrNull(county, "areaName"));
  address.insert(QStringLiteral("address"), fieldText(kAddressFieldTag));
  // The address block carries its class name, taken from CreateOrderMessage, under "@class".
  address.insert(QStringLiteral("@class"), CreateOrderMessage::memberClassName(QStringLiteral("AddrInfo")));

  QVariantMap product;
  product.insert(QStringLiteral("invoiceInfo"), fieldText(kInvoiceFieldTag));
  const bool customer = commitViewHasCustomer(myType_);
  product.insert(QStringLiteral("certName"),
                 customer ? QVariant(fieldText(kNameFieldTag)) : commitViewNull());
  product.insert(QStringLiteral("certNum"),
                 customer ? QVariant(fieldText(kIdNumberFieldTag)) : commitViewNull());
  // Forms without the agreement send an empty mode code. Agreement forms map the start-time title,
  // so "半月开通" gives "03", and a title outside the table gives null.
  QVariant modeCode = QStringLiteral("");
  if (commitViewHasAgreement(myType_)) {
    static const QVariantMap codes = {
        {QStringLiteral("全月套餐"), QStringLiteral("02")},
        {QStringLiteral("全月开通"), QStringLiteral("02")},
        {QStringLiteral("半月套餐"), QStringLiteral("03")},
        {QStringLiteral("半月开通"), QStringLiteral("03")},
        {QStringLiteral("次月开通"), QStringLiteral("01")},
    };
    modeCode = codes.value(buttonTitle(kStartTimeButtonTag), commitViewNull());
  }
  product.insert(QStringLiteral("modeCode"), modeCode);
  product.insert(QStringLiteral("remark"), fieldText(kRemarkFieldTag));

  const QString deliveryName = buttonTitle(kDeliveryModeButtonTag);
  QVariant deliveryType = commitViewNull();
  // Mail delivery gives "1004", home delivery "1002", and any other mode null.
  if (deliveryName == kCommitViewMailDelivery) deliveryType = QStringLiteral("1004");
  if (deliveryName == kCommitViewHomeDelivery) deliveryType = QStringLiteral("1002");

  // Four blocks: the address, the product fields, the pay type wrapped in its own map, and the
  // delivery type wrapped the same way.
  return {
      {QStringLiteral("addrInfo"), address},
      {QStringLiteral("productInfo"), product},
      {QStringLiteral("payType"), QVariantMap{{QStringLiteral("payType"), payType_}}},
      {QStringLiteral("deliveryTypeInfo"), QVariantMap{{QStringLiteral("deliveryType"), deliveryType}}},
  };
}
