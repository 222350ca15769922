#include "catalog/ProductCell.h"

#include "catalog/ProductModule.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "protocol/PictureFetcher.h"
#include "tools/CrossLineLable.h"
#include "tools/ServerPicture.h"
#include "tools/UIColor+UIColorWithString.h"

namespace {

const QColor kRowPriceOrange(255, 127, 0);
constexpr double kPriceWidth = 110;
// The price range of the broadband module needs the wider label.
constexpr double kRangePriceWidth = 210;

QColor rowHex(const char *text) { return UIColorWithString::colorWithHexString(QString::fromLatin1(text)); }

QString yuan(const QString &amount) { return QStringLiteral("\uFFE5%1\u5143").arg(amount); }

}  // namespace

ProductCell::ProductCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier, parent) {
  addSubviews();
}

void ProductCell::addSubviews() {
  // Only the content is white: the gaps show the list's background.
  setBackgroundColor(Qt::transparent);
  contentView()->setBackgroundColor(Qt::white);

  imgView_ = new ImageView(QRectF(5, 3, 80, 80));
  imgView_->setContentMode(ImageView::ContentMode::ScaleAspectFit);
  contentView()->addSubview(imgView_);

  nameLable_ = new Label(QRectF(90, 5, 217, 35));
  nameLable_->setFont(Font::systemFont(14));
  nameLable_->setTextColor(rowHex("#4b4b4b"));
  nameLable_->setNumberOfLines(0);
  contentView()->addSubview(nameLable_);

  descLable_ = new Label(QRectF(90, 35, 217, 42));
  descLable_->setFont(Font::systemFont(12));
  descLable_->setTextColor(rowHex("#666666"));
  descLable_->setNumberOfLines(0);
  contentView()->addSubview(descLable_);

  discountPriceLable_ = new Label(QRectF(90, 70, kPriceWidth, 21));
  discountPriceLable_->setFont(Font::systemFont(14));
  discountPriceLable_->setTextColor(kRowPriceOrange);
  contentView()->addSubview(discountPriceLable_);

  sailPriceLable_ = new CrossLineLable(QRectF(200, 70, kPriceWidth, 21));
  sailPriceLable_->setFont(Font::systemFont(12));
  sailPriceLable_->setTextColor(rowHex("#999999"));
  contentView()->addSubview(sailPriceLable_);
}

QRectF ProductCell::insetFrame(const QRectF &rowFrame) { return rowFrame.adjusted(0, 2.5, 0, -2.5); }

void ProductCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  // The table places the cell on the whole row; the white content keeps the
  // gap above and below it open on the list's background.
  const QRectF content = contentView()->frame();
  contentView()->setFrame(insetFrame(QRectF(content.x(), 0, content.width(), height())));
}

void ProductCell::setProduct(const ProductModel &product) {
  product_ = product;
  showPicture();
  nameLable_->setText(product.name);
  descLable_->setText(product.desc);

  // Every branch settles both price labels, so a reused row keeps nothing of
  // its former product's prices.
  discountPriceLable_->setFrame(QRectF(90, 70, kPriceWidth, 21));
  const int module = product.moduleId.toInt();
  switch (module) {
    case ProductModule::kContractPhone:
    case ProductModule::kAccessory:
      discountPriceLable_->setText(yuan(product.discountPrice));
      sailPriceLable_->setText(yuan(product.sailPrice));
      sailPriceLable_->setHidden(false);
      break;
    case ProductModule::kNumberCard:
    case ProductModule::kPhone:
      discountPriceLable_->setText(yuan(product.sailPrice));
      sailPriceLable_->setHidden(true);
      break;
    case ProductModule::kBroadband:
      discountPriceLable_->setFrame(QRectF(90, 70, kRangePriceWidth, 21));
      discountPriceLable_->setText(QStringLiteral("\uFFE5%1\uFF5E1800\u5143").arg(product.sailPrice));
      sailPriceLable_->setHidden(true);
      break;
    default:
      // A module without prices in this list shows none.
      discountPriceLable_->setText(QString());
      sailPriceLable_->setText(QString());
      sailPriceLable_->setHidden(true);
      break;
  }
}

void ProductCell::showPicture() {
  // Nothing of the former product's picture stays while this one loads.
  imgView_->setImage(Image());
  const QString address = product_.imgURL;
  if (address.isEmpty()) return;
  PictureFetcher::load(address, this, [this, address](const QImage &picture) {
    // A reused row may show another product by the time the download ends.
    if (product_.imgURL != address) return;
    imgView_->setImage(ServerPicture::atOnePixelPerPoint(picture));
  });
}
