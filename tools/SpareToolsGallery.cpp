/*
 * Builds seven control-gallery sections for the toolbox views. Each section is a function that
 * lays its controls into the box it is given and returns the height it used. addSections registers
 * them through a function-local static, so later calls add nothing more. The picker section opens
 * one shared PickerView from two buttons and sends the choice back to a label that serves as the
 * picker's delegate. The text-field section works out a per-mode verdict again on every text
 * change.
 */
#include "tools/SpareToolsGallery.h"

#include <QDateTime>
#include <QTimeZone>

#include "platform/Timer.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tools/BubbleView.h"
#include "tools/CircleView.h"
#include "tools/CustomTimedAlertView.h"
#include "tools/MyAlertView.h"
#include "tools/MyTimer.h"
#include "tools/PickerView.h"
#include "tools/ToolsGallery.h"
#include "tools/UIPickerViewHiddenDelegate.h"
#include "tools/UITextField+UITextFiledTypeMode.h"

namespace {

// Both the picker's rows and getSelectTable read this one list, so a chosen index names the row
// that was shown.
const QStringList kSpareGalleryRows = {QStringLiteral("广州市"), QStringLiteral("深圳市"),
                                       QStringLiteral("珠海市"), QStringLiteral("汕头市"),
                                       QStringLiteral("佛山市")};

// Makes a grey 13-point label at the frame, adds it to the box and returns it so that callers can
// realign or recolour it.
Label *spareGalleryCaption(const QString &text, const QRectF &frame, View &box) {
  auto *label = new Label(frame);
  label->setText(text);
  label->setFont(Font::systemFont(13));
  label->setTextColor(QColor(0x66, 0x66, 0x66));
  box.addSubview(label);
  return label;
}

// Shows what the shared picker chose.
class SpareGalleryPickerAnswer : public Label, public UIPickerViewHiddenDelegate {
 public:
  using Label::Label;
  // The time is moved to UTC before its day is taken, so 00:30 at UTC+8 shows the previous day.
  void getSelectDate(const QDateTime &date) override {
    setText(QStringLiteral("选了 %1").arg(date.toTimeZone(QTimeZone(0)).date().toString(Qt::ISODate)));
  }
  void getSelectTable(qint64 index) override {
    // QStringList::value gives an empty string for an index outside the list, so a stray index
    // shows "选了 " with nothing after it.
    setText(QStringLiteral("选了 %1").arg(kSpareGalleryRows.value(static_cast<int>(index))));
  }
};

// The shared picker fills the lower 480 points of the window.
void spareGalleryOpenPicker(SpareGalleryPickerAnswer *answer, int type) {
  // On an 800-point-high screen the picker's top sits at 800 - 480 = 320.
  const QSize screen = ApplicationWindow::screenSize();
  PickerView *picker = PickerView::sharedPickerView(QRectF(0, screen.height() - 480, screen.width(), 480));
  // The delegate and the rows are set again on every open, so whatever the picker held before is
  // replaced by this answer label and these cities.
  picker->setDelegate(answer);
  picker->setTableNameList(kSpareGalleryRows);
  // The type comes from the button pressed: 0 from 选日期 and 1 from 选城市.
  picker->ShowPickerView_cover(type, true);
}

double spareGalleryPicker(View &box) {
  // The two buttons share the width after three 15-point gaps: a 375-point box gives each button
  // (375 - 45) / 2 = 165 points.
  const double width = (box.bounds().width() - 45) / 2;
  auto *answer = new SpareGalleryPickerAnswer(QRectF(15, 56, box.bounds().width() - 30, 24));
  answer->setFont(Font::systemFont(14));
  answer->setText(QStringLiteral("尚未选择"));
  box.addSubview(answer);
  ToolsGallery::addButton(box, QStringLiteral("选日期"), QRectF(15, 10, width, 36))
      ->addTarget(
          Button::Event::TouchUpInside, [answer] { spareGalleryOpenPicker(answer, 0); }, answer);
  ToolsGallery::addButton(box, QStringLiteral("选城市"), QRectF(30 + width, 10, width, 36))
      ->addTarget(
          Button::Event::TouchUpInside, [answer] { spareGalleryOpenPicker(answer, 1); }, answer);
  // 90 covers the buttons (10 to 46) and the answer label (56 to 80), plus a margin.
  return 90;
}

// A bubble over a point, shown again by the button.
double spareGalleryBubble(View &box) {
  auto *bubble = new BubbleView(QRectF(), QStringLiteral("bubble"));
  box.addSubview(bubble);
  const QPointF point(20, 100);
  const QString message = QStringLiteral("号码已预占，请在30分钟内完成下单");
  bubble->ShowBubble_msg(point, message);
  // The button repeats the first call with the captured point and message, so it shows the same
  // bubble again.
  ToolsGallery::addButton(box, QStringLiteral("再显示"), QRectF(box.bounds().width() - 95, 110, 80, 32))
      ->addTarget(
          Button::Event::TouchUpInside, [bubble, point, message] { bubble->ShowBubble_msg(point, message); },
          bubble);
  // 152 leaves room under the point at y 100 and under the button, which ends at 142.
  return 152;
}

// A notice in the middle, shown again (and zoomed in) by the button.
double spareGalleryNotice(View &box) {
  // Centres the 200-point notice, so a 375-point box gives x = 87.5.
  const double x = (box.bounds().width() - 200) / 2;
  auto *notice = new CustomTimedAlertView(QRectF(x, 10, 200, 60), QStringLiteral("notice"), QString());
  notice->iLabel()->setTextColor(Qt::white);
  box.addSubview(notice);
  // Called once while building so the notice shows as soon as the section appears; the button
  // repeats this call and adds the zoom.
  notice->changeAlphaImageName_labelText(QStringLiteral("notice"), QStringLiteral("订单已提交"));
  ToolsGallery::addButton(box, QStringLiteral("再显示"), QRectF(box.bounds().width() - 95, 80, 80, 32))
      ->addTarget(
          Button::Event::TouchUpInside,
          [notice] {
            notice->changeAlphaImageName_labelText(QStringLiteral("notice"), QStringLiteral("订单已提交"));
            CustomTimedAlertView::viewZoomAnimation(notice);
          },
          notice);
  // The button's bottom at 112 plus a 10-point margin.
  return 122;
}

// One button per alert shortcut.
double spareGalleryAlerts(View &box) {
  struct Shortcut {
    QString title;
    std::function<void()> show;
  };
  // Five shortcuts. The forms that take a delegate pass none and are told apart only by tags 11 to
  // 13.
  const std::vector<Shortcut> shortcuts = {
      {QStringLiteral("提示"), [] { MyAlertView::showSimpleAlertView(QStringLiteral("请先登录")); }},
      {QStringLiteral("带标题"),
       [] {
         MyAlertView::showSimpleAlertView_withTitle(QStringLiteral("网络不可用"), QStringLiteral("温馨提示"));
       }},
      {QStringLiteral("带代理"),
       [] { MyAlertView::showSimpleAlertView_delegate_tag(QStringLiteral("已保存"), nullptr, 11); }},
      {QStringLiteral("标题代理"),
       [] {
         MyAlertView::showSimpleAlertView_withTitle_delegate_tag(QStringLiteral("已保存"),
                                                                 QStringLiteral("完成"), nullptr, 12);
       }},
      {QStringLiteral("多按钮"),
       [] {
         MyAlertView::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
             QStringLiteral("提示"), QStringLiteral("是否继续办理？"), nullptr, 13, QStringLiteral("取消"),
             {QStringLiteral("继续"), QStringLiteral("稍后")});
       }},
  };
  // Three columns with four 15-point gaps: a 375-point box gives (375 - 60) / 3 = 105 points each.
  const double width = (box.bounds().width() - 60) / 3;
  for (size_t i = 0; i < shortcuts.size(); ++i) {
    // Index i goes to column i % 3 and row i / 3, so the fifth shortcut (i = 4) lands in column 1
    // at y = 10 + 46 = 56.
    const double x = 15 + static_cast<double>(i % 3) * (width + 15);
    const double y = 10 + static_cast<double>(i / 3) * 46;
    ToolsGallery::addButton(box, shortcuts[i].title, QRectF(x, y, width, 36))
        ->addTarget(Button::Event::TouchUpInside, shortcuts[i].show, &box);
  }
  // The second row ends at 56 + 36 = 92, plus a 10-point margin.
  return 102;
}

// A timer counting the seconds into a label, every second.
double spareGalleryTimer(View &box) {
  auto *label = new Label(QRectF(15, 10, box.bounds().width() - 30, 30));
  label->setFont(Font::systemFont(15));
  label->setText(QStringLiteral("已计时 0 秒"));
  box.addSubview(label);
  auto *timer = new MyTimer(label);
  timer->setiRefeshTime(1);
  // The count lives in a shared_ptr so that the callback stored in the timer keeps it alive and
  // increments the same integer on every tick.
  auto counted = std::make_shared<int>(0);
  timer->setSecondTarget_actionSecondRun(
      label, [label, counted](Timer &) { label->setText(QStringLiteral("已计时 %1 秒").arg(++*counted)); });
  // Started only after the target is set, so the first tick already has its callback.
  timer->StartSecondTimer();
  return 50;
}

// Circles at nothing, half and all.
double spareGalleryCircles(View &box) {
  const double step = box.bounds().width() / 3;
  for (int i = 0; i < 3; ++i) {
    // i = 0, 1 and 2 give progress 0, 0.5 and 1.
    const float progress = static_cast<float>(i) / 2.0f;
    // Each 60-point circle is centred in its third of the box: a 375-point box gives step 125 and
    // x = 125i + 32.5.
    auto *circle = new CircleView(QRectF(step * i + (step - 60) / 2, 10, 60, 60));
    circle->setProgress(progress);
    box.addSubview(circle);
    // The caption prints the progress through double, for example "0.5", under the circle at y 74.
    auto *caption = spareGalleryCaption(QString::number(static_cast<double>(progress)),
                                        QRectF(step * i, 74, step, 20), box);
    caption->setTextAlignment(Qt::AlignCenter);
  }
  return 100;
}

// How a field's text reads in its mode: the carrier of a mobile number,
// whether a card number passes, the count against the longest text.
QString spareGalleryVerdict(const TextField &field, int mode) {
  using namespace UITextFiledTypeMode;
  // An empty field gets an empty verdict, so clearing the text clears the verdict label instead of
  // showing 无效.
  if (field.text().isEmpty()) return QString();
  switch (mode) {
    case kMobile:
      return mobliePhoneNumBerType(field);
    case kIdentityCard:
      return isCertificate(field) ? QStringLiteral("有效") : QStringLiteral("无效");
    case kBankCard:
      return isBankCard(field) ? QStringLiteral("有效") : QStringLiteral("无效");
    default:
      // Modes without a check, such as verification code and address, show the length of the text,
      // so a six-digit code reads "6字".
      return QStringLiteral("%1字").arg(field.text().size());
  }
}

double spareGalleryFields(View &box) {
  using namespace UITextFiledTypeMode;
  const struct {
    int mode;
    const char *title;
  } modes[] = {{kMobile, "手机号码"},
               {kIdentityCard, "身份证号"},
               {kBankCard, "银行卡号"},
               {kVerificationCode, "验证码"},
               {kAddress, "地址"}};
  const double width = box.bounds().width();
  double y = 10;
  for (const auto &mode : modes) {
    // The caption shows the title followed by the mode's numeric value.
    spareGalleryCaption(QStringLiteral("%1 %2").arg(QString::fromUtf8(mode.title)).arg(mode.mode),
                        QRectF(15, y, width - 30, 18), box);
    // The field stops 110 points short of the right edge to leave room for the verdict label at
    // width - 88.
    auto *field = new TextField(QRectF(15, y + 20, width - 110, 32));
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field->setFont(Font::systemFont(15));
    box.addSubview(field);
    setTextFiledType_delegate(*field, mode.mode, nullptr);
    auto *verdict = spareGalleryCaption(QString(), QRectF(width - 88, y + 20, 78, 32), box);
    verdict->setTextColor(QColor(0x2E, 0x86, 0xDE));
    // The mode is copied into an int so that the lambda captures a value and not a reference into
    // this function's local table, which the connection outlives.
    const int fieldMode = mode.mode;
    // With the verdict label as the context object, Qt drops the connection once that label is
    // destroyed.
    QObject::connect(field, &TextField::textChanged, verdict, [field, verdict, fieldMode] {
      verdict->setText(spareGalleryVerdict(*field, fieldMode));
    });
    // Each row takes 62 points: an 18-point caption, a 2-point gap, the 32-point field and 10
    // spare.
    y += 62;
  }
  // Five rows give 10 + 5 × 62 = 320.
  return y;
}

}  // namespace

void SpareToolsGallery::addSections() {
  // The lambda runs only on the first call, because C++ initialises a function-local static once,
  // thread-safely. Later calls add no duplicate sections.
  static const bool added = [] {
    ControlGallery::addSection({QStringLiteral("PickerView"), spareGalleryPicker});
    ControlGallery::addSection({QStringLiteral("BubbleView"), spareGalleryBubble});
    ControlGallery::addSection({QStringLiteral("CustomTimedAlertView"), spareGalleryNotice});
    ControlGallery::addSection({QStringLiteral("MyAlertView"), spareGalleryAlerts});
    ControlGallery::addSection({QStringLiteral("MyTimer"), spareGalleryTimer});
    ControlGallery::addSection({QStringLiteral("CircleView"), spareGalleryCircles});
    ControlGallery::addSection({QStringLiteral("UITextFiledTypeMode"), spareGalleryFields});
    return true;
  }();
  (void)added;
}
