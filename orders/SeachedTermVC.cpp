/*
 * Builds the order lookup form and opens SearchOrderVC with its three terms. loadView gives a bare
 * screen root. viewDidLoad calls layoutSubView to add the grey body, the title bar, three white
 * field rows and the search button, then puts a tap recognizer on the whole view that ends
 * editing. searchedClicked refuses a search with all three fields empty and otherwise pushes a new
 * SearchOrderVC carrying the texts.
 */
#include "orders/SeachedTermVC.h"

#include "orders/SearchOrderVC.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"
#include "tools/TitleBar.h"

namespace {
const QColor kSeachedTermBody(240, 239, 245);
// The fields start a little under the title bar, a hairline apart.
constexpr double kSeachedTermFirstField = kTitleBarBottom + 10;
// The rows sit one point apart, so with 44-point fields the second starts 45 points below the
// first and the third 90 points below.
constexpr double kSeachedTermFieldPitch = SeachedTermVC::kFieldHeight + 1;
}  // namespace

SeachedTermVC::SeachedTermVC(QObject *parent) : PushedScreen(parent) {}

SeachedTermVC::~SeachedTermVC() = default;

void SeachedTermVC::loadView() { setView(newScreenRoot()); }

void SeachedTermVC::viewDidLoad() {
  layoutSubView();
  view()->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer &) { tap(); }, this));
}

void SeachedTermVC::layoutSubView() {
  ApplicationWindow::shared().statusBar()->setStatusBarStyle(StatusBar::kLightContent);
  View *root = view();
  auto *body = new View(QRectF(0, kTitleBarBottom, root->width(), root->height() - kTitleBarBottom));
  body->setBackgroundColor(kSeachedTermBody);
  root->addSubview(body);
  titleBar_ = addTitleBar(root, this, QStringLiteral("订单查询"), true, false, 1);

  orderCode_ = addField(kSeachedTermFirstField, QStringLiteral("订单号"));
  receiverPhoneNum_ = addField(kSeachedTermFirstField + kSeachedTermFieldPitch, QStringLiteral("收件人手机号码"));
  certNum_ = addField(kSeachedTermFirstField + 2 * kSeachedTermFieldPitch, QStringLiteral("入网证件号码"));

  // The button goes 20 points under the third row: the first field's top plus three pitches (135)
  // plus 20.
  const double buttonY = kSeachedTermFirstField + 3 * kSeachedTermFieldPitch + 20;
  searchButton_ = new Button(QRectF(30, buttonY, root->width() - 60, kButtonHeight));
  searchButton_->setTitle(QStringLiteral("搜索"));
  searchButton_->setBackgroundImage(Image::named(QStringLiteral("btn_alter_bg_p")).stretchable(8, 16));
  connect(searchButton_, &Button::touchUpInside, this, &SeachedTermVC::searchedClicked);
  root->addSubview(searchButton_);
}

TextField *SeachedTermVC::addField(double y, const QString &placeholder) {
  const double width = view()->width();
  // Each field sits in a full-width white row, inset 10 points on each side.
  auto *row = new View(QRectF(0, y, width, kFieldHeight));
  row->setBackgroundColor(Qt::white);
  view()->addSubview(row);
  auto *field = new TextField(QRectF(10, 0, width - 20, kFieldHeight));
  field->setPlaceholder(placeholder);
  field->setReturnKeyType(TextField::ReturnKeyType::Done);
  field->setDelegate(this);
  row->addSubview(field);
  return field;
}

void SeachedTermVC::tap() {
  // The fields are held as QPointer, so a field already deleted is skipped instead of
  // dereferenced.
  for (TextField *field : {orderCode_.data(), receiverPhoneNum_.data(), certNum_.data()}) {
    if (field != nullptr) field->resignFirstResponder();
  }
}

bool SeachedTermVC::textFieldShouldReturn(TextField & /*field*/) {
  // Return ends editing in every field, not only the one whose key was pressed.
  tap();
  return false;
}

void SeachedTermVC::searchedClicked() {
  const QString code = orderCode_->text();
  const QString phone = receiverPhoneNum_->text();
  const QString cert = certNum_->text();
  // Any one non-empty term is enough; with all three empty, a one-second notice shows and nothing
  // is pushed.
  if (code.isEmpty() && phone.isEmpty() && cert.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("请输入搜索条件！"));
    return;
  }
  auto *details = new SearchOrderVC();
  details->setOrderCode(code);
  details->setCertNum(cert);
  details->setReceiverPhoneNum(phone);
  pushScreen(*this, details);
}

void SeachedTermVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kNoticeMs);
}
