/*
 * Builds a fixed-height section heading across the screen width and passes taps on its full-size
 * button to a weakly held delegate. setIsOpen only records the flag and swaps the arrow image,
 * leaving the open or closed logic to the caller.
 */
#include "tools/MyHeader.h"

#include "platform/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tools/ComponentsFactory.h"

MyHeader::MyHeader(const QString &reuseIdentifier, QWidget *parent)
    : TableViewHeaderFooterView(reuseIdentifier, parent) {
  const double width = ScreenMetrics::width();
  setFrame(QRectF(0, 0, width, kHeight));
  setBackgroundColor(Qt::white);
  contentView()->setBackgroundColor(Qt::white);

  // The half-point hairline sits flush with the bottom edge, at y 34.5.
  hairline_ = new View(QRectF(0, kHeight - 0.5, width, 0.5));
  hairline_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  contentView()->addSubview(hairline_);

  // The arrow keeps a fixed x of 290 whatever the screen width. Its y of 13.5 centres its 8-point
  // height in the 35-point row.
  imageView_ = new ImageView(QRectF(290, 13.5, 13, 8));
  imageView_->setImage(Image::named(QString::fromLatin1(kClosedArrow)));
  contentView()->addSubview(imageView_);

  button_ = new Button(QRectF(0, 0, width, kHeight));
  connect(button_, &Button::touchUpInside, this, &MyHeader::clickButton);
  contentView()->addSubview(button_);
}

void MyHeader::setIsOpen(bool open) {
  isOpen_ = open;
  imageView_->setImage(Image::named(QString::fromLatin1(open ? kOpenArrow : kClosedArrow)));
}

void MyHeader::clickButton() {
  // A tap after the delegate has gone is ignored.
  if (MyHeaderDelegate *target = delegate_.get()) target->myHeaderDidSelectedHeader(*this);
}

void MyHeader::setRightHidden() {
  imageView_->setHidden(true);
  button_->setHidden(true);
}

void MyHeader::setRightShow() {
  imageView_->setHidden(false);
  button_->setHidden(false);
}
