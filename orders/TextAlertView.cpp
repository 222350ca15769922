/*
 * Keeps one bank-card dialog on the application window, built lazily and hidden. Each show clears
 * the fields, swaps in the caller's block, rebuilds the panel if the window has been resized, then
 * shows and raises the dialog. Button taps pass through buttonTapped to the block with index tag -
 * 1000; the get-code button may then start the SMS countdown. takeBlock ties the block to its
 * owner's lifetime. An event filter on the window keeps indeterminate progress overlays beneath
 * the dialog while it shows.
 */
#include "orders/TextAlertView.h"

#include <QChildEvent>
#include <QEvent>

#include "account/SmsCode.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"

namespace {

const QColor kTextAlertOrange(0xF9, 0x6C, 0x00);
const QColor kTextAlertGrey(0xB5, 0xB5, 0xB5);
constexpr double kTextAlertRowGap = 46;
constexpr double kTextAlertRowHeight = 36;
constexpr double kTextAlertLabelWidth = 80;
constexpr double kTextAlertMargin = 10;

struct TextAlertRow {
  int tag;
  const char *label;
  const char *placeholder;
};

// The array order is the top-to-bottom order of the rows. build, dismiss and the show call all
// walk it.
const TextAlertRow kTextAlertRows[] = {
    {TextAlertView::kCardFieldTag, "银行卡号:", "请输入银行卡号"},
    {TextAlertView::kPhoneFieldTag, "电话号码:", "请填写银行卡号绑定的电话号码"},
    {TextAlertView::kCodeFieldTag, "验证码:", "请输入验证码"},
};

Button *textAlertButton(const QRectF &frame, int tag, const QString &title, const QColor &colour) {
  auto *button = new Button(frame);
  button->setTag(tag);
  button->setTitle(title);
  button->setTitleColor(Qt::white);
  button->setTitleFont(Font::systemFont(15));
  button->setBackgroundColor(colour);
  button->setCornerRadius(4);
  return button;
}

}  // namespace

TextAlertView &TextAlertView::shared() {
  // A QPointer empties if the dialog is destroyed along with its window, so the next call builds a
  // fresh one.
  static QPointer<TextAlertView> dialog;
  if (dialog == nullptr) {
    ApplicationWindow &window = ApplicationWindow::shared();
    dialog = new TextAlertView(QRectF(window.rect()), &window);
    dialog->setHidden(true);
    // The filter is installed only once, when the dialog is created.
    dialog->keepAboveRequestOverlays(&window);
  }
  return *dialog;
}

TextAlertView &TextAlertView::showAlertViewWithTitle_detail_canleButtonTitle_okButtonTitle_callBlock(
    const QString &title, const QString &detail, const QString &cancelTitle, const QString &okTitle,
    ClickBlock block, QObject *owner) {
  // Style 1 is passed on but ignored, as are all the texts.
  return showAlertViewWithStyle_title_detail_canleButtonTitle_okButtonTitle_callBlock(
      1, title, detail, cancelTitle, okTitle, std::move(block), owner);
}

TextAlertView &TextAlertView::showAlertViewWithStyle_title_detail_canleButtonTitle_okButtonTitle_callBlock(
    int /*style*/, const QString & /*title*/, const QString & /*detail*/, const QString & /*cancelTitle*/,
    const QString & /*okTitle*/, ClickBlock block, QObject *owner) {
  TextAlertView &dialog = shared();
  // Dismissing first drops keyboard focus left from a previous show.
  dialog.dismiss();
  for (const TextAlertRow &row : kTextAlertRows) dialog.field(row.tag)->setText(QString());
  dialog.takeBlock(std::move(block), owner);
  // Deleting the panel also deletes its children. Because of that, build can recreate every field
  // and button, and the block is left untouched.
  if (QWidget *window = dialog.parentWidget(); window != nullptr && window->size() != dialog.size()) {
    // The screen size changed (tests do): lay the panel out for the new one.
    dialog.setFrame(QRectF(window->rect()));
    delete dialog.panel_;
    dialog.build();
  }
  dialog.setHidden(false);
  dialog.raise();
  return dialog;
}

TextAlertView::TextAlertView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  setBackgroundColor(Qt::transparent);
  build();
}

void TextAlertView::build() {
  const double width = bounds().width();
  const double panelWidth = width - 2 * 5;
  // E.g. a height of 600 puts the panel's middle at 200, so the panel spans y 100 to 300.
  const double centreY = bounds().height() / 2 - kPanelLift;
  panel_ = new View(QRectF(5, centreY - kPanelHeight / 2, panelWidth, kPanelHeight), this);
  panel_->setBackgroundColor(Qt::white);
  panel_->setCornerRadius(10);
  panel_->setBorderWidth(1);
  panel_->setBorderColor(kTextAlertOrange);

  // With a width of 320: the panel is 310 wide and fields start at 90 with a full width of 210.
  // The code field is 100 wide, and its button sits at 200, also 100 wide.
  const double fieldX = kTextAlertMargin + kTextAlertLabelWidth;
  const double fullWidth = panelWidth - fieldX - kTextAlertMargin;
  double y = 12;
  for (const TextAlertRow &row : kTextAlertRows) {
    auto *label = new Label(QRectF(kTextAlertMargin, y, kTextAlertLabelWidth, kTextAlertRowHeight), panel_);
    label->setText(QString::fromUtf8(row.label));
    label->setFont(Font::systemFont(15));
    const bool withButton = row.tag == kCodeFieldTag;
    auto *field = new TextField(
        QRectF(fieldX, y, withButton ? (fullWidth - kTextAlertMargin) / 2 : fullWidth, kTextAlertRowHeight),
        panel_);
    field->setTag(row.tag);
    field->setPlaceholder(QString::fromUtf8(row.placeholder));
    field->setKeyboardType(TextField::KeyboardType::NumbersAndPunctuation);
    field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    field->setReturnKeyType(TextField::ReturnKeyType::Done);
    field->setFont(Font::systemFont(15));
    field->setBorderWidth(1);
    field->setBorderColor(Qt::lightGray);
    field->setDelegate(this);
    if (withButton) {
      const double buttonX = field->frame().right() + kTextAlertMargin;
      Button *getCode =
          textAlertButton(QRectF(buttonX, y, panelWidth - kTextAlertMargin - buttonX, kTextAlertRowHeight),
                          kGetCodeButtonTag, QStringLiteral("获取验证码"), kTextAlertGrey);
      panel_->addSubview(getCode);
    }
    y += kTextAlertRowGap;
  }

  // After the three rows y is 12 + 3 × 46 = 150. Buttons at 155 that are 33 high end at 188,
  // inside the 200-high panel.
  const double buttonY = y + 5;
  const double middle = panelWidth / 2;
  panel_->addSubview(textAlertButton(QRectF(middle - 20 - 80, buttonY, 80, 33), kCancelButtonTag,
                                     QStringLiteral("取消"), kTextAlertGrey));
  panel_->addSubview(textAlertButton(QRectF(middle + 20, buttonY, 80, 33), kConfirmButtonTag,
                                     QStringLiteral("确定"), kTextAlertOrange));
  for (const int tag : {kGetCodeButtonTag, kCancelButtonTag, kConfirmButtonTag}) {
    // The buttons are wired after build adds them, because button() finds them by tag in panel_.
    button(tag)->addTarget(Button::Event::TouchUpInside, [this, tag] { buttonTapped(tag); }, this);
  }
}

TextField *TextAlertView::field(int tag) const { return qobject_cast<TextField *>(::viewWithTag(panel_, tag)); }

Button *TextAlertView::button(int tag) const { return qobject_cast<Button *>(::viewWithTag(panel_, tag)); }

QVariantMap TextAlertView::entries() const {
  return {{QStringLiteral("card"), field(kCardFieldTag)->text()},
          {QStringLiteral("phone"), field(kPhoneFieldTag)->text()},
          {QStringLiteral("identify"), field(kCodeFieldTag)->text()}};
}

void TextAlertView::buttonTapped(int tag) {
  // E.g. tag 1002 gives index 2, kConfirmIndex.
  const int index = tag - kGetCodeButtonTag;
  const QVariantMap typed = entries();
  // The block may show the dialog again with another block: keep this one alive.
  const ClickBlock block = clickBlock_;
  if (block) block(index, typed);
  // Cancel and confirm do nothing more here: the dialog stays shown until the block or a later
  // show hides it.
  if (index != kGetCodeIndex) return;
  // The test uses the entries read before the block ran. E.g. a 16-digit card and an 11-digit
  // phone start the countdown.
  if (!looksLikeCard(typed.value(QStringLiteral("card")).toString()) ||
      !looksLikePhone(typed.value(QStringLiteral("phone")).toString()))
    return;
  // When the countdown ends, the callback sets the button's title colour back to white.
  SmsCode::start(button(kGetCodeButtonTag), SmsCode::kCountingTitle, SmsCode::kIdleTitle,
                 [](Button &idle) { idle.setTitleColor(Qt::white); });
}

void TextAlertView::takeBlock(ClickBlock block, QObject *owner) {
  // Drops the watch on the previous owner, so that owner's later destruction cannot hide the
  // dialog for the new block.
  disconnect(ownerGone_);
  ownerGone_ = {};
  clickBlock_ = std::move(block);
  // A block with no owner stays until the next show replaces it.
  if (owner == nullptr) return;
  // With the dialog as context, the connection also ends if the dialog itself is destroyed.
  ownerGone_ = connect(owner, &QObject::destroyed, this, [this] {
    dismiss();
    clickBlock_ = nullptr;
    ownerGone_ = {};
  });
}

void TextAlertView::dismiss() {
  // Hides the dialog but keeps the block and the field texts.
  for (const TextAlertRow &row : kTextAlertRows) field(row.tag)->resignFirstResponder();
  setHidden(true);
}

bool TextAlertView::textFieldShouldReturn(TextField &field) {
  field.resignFirstResponder();
  return true;
}

void TextAlertView::keepAboveRequestOverlays(QWidget *window) { window->installEventFilter(this); }

bool TextAlertView::eventFilter(QObject *watched, QEvent *event) {
  // The request overlay belongs to the screens' window; the dialog's window
  // lies above it. Text notes stay on top, as they go to the key window.
  if (watched == parentWidget() && event->type() == QEvent::ChildPolished && !isHidden()) {
    auto *hud = qobject_cast<ProgressHUD *>(static_cast<QChildEvent *>(event)->child());
    if (hud != nullptr && hud->mode() == ProgressHUD::Mode::Indeterminate) hud->stackUnder(this);
  }
  return View::eventFilter(watched, event);
}
