/*
 * Builds an input form whose layout depends on the type given at construction. Type 1021 stacks
 * address fields and a package button in a left view, and type 1001 builds a two-segment control.
 * Any other type builds nothing, and the view is 0 high. Rows are placed by the running offset_Y_,
 * which each builder advances by kRowStep and resets afterwards. Fields are found again by tag, so
 * getAllInfo and the package list read their values through viewWithTag. Taps and segment changes
 * first end editing in the delegate's controller, then reach the delegate.
 */
#include "catalog/NewOldUserFiitterView.h"

#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "tools/FilterView.h"
#include "tools/UIButton+UIButtonTimer.h"
#include "tools/UIButton+VzkButton.h"
#include "tools/UIColor+UIColorWithString.h"

namespace {

const QColor kUserFormOrange(255, 128, 0);

QColor userFormBorder() { return UIColorWithString::colorWithHexString(QStringLiteral("#F0F0F0")); }

void borderUserFormView(View &view) {
  view.setBorderWidth(1);
  view.setBorderColor(userFormBorder());
}

}  // namespace

NewOldUserFiitterView::NewOldUserFiitterView(const QRectF &frame, int productDetailType, QWidget *parent)
    : View(frame, parent), type_(productDetailType) {
  offset_Y_ = 0;
  // Only 1021 and 1001 build anything. For 1001 there is no left view and offset_Y_ is set to 40,
  // so the height becomes 0 + 40 = 40.
  if (type_ == 1021) {
    makeLeftView();
  } else if (type_ == 1001) {
    makeSegmentView();
    offset_Y_ = 40;
  }
  // A left view exists only for type 1021. The height is then the left view's height plus an
  // offset that makeLeftView has reset to 0.
  const double leftHeight = leftView_ ? leftView_->frame().height() : 0;
  setFrame(QRectF(frame.x(), frame.y(), frame.width(), leftHeight + offset_Y_));
}

// ---- layout 1021 ----

void NewOldUserFiitterView::makeLeftView() {
  // The view's top is the current offset, 0 at construction. Its height of 200 is provisional: it
  // is cut to the rows once they are built.
  auto *left = new View(QRectF(0, offset_Y_, frame().width(), 200));
  leftView_ = left;
  offset_Y_ = 5;
  // The address rows come first, then the package row, each kRowStep below the last.
  makeAddrssView(left);
  makePkgView(left);
  addSubview(left);
  // offset_Y_ now holds the end of the last row's step, 5 + 3 × kRowStep, and that becomes the
  // view's height.
  left->setFrame(QRectF(0, left->frame().y(), left->frame().width(), offset_Y_));
  // The offset is reset so that the next builder starts again from the top.
  offset_Y_ = 0;
}

void NewOldUserFiitterView::makeAddrssView(View *container) {
  const double width = frame().width() - 10;
  makeField(container, QRectF(5, offset_Y_, width, kRowHeight), kCityTag, QStringLiteral("请输入地市"));
  offset_Y_ += kRowStep;
  makeField(container, QRectF(5, offset_Y_, width, kRowHeight), kPlaceTag, QStringLiteral("请输入详细地址"));
  offset_Y_ += kRowStep;
}

void NewOldUserFiitterView::makePkgView(View *container) {
  container->addSubview(makePackageView(offset_Y_));
  offset_Y_ += kRowStep;
}

View *NewOldUserFiitterView::makePackageView(double y) {
  auto *row = new View(QRectF(0, y, frame().width(), kRowHeight));
  // The border goes on the row rather than on the button, so the package row is framed like the
  // text fields.
  borderUserFormView(*row);
  makePackageButton(row);
  return row;
}

Button *NewOldUserFiitterView::makePackageButton(View *row) {
  auto *button = new Button(QRectF(0, 0, row->frame().width(), kRowHeight));
  button->setTag(kPackageTag);
  button->setTitle(QStringLiteral("选择套餐"));
  button->setTitleColor(kUserFormOrange);
  row->addSubview(button);
  VzkButton::setMagiaShow(*button, true);
  VzkButton::setUpDownBtn(*button);
  // Every button routes to btnClick with itself, and btnClick tells the buttons apart by tag.
  button->addTarget(
      Button::Event::TouchUpInside, [this, button] { btnClick(button); }, this);
  return button;
}

TextField *NewOldUserFiitterView::makeField(View *container, const QRectF &frame, int tag,
                                            const QString &placeholder) {
  auto *field = new TextField(frame);
  field->setTag(tag);
  field->setPlaceholder(placeholder);
  borderUserFormView(*field);
  container->addSubview(field);
  return field;
}

// ---- buttons and the package list ----

void NewOldUserFiitterView::btnClick(Button *sender) {
  // Editing ends before any action, so the keyboard closes even for a null sender or an unknown
  // tag.
  endOwnerEditing();
  if (sender == nullptr) return;
  switch (sender->tag()) {
    case kPackageTag: {
      // The sheet reports back through didSelectedRowAtIndex_withData_andType with
      // kPackageListType, which puts the chosen row's text on the package button.
      auto *sheet = new FilterView(packageRows(), kPackageListType);
      sheet->setDelegate(this);
      // The controller is the delegate seen as a ViewController; it is null when the delegate is
      // of another class.
      sheet->showInView(ownerController());
      break;
    }
    case kNewGetCodeTag:
    case kOldGetCodeTag:
      if (delegate_) delegate_->didClickGetIdentityBtn(sender);
      break;
    case kNewSureTag:
    case kOldSureTag:
      if (delegate_) delegate_->didClickSureIdentityBtn(sender);
      break;
    default:
      break;
  }
}

QVariantList NewOldUserFiitterView::packageRows() {
  QVariantList rows;
  for (int i = 0; i < kPackageCount; ++i)
    rows << QVariantMap{{QStringLiteral("packDesc"), QStringLiteral("套餐 %1").arg(i)}};
  return rows;
}

void NewOldUserFiitterView::didSelectedRowAtIndex_withData_andType(qint64 /*index*/, const QVariantMap &data,
                                                                   int type) {
  // Selections from sheets of any other type are ignored.
  if (type != kPackageListType) return;
  // The button is looked up by tag rather than kept, so the title lands on whichever view carries
  // kPackageTag, if it is a button.
  auto *button = qobject_cast<Button *>(viewWithTag(kPackageTag));
  if (button != nullptr) button->setTitle(data.value(QStringLiteral("packDesc")).toString());
}

ViewController *NewOldUserFiitterView::ownerController() const {
  // The delegate doubles as the owning screen; a delegate that is not a ViewController gives null.
  return dynamic_cast<ViewController *>(delegate_.get());
}

void NewOldUserFiitterView::endOwnerEditing() {
  ViewController *owner = ownerController();
  // isViewLoaded is checked first, so the controller's view is not loaded just to end editing.
  if (owner != nullptr && owner->isViewLoaded()) owner->view()->endEditing(true);
}

// ---- layout 1001 ----

void NewOldUserFiitterView::makeSegmentView() {
  // Segments 0 and 1 select the new-user and old-user blocks in segmentAction and in getAllInfo.
  auto *control = new SegmentedControl({QStringLiteral("新宽带用户"), QStringLiteral("老宽带用户")});
  control->setFrame(QRectF(0, offset_Y_, frame().width(), kRowHeight));
  control->setBackgroundColor(Qt::white);
  // The control starts on segment 0, so getAllInfo reads the new-user fields until the agent
  // switches.
  control->setSelectedSegmentIndex(0);
  control->addTarget(
      Button::Event::ValueChanged, [this, control] { segmentAction(control); }, this);
  segment_ = control;
  addSubview(control);
  offset_Y_ += kRowStep;
}

void NewOldUserFiitterView::segmentAction(SegmentedControl *sender) {
  endOwnerEditing();
  const int index = sender != nullptr ? sender->selectedSegmentIndex() : -1;
  // Any other index, such as −1 for a null sender, skips the layout change and only reaches the
  // delegate.
  if (index == 0 || index == 1) {
    View *shown = index == 0 ? userNewView() : userOldView();
    View *hidden = index == 0 ? userOldView() : userNewView();
    View *fragment = userFregementView();
    if (fragment != nullptr && shown != nullptr) {
      const QRectF moved = fragment->frame();
      // The fragment is moved to sit just under the shown block: a block at y 40 that is 210 high
      // puts it at 250.
      fragment->setFrame(QRectF(moved.x(), shown->frame().bottom(), moved.width(), moved.height()));
    }
    if (shown != nullptr) shown->setHidden(false);
    if (hidden != nullptr) hidden->setHidden(true);
    if (fragment != nullptr) {
      const QRectF own = frame();
      // The form then grows or shrinks so that it ends at the fragment's bottom.
      setFrame(QRectF(own.x(), own.y(), own.width(), fragment->frame().bottom()));
    }
  }
  if (delegate_) delegate_->segmentAction(sender);
}

QString NewOldUserFiitterView::fieldText(int tag) const {
  // viewWithTag is not const, hence the cast. A tag that finds no text field gives an empty
  // string.
  auto *field = qobject_cast<TextField *>(const_cast<NewOldUserFiitterView *>(this)->viewWithTag(tag));
  return field != nullptr ? field->text() : QString();
}

QVariantMap NewOldUserFiitterView::getAllInfo() const {
  QVariantMap info;
  // Without a segment control, as in layout 1021, the index is −1 and the map comes back empty.
  const int index = segment_ ? segment_->selectedSegmentIndex() : -1;
  QList<QPair<const char *, int>> keys;
  if (index == 0) {
    // New users use the same city and place tags as layout 1021's address rows.
    keys = {{"phone", kNewPhoneTag}, {"identify", kNewCodeTag}, {"city", kCityTag}, {"place", kPlaceTag}};
  } else if (index == 1) {
    keys = {{"netNo", kNetNoTag}, {"phone", kOldPhoneTag}, {"identify", kOldCodeTag}};
  }
  for (const auto &[key, tag] : keys) info.insert(QString::fromLatin1(key), fieldText(tag));
  return info;
}

View *NewOldUserFiitterView::makeNewUserView(double y) {
  const double width = frame().width();
  auto *block = new View(QRectF(0, y, width, 210));
  block->setBackgroundColor(Qt::white);
  // Short fields leave room for the code button: at 320 wide a short field is 320 × 3/5 + 10 =
  // 202, and the button begins at 212.
  const double shortWidth = width * 3 / 5 + 10;
  // Rows here sit 50 apart, at y 10, 60, 110 and 160, inside a block 210 high.
  makeField(block, QRectF(5, 10, shortWidth, kRowHeight), kNewPhoneTag, QStringLiteral("请输入手机号码"));
  makeCodeButton(block, 10, kNewGetCodeTag, true);
  makeField(block, QRectF(5, 60, shortWidth, kRowHeight), kNewCodeTag, QStringLiteral("请输入验证码"));
  makeCodeButton(block, 60, kNewSureTag, false);
  makeField(block, QRectF(5, 110, width - 10, kRowHeight), kCityTag, QStringLiteral("请输入地市"));
  makeField(block, QRectF(5, 160, width - 10, kRowHeight), kPlaceTag, QStringLiteral("请输入详细地址"));
  return block;
}

View *NewOldUserFiitterView::makeOldUserView(double y) {
  const double width = frame().width();
  auto *block = new View(QRectF(0, y, width, 160));
  block->setBackgroundColor(Qt::white);
  const double shortWidth = width * 3 / 5 + 10;
  // The old-user block has three rows, at y 10, 60 and 110, inside a block 160 high.
  makeField(block, QRectF(5, 10, width - 10, kRowHeight), kNetNoTag, QStringLiteral("请输入宽带设备号"));
  makeField(block, QRectF(5, 60, shortWidth, kRowHeight), kOldPhoneTag, QStringLiteral("请输入手机号码"));
  makeCodeButton(block, 60, kOldGetCodeTag, true);
  makeField(block, QRectF(5, 110, shortWidth, kRowHeight), kOldCodeTag, QStringLiteral("请输入验证码"));
  makeCodeButton(block, 110, kOldSureTag, false);
  return block;
}

// Built like the left view: rows from 5 down, 40 apart, the view as high as
// its rows.
void NewOldUserFiitterView::makeRightView() {
  auto *right = new View(QRectF(0, offset_Y_, frame().width(), 200));
  rightView_ = right;
  offset_Y_ = 5;
  // The device-number row comes first, then the phone and code rows, then the package row, each
  // kRowStep below the last.
  makeNetNoView(right);
  makeidentfyView(right);
  makePkgView(right);
  addSubview(right);
  right->setFrame(QRectF(0, right->frame().y(), right->frame().width(), offset_Y_));
  offset_Y_ = 0;
}

void NewOldUserFiitterView::makeNetNoView(View *container) {
  makeField(container, QRectF(5, offset_Y_, frame().width() - 10, kRowHeight), kNetNoTag,
            QStringLiteral("请输入宽带设备号"));
  offset_Y_ += kRowStep;
}

void NewOldUserFiitterView::makeidentfyView(View *container) {
  const double shortWidth = frame().width() * 3 / 5 + 10;
  // This phone and code pair carries the new-user tags kNewPhoneTag and kNewCodeTag, so getAllInfo
  // reads it only under segment 0.
  makeField(container, QRectF(5, offset_Y_, shortWidth, kRowHeight), kNewPhoneTag,
            QStringLiteral("请输入手机号码"));
  makeCodeButton(container, offset_Y_, kNewGetCodeTag, true);
  offset_Y_ += kRowStep;
  makeField(container, QRectF(5, offset_Y_, shortWidth, kRowHeight), kNewCodeTag,
            QStringLiteral("请输入验证码"));
  makeCodeButton(container, offset_Y_, kNewSureTag, false);
  offset_Y_ += kRowStep;
}

Button *NewOldUserFiitterView::makeCodeButton(View *container, double y, int tag, bool countdown) {
  const double width = frame().width();
  // The button sits right of the short field, at x = width × 3/5 + 20 and width/4 + 20 wide; at
  // 320 that is x 212 and 100 wide.
  auto *button = new Button(QRectF(width * 3 / 5 + 20, y, width / 4 + 20, kRowHeight));
  button->setTag(tag);
  button->setBackgroundColor(kUserFormOrange);
  button->setTitleColor(Qt::white);
  if (countdown) {
    // Get-code buttons become countdown buttons of kCountdownSeconds whose callbacks do nothing;
    // confirm buttons get a fixed title instead.
    UIButtonTimer::setAsTimeButton_finishTimeTitle_onTimingTitle_OnTimingBlock_FinishBlock(
        *button, kCountdownSeconds, QString(), QString(), [](int) {}, [](int) {});
  } else {
    button->setTitle(QStringLiteral("确定"));
  }
  button->addTarget(
      Button::Event::TouchDown, [this, button] { btnClick(button); }, this);
  container->addSubview(button);
  return button;
}
