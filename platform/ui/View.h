#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <array>
#include <functional>

#include "platform/ui/LayerShadow.h"
#include "platform/ui/Transform.h"
#include "platform/ui/ViewAnimation.h"

class GestureRecognizer;

// The base of every view the screens are built from: a widget placed by a
// frame in points inside its parent, found again by its tag.
class View : public QWidget {
  Q_OBJECT

 public:
  explicit View(QWidget *parent = nullptr);
  explicit View(const QRectF &frame, QWidget *parent = nullptr);
  ~View() override;

  // Animation blocks, as the phone's. The frame (and the center, and every
  // setter going through the frame), alpha, background colour and transform
  // set inside `animations`, on any view, move from what shows to the new
  // value over `seconds` after `delay`; the getters answer the new value at
  // once. A block inside a block animates over its own duration. A change of
  // a property whose animation runs replaces that animation and starts from
  // what shows (a change outside any block lets it head for the new value
  // instead).
  //
  // `completion` runs once, from the event loop, when the block's last
  // animation ended (a block that changed nothing: after delay and
  // duration): `finished` is false when an animation of another block
  // replaced one of its animations or a view of it was deleted meanwhile. So
  // it also runs for a deleted view: a completion that uses a view of the
  // block must hold it by QPointer (or know it lives on). With no duration,
  // or animations instant, the block's changes show at once and the
  // completion runs on the next turn of the event loop, never inside the
  // call. Touches are not held back during animations.
  static void animateWithDuration_animations(double seconds, std::function<void()> animations);
  static void animateWithDuration_animations_completion(double seconds, std::function<void()> animations,
                                                        std::function<void(bool finished)> completion);
  static void animateWithDuration_delay_options_animations_completion(
      double seconds, double delay, AnimationOptions options, std::function<void()> animations,
      std::function<void(bool finished)> completion);

  // Tests: every animation of every view, scroll view, controller and layer
  // transition ends at once (completions: see above). Real time otherwise, as
  // Qt's animations count it, not the virtual Clock.
  static void setAnimationsInstant(bool instant);
  static bool animationsInstant();

  // What shows now, while the set values may be ahead of it in an animation.
  struct Presentation {
    QRectF frame;
    double alpha = 1.0;
    QColor backgroundColor;
    Transform transform;
  };
  const Presentation &presentation() const { return presented_; }

  // Frame in the parent's coordinates. Fractions are kept here and rounded
  // only for the widget geometry.
  //
  // Under a transform it stays the frame without the transform (the phone
  // leaves it undefined then).
  QRectF frame() const;
  void setFrame(const QRectF &frame);
  // The view's own rectangle in its own coordinates, which its subviews'
  // frames are in.
  QRectF bounds() const { return QRectF(boundsOrigin_, frame().size()); }
  // The point of the view's own coordinates at its top-left corner; (0, 0)
  // unless moved. Moving it moves the subviews, not the view: a subview at
  // (0, -60) shows inside a view whose origin is (0, -60) or above, where a
  // widget would cut it off. Whole points keep the subviews on whole pixels.
  QPointF boundsOrigin() const { return boundsOrigin_; }
  void setBoundsOrigin(const QPointF &origin);
  QPointF center() const { return frame().center(); }
  void setCenter(const QPointF &center);

  // Makes this view a child of `parent` on top of its siblings, shown unless
  // hidden. Containers that keep their children elsewhere (a scroll view's
  // content) put them there. A view added elsewhere leaves its old superview.
  //
  // Subviews are drawn inside their superview's rectangle: a part that lies
  // outside is cut off (the widgets beneath clip), except in a scroll view's
  // content, which shows above and left of its origin too.
  virtual void addSubview(QWidget *child);

  // Takes the view, with its subviews, out of its superview. As on the phone,
  // the superview was what kept it: unless a Retained holds it or it is added
  // to a view again before control returns to the event loop, it is then
  // deleted. So a sheet may remove itself from its own button's handler, and
  // a view moved from one superview to another survives. A removed view is
  // hidden and never shows as a window of its own.
  void removeFromSuperview();

  // The view owns its recognisers; they see the touches on it and inside it.
  void addGestureRecognizer(GestureRecognizer *recognizer);
  // Deletes the recogniser once control returns to the event loop.
  void removeGestureRecognizer(GestureRecognizer *recognizer);
  QList<GestureRecognizer *> gestureRecognizers() const;

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  QColor backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const QColor &color);

  // Opacity of the view with everything in it: each view paints at the
  // product of its alpha and those of the views it lies in (no off-screen
  // pass), so a subview blends with what it covers.
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);

  // Hidden as the view's own flag, whether or not the parent shows yet.
  bool hidden() const { return hidden_; }
  void setHidden(bool hidden);

  // Off: touches pass through to what lies beneath.
  // A view whose alpha is below kTouchableAlpha takes no touches either, as
  // on the phone: they go to what lies below it. Its own setting stays.
  bool userInteractionEnabled() const {
    return !testAttribute(Qt::WA_TransparentForMouseEvents) || fadedOutOfTouch_;
  }
  static constexpr double kTouchableAlpha = 0.01;
  void setUserInteractionEnabled(bool enabled);

  // Applied about the view's centre, to the view with its subviews. The
  // translation moves the widget, so touches find the view where it shows;
  // scale and rotation are painted only (an off-screen pass per paint), and
  // touches go by the untransformed rectangle moved by the translation. A
  // scale of 0 paints nothing. With a content-following shadow (see the
  // shadow below) a scaled or turned view casts the shadow of its box.
  Transform transform() const { return transform_; }
  void setTransform(const Transform &transform);

  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  QColor borderColor() const { return borderColor_; }
  void setBorderColor(const QColor &color);

  // Layer shadow; drawn while the opacity is above zero. The shadow of a
  // view with an opaque background inside another View follows its rounded
  // box and is drawn by the superview beneath it (siblings below it do not
  // get it on top); any other shadow follows what the view paints and costs
  // an off-screen pass per paint.
  QColor shadowColor() const { return shadowColor_; }
  void setShadowColor(const QColor &color);
  QPointF shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(const QPointF &offset);
  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double opacity);
  double shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(double radius);

  // This view or the first descendant with the tag, depth-first.
  View *viewWithTag(int tag);

  // A picture of the view as it looks now.
  QImage renderImage();

  // Makes the first responder give up the keyboard when it is this view or
  // inside it; with `force` its delegate is not asked whether it may end
  // editing. False when the delegate refused.
  bool endEditing(bool force);

 protected:
  bool event(QEvent *event) override;
  // Painters opened on the view start at its alpha (see alpha()).
  void initPainter(QPainter *painter) const override;
  void paintEvent(QPaintEvent *event) override;
  // The background, border and corner radius; subclasses draw on top.
  void paintBackground(QPainter &painter);

 private:
  template <typename T>
  friend class Retained;
  friend class ViewAnimator;
  friend struct Transition;
  // The set values, not frame(), which answers the widget's geometry once
  // someone moved it directly.
  Presentation setValues() const { return {frame_, alpha_, backgroundColor_, transform_}; }
  // Shows the presented value of the property.
  void showPresented(AnimatedProperty property);
  // While a layer transition's overlay shows the view's looks, the view
  // and its subviews paint nothing themselves.
  void setContentCoveredByTransition(bool covered) {
    contentCovered_ = covered;
    update();
  }
  // Deletes the view when it is still out of every superview and unheld.
  void deleteIfUnkept();
  int retainers_ = 0;
  void updateEffect();
  bool shadowFitsSuperview() const;
  LayerShadow::Look shadowLook() const;
  void updateShadowArea();
  void paintSubviewShadows();

  // Sets the widget geometry from the frame and the superview's bounds origin.
  void place();

  QRectF frame_;
  Transform transform_;
  Presentation presented_;
  std::array<ViewPropertyAnimation *, kAnimatedPropertyCount> animations_{};
  bool contentCovered_ = false;
  // The geometry set from the presented frame; a widget found elsewhere was
  // moved directly.
  QRect placedGeometry_;
  QPointF boundsOrigin_;
  int tag_ = 0;
  QColor backgroundColor_;
  double alpha_ = 1.0;
  // Touches pass through because the view is all but transparent (not by
  // its own setting, which comes back once it shows again).
  bool fadedOutOfTouch_ = false;
  bool hidden_ = false;
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  QColor borderColor_ = Qt::black;
  QColor shadowColor_ = Qt::black;
  QPointF shadowOffset_{0, -3};
  double shadowOpacity_ = 0;
  double shadowRadius_ = 3;
  // Set while the superview draws this view's shadow.
  bool shadowBySuperview_ = false;
  LayerShadow shadow_;
};

// `root` or the first descendant view with the tag, depth-first; nothing
// when there is none.
View *viewWithTag(QWidget *root, int tag);
