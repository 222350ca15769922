#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

// Shows a picture. Takes no touches: a tap goes to what lies beneath.
class ImageView : public View {
  Q_OBJECT

 public:
  enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

  explicit ImageView(QWidget *parent = nullptr);
  explicit ImageView(const QRectF &frame, QWidget *parent = nullptr);
  explicit ImageView(const Image &image, QWidget *parent = nullptr);  // sized to the picture

  const Image &image() const { return image_; }
  void setImage(const Image &image);
  const Image &highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(const Image &image);
  bool highlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode);

  // Where the picture lands inside the view for the content mode.
  QRectF imageRect() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  const Image &shownImage() const;

  Image image_;
  Image highlightedImage_;
  bool highlighted_ = false;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
};
