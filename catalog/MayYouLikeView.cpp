/*
 * Draws one recommended product as a white 100-point tile with a picture, a name and a price,
 * covered by a transparent button the size of the tile. setDataDict fills the labels and starts a
 * picture download. A counter makes a download that finishes for an earlier record be ignored. A
 * tap on the button goes through didSelect to the weakly held delegate, with the record's
 * "clickUrl".
 */
#include "catalog/MayYouLikeView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "protocol/PictureFetcher.h"
#include "tools/ServerPicture.h"

namespace {
const QColor kOrange(255, 127, 0);
}  // namespace

MayYouLikeView::MayYouLikeView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  setBackgroundColor(Qt::white);
  addSubviews();
}

void MayYouLikeView::addSubviews() {
  // The picture is a 50-point square centred across the tile, since 25 + 50 + 25 = 100; the name
  // starts just below it at y 50.
  maybeYourLikerImg_ = new ImageView(QRectF(25, 1, 50, 50));
  // Pictures of any shape keep their proportions inside the square.
  maybeYourLikerImg_->setContentMode(ImageView::ContentMode::ScaleAspectFit);
  addSubview(maybeYourLikerImg_);

  maybeYourLikerName_ = new Label(QRectF(0, 50, 100, 30));
  maybeYourLikerName_->setFont(Font::systemFont(12));
  maybeYourLikerName_->setTextColor(Qt::black);
  maybeYourLikerName_->setTextAlignment(Qt::AlignHCenter);
  // Zero lines lets a long name wrap within its 30-point band above the price.
  maybeYourLikerName_->setNumberOfLines(0);
  addSubview(maybeYourLikerName_);

  maybeYourLikerPrice_ = new Label(QRectF(0, 80, 100, 20));
  maybeYourLikerPrice_->setFont(Font::systemFont(12));
  maybeYourLikerPrice_->setTextColor(kOrange);
  maybeYourLikerPrice_->setTextAlignment(Qt::AlignHCenter);
  addSubview(maybeYourLikerPrice_);

  // It is added last, so it lies above the picture and the labels and takes every tap on the tile.
  selectButton_ = new Button(QRectF(0, 0, kSide, kSide));
  selectButton_->setBackgroundColor(Qt::transparent);
  connect(selectButton_, &Button::touchUpInside, this, &MayYouLikeView::didSelect);
  addSubview(selectButton_);
}

void MayYouLikeView::setDataDict(const QVariantMap &record) {
  dataDict_ = record;
  maybeYourLikerName_->setText(record.value(QStringLiteral("maybeYourLikerName")).toString());
  maybeYourLikerPrice_->setText(
      QStringLiteral("价格:¥%1").arg(record.value(QStringLiteral("maybeYourLikerPrice")).toString()));

  // Nothing of the former record's picture stays, and its download, should it
  // still come, is not shown.
  maybeYourLikerImg_->setImage(Image());
  // Example: records A then B get requests 1 and 2. When A's picture arrives, 1 ≠ 2, so it is
  // dropped.
  const quint64 request = ++pictureRequest_;
  const QString address = record.value(QStringLiteral("maybeYourLikerImgUrl")).toString();
  // An empty address leaves the tile without a picture, but the counter has still moved on, so any
  // older download is still ignored.
  if (address.isEmpty()) return;
  PictureFetcher::load(address, this, [this, request](const QImage &picture) {
    if (request != pictureRequest_) return;
    // The picture is shown at one pixel per point, so its size in points matches its pixels.
    maybeYourLikerImg_->setImage(ServerPicture::atOnePixelPerPoint(picture));
  });
}

void MayYouLikeView::didSelect() {
  // The delegate is held weakly; once it is gone, a tap does nothing.
  if (MayYouLikeViewDelegate *target = delegate_.get()) {
    target->mayYouLikeView_didSelectWithClickUrl(*this,
                                                 dataDict_.value(QStringLiteral("clickUrl")).toString());
  }
}
