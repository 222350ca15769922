#include "account/MyPrivilegeView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace {

// Room kept below the picture, so that it sits a little above the middle.
constexpr double kBottomRoom = 48;

}  // namespace

MyPrivilegeView::MyPrivilegeView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  picture_ = new ImageView(Image::named(QStringLiteral("toBeContinued")));
  const QSizeF size = picture_->frame().size();
  picture_->setFrame(QRectF((frame.width() - size.width()) / 2, (frame.height() - size.height() - kBottomRoom) / 2,
                            size.width(), size.height()));
  addSubview(picture_);
}

MyPrivilegeView::~MyPrivilegeView() = default;
