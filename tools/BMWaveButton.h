#pragma once

#include <QColor>
#include <QPointer>
#include <QString>

#include "platform/Timer.h"
#include "platform/ui/Button.h"

// A circular picture button that sends out expanding, fading rings at a
// steady pace while it waits for a tap.
//
// The rings come from a frame timer of 60 frames a second on the main run
// loop (Clock, so virtual time drives it too): one ring every timeInterval()
// frames. Each ring lies on top of the button's superview, centred on the
// button, and grows to 13 times the button's size while it fades out over
// waveDuration(); then it leaves. A button without a superview sends none.
// Main thread only.
class BMWaveButton : public Button {
  Q_OBJECT

 public:
  static constexpr double kFramesPerSecond = 60;
  static constexpr double kRingGrowth = 13;
  static constexpr double kRingStartOpacity = 0.3;

  // 80 x 80, its centre 90 points above the centre of the application's window.
  explicit BMWaveButton(quint8 type, QWidget *parent = nullptr);
  // The same, with the named picture as the normal state's background.
  BMWaveButton(quint8 type, const QString &imageName, QWidget *parent = nullptr);
  ~BMWaveButton() override;

  // Starts the rings; a wave already running starts over (one timer at most).
  void StartWave();
  // No new rings; rings already out finish their run.
  void StopWave();

  // Selected: the rim in borderColor fully opaque and no rings; otherwise the
  // rim at alpha 0.7 and the rings start. Hides Button::setSelected: the
  // button's own selected state and look stay as they are.
  void setSelected(bool selected);

  // Shows the two gradient strips over the top and bottom quarters.
  bool displayShading() const { return displayShading_; }
  void setDisplayShading(bool display);

  // Selects the pace and the ring look: type 0 yellow rings outlined in
  // borderColor, type 2 rings in waveColor, others black.
  quint8 myButtonType() const { return myButtonType_; }

  // The colour of the rim and of each ring's outline (white unless set).
  // Hides View::borderColor, which holds the rim as drawn (see rimColor()).
  QColor borderColor() const { return borderColor_; }
  void setBorderColor(const QColor &color);
  // The width of the rim (0 unless set).
  double borderSize() const { return borderSize_; }
  void setBorderSize(double size);
  // The rim as drawn now: borderColor at alpha 0.7, opaque while selected.
  QColor rimColor() const { return View::borderColor(); }

  // The fill of type 2 rings; invalid (the default) for a light grey.
  QColor waveColor() const { return waveColor_; }
  void setWaveColor(const QColor &color) { waveColor_ = color; }

  // Frames between two rings: 35 for type 2, 45 for other types. Read when
  // the wave starts.
  qint64 timeInterval() const { return timeInterval_; }
  void setTimeInterval(qint64 frames) { timeInterval_ = frames; }

  // The life of one ring in seconds (4.0 unless set).
  double waveDuration() const { return waveDuration_; }
  void setWaveDuration(double seconds) { waveDuration_ = seconds; }

  // The frame timer while the button waves; null otherwise.
  Timer *waveTimer() const { return waveTimer_; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  // The circle, the rim and the corner radius for the current size.
  void layoutSubviews();
  void sendRing();
  // The button's background, pictures, title and strips, cut to the circle.
  QImage paintedContent() const;

  bool displayShading_ = false;
  quint8 myButtonType_ = 0;
  QColor borderColor_ = Qt::white;
  double borderSize_ = 0;
  QColor waveColor_;
  qint64 timeInterval_ = 45;
  double waveDuration_ = 4.0;
  QPointer<Timer> waveTimer_;
  qint64 waveFrames_ = 0;  // since the wave started
  QSizeF laidOutSize_;
};
