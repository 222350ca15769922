// The top of the product detail page: the picture pager and a picture shown
// large, the description text and the price block with its stock badge.
#include <cmath>

#include "catalog/NewProductDetailVC.h"
#include "catalog/ProductModule.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "protocol/PictureFetcher.h"
#include "protocol/ReplyValues.h"
#include "shell/AppDelegate.h"
#include "tools/CrossLineLable.h"
#include "tools/ServerPicture.h"

using namespace ReplyValues;

// Pictures lie side by side, one screen width each, in a horizontally paged strip. For example, 3
// addresses on a 320-wide screen give a content width of 960.
void NewProductDetailVC::initProductDetailImagesWithArray(const QStringList &addresses) {
  imgUrls_ = addresses;
  const double width = AppDelegate::sharePhoneWidth();
  auto *pager = new ScrollView(QRectF(0, 0, width, kPagerHeight));
  pager->setBackgroundColor(Qt::white);
  pager->setPagingEnabled(true);
  pager->setShowsHorizontalScrollIndicator(false);
  for (int i = 0; i < addresses.size(); ++i) {
    auto *picture = new ImageView(QRectF(width * i, 0, width, kPagerHeight));
    picture->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    picture->setUserInteractionEnabled(true);
    // Each picture gets its own tap recognizer. Its tap opens the picture large.
    picture->addGestureRecognizer(
        new TapGestureRecognizer([this](GestureRecognizer &recognizer) { tap(recognizer); }, this));
    pager->addSubview(picture);
    // If the view is gone when the image arrives, or the image is empty, nothing is set.
    QPointer<ImageView> target = picture;
    PictureFetcher::load(addresses.at(i), picture, [target](const QImage &image) {
      if (target && !image.isNull()) target->setImage(ServerPicture::atOnePixelPerPoint(image));
    });
  }
  pager->setContentSize(QSizeF(width * addresses.size(), kPagerHeight));
  mainScroll_->addSubview(pager);
  // initDetailWithData builds the pager first, so y 0 is the page top. offset_Y_ then moves past
  // it.
  offset_Y_ += kPagerHeight;
  setContentHeight();
}

// One handler serves both kinds of tap. A tap on the zoom overlay hides it. A tap on a picture
// whose image has loaded shows that image large, and a picture still loading does nothing.
void NewProductDetailVC::tap(GestureRecognizer &recognizer) {
  View *tapped = recognizer.view();
  if (tapped == nullptr) return;
  if (tapped == zoomView_) {
    tapped->setHidden(true);
    return;
  }
  auto *picture = qobject_cast<ImageView *>(tapped);
  if (picture == nullptr || picture->image().isNull()) return;
  showImageDetailWithImage(picture->image().bitmap());
}

void NewProductDetailVC::showImageDetailWithImage(const QImage &image) {
  // The dimmed full-screen overlay is made once and reused. Later calls raise it above any views
  // added since.
  if (!zoomView_) {
    zoomView_ = new View(QRectF(QPointF(0, 0), ApplicationWindow::screenSize()));
    zoomView_->setTag(kZoomTag);
    QColor dim(Qt::black);
    dim.setAlphaF(0.8);
    zoomView_->setBackgroundColor(dim);
    zoomView_->addGestureRecognizer(
        new TapGestureRecognizer([this](GestureRecognizer &recognizer) { tap(recognizer); }, this));
    zoomImage_ = new ImageView(QRectF());
    zoomView_->addSubview(zoomImage_);
    view()->addSubview(zoomView_);
  } else {
    zoomView_->raise();
  }
  const Image picture = ServerPicture::atOnePixelPerPoint(image);
  // The image keeps its own size, centred and not scaled to fit. For example, a 200×100 picture on
  // a 320×480 overlay gets the frame (60, 190, 200, 100).
  const QSizeF size = picture.size();
  const QPointF centre = zoomView_->bounds().center();
  zoomImage_->setImage(picture);
  zoomImage_->setFrame(
      QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
  zoomView_->setHidden(false);
}

void NewProductDetailVC::initProductDescriptionWithDesc(const QString &text) {
  const QFont font = Font::systemFont(15);
  // The label is 310 wide and as tall as the text needs, rounded up. The very large height limit
  // only keeps the measurement from cutting the text off.
  const double height = std::ceil(Label::textSize(text, font, QSizeF(310, 100000)).height());
  auto *label = new Label(QRectF(5, offset_Y_ + 5, 310, height));
  label->setFont(font);
  label->setTextColor(detailHex("#000000"));
  label->setNumberOfLines(0);
  label->setBackgroundColor(Qt::transparent);
  label->setText(text);
  mainScroll_->addSubview(label);
  // The 10 added covers the 5-point margin above the label and 5 below it.
  offset_Y_ += height + 10;
  // The price block is built only here. A product with neither name nor description therefore has
  // no price labels, and the price writers find null pointers.
  initPriceAndShareView();
}

void NewProductDetailVC::initPriceAndShareView() {
  const double width = AppDelegate::sharePhoneWidth();
  auto *block = new View(QRectF(0, offset_Y_, width, kPriceBlockHeight));
  block->setBackgroundColor(Qt::white);

  priceLabel_ = new Label(QRectF(10, 10, 200, 20));
  priceLabel_->setTag(kPriceLabelTag);
  priceLabel_->setFont(Font::systemFont(20));
  priceLabel_->setTextColor(detailHex("#d73902"));
  // A long price shrinks rather than being cut short.
  priceLabel_->setAdjustsFontSizeToFitWidth(true);
  priceLabel_->setMinimumFontSize(12);
  block->addSubview(priceLabel_);

  listPriceLabel_ = new CrossLineLable(QRectF(10, 30, 180, 20));
  listPriceLabel_->setTag(kListPriceLabelTag);
  listPriceLabel_->setFont(Font::systemFont(14));
  listPriceLabel_->setTextColor(detailHex("#999999"));
  block->addSubview(listPriceLabel_);

  if (ProductModule::is(moduleId_, ProductModule::kBroadband)) {
    // The broadband fee shares the list price's frame. writePriceTexts hides the list price for
    // broadband.
    auto *fee = new Label(QRectF(10, 30, 180, 20));
    fee->setFont(Font::systemFont(14));
    fee->setTextColor(QColor(255, 128, 0));
    fee->setText(QStringLiteral("手续费:宽带新装手续费10元"));
    block->addSubview(fee);
  }

  // The badge sits 10 points from the right edge, centred vertically. It shows the in-stock image
  // until reViewProductInfo picks one by inventory.
  stockBadge_ = new ImageView(QRectF(width - 37, (kPriceBlockHeight - 13) / 2, 27, 13));
  stockBadge_->setTag(kStockBadgeTag);
  stockBadge_->setImage(Image::named(QStringLiteral("lable_content_sku_y")));
  block->addSubview(stockBadge_);

  mainScroll_->addSubview(block);
  offset_Y_ += kPriceBlockHeight;
  setContentHeight();
}

// Writes the opening prices from the product detail before any SKU is chosen; reViewProductInfo
// later overwrites them with the SKU's own prices. The module id picks the wording. An empty or
// unlisted id leaves both labels as they are.
void NewProductDetailVC::writePriceTexts() {
  Label *price = priceLabel_;
  Label *listPrice = listPriceLabel_;
  const QVariantMap product = productDetailDict_.value(QStringLiteral("productDetail")).toMap();
  const QString sail = textOf(product.value(QStringLiteral("sailPrice")));
  const QString discount = textOf(product.value(QStringLiteral("discountPrice")));
  auto setPrice = [price](const QString &text) {
    if (price != nullptr) price->setText(text);
  };
  auto hideListPrice = [listPrice] {
    if (listPrice != nullptr) listPrice->setHidden(true);
  };
  switch (moduleId_.toInt()) {
    case ProductModule::kContractPhone:
    case ProductModule::kAccessory:
      setPrice(QStringLiteral("折扣价:¥%1元").arg(discount));
      if (listPrice != nullptr) listPrice->setText(QStringLiteral("原价:¥%1元").arg(sail));
      break;
    case ProductModule::kNumberCard:
      setPrice(QStringLiteral("预存款:¥%1元").arg(sail));
      hideListPrice();
      break;
    case ProductModule::kPhone:
      setPrice(QStringLiteral("裸机价:¥%1元").arg(sail));
      hideListPrice();
      break;
    case 1010:
    case ProductModule::kBroadband:
      setPrice(QStringLiteral("价格:¥%1～1800元").arg(sail));
      hideListPrice();
      break;
    case 1021:
      setPrice(QStringLiteral("价格:¥%1元").arg(sail));
      break;
    default:
      break;
  }
}
