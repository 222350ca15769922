#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "tools/UIButton+VzkButton.h"

namespace VzkButton {
namespace {
bool &arrowState() {
  static bool flipped = false;
  return flipped;
}
}  // namespace

void setMagiaShow(Button &button, bool show) {
  if (!show) return;
  Button *target = &button;
  button.addTarget(Button::Event::TouchDown, [target] { btnTouchDown(*target); });
  button.addTarget(Button::Event::TouchUpInside, [target] { btnTouchUp(*target); });
}

void btnTouchDown(Button &button) {
  button.setShadowOffset(QPointF(0, 0));
  button.setShadowColor(Qt::red);
  button.setShadowOpacity(1);
}

void btnTouchUp(Button &button) {
  button.setShadowOffset(QPointF(0, 0));
  button.setShadowColor(Qt::red);
  button.setShadowOpacity(0);
}

void setUpDownBtn(Button &button) {
  const QRectF frame = button.frame();
  auto *arrow = new ImageView(QRectF(frame.width() - 20, frame.height() / 2 - 10, 20, 20), &button);
  arrow->setImage(Image::named(QStringLiteral("arrow.png")));
  arrow->setTag(kArrowTag);
  Button *target = &button;
  button.addTarget(Button::Event::TouchUpInside, [target] { UpDownBtnUp(*target); });
}

void UpDownBtnUp(Button &button) {
  auto *arrow = qobject_cast<ImageView *>(button.viewWithTag(kArrowTag));
  bool &flipped = arrowState();
  const QString name = flipped ? QStringLiteral("arrow.png") : QStringLiteral("arrowingg.png");
  flipped = !flipped;
  if (arrow != nullptr) arrow->setImage(Image::named(name));
}

bool arrowIsFlipped() { return arrowState(); }

}  // namespace VzkButton
