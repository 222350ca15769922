#pragma once

#include "catalog/ProductModel.h"
#include "platform/ui/TableViewCell.h"

class CrossLineLable;
class ImageView;
class Label;

// A row of a product list in the one-product layout: picture, name,
// description and the prices of the product's business module. Rows are 95
// points high; the content stands 2.5 points in from the top and the bottom,
// so rows stand apart by 5 points on the list's background.
class ProductCell : public TableViewCell {
  Q_OBJECT

 public:
  explicit ProductCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

  const ProductModel &product() const { return product_; }
  // Fills the row completely, so a reused row shows nothing of its former
  // product; a module that has no prices here shows none.
  void setProduct(const ProductModel &product);

  ImageView *imgView() const { return imgView_; }
  Label *nameLable() const { return nameLable_; }
  Label *descLable() const { return descLable_; }
  Label *discountPriceLable() const { return discountPriceLable_; }
  CrossLineLable *sailPriceLable() const { return sailPriceLable_; }

  // The cell's rectangle inside the rectangle the table gives a row.
  static QRectF insetFrame(const QRectF &rowFrame);

 protected:
  void layoutSubviews() override;

 private:
  void addSubviews();
  void showPicture();

  ProductModel product_;
  ImageView *imgView_ = nullptr;
  Label *nameLable_ = nullptr;
  Label *descLable_ = nullptr;
  Label *discountPriceLable_ = nullptr;
  CrossLineLable *sailPriceLable_ = nullptr;
};
