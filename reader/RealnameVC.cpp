/*
 * A form that files a real-name record against a phone number. The agent enters the number, reads
 * an ID card through the shared CardReaderManager, optionally writes a remark and confirms. The
 * shown name, number and address then go to bussineDataService::sureGuiDang. The call order runs
 * cardReaderRead, read, showIdentity, then sureFangDangEven, the confirmation alert,
 * alertView_clickedButtonAtIndex and sureFangDang. Replies come back through requestDidFinished or
 * requestFailed as alerts. The labels are the only store of the read identity. The remark field
 * shows placeholder text while empty. remarkLift_ records how far liftRemark has shrunk the scroll
 * view for a keyboard.
 */
#include "reader/RealnameVC.h"

#include <QImage>
#include <algorithm>

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StatusHUD.h"
#include "protocol/Des.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "reader/CardReaderManager.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/RPEdit.h"
#include "tools/TitleBar.h"
#include "tools/UIButton+VzkButton.h"
#include "tools/UIColor+UIColorWithString.h"

namespace {

// Every colour of the form is parsed once from a hex string through UIColorWithString.
QColor hex(const char *text) { return UIColorWithString::colorWithHexString(QString::fromLatin1(text)); }

const QColor kCaptionColour = hex("#363636");
const QColor kValueColour = hex("#8e8e8e");
const QColor kHintColour = hex("#b6b6b6");
const QColor kFrameColour = hex("#d9d9d9");
const QColor kGroupGrey = hex("#efeff4");
const QColor kOrange = hex("#ff7e0c");

constexpr double kMargin = 10;
constexpr double kCaptionWidth = 95;
constexpr double kRowHeight = 40;
constexpr double kBottomSpace = 30;
constexpr double kPhotoWidth = 102;
constexpr double kPhotoHeight = 126;

// The photo view's picture while no holder is shown.
Image realnameEmptyPhoto() { return Image::named(QStringLiteral("imageBackground.png")); }

}  // namespace

RealnameVC::RealnameVC(QObject *parent) : PushedScreen(parent) {
  // A keyboard panel's height may be told after editing began.
  NotificationCenter::defaultCenter().addObserver_name_object(
      this, Keyboard::willShowNotification, nullptr, [this](const NotificationCenter::Notification &) {
        // Only the remark field is lifted for a keyboard, never the number field, and by no more
        // than kRemarkLift.
        if (remarkTextFild_ != nullptr && remarkTextFild_->isFirstResponder())
          liftRemark(std::min(kRemarkLift, Keyboard::coveredHeight()));
      });
}

// The form is laid out top to bottom: y accumulates each row's height plus its gap, and the final
// y fixes the scroll content size.
void RealnameVC::loadView() {
  setView(newScreenRoot());
  const double w = AppDelegate::sharePhoneWidth();
  const double h = AppDelegate::sharePhoneHeight();
  View *root = view();
  titleBar_ = addTitleBar(root, this, QStringLiteral("实名返档"), false, false, 2);

  // The scroll view fills the window below the title bar.
  scrollView_ = new ScrollView(QRectF(0, kTitleBarBottom, w, h - kTitleBarBottom));
  scrollView_->setBackgroundColor(kGroupGrey);
  scrollView_->setBounces(false);
  root->addSubview(scrollView_);
  // A touch on the background closes the keyboards.
  auto *background = new View(QRectF(0, 0, w, h));
  background->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer &) { closeKeyboards(); }, this));
  // Added before the rows, so it lies beneath them.
  scrollView_->addSubview(background);

  double y = kMargin;
  BlootLabel_ = new Label(QRectF(kMargin, y, w - 2 * kMargin, 20));
  BlootLabel_->setText(QStringLiteral("您当前暂无连接蓝牙设备，请打开蓝牙"));
  BlootLabel_->setFont(Font::systemFont(13));
  BlootLabel_->setTextColor(kHintColour);
  scrollView_->addSubview(BlootLabel_);
  y += 25;

  View *numberRow = framedRow(y, kRowHeight + 10, QStringLiteral("入网号码:"));
  const double buttonWidth = 90;
  // The field fills what the caption and the 90-wide button leave; for w = 375 it is 375 - 20 - 95
  // - 90 - 15 = 155 wide.
  fanNumTextFiled_ = new TextField(QRectF(kCaptionWidth + 5, 10, w - 2 * kMargin - kCaptionWidth - buttonWidth - 15, 30));
  fanNumTextFiled_->setDelegate(this);
  fanNumTextFiled_->setFont(Font::systemFont(15));
  fanNumTextFiled_->setReturnKeyType(TextField::ReturnKeyType::Done);
  numberRow->addSubview(fanNumTextFiled_);
  getIdCradBtn_ = new Button(QRectF(w - 2 * kMargin - buttonWidth - 5, 10, buttonWidth, 30));
  getIdCradBtn_->setTitle(QStringLiteral("获取身份证"));
  getIdCradBtn_->setTitleColor(Qt::white);
  getIdCradBtn_->setTitleColor(Qt::darkGray, Button::Highlighted);
  getIdCradBtn_->setBackgroundColor(kOrange);
  getIdCradBtn_->setTitleFont(Font::systemFont(14));
  VzkButton::setMagiaShow(*getIdCradBtn_, true);
  // The button only starts cardReaderRead; the fields are filled later by showIdentity.
  getIdCradBtn_->addTarget(Button::Event::TouchUpInside, [this] { cardReaderRead(); }, this);
  numberRow->addSubview(getIdCradBtn_);
  y += kRowHeight + 15;

  messageLabel_ = new Label(QRectF(kMargin, y, w - 2 * kMargin, 20));
  messageLabel_->setText(QStringLiteral("获取身份证信息前，请将身份证原件放置在阅读器上"));
  messageLabel_->setFont(Font::systemFont(13));
  messageLabel_->setTextColor(kHintColour);
  scrollView_->addSubview(messageLabel_);
  y += 25;

  const double valueWidth = w - 2 * kMargin - kCaptionWidth - 10;
  nameLabel_ = valueLabel(framedRow(y, kRowHeight, QStringLiteral("姓       名:")), valueWidth);
  y += kRowHeight + 5;
  idCardLabel_ = valueLabel(framedRow(y, kRowHeight, QStringLiteral("身份证号码:")), valueWidth);
  y += kRowHeight + 5;
  View *addressRow = framedRow(y, 60, QStringLiteral("身份证地址:"));
  idCardAddress_ = valueLabel(addressRow, valueWidth);
  // The address label is set to the full 60-point row height, and it wraps onto as many lines as
  // it needs.
  idCardAddress_->setFrame(QRectF(kCaptionWidth + 5, 0, valueWidth, 60));
  idCardAddress_->setNumberOfLines(0);
  y += 65;

  // The photo is centred horizontally and starts as the empty picture.
  photoImageView_ = new ImageView(QRectF((w - kPhotoWidth) / 2, y + 5, kPhotoWidth, kPhotoHeight));
  photoImageView_->setImage(realnameEmptyPhoto());
  scrollView_->addSubview(photoImageView_);
  y += kPhotoHeight + 15;

  remarkTextFild_ = new TextView(QRectF(kMargin, y, w - 2 * kMargin, 70));
  remarkTextFild_->setFont(Font::systemFont(15));
  // The field starts with the placeholder in the grey value colour; textViewDidBeginEditing clears
  // it and sureFangDang never sends it.
  remarkTextFild_->setText(kRemarkPlaceholder);
  remarkTextFild_->setTextColor(kValueColour);
  remarkTextFild_->setBorderWidth(1);
  remarkTextFild_->setBorderColor(kFrameColour);
  remarkTextFild_->setDelegate(this);
  scrollView_->addSubview(remarkTextFild_);
  remarkTextFild_->raise();
  y += 80;

  realBtn_ = new Button(QRectF(kMargin, y, w - 2 * kMargin, 44));
  realBtn_->setTitle(QStringLiteral("实名返档"));
  realBtn_->setTitleColor(Qt::white);
  realBtn_->setBackgroundColor(kOrange);
  realBtn_->setImage(Image::named(QStringLiteral("fandang.png")));
  realBtn_->addTarget(Button::Event::TouchUpInside, [this] { sureFangDangEven(); }, this);
  scrollView_->addSubview(realBtn_);
  y += 44;

  const double contentHeight = y + kBottomSpace;
  // The background is at least as tall as the visible scroll view, so a tap anywhere in it closes
  // the keyboards.
  background->setFrame(QRectF(0, 0, w, std::max(contentHeight, scrollView_->frame().height())));
  scrollView_->setContentSize(QSizeF(w, contentHeight));
}

// Adds a white bordered row at y to the scroll view with its caption, and returns the row so the
// caller can place the value views in it.
View *RealnameVC::framedRow(double y, double height, const QString &caption) {
  const double w = AppDelegate::sharePhoneWidth();
  auto *row = new View(QRectF(kMargin, y, w - 2 * kMargin, height));
  row->setBackgroundColor(Qt::white);
  row->setBorderWidth(1);
  row->setBorderColor(kFrameColour);
  scrollView_->addSubview(row);
  auto *captionLabel = new RPEdit(QRectF(5, 0, kCaptionWidth, height));
  captionLabel->setTextColor(kCaptionColour);
  captionLabel->setText(caption);
  // Centred in the row once it has fitted itself to its text.
  QRectF fitted = captionLabel->frame();
  // Example: a row 40 high and a caption that fitted to 20 high gives a top of 10.
  fitted.moveTop((height - fitted.height()) / 2);
  captionLabel->setFrame(fitted);
  row->addSubview(captionLabel);
  return row;
}

// The value sits to the right of the caption column and spans the row's height, so its text is
// centred vertically with the caption.
Label *RealnameVC::valueLabel(View *row, double width) {
  auto *label = new Label(QRectF(kCaptionWidth + 5, 0, width, row->frame().height()));
  label->setFont(Font::systemFont(15));
  label->setTextColor(kValueColour);
  row->addSubview(label);
  return label;
}

void RealnameVC::viewWillAppear(bool animated) {
  PushedScreen::viewWillAppear(animated);
  StatusHUD::showWithStatus(QStringLiteral("正在初始化设备"));
}

void RealnameVC::viewDidAppear(bool animated) {
  PushedScreen::viewDidAppear(animated);
  // The shared manager is obtained before success is reported; its return value is not used here.
  CardReaderManager::shareTool();
  StatusHUD::showSuccessWithStatus(QStringLiteral("初始化完毕"));
}

// ---- the identity ----

void RealnameVC::cardReaderRead() {
  // The manager keeps the block past this screen: it must not reach a closed one.
  const QPointer<RealnameVC> screen(this);
  // Only the third block acts. The search and choose blocks do nothing, and read() runs whatever
  // the connect result flag is.
  CardReaderManager::shareTool().searchBlueTool_ChooseBlueToolBlock_ConnectResult(
      [](const QVariantList &) {}, [](const QVariantMap &) {},
      [screen](bool) {
        if (screen) screen->read();
      });
}

void RealnameVC::read() {
  // The previous holder goes first: a read that fails must not leave a number
  // to be filed under the card read before it.
  nameLabel_->setText(QString());
  idCardLabel_->setText(QString());
  idCardAddress_->setText(QString());
  photoImageView_->setImage(realnameEmptyPhoto());
  const QPointer<RealnameVC> screen(this);
  CardReaderManager::shareTool().getCertInfo_isShowImage(
      [screen](const QVariantMap &record) {
        // The record block goes through the same guard, because the manager may call it after the
        // screen has closed.
        if (screen) screen->showIdentity(record);
      },
      true);
}

void RealnameVC::showIdentity(const QVariantMap &record) {
  const QStringList keys{QStringLiteral("name"), QStringLiteral("idNum"), QStringLiteral("address")};
  // The text is shown only when all three keys are present. Otherwise the labels stay empty from
  // read(), and identityShown refuses filing.
  if (std::all_of(keys.begin(), keys.end(), [&](const QString &key) { return record.contains(key); })) {
    nameLabel_->setText(record.value(QStringLiteral("name")).toString());
    idCardLabel_->setText(record.value(QStringLiteral("idNum")).toString());
    idCardAddress_->setText(record.value(QStringLiteral("address")).toString());
  }
  // The photo is handled apart from the text, so a record with only a photo still replaces the
  // picture.
  if (record.contains(QStringLiteral("imageData"))) {
    // A photo that does not decode shows the empty picture, never the previous holder's.
    const QImage photo = QImage::fromData(record.value(QStringLiteral("imageData")).toByteArray());
    photoImageView_->setImage(photo.isNull() ? realnameEmptyPhoto() : Image(photo, 1));
  }
}

// ---- the filing ----

void RealnameVC::sureFangDangEven() {
  // Checks run in order: the number first, then the identity. Only then is the confirmation alert
  // shown, with this screen as its delegate.
  closeKeyboards();
  if (fanNumTextFiled_->text().isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("请先输入返档号码"));
    return;
  }
  if (!identityShown()) return;
  auto *alert = new AlertView(QStringLiteral("提示"),
                              QStringLiteral("是否确定实名返档\n到%1号码上").arg(fanNumTextFiled_->text()), this,
                              QStringLiteral("取消"), {QStringLiteral("马上返档")});
  alert->setTag(kConfirmTag);
  alert->show();
}

void RealnameVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // Only button index 1 of the alert tagged kConfirmTag files; every other button or alert does
  // nothing.
  if (alert.tag() == kConfirmTag && buttonIndex == 1) sureFangDang();
}

bool RealnameVC::identityShown() {
  // All three labels must hold text; otherwise a hint overlay is shown and filing stops.
  if (!nameLabel_->text().isEmpty() && !idCardAddress_->text().isEmpty() && !idCardLabel_->text().isEmpty())
    return true;
  ShowProgressHUDwithMessage(QStringLiteral("请先将身份证放置读卡器上读取信息"));
  return false;
}

void RealnameVC::sureFangDang() {
  // The reader may have dropped while the agent was asked: its read empties
  // the holder, who must not be filed empty.
  if (!identityShown()) return;
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // The session comes from user defaults and is read again on each filing.
  const QString session = ReplyValues::textOf(UserDefaults::standard().objectForKey(QStringLiteral("sessionid")));
  // Without a session the server cannot know who files: nothing is sent.
  if (session.isEmpty()) {
    showAlert(QStringLiteral("请先登录"));
    return;
  }
  // The placeholder is cleared so it is not sent as the remark; an empty remark is sent instead.
  if (remarkTextFild_->text() == kRemarkPlaceholder) remarkTextFild_->setText(QString());
  service.sureGuiDang({{QStringLiteral("sessionId"), session},
                       {QStringLiteral("phoneNum"), fanNumTextFiled_->text()},
                       {QStringLiteral("custName"), nameLabel_->text()},
                       {QStringLiteral("custNo"), idCardLabel_->text()},
                       {QStringLiteral("custAddr"), idCardAddress_->text()},
                       {QStringLiteral("remark"), remarkTextFild_->text()}});
}

void RealnameVC::requestDidFinished(const QVariantMap &) {
  ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
  // The message comes from the service's rspInfo, not from the argument.
  const QVariantMap body = bussineDataService::sharedDataService().rspInfo().toMap();
  showAlert(ReplyValues::textOf(body.value(QStringLiteral("respDesc"))));
}

void RealnameVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
  const QString message = ReplyValues::textOf(result.value(QStringLiteral("MSG")));
  // An empty or missing MSG falls back to a fixed failure text.
  showAlert(message.isEmpty() ? QStringLiteral("获取数据失败!") : message);
}

// ---- the keyboard and the remark ----

bool RealnameVC::textFieldShouldReturn(TextField &textField) {
  // Return only closes the keyboard of the number field; it does not start a read or a filing.
  textField.resignFirstResponder();
  return true;
}

bool RealnameVC::textView_shouldChangeTextInRange_replacementText(TextView &textView, int, int,
                                                                   const QString &text) {
  // A newline closes the keyboard instead of entering the remark, so the remark stays on one line.
  if (text == QLatin1String("\n")) {
    textView.resignFirstResponder();
    return false;
  }
  return true;
}

void RealnameVC::textViewDidBeginEditing(TextView &textView) {
  if (textView.text() == kRemarkPlaceholder) {
    textView.setText(QString());
    textView.setTextColor(kCaptionColour);
  }
  // Room for a phone's keyboard: no more than a panel covers of the window,
  // so on a desktop the form stays as it is.
  liftRemark(std::min(kRemarkLift, Keyboard::coveredHeight()));
}

void RealnameVC::textViewDidEndEditing(TextView &textView) {
  // An emptied remark gets its placeholder back in the grey colour, and the form is lowered again.
  if (textView.text().isEmpty()) {
    textView.setText(kRemarkPlaceholder);
    textView.setTextColor(kValueColour);
  }
  liftRemark(0);
}

void RealnameVC::liftRemark(double lift) {
  // Repeated calls with the same lift, as from both the notification and the editing callback, do
  // nothing.
  if (lift == remarkLift_) return;
  QRectF frame = scrollView_->frame();
  // The height changes by the difference between the old and the new lift. Example: a height of
  // 500 at lift 0 becomes 300 at lift 200, and 300 + 200 - 0 = 500 when it is lowered again.
  frame.setHeight(frame.height() + remarkLift_ - lift);
  remarkLift_ = lift;
  View::animateWithDuration_animations(0.3, [this, frame] { scrollView_->setFrame(frame); });
  // Lifted, the form scrolls to its end, where the remark is; let down, to its top.
  scrollView_->setContentOffset_animated(QPointF(0, lift > 0 ? frame.height() : 0), true);
}

void RealnameVC::closeKeyboards() {
  fanNumTextFiled_->resignFirstResponder();
  remarkTextFild_->resignFirstResponder();
}

// ---- overlays and alerts ----

void RealnameVC::ShowProgressHUDwithMessage(const QString &text) {
  ApplicationWindow *window = &ApplicationWindow::shared();
  // Any overlay already shown is hidden first, so only this text shows, for kShortOverlayMs.
  ProgressHUD::hideAllHUDsForView(window, false);
  ProgressHUD::showText(window, text, kShortOverlayMs);
}

void RealnameVC::showAlert(const QString &message) {
  // An alert without a delegate: its buttons only close it.
  auto *alert = new AlertView(QStringLiteral("提示"), message, nullptr, QStringLiteral("确定"));
  alert->show();
}

QString RealnameVC::Decdata_byKey(const QByteArray &data, const QByteArray &key) {
  // Keys shorter than 16 bytes give an empty string; for longer keys only the first 16 bytes are
  // used.
  if (key.size() < 16) return QString();
  // The output buffer is as long as the input, and the decrypted bytes are read back as UTF-8.
  QByteArray plain(data.size(), '\0');
  const auto *keyBytes = reinterpret_cast<const std::uint8_t *>(key.constData());
  tripleDesDecrypt(reinterpret_cast<const std::uint8_t *>(data.constData()),
                   reinterpret_cast<std::uint8_t *>(plain.data()), std::size_t(data.size()) % 65536,
                   std::span<const std::uint8_t, 16>(keyBytes, 16));
  return QString::fromUtf8(plain);
}

void RealnameVC::showHUDWithMSG(const QString &text) {
  ApplicationWindow *window = &ApplicationWindow::shared();
  ProgressHUD::hideAllHUDsForView(window, false);
  // A text overlay with no timeout; it stays until hideCurrentHUD or another overlay hides it.
  ProgressHUD *hud = ProgressHUD::showHUDAddedTo(window, true);
  hud->setMode(ProgressHUD::Mode::Text);
  hud->setLabelText(text);
}

void RealnameVC::hideCurrentHUD() { ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false); }

void RealnameVC::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
    const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
    const QString &cancelButtonTitle, const QStringList &otherButtonTitles) {
  // Forwards every argument to ComponentsFactory unchanged.
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      title, message, delegate, tag, cancelButtonTitle, otherButtonTitles);
}
