/*
 * Builds the header of one order in the on-site list: a grey strip with a 1-point rule, then a
 * white panel. The panel's upper half holds the copyable order code, and its lower half holds the
 * open state, an icon, four buttons and the arrow. Each part is tagged so that
 * reloadSectionViewWithOrderID_orderType_arrowStatus_orderStat can find and refill it after
 * layout. A tap flips isOpen_ and reports the new flag to the weakly held delegate, and each
 * button forwards to its own delegate call.
 */
#include "orders/SectionClickView.h"

#include <QPainter>
#include <QTransform>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tools/ComponentsFactory.h"
#include "tools/UILabel+CopyPLabel.h"

namespace {

const QString kSectionClickOpened = QStringLiteral("已开户");
const QString kSectionClickClosedOrder = QStringLiteral("订单关闭");

// Every text label of the header shares this look: a 15-point system font in dark grey.
Label *sectionClickLabel(const QRectF &frame) {
  auto *label = new Label(frame);
  label->setFont(Font::systemFont(15));
  label->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#333333")));
  return label;
}

// Greyed and out of reach, or black and usable.
void sectionClickSetUsable(Button *button, bool usable) {
  button->setEnabled(usable);
  button->setHidden(!usable);
  button->setTitleColor(usable ? QColor(Qt::black) : QColor(Qt::gray));
}

}  // namespace

SectionClickView::SectionClickView(const QRectF &frame, bool isOpen, QWidget *parent)
    : View(frame, parent), isOpen_(isOpen) {
  layoutSectionView();
  auto *tap =
      new TapGestureRecognizer([this](GestureRecognizer &recognizer) { handleSectionTap(recognizer); }, this);
  tap->setDelegate(this);
  addGestureRecognizer(tap);
}

void SectionClickView::layoutSectionView() {
  const double width = this->width();
  setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#F0F0F0")));

  auto *line = new View(QRectF(0, 4, width, 1));
  line->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#DDDDDD")));
  addSubview(line);

  // The panel starts under the rule at y 4 and fills the rest. With kHeight 84 it is 79 high, so
  // each of its two rows is 39.5.
  auto *panel = new View(QRectF(0, 5, width, frame().height() - 5));
  panel->setTag(kPanelTag);
  panel->setBackgroundColor(Qt::white);
  addSubview(panel);
  const double panelHeight = panel->frame().height();
  const double rowHeight = panelHeight / 2;

  Label *codeTitle = sectionClickLabel(QRectF(10, 0, 60, rowHeight));
  codeTitle->setText(QStringLiteral("订单号："));
  panel->addSubview(codeTitle);

  Label *code = sectionClickLabel(QRectF(71, 0, width - 81, rowHeight));
  code->setTag(kOrderCodeTag);
  CopyPLabel::setAsCopyLabel(*code);
  panel->addSubview(code);

  Label *openState = sectionClickLabel(QRectF(10, rowHeight, 60, rowHeight));
  openState->setTag(kOpenStateTag);
  panel->addSubview(openState);
  // The icon and the buttons are centred on this y, so they line up with the state text whatever
  // the panel height.
  const double stateCentre = openState->frame().center().y();

  auto *icon = new ImageView(QRectF(72, stateCentre - 6.5, 13, 13));
  icon->setImage(Image::named(QStringLiteral("cha.png")));
  icon->setTag(kIconTag);
  panel->addSubview(icon);

  // Each entry gives a button's x and width, the tag used to find it later, the member it calls
  // and whether it starts hidden.
  struct HeaderButton {
    const char *title;
    double x;
    double width;
    int tag;
    void (SectionClickView::*action)();
    bool hidden;
  };
  const HeaderButton buttons[] = {
      {"流程", 90, 30, 0, &SectionClickView::lookFlow, false},
      {"开卡", 131, 30, kPhotoTag, &SectionClickView::photoClicked, false},
      {"闭单", 171, 30, kCloseOrderTag, &SectionClickView::closeOrder, true},
      {"填写备注", 211, 60, kRemarksTag, &SectionClickView::remarks, true},
  };
  for (const HeaderButton &entry : buttons) {
    auto *button = new Button(QRectF(entry.x, stateCentre - 15, entry.width, 30));
    button->setTitle(QString::fromUtf8(entry.title));
    button->setTitleColor(Qt::black);
    button->setTitleFont(Font::systemFont(15));
    button->setTag(entry.tag);
    button->setHidden(entry.hidden);
    // The member pointer is copied into the lambda because the buttons outlive this local array.
    const auto action = entry.action;
    button->addTarget(
        Button::Event::TouchUpInside, [this, action] { (this->*action)(); }, this);
    panel->addSubview(button);
  }

  // The arrow points down for a closed order and is turned 180° only when the header is built
  // open. Nothing else in this view turns it, so a later flip of isOpen_ leaves the image as it
  // was.
  auto *arrow = new ImageView(QRectF(305, (panelHeight - 8) / 2, 11.5, 8));
  const Image down = Image::named(QStringLiteral("down.png"));
  arrow->setImage(isOpen_ ? image_rotation(down, 1) : down);
  arrow->setTag(kArrowTag);
  panel->addSubview(arrow);
}

void SectionClickView::reloadSectionViewWithOrderID_orderType_arrowStatus_orderStat(
    const QString &orderId, const QString &orderType, bool arrowStatus, const QString &orderStat) {
  // arrowStatus only shows or hides the icon; the arrow keeps what layout gave it.
  viewWithTag(kIconTag)->setHidden(!arrowStatus);
  auto *photo = qobject_cast<Button *>(viewWithTag(kPhotoTag));
  // Example: type "未开户" with any state but "订单关闭" leaves "开卡" shown and tappable. Type "已开户", or
  // the state "订单关闭", hides and disables it.
  sectionClickSetUsable(photo, orderType != kSectionClickOpened && orderStat != kSectionClickClosedOrder);
  // "闭单" is hidden on every reload, whatever the order.
  viewWithTag(kCloseOrderTag)->setHidden(true);
  qobject_cast<Label *>(viewWithTag(kOpenStateTag))->setText(orderType);
  qobject_cast<Label *>(viewWithTag(kOrderCodeTag))->setText(orderId);
}

void SectionClickView::handleSectionTap(GestureRecognizer & /*recognizer*/) {
  // The flag flips even when no delegate is set. If one is set, it gets the new value; for
  // example, a closed header that is tapped reports true.
  isOpen_ = !isOpen_;
  if (SectionClickViewDelegate *owner = delegate_.get()) owner->didSelectView_isShow(*this, isOpen_);
}

void SectionClickView::lookFlow() {
  if (SectionClickViewDelegate *owner = delegate_.get()) owner->didShowCheckFlow(*this);
}

void SectionClickView::photoClicked() {
  if (SectionClickViewDelegate *owner = delegate_.get()) owner->didClickedPhoto(*this);
}

void SectionClickView::remarks() {
  if (SectionClickViewDelegate *owner = delegate_.get()) owner->didShowRemarks(*this);
}

void SectionClickView::closeOrder() {
  if (SectionClickViewDelegate *owner = delegate_.get()) owner->didClickedCloseOrder(*this);
}

Image SectionClickView::image_rotation(const Image &image, int orientation) {
  int degrees = 0;
  // Only orientations 1, 2 and 3 rotate. Any other orientation, or a null image, returns the input
  // untouched, and a turned image keeps the source's scale.
  switch (orientation) {
    case 1:
      degrees = 180;
      break;
    case 2:
      degrees = 90;
      break;
    case 3:
      degrees = 270;
      break;
    default:
      return image;
  }
  if (image.isNull()) return image;
  return Image(image.bitmap().transformed(QTransform().rotate(degrees)), image.scale());
}
