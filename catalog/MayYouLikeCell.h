#pragma once

#include <QString>
#include <QVariantMap>

#include "platform/ui/CollectionViewCell.h"

class ImageView;
class Label;

// A recommended product's tile in the recommendation strip, 100 × 100 points:
// picture, name and the price as the server writes it, on white between thin
// light-grey side borders.
class MayYouLikeCell : public CollectionViewCell {
  Q_OBJECT

 public:
  static constexpr double kSide = 100;
  static inline const QString kReuseIdentifier = QStringLiteral("MayYouLikeCell");

  explicit MayYouLikeCell(const QRectF &frame = QRectF(0, 0, kSide, kSide), QWidget *parent = nullptr);

  // The record: "maybeYourLikerName", "maybeYourLikerPrice",
  // "maybeYourLikerImgUrl". Setting it refills the tile; a picture still on
  // its way for an earlier record is dropped.
  const QVariantMap &dataDict() const { return dataDict_; }
  void setDataDict(const QVariantMap &record);

  ImageView *maybeYourLikerImg() const { return maybeYourLikerImg_; }
  Label *maybeYourLikerName() const { return maybeYourLikerName_; }
  Label *maybeYourLikerPrice() const { return maybeYourLikerPrice_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void addSubviews();

  QVariantMap dataDict_;
  ImageView *maybeYourLikerImg_ = nullptr;  // the subviews belong to the cell
  Label *maybeYourLikerName_ = nullptr;
  Label *maybeYourLikerPrice_ = nullptr;
  // Tells a picture apart from those asked for earlier records.
  quint64 pictureRequest_ = 0;
};
