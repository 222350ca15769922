#pragma once

#include <QFont>
#include <QMap>
#include <functional>

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

// A tappable control with a title and pictures per state. A press inside
// is a touch-down; letting go inside is a touch-up-inside, outside a
// touch-up-outside. Controls that hold a value (a switch, segments, page
// dots) build on it and send value-changed when a touch changes the value.
class Button : public View {
  Q_OBJECT

 public:
  // Flags, as the platform combines them; Normal is no flag.
  enum State { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };
  enum class Event { TouchDown, TouchUpInside, TouchUpOutside, ValueChanged };

  explicit Button(QWidget *parent = nullptr);
  explicit Button(const QRectF &frame, QWidget *parent = nullptr);

  void setTitle(const QString &title, int state = Normal);
  QString titleForState(int state) const;
  void setTitleColor(const QColor &color, int state = Normal);
  QColor titleColorForState(int state) const;
  void setImage(const Image &image, int state = Normal);
  Image imageForState(int state) const;
  void setBackgroundImage(const Image &image, int state = Normal);
  Image backgroundImageForState(int state) const;

  QFont titleFont() const { return titleFont_; }
  void setTitleFont(const QFont &font);

  EdgeInsets contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(const EdgeInsets &insets);
  EdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(const EdgeInsets &insets);
  EdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(const EdgeInsets &insets);

  // How the picture takes its place: Natural shows it at its own size, shrunk
  // to fit keeping its shape; ScaleAspectFill covers the content area keeping
  // its shape, cut off at the area's edges.
  enum class ImageContentMode { Natural, ScaleAspectFill };
  ImageContentMode imageContentMode() const { return imageContentMode_; }
  void setImageContentMode(ImageContentMode mode);

  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  // The current state flags.
  int state() const;

  // The current title, title colour, image and background image.
  QString currentTitle() const { return titleForState(state()); }
  QColor currentTitleColor() const { return titleColorForState(state()); }
  Image currentImage() const { return imageForState(state()); }
  Image currentBackgroundImage() const { return backgroundImageForState(state()); }

  // The touch went to someone else (a scroll view's drag): the press ends
  // with no touch-up.
  void cancelTrackingWithEvent(QEvent *event);

  // Calls `action` on the event, as long as `context` (when given) lives.
  void addTarget(Event event, std::function<void()> action, QObject *context = nullptr);

  // Where the image and the title go inside the button.
  QRectF imageRect() const;
  QRectF titleRect() const;

 signals:
  void touchDown();
  void touchUpInside();
  void touchUpOutside();
  void valueChanged();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  template <typename T>
  T valueForState(const QMap<int, T> &values, int state) const;
  void layoutContent(QRectF *image, QRectF *title) const;

  QMap<int, QString> titles_;
  QMap<int, QColor> titleColors_;
  QMap<int, Image> images_;
  QMap<int, Image> backgroundImages_;
  QFont titleFont_;
  EdgeInsets contentInsets_;
  EdgeInsets titleInsets_;
  EdgeInsets imageInsets_;
  ImageContentMode imageContentMode_ = ImageContentMode::Natural;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
};
