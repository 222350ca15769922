#pragma once

#include <QString>
#include <functional>

#include "catalog/ProductModel.h"
#include "platform/ui/TableViewCell.h"

class Button;
class CrossLineLable;
class Image;
class ImageView;
class InsetsLabel;
class View;

// A row of the product grid: two white cards side by side, each with the
// product's picture, name and prices, and a button over the whole card that
// opens the product. The parts are found by tag, the right card's tags being
// the left card's plus 1000. The last row of an odd list hides its right card.
class ProductGridCell : public TableViewCell {
  Q_OBJECT

 public:
  enum class Side { Left, Right };

  enum Tag {
    kImageTag = 2000,
    kNameTag = 2001,
    kDiscountPriceTag = 2002,
    kSailPriceTag = 2003,
    kButtonTag = 2004,
    kRightCardOffset = 1000,
  };

  static constexpr double kRowHeight = 190;

  // `screenWidth` sets the cards' width: (W - 15) / 2.
  ProductGridCell(const QString &reuseIdentifier, double screenWidth, QWidget *parent = nullptr);

  static double cardWidth(double screenWidth) { return (screenWidth - 15) / 2; }

  View *card(Side side) const;
  ImageView *imageView(Side side) const;
  InsetsLabel *nameLabel(Side side) const;
  InsetsLabel *discountPriceLabel(Side side) const;
  CrossLineLable *sailPriceLabel(Side side) const;
  Button *button(Side side) const;

  // Fills a card completely: name, prices and link. Its picture shows the
  // placeholder until showPicture() gives the product's own.
  void showProduct(Side side, const ProductModel &product);
  const ProductModel &product(Side side) const;
  // Hides or shows the right card with all its parts.
  void setRightHidden(bool hidden);
  bool isRightHidden() const;

  // Sets the picture of `address` on the card, unless the card has since
  // been given a product with another picture (a late download).
  void showPicture(Side side, const QString &address, const Image &picture);

  // A card's button was tapped: the product's link, possibly empty.
  std::function<void(const QString &link)> onCardTapped;

 private:
  struct Card {
    View *view = nullptr;
    ImageView *image = nullptr;
    InsetsLabel *name = nullptr;
    InsetsLabel *discountPrice = nullptr;
    CrossLineLable *sailPrice = nullptr;
    Button *button = nullptr;
    ProductModel product;
  };

  Card &cardOn(Side side) { return side == Side::Left ? left_ : right_; }
  const Card &cardOn(Side side) const { return side == Side::Left ? left_ : right_; }
  void buildCard(Card &card, double x, double width, int tagOffset, double discountFontSize);

  Card left_;
  Card right_;
};
