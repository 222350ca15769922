#pragma once

#include "platform/WeakRef.h"
#include "platform/ui/View.h"

class StarView;

// Told of a rating the agent chose by touching the stars.
class StarViewDelegate : public virtual Trackable {
 public:
  virtual ~StarViewDelegate() = default;
  virtual void starView_score(StarView &starView, int score) {
    (void)starView;
    (void)score;
  }
};

// A row of stars lit up to a score. Touching the row (where the finger lifts)
// sets a rating and tells the delegate; a row given a score only shows it.
class StarView : public View {
  Q_OBJECT

 public:
  explicit StarView(const QRectF &frame, QWidget *parent = nullptr);
  StarView(const QRectF &frame, int numberOfStar, QWidget *parent = nullptr);
  // Display only: the lit row cut to the score, touches off; currScore stays.
  static StarView *withScore(const QRectF &frame, int score, QWidget *parent = nullptr);

  int numberOfStar() const { return numberOfStar_; }
  qint64 currScore() const { return currScore_; }
  // Cuts the lit row to the score and turns touches off.
  void setCurrScore(qint64 score);

  StarViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(StarViewDelegate *delegate) { delegate_ = delegate; }

  View *starBackgroundView() const { return starBackgroundView_; }
  View *starForegroundView() const { return starForegroundView_; }

  // The rating a touch at x gives: whole stars from 1, clamped to the row.
  static int scoreAt(double x, double width, int numberOfStar);

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  View *buildStarRow(const QString &imageName);
  void cutLitRow(double score);

  int numberOfStar_ = 5;
  qint64 currScore_ = 0;
  WeakRef<StarViewDelegate> delegate_;
  View *starBackgroundView_ = nullptr;
  View *starForegroundView_ = nullptr;
};
