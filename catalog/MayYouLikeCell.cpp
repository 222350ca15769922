/*
 * Shows one recommended product as a tile laid out 100 points wide: a picture, its name wrapped
 * beneath it and its price in orange. setDataDict fills the labels from the record and starts a
 * picture download tied to that record by a counter, so a reused tile shows only the picture of
 * its latest record. paintEvent adds a grey edge on the left and right.
 */
#include "catalog/MayYouLikeCell.h"

#include <QPainter>

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "protocol/PictureFetcher.h"
#include "protocol/ReplyValues.h"
#include "tools/ServerPicture.h"

namespace {
const QColor kMayYouLikeCellOrange(255, 127, 0);
const QColor kMayYouLikeCellBorder(170, 170, 170);
}  // namespace

MayYouLikeCell::MayYouLikeCell(const QRectF &frame, QWidget *parent) : CollectionViewCell(frame, parent) {
  setBackgroundColor(Qt::white);
  addSubviews();
}

void MayYouLikeCell::addSubviews() {
  // A 50-point square, centred in the 100-point width.
  maybeYourLikerImg_ = new ImageView(QRectF(25, 0, 50, 50));
  // Pictures of any shape fit whole, centred in the square.
  maybeYourLikerImg_->setContentMode(ImageView::ContentMode::ScaleAspectFit);
  contentView()->addSubview(maybeYourLikerImg_);

  // The name gets 30 points and as many lines as it needs.
  maybeYourLikerName_ = new Label(QRectF(0, 50, 100, 30));
  maybeYourLikerName_->setFont(Font::systemFont(12));
  maybeYourLikerName_->setTextColor(Qt::black);
  maybeYourLikerName_->setTextAlignment(Qt::AlignHCenter);
  maybeYourLikerName_->setNumberOfLines(0);
  contentView()->addSubview(maybeYourLikerName_);

  maybeYourLikerPrice_ = new Label(QRectF(0, 80, 100, 20));
  maybeYourLikerPrice_->setFont(Font::systemFont(12));
  maybeYourLikerPrice_->setTextColor(kMayYouLikeCellOrange);
  maybeYourLikerPrice_->setTextAlignment(Qt::AlignHCenter);
  contentView()->addSubview(maybeYourLikerPrice_);
}

void MayYouLikeCell::setDataDict(const QVariantMap &record) {
  dataDict_ = record;
  maybeYourLikerName_->setText(ReplyValues::textOf(record.value(QStringLiteral("maybeYourLikerName"))));
  maybeYourLikerPrice_->setText(ReplyValues::textOf(record.value(QStringLiteral("maybeYourLikerPrice"))));

  // Nothing of the former record's picture stays, and its download, should it
  // still come, is not shown.
  maybeYourLikerImg_->setImage(Image());
  // Each call takes a new number. A download that finishes after a later call finds the numbers
  // unequal and is dropped.
  const quint64 request = ++pictureRequest_;
  const QString address = ReplyValues::textOf(record.value(QStringLiteral("maybeYourLikerImgUrl")));
  // With no address, the picture stays empty.
  if (address.isEmpty()) return;
  PictureFetcher::load(address, this, [this, request](const QImage &picture) {
    if (request != pictureRequest_) return;
    // The picture is scaled to one pixel per point before it is shown.
    maybeYourLikerImg_->setImage(ServerPicture::atOnePixelPerPoint(picture));
  });
}

void MayYouLikeCell::paintEvent(QPaintEvent *event) {
  CollectionViewCell::paintEvent(event);
  QPainter painter(this);
  // A 1-point grey pen for the side edges.
  painter.setPen(QPen(kMayYouLikeCellBorder, 1));
  // Inside the tile, so that neighbouring tiles each show their own edge.
  const double w = width();
  // Only the left and right edges are drawn; the top and bottom get no line.
  painter.drawLine(QPointF(0.5, 0), QPointF(0.5, height()));
  painter.drawLine(QPointF(w - 0.5, 0), QPointF(w - 0.5, height()));
}
