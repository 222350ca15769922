#pragma once

#include <QPointF>
#include <QString>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
class Label;

// A speech-bubble hint: shown above a point, it fades away two seconds later
// and then stays where it is, invisible.
class BubbleView : public View {
  Q_OBJECT

 public:
  static constexpr int kShownMs = 2000;
  static constexpr int kStepMs = 100;
  static constexpr double kStep = 0.2;

  // Invisible (alpha 0) until shown; the named picture stretches as a bubble.
  BubbleView(const QRectF &frame, const QString &imageName, QWidget *parent = nullptr);
  ~BubbleView() override;

  // The text in a bubble whose bottom lies on the point.
  void ShowBubble_msg(const QPointF &point, const QString &message);
  // The fading: one step, then the next a tenth of a second later while the
  // bubble still shows.
  void viewMinifyAnimation();
  void performDismiss();

  // One fading step: the alpha less `step`, kept at 0 once it gets there
  // (sums of tenths leave a rest).
  static double fadedAlpha(double alpha, double step);

  ImageView *bubbleImageView() const { return bubbleImageView_; }
  Label *bubbleText() const { return bubbleText_; }

 private:
  ImageView *bubbleImageView_;
  Label *bubbleText_;
  // A new showing supersedes the fading of the one before.
  int showing_ = 0;
};
