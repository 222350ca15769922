#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QVariantList>

#include "platform/WeakRef.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"
#include "tools/UIPhotoScrollViewDelegate.h"

class ImageView;
class UITCLabel;

// A horizontal strip of equal cells, each a picture with a caption or a
// label to tap, filled in one of five ways. The owner sets the sizes and the
// arrays, calls layoutPhotoView, then one fill operation. It reports taps and
// scrolling to its delegate.
class PhotoScrollView : public View, public ScrollViewDelegate {
  Q_OBJECT

 public:
  // Black, with the frame kept as photoViewFrame.
  explicit PhotoScrollView(const QRectF &frame = QRectF(), QWidget *parent = nullptr);
  ~PhotoScrollView() override;

  UIPhotoScrollViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(UIPhotoScrollViewDelegate *delegate) { delegate_ = delegate; }
  ScrollView *photoScrollView() const { return photoScrollView_.data(); }
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor &color) { textColor_ = color; }
  QColor textSelectedColor() const { return textSelectedColor_; }
  void setTextSelectedColor(const QColor &color) { textSelectedColor_ = color; }
  QRectF photoViewFrame() const { return photoViewFrame_; }
  void setPhotoViewFrame(const QRectF &frame) { photoViewFrame_ = frame; }
  float photoViewHeight() const { return photoViewHeight_; }
  void setPhotoViewHeight(float height) { photoViewHeight_ = height; }
  float photoWidth() const { return photoWidth_; }
  void setPhotoWidth(float width) { photoWidth_ = width; }
  // The gap between cells; 0 means 3 points.
  float colSpan() const { return colSpan_; }
  void setColSpan(float gap) { colSpan_ = gap; }
  bool firstSelected() const { return firstSelected_; }
  void setFirstSelected(bool selected) { firstSelected_ = selected; }
  // Picture names (web addresses for fillRemoteImage).
  QVariantList photoNameArr() const { return photoNameArr_; }
  void setPhotoNameArr(const QVariantList &names) { photoNameArr_ = names; }
  // Captions: texts, or views (QObject pointers) to place in the cells.
  QVariantList textArr() const { return textArr_; }
  void setTextArr(const QVariantList &texts) { textArr_ = texts; }
  QFont font() const { return font_; }
  void setFont(const QFont &font) { font_ = font; }
  // Arrows the owner makes and places; the strip only hides the right one.
  View *leftArrow() const { return leftArrow_.data(); }
  void setLeftArrow(View *arrow) { leftArrow_ = arrow; }
  View *rightArrow() const { return rightArrow_.data(); }
  void setRightArrow(View *arrow) { rightArrow_ = arrow; }

  // The width of all cells with the gaps between them.
  float contentWidth() const { return contentWidth_; }

  void layoutPhotoView();
  void fillData();
  void fillImage();
  void fillRemoteImage(const QString &defaultImage);
  void fillLabel();
  void fillView();

  void tcLabelAction1(UITCLabel &label);
  void tcLabelAction2(UITCLabel &label);

  void scrollViewDidScroll(ScrollView &scrollView) override;
  void scrollViewWillBeginDragging(ScrollView &scrollView) override;
  void scrollViewDidEndDragging_willDecelerate(ScrollView &scrollView, bool decelerate) override;
  void scrollViewWillBeginDecelerating(ScrollView &scrollView);
  void scrollViewDidEndDecelerating(ScrollView &scrollView) override;

 private:
  float gap() const { return colSpan_ == 0 ? 3.0f : colSpan_; }
  // Cell `index` of a strip spaced by gap() (fillData, fillView), and of one
  // with a fixed inset before each cell (fillImage, fillRemoteImage, fillLabel).
  QRectF gapCell(qsizetype index) const;
  QRectF insetCell(qsizetype index) const;
  UITCLabel *newCellLabel(const QRectF &frame, int index, int tag);
  void reportScroll(ScrollView &scrollView);

  WeakRef<UIPhotoScrollViewDelegate> delegate_;
  QPointer<ScrollView> photoScrollView_;
  QColor textColor_;
  QColor textSelectedColor_;
  QRectF photoViewFrame_;
  float photoViewHeight_ = 0;
  float photoWidth_ = 0;
  float colSpan_ = 0;
  bool firstSelected_ = false;
  QVariantList photoNameArr_;
  QVariantList textArr_;
  QFont font_;
  QPointer<View> leftArrow_;
  QPointer<View> rightArrow_;
  float contentWidth_ = 0;
};
