#pragma once

#include <QVariantMap>

#include "platform/WeakRef.h"
#include "platform/ui/View.h"

class Button;
class ImageView;
class Label;
class MayYouLikeView;

// What a recommendation tile tells its delegate. The operation is optional.
class MayYouLikeViewDelegate : public virtual Trackable {
 public:
  virtual ~MayYouLikeViewDelegate() = default;
  // The tile was tapped; `clickUrl` is its record's "clickUrl".
  virtual void mayYouLikeView_didSelectWithClickUrl(MayYouLikeView & /*view*/, const QString & /*clickUrl*/) {
  }
};

// A recommended product's tile, 100 × 100 points: picture, name and price on
// white, the whole tile one button.
class MayYouLikeView : public View {
  Q_OBJECT

 public:
  static constexpr double kSide = 100;

  explicit MayYouLikeView(const QRectF &frame, QWidget *parent = nullptr);

  // The record: "maybeYourLikerName", "maybeYourLikerPrice",
  // "maybeYourLikerImgUrl", "clickUrl". Setting it refills the whole tile; a
  // picture still on its way for an earlier record is dropped.
  const QVariantMap &dataDict() const { return dataDict_; }
  void setDataDict(const QVariantMap &record);

  MayYouLikeViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(MayYouLikeViewDelegate *delegate) { delegate_ = delegate; }

  ImageView *maybeYourLikerImg() const { return maybeYourLikerImg_; }
  Label *maybeYourLikerName() const { return maybeYourLikerName_; }
  Label *maybeYourLikerPrice() const { return maybeYourLikerPrice_; }
  Button *selectButton() const { return selectButton_; }

  // Tells the delegate the tile was tapped.
  void didSelect();

 private:
  void addSubviews();

  QVariantMap dataDict_;
  WeakRef<MayYouLikeViewDelegate> delegate_;
  ImageView *maybeYourLikerImg_ = nullptr;
  Label *maybeYourLikerName_ = nullptr;
  Label *maybeYourLikerPrice_ = nullptr;
  Button *selectButton_ = nullptr;
  // Tells a picture apart from those asked for earlier records.
  quint64 pictureRequest_ = 0;
};
