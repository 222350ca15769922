/*
 * Builds the phone insurance form: five text fields and a brand button in a scroll view, plus a
 * bottom bar holding "提交". The brand is picked from a sheet listing phoneTypeData(), and
 * showBrand() keeps phoneType_ and the button title in step. On submit, isComplete() checks every
 * field and the brand, then the texts are copied into a new InsuranceShowVC, which is pushed and
 * remembered in shownPage_. A tap anywhere on the root resigns every field, and so does opening
 * the brand sheet.
 */
#include "orders/InsuranceVC.h"

#include "orders/InsuranceShowVC.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "shell/AppDelegate.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/TitleBar.h"

// Serves as the brand button's title while no brand is chosen, and as the brand sheet's title.
const QString InsuranceVC::kBrandPlaceholder = QStringLiteral("手机品牌");

namespace {

const QColor kInsuranceBackground(240, 239, 245);
const QColor kInsuranceOrange(255, 127, 0);
// The row the brand sheet opens on: "联想".
constexpr qint64 kInsurancePreselectedBrand = 1;
// The down arrow's size and its gap to the brand button's right edge.
const QSizeF kInsuranceArrowSize(13, 8);
constexpr double kInsuranceArrowMargin = 10;

}  // namespace

InsuranceVC::InsuranceVC(QObject *parent) : PushedScreen(parent) {}

InsuranceVC::~InsuranceVC() = default;

const QStringList &InsuranceVC::phoneTypeData() {
  // Built once on first use. The sheet's rows, its preselected row and the row index its callback
  // returns all index this list, so reordering it changes which brand row 1 means.
  static const QStringList brands = {QStringLiteral("三星"),   QStringLiteral("联想"), QStringLiteral("酷派"),
                                     QStringLiteral("iphone"), QStringLiteral("华为"), QStringLiteral("HTC"),
                                     QStringLiteral("海信")};
  return brands;
}

void InsuranceVC::loadView() {
  setView(newScreenRoot());
  titleBar_ = addTitleBar(view(), this, QStringLiteral("手机意外保"), true, false, 1);

  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  scrollView_ = new ScrollView(QRectF(0, kTitleBarBottom, width, height - 100));
  scrollView_->setBackgroundColor(kInsuranceBackground);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setDelegate(this);
  view()->addSubview(scrollView_);

  const double fieldWidth = width - 20;
  // With kFieldHeight 33, the rows at y 24, 58 and 92 leave one point between one field and the
  // next.
  userName_ = addField(QRectF(10, 24, fieldWidth, kFieldHeight), QStringLiteral("客户姓名"));
  userPhoneNum_ = addField(QRectF(10, 58, fieldWidth, kFieldHeight), QStringLiteral("客户手机号码"));
  certNum_ = addField(QRectF(10, 92, fieldWidth, kFieldHeight), QStringLiteral("证件号码"));
  // The brand button and the model field share the row at y 133. With width 320 the button spans x
  // 10 to 140 and the field spans x 150 to 310, leaving a 10 point gap.
  addBrandButton(width);
  phoneName_ = addField(QRectF(width / 2 - 10, 133, width / 2, kFieldHeight), QStringLiteral("品牌型号"));
  imeiNub_ = addField(QRectF(10, 176, fieldWidth, kFieldHeight), QStringLiteral("手机IMEI号"));
  addBottomBar(width, height);

  // Fires tap(), which resigns all five fields, for any tap on the root that reaches it.
  view()->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer &) { tap(); }, this));
}

void InsuranceVC::viewWillAppear(bool /*animated*/) {
  // The screen draws its own title bar through addTitleBar, so the navigation bar is hidden on
  // every appearance.
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
}

TextField *InsuranceVC::addField(const QRectF &frame, const QString &placeholder) {
  auto *input = new TextField(frame);
  input->setPlaceholder(placeholder);
  input->setBackgroundColor(Qt::white);
  input->setCornerRadius(5);
  // Keeps the text off the rounded edge.
  input->setLeftView(new View(QRectF(0, 0, 8, frame.height())));
  input->setLeftViewMode(TextField::ViewMode::Always);
  // Makes textFieldShouldReturn close the keyboard when return is pressed in any field.
  input->setDelegate(this);
  scrollView_->addSubview(input);
  return input;
}

void InsuranceVC::addBrandButton(double width) {
  // With width 320 the frame is 130 wide. The arrow then sits at x 130 − 10 − 13 = 107 and y (33 −
  // 8) / 2 = 12.5.
  const QRectF frame(10, 133, width / 2 - 30, kFieldHeight);
  choosePhBtn_ = new Button(frame);
  choosePhBtn_->setBackgroundColor(Qt::white);
  choosePhBtn_->setCornerRadius(5);
  choosePhBtn_->setTitleFont(Font::systemFont(15));
  choosePhBtn_->addTarget(
      Button::Event::TouchUpInside, [this] { choosePhClicked(); }, this);
  // The arrow takes no touches: they reach the button beneath.
  auto *arrow =
      new ImageView(QRectF(QPointF(frame.width() - kInsuranceArrowMargin - kInsuranceArrowSize.width(),
                                   (frame.height() - kInsuranceArrowSize.height()) / 2),
                           kInsuranceArrowSize));
  arrow->setImage(Image::named(QStringLiteral("btn_content_down_n")));
  choosePhBtn_->addSubview(arrow);
  scrollView_->addSubview(choosePhBtn_);
  // Gives the button its black placeholder title and leaves phoneType_ empty. It has to come after
  // choosePhBtn_ is assigned, because showBrand writes to it.
  showBrand(std::nullopt);
}

void InsuranceVC::addBottomBar(double width, double height) {
  auto *bar = new View(QRectF(0, height - kBottomBarHeight, width, kBottomBarHeight));
  bar->setBackgroundColor(Qt::white);
  // Centres the button in the bar: (60 − 33) / 2 = 13.5 from the bar's top.
  sendButton_ = new Button(QRectF(30, (kBottomBarHeight - kFieldHeight) / 2, width - 60, kFieldHeight));
  sendButton_->setTitle(QStringLiteral("提交"));
  sendButton_->setTitleColor(Qt::white);
  sendButton_->setTitleFont(Font::systemFont(16));
  sendButton_->setBackgroundImage(Image::named(QStringLiteral("btn_alter_bg_p")).stretchable(8, 16));
  sendButton_->addTarget(
      Button::Event::TouchUpInside, [this] { sendClicked(); }, this);
  bar->addSubview(sendButton_);
  view()->addSubview(bar);
}

// Storing and showing the brand in one place keeps phoneType_ and the button title from
// disagreeing.
void InsuranceVC::showBrand(const std::optional<QString> &brand) {
  phoneType_ = brand;
  choosePhBtn_->setTitle(brand.value_or(kBrandPlaceholder));
  choosePhBtn_->setTitleColor(brand ? kInsuranceOrange : QColor(Qt::black));
}

void InsuranceVC::choosePhClicked() {
  // Closes any open keyboard before the sheet is shown.
  tap();
  // The sheet's callbacks may run after this page is gone; the guarded pointer turns them into
  // no-ops then.
  QPointer<InsuranceVC> self(this);
  pickerSheet_ = new QVRCommonPickerView(
      kBrandPlaceholder, false, DataDictionary_back_cart_item::rowsNumbered(phoneTypeData()),
      kInsurancePreselectedBrand, QString(),
      [self] {
        // The first callback clears the brand, so an earlier choice is forgotten and the title
        // goes back to the black placeholder.
        if (self) self->showBrand(std::nullopt);
      },
      [self](qint64 row) {
        // Rows are checked against the same list the sheet was built from, and a row outside it
        // changes nothing.
        if (self && row >= 0 && row < phoneTypeData().size()) self->showBrand(phoneTypeData().at(row));
      });
  pickerSheet_->show();
}

bool InsuranceVC::isComplete() const {
  for (const TextField *input :
       {userName_.data(), userPhoneNum_.data(), certNum_.data(), phoneName_.data(), imeiNub_.data()}) {
    // A field already destroyed counts as empty. Text made only of spaces counts as filled.
    if (input == nullptr || input->text().isEmpty()) return false;
  }
  return phoneType_.has_value();
}

void InsuranceVC::sendClicked() {
  // An incomplete form returns here without any message.
  if (!isComplete()) return;
  // The page pushed by an earlier tap still stands over the form (or is on
  // its way): a second tap must not place the order twice.
  if (shownPage_) return;
  auto *page = new InsuranceShowVC();
  page->setUserName(userName_->text());
  page->setUserPhoneNum(userPhoneNum_->text());
  page->setCertNum(certNum_->text());
  page->setPhoneName(phoneName_->text());
  page->setImeiNub(imeiNub_->text());
  // isComplete() has just confirmed that phoneType_ holds a value.
  page->setPhoneType(*phoneType_);
  // shownPage_ is a guarded pointer, so it clears once the page is destroyed, and a later submit
  // can then push a new page.
  shownPage_ = page;
  pushScreen(*this, page);
}

void InsuranceVC::tap() {
  for (TextField *input :
       {userName_.data(), userPhoneNum_.data(), certNum_.data(), phoneName_.data(), imeiNub_.data()}) {
    if (input != nullptr) input->resignFirstResponder();
  }
}

bool InsuranceVC::textFieldShouldReturn(TextField &field) {
  // Only closes the keyboard; the return does not move focus to the next field.
  field.resignFirstResponder();
  return true;
}
