/*
 * Builds and fills one row of the product grid. The constructor makes both cards once through
 * buildCard, and a reused row only changes their content afterwards through showProduct,
 * showPicture and setRightHidden. A card's views and its current product are kept together in one
 * Card, so the tap handler, the accessors and the picture check all read the same record.
 * showProduct puts the placeholder back, and showPicture then accepts only a picture whose address
 * matches the card's product, so a card must be filled before its picture is given.
 */
#include "catalog/ProductGridCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "tools/CrossLineLable.h"
#include "tools/InsetsLabel.h"
#include "tools/UIColor+UIColorWithString.h"

namespace {

// The card is 185 high and starts 5 below the row's top, so it ends 5 short of the grid row height
// of 190.
constexpr double kCardHeight = 185;
constexpr double kPictureSide = 120;

QColor gridHex(const char *text) { return UIColorWithString::colorWithHexString(QString::fromLatin1(text)); }

// The grid writes its prices with the yen sign, not the full-width one.
QString gridYen(const QString &amount) { return QStringLiteral("\u00A5") + amount; }

// Shown when a card is built and again each time showProduct refills it, until the product's own
// picture arrives.
Image placeholderPicture() { return Image::named(QStringLiteral("has_no_content")); }

}  // namespace

ProductGridCell::ProductGridCell(const QString &reuseIdentifier, double screenWidth, QWidget *parent)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier, parent) {
  setSelectionStyle(TableViewCellSelectionStyle::None);
  setBackgroundColor(Qt::transparent);
  contentView()->setBackgroundColor(Qt::transparent);
  // Both cards share this width; the left card starts at 5 and the right one at width + 10. For a
  // 375-wide screen the width is 180, the left card spans 5 to 185 and the right card 190 to 370,
  // leaving 5 at each side and 5 between.
  const double width = cardWidth(screenWidth);
  // The left card uses the plain tags and a 13-point discount price; the right card adds
  // kRightCardOffset to each tag and uses 14 points.
  buildCard(left_, 5, width, 0, 13);
  buildCard(right_, width + 10, width, kRightCardOffset, 14);
}

void ProductGridCell::buildCard(Card &card, double x, double width, int tagOffset, double discountFontSize) {
  card.view = new View(QRectF(x, 5, width, kCardHeight));
  card.view->setBackgroundColor(Qt::white);
  card.view->setBorderWidth(1);
  card.view->setBorderColor(gridHex("#dedede"));
  card.view->setCornerRadius(5);
  contentView()->addSubview(card.view);

  // Centred across the card: in a 180-wide card the 120-square picture starts at 30, and it covers
  // 5 to 125, where the name begins.
  card.image = new ImageView(QRectF((width - kPictureSide) / 2, 5, kPictureSide, kPictureSide));
  card.image->setTag(kImageTag + tagOffset);
  card.image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
  card.image->setImage(placeholderPicture());
  card.view->addSubview(card.image);

  const EdgeInsets insets{0, 5, 0, 5};
  card.name = new InsetsLabel(QRectF(0, 125, width, 35), insets);
  card.name->setTag(kNameTag + tagOffset);
  card.name->setFont(Font::systemFont(14));
  card.name->setTextColor(gridHex("#999999"));
  card.name->setBackgroundColor(Qt::white);
  card.name->setNumberOfLines(0);
  card.view->addSubview(card.name);

  // Both prices share one line from 160 to 180: the discount price in the left half, and the sail
  // price right-aligned in the right half.
  card.discountPrice = new InsetsLabel(QRectF(0, 160, width / 2, 20), insets);
  card.discountPrice->setTag(kDiscountPriceTag + tagOffset);
  card.discountPrice->setFont(Font::systemFont(discountFontSize));
  card.discountPrice->setTextColor(gridHex("#ff6600"));
  card.discountPrice->setBackgroundColor(Qt::white);
  card.view->addSubview(card.discountPrice);

  card.sailPrice = new CrossLineLable(QRectF(width / 2 - 5, 160, width / 2, 20));
  card.sailPrice->setTag(kSailPriceTag + tagOffset);
  card.sailPrice->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  card.sailPrice->setFont(Font::systemFont(13));
  card.sailPrice->setTextColor(gridHex("#999999"));
  card.sailPrice->setBackgroundColor(Qt::white);
  card.view->addSubview(card.sailPrice);

  // The button is added last and is as large as the card, so it lies over the other parts and
  // takes every tap on the card.
  card.button = new Button(QRectF(0, 0, width, kCardHeight));
  card.button->setTag(kButtonTag + tagOffset);
  // The lambda keeps a pointer to this cell's own Card and reads the product only when the tap
  // happens, so a reused row opens the product it shows now. An unset onCardTapped makes the tap
  // do nothing.
  Card *tapped = &card;
  connect(card.button, &Button::touchUpInside, this, [this, tapped] {
    if (onCardTapped) onCardTapped(tapped->product.clickURL);
  });
  card.view->addSubview(card.button);
}

View *ProductGridCell::card(Side side) const { return cardOn(side).view; }
ImageView *ProductGridCell::imageView(Side side) const { return cardOn(side).image; }
InsetsLabel *ProductGridCell::nameLabel(Side side) const { return cardOn(side).name; }
InsetsLabel *ProductGridCell::discountPriceLabel(Side side) const { return cardOn(side).discountPrice; }
CrossLineLable *ProductGridCell::sailPriceLabel(Side side) const { return cardOn(side).sailPrice; }
Button *ProductGridCell::button(Side side) const { return cardOn(side).button; }
const ProductModel &ProductGridCell::product(Side side) const { return cardOn(side).product; }

void ProductGridCell::showProduct(Side side, const ProductModel &product) {
  Card &card = cardOn(side);
  card.product = product;
  card.name->setText(product.name);
  card.discountPrice->setText(gridYen(product.discountPrice));
  card.sailPrice->setText(gridYen(product.sailPrice));
  // Nothing of the card's former product stays while this one's picture loads.
  card.image->setImage(placeholderPicture());
}

void ProductGridCell::setRightHidden(bool hidden) {
  for (View *part :
       {static_cast<View *>(right_.view), static_cast<View *>(right_.image), static_cast<View *>(right_.name),
        static_cast<View *>(right_.discountPrice), static_cast<View *>(right_.sailPrice)}) {
    part->setHidden(hidden);
  }
}

bool ProductGridCell::isRightHidden() const { return right_.view->isHidden(); }

void ProductGridCell::showPicture(Side side, const QString &address, const Image &picture) {
  Card &card = cardOn(side);
  // A picture for any other address is dropped. For example, a download started for a row's
  // earlier product may arrive after showProduct has put a new product there.
  if (card.product.imgURL != address) return;
  card.image->setImage(picture);
}
