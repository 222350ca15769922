#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include "platform/Timer.h"
#include "platform/ui/View.h"

// Plays the frames of an animated GIF file in a loop, each for half a second
// whatever delays the file holds, scaled to fill the view. The first frame
// shown is the file's second; a one-frame file shows its only frame. A file
// that cannot be read, or holds no frames, leaves the view empty.
//
// The timer runs from construction until the view leaves its superview (or
// is destroyed). Main thread only.
class GifView : public View {
  Q_OBJECT

 public:
  static constexpr double kFrameSeconds = 0.5;

  // Reads every frame of the file at `filePath` and starts the timer, which
  // shows the next frame at once.
  GifView(const QRectF &frame, const QString &filePath, QWidget *parent = nullptr);
  ~GifView() override;

  // The frame shown, and the number of frames the file holds.
  quint64 index() const { return index_; }
  quint64 count() const { return count_; }
  // The frame's picture (null before the first frame and for an empty file).
  QImage currentFrame() const;
  // The repeating timer; null once the view left its superview.
  Timer *timer() const { return timer_; }

  // Moves on to the next frame, wrapping around after the last.
  void play();

 protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  void stopTimer();

  QList<QImage> frames_;
  quint64 index_ = 0;
  quint64 count_ = 0;
  bool shown_ = false;  // play() ran at least once
  QPointer<Timer> timer_;
};
