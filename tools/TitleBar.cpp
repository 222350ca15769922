/*
 * Builds an orange title bar whose parts are found again by tag: a return button, a title label,
 * search and home buttons, a cancel button in the home button's place, and a hidden search field.
 * Taps go to private actions, which pass them to the weakly held delegate only when it answers the
 * matching respondsTo check. The search button toggles a search mode. enterSearch hides the title,
 * search, home and screen-tagged parts and shows the field, leaveSearch reverses this, and
 * isSearching_ records which state the bar is in.
 */
#include "tools/TitleBar.h"

#include "platform/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tools/ComponentsFactory.h"
#include "tools/ResourceGetter.h"
#include "tools/ScreenFrame.h"

namespace {
// Pass design points through ResourceGetter's width and height adjustment.
float W(float x) { return ResourceGetter::getAddustWidthWithDefault(x); }
float H(float x) { return ResourceGetter::getAddustHeightWithDefault(x); }
}  // namespace

// The default frame lies at the origin, the full screen width wide and kTitleBarHeight tall.
TitleBar::TitleBar(bool showHome, bool showSearch, int titlePos, QWidget *parent)
    : TitleBar(QRectF(0, 0, ScreenMetrics::width(), kTitleBarHeight), showHome, showSearch, titlePos,
               parent) {}

TitleBar::TitleBar(const QRectF &frame, bool showHome, bool showSearch, int titlePos, QWidget *parent)
    : View(frame, parent), isShowSearch_(showSearch), isShowHome_(showHome), titlePos_(titlePos) {
  layoutTitleBar(frame);
}

// This constructor lays nothing out, so no tagged part exists. The setters that look parts up then
// do nothing, and the search field is null.
TitleBar::TitleBar(const QRectF &frame, QWidget *parent) : View(frame, parent) {}

void TitleBar::layoutTitleBar(const QRectF &) {
  const float SW = static_cast<float>(ScreenMetrics::width());
  setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#ff7e0c")));

  // The return button is 55 points wide over the bar's full height, with its arrow centred at
  // (27.5, 22) inside it.
  auto *returnButton = new Button(QRectF(0, 0, 55, kTitleBarHeight), this);
  returnButton->setTag(kReturnTag);
  returnButton->addTarget(Button::Event::TouchUpInside, [this] { returnAction(); });
  auto *arrow = new ImageView(QRectF(0, 0, W(32), H(32)), returnButton);
  arrow->setCenter(QPointF(27.5, 22));
  arrow->setImage(ResourceGetter::getAddustImageResourceWitnId(QStringLiteral("btn_navbar_return_n")));

  // The title runs between the side buttons: it starts at 2·W(11) + 32 and takes the screen width
  // less two button widths and four margins, inset H(6) at top and bottom.
  auto *title = new Label(QRectF(2 * W(11) + 32, H(6), SW - 2 * W(32) - 4 * W(11),
                                 static_cast<float>(kTitleBarHeight) - 2 * H(6)),
                          this);
  title->setTag(kTitleTag);
  title->setBackgroundColor(Qt::transparent);
  title->setTextColor(Qt::white);
  title->setFont(Font::systemFont(18));
  // titlePos_ 1 aligns the title left; any other value centres it.
  title->setTextAlignment(titlePos_ == 1 ? Qt::AlignLeft : Qt::AlignHCenter);

  // With home shown, search moves one button and margin further left: on a 375-point screen x is
  // 289 instead of 332.
  const float searchX = isShowHome_ ? SW - 64 - 22 : SW - 32 - 11;
  auto *search = new Button(QRectF(searchX, H(6), 32, 32), this);
  search->setTag(kSearchTag);
  search->addTarget(Button::Event::TouchUpInside, [this] { searchAction(); });
  search->setImage(ResourceGetter::getAddustImageResourceWitnId(QStringLiteral("btn_navbar_search_n")));
  search->setHidden(!isShowSearch_);

  // The cancel button reuses this frame, so cancel and home share one spot, and the search-mode
  // methods decide which of them shows.
  const QRectF homeFrame(SW - W(32) - W(11), H(6), H(32), 32);
  auto *home = new Button(homeFrame, this);
  home->setTag(kHomeTag);
  home->addTarget(Button::Event::TouchUpInside, [this] { homeAction(); });
  home->setImage(ResourceGetter::getAddustImageResourceWitnId(QStringLiteral("btn_navbar_home_n")));
  home->setHidden(!isShowHome_);

  auto *cancel = new Button(homeFrame, this);
  cancel->setTag(kCancelTag);
  cancel->addTarget(Button::Event::TouchUpInside, [this] { cancelAction(); });
  cancel->setTitle(QStringLiteral("取消"));
  cancel->setTitleColor(Qt::white);
  cancel->setTitleFont(Font::systemFont(14));
  cancel->setHidden(true);

  auto *field = new TextField(QRectF(H(11), H(6), SW - 3 * W(11) - H(32), H(32)), this);
  field->setTag(kSearchFieldTag);
  field->setHidden(true);
  field->setPlaceholder(QStringLiteral("请输入搜索关键字"));
  field->setDelegate(this);
  field->setClearButtonMode(TextField::ViewMode::WhileEditing);
  field->setReturnKeyType(TextField::ReturnKeyType::Search);
  field->setBackgroundColor(Qt::white);
  // Kept so that getSearchText and the search-mode methods reach the field without a tag lookup.
  searchTxt_ = field;
}

void TitleBar::setTitle(const QString &title) {
  if (auto *label = qobject_cast<Label *>(viewWithTag(kTitleTag))) label->setText(title);
}

void TitleBar::setLeftIsHiden(bool hidden) { setPartHidden(kReturnTag, hidden); }

void TitleBar::setLeftWithImage_HighLightImage(const QString &image, const QString &highlightedImage) {
  auto *button = qobject_cast<Button *>(viewWithTag(kReturnTag));
  if (button == nullptr) return;
  button->setImage(ResourceGetter::getAddustImageResourceWitnId(image), Button::Normal);
  button->setImage(ResourceGetter::getAddustImageResourceWitnId(highlightedImage), Button::Highlighted);
}

void TitleBar::setRightImage(const QString &image) {
  if (auto *button = qobject_cast<Button *>(viewWithTag(kHomeTag))) {
    button->setImage(ResourceGetter::getAddustImageResourceWitnId(image), Button::Normal);
  }
}

void TitleBar::setLeftText(const QString &text) {
  auto *button = qobject_cast<Button *>(viewWithTag(kReturnTag));
  if (button == nullptr) return;
  button->setTitleColor(Qt::white);
  button->setTitle(text);
  button->setImage(Image());
  button->setBackgroundImage(Image());
  const QRectF frame = button->frame();
  // Moves the return button to x 250 and makes it 70 wide, keeping its y and height.
  button->setFrame(QRectF(250, frame.y(), 70, frame.height()));
}

QString TitleBar::getSearchText() const { return searchTxt_ != nullptr ? searchTxt_->text() : QString(); }

TitleBarDelegate *TitleBar::target() const { return target_.get(); }

void TitleBar::setTarget(TitleBarDelegate *target) { target_ = target; }

void TitleBar::returnAction() {
  TitleBarDelegate *delegate = target();
  // Nothing happens when the delegate is gone or does not answer respondsToBackAction.
  if (delegate != nullptr && delegate->respondsToBackAction()) delegate->backAction();
}

void TitleBar::homeAction() {
  TitleBarDelegate *delegate = target();
  if (delegate != nullptr && delegate->respondsToHomeAction()) delegate->homeAction();
}

void TitleBar::setPartHidden(int tag, bool hidden) {
  // Among the bar's contents only: the bar itself may carry any tag.
  for (QObject *child : children()) {
    // Each direct child's subtree is searched in turn and the first match ends the loop, so with
    // duplicate tags only the first match changes.
    if (View *part = ::viewWithTag(qobject_cast<QWidget *>(child), tag)) {
      part->setHidden(hidden);
      return;
    }
  }
}

void TitleBar::searchAction() {
  // A second tap on search while searching leaves search mode without resigning the keyboard.
  if (isSearching_) {
    leaveSearch(false);
    return;
  }
  enterSearch(true);
}

void TitleBar::enterSearch(bool focusWithCancel) {
  isSearching_ = true;
  // setPartHidden does nothing when no child carries the tag, so this line is harmless on a bar
  // without a screen-tagged part.
  setPartHidden(kScreenViewTag, true);
  setPartHidden(kTitleTag, true);
  // Search and home are touched only when the bar was built to show them, so leaving search never
  // reveals a part that was hidden from the start.
  if (isShowSearch_) setPartHidden(kSearchTag, true);
  if (isShowHome_) setPartHidden(kHomeTag, true);
  setPartHidden(kSearchFieldTag, false);
  // The search button's path focuses the field and shows cancel. setSearchShow passes false, which
  // shows the field with neither.
  if (focusWithCancel && searchTxt_ != nullptr) searchTxt_->becomeFirstResponder();
  setPartHidden(kCancelTag, !focusWithCancel);
}

void TitleBar::cancelAction() { leaveSearch(true); }

void TitleBar::leaveSearch(bool resignKeyboard) {
  isSearching_ = false;
  if (resignKeyboard && searchTxt_ != nullptr) searchTxt_->resignFirstResponder();
  setPartHidden(kScreenViewTag, false);
  setPartHidden(kTitleTag, false);
  if (isShowSearch_) setPartHidden(kSearchTag, false);
  if (isShowHome_) setPartHidden(kHomeTag, false);
  setPartHidden(kSearchFieldTag, true);
  setPartHidden(kCancelTag, true);
}

// The field gives up focus before the delegate receives its text, so the keyboard is already down
// when the search runs.
bool TitleBar::textFieldShouldReturn(TextField &field) {
  field.resignFirstResponder();
  TitleBarDelegate *delegate = target();
  if (delegate != nullptr && delegate->respondsToSearchAction()) delegate->searchAction(field.text());
  return true;
}

void TitleBar::setSearchShow() { enterSearch(false); }

// Only drops the keyboard; search mode and the visible parts stay as they are.
void TitleBar::endSearching() {
  if (searchTxt_ != nullptr) searchTxt_->resignFirstResponder();
}

void TitleBar::clearAction() {
  // Empties the field without leaving search mode or telling the delegate.
  if (searchTxt_ != nullptr) searchTxt_->setText(QString());
}
