#pragma once

#include <QImage>
#include <QPointer>
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "tools/MyScrollViewDelegate.h"

// One picture fitted into the frame (its shape kept, centred), which the
// user zooms from half to a hundred times.
class MyScrollView : public ScrollView, public ScrollViewDelegate {
  Q_OBJECT

 public:
  MyScrollView(const QRectF &frame, const QImage &image, QWidget *parent = nullptr);

  // Kept while the view lives.
  const std::shared_ptr<MyScrollViewDelegate> &myScrollViewDelegate() const { return delegate_; }
  void setMyScrollViewDelegate(std::shared_ptr<MyScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
  ImageView *imageView() const { return imageView_.data(); }
  void setImage(const QImage &image);

  // Where a picture of that size lies when fitted into a frame of that size.
  static QRectF fittedFrame(const QSizeF &imageSize, const QSizeF &frameSize);

  View *viewForZoomingInScrollView(ScrollView &scrollView) override;
  void scrollViewDidEndZooming_withView_atScale(ScrollView &scrollView, View *view, double scale);

 protected:
  void mousePressEvent(QMouseEvent *event) override;

 private:
  std::shared_ptr<MyScrollViewDelegate> delegate_;
  QPointer<ImageView> imageView_;
};
