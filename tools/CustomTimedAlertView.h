#pragma once

#include <QString>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
class Label;

// A notice of a picture with up to two lines of text on it, which fades away
// a moment after it is shown.
class CustomTimedAlertView : public View {
  Q_OBJECT

 public:
  static constexpr int kShownMs = 1500;
  static constexpr int kStepMs = 100;
  static constexpr double kStep = 0.3;
  static constexpr double kZoomSeconds = 0.5;

  // The picture fills the view, invisible until changeAlphaImageName_labelText.
  CustomTimedAlertView(const QRectF &frame, const QString &imageName, const QString &labelText,
                       QWidget *parent = nullptr);
  ~CustomTimedAlertView() override;

  // Shows the picture and text, fully visible, and fades them 1.5 seconds later.
  void changeAlphaImageName_labelText(const QString &imageName, const QString &labelText);
  // Grows the view from a tenth of its size to full size.
  static void viewZoomAnimation(View *view);
  // Starts the fading of the picture.
  void viewMinifyAnimation(View *view);
  // One fading step, then the next a tenth of a second later while the
  // picture still shows.
  void performDismiss();

  ImageView *iImageView() const { return iImageView_; }
  Label *iLabel() const { return iLabel_; }

 private:
  ImageView *iImageView_;
  Label *iLabel_;
  // A new notice supersedes the fading of the one before.
  int showing_ = 0;
};
