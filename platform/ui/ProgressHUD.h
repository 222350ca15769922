#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QTimer;

// The progress overlay: a dark box in the middle of the view it covers, with
// a spinner (indeterminate) or a text only. It takes the touches of the view
// it covers while shown. Its top strip answers a double tap with the action
// set by setDoubleTapAction.
class ProgressHUD : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { Indeterminate, Text };

  static constexpr int kCancelStripWidth = 320;
  static constexpr int kCancelStripHeight = 64;

  explicit ProgressHUD(QWidget *view);

  // Makes an overlay covering `view` and shows it.
  static ProgressHUD *showHUDAddedTo(QWidget *view, bool animated);
  // Hides the top overlay of `view`; false when there is none.
  static bool hideHUDForView(QWidget *view, bool animated);
  // Hides every overlay of `view`; answers how many.
  static int hideAllHUDsForView(QWidget *view, bool animated);
  // The top overlay of `view` that is not on its way out, or nullptr.
  static ProgressHUD *HUDForView(QWidget *view);
  static QList<ProgressHUD *> allHUDsForView(QWidget *view);

  // A text-only overlay that hides itself after the delay.
  static ProgressHUD *showText(QWidget *view, const QString &text, int hideAfterMs = 1500);

  Mode mode() const { return mode_; }
  void setMode(Mode mode);
  QString labelText() const { return labelText_; }
  void setLabelText(const QString &text);

  void show(bool animated);
  // Fades out (or goes at once) and deletes itself.
  void hide(bool animated);
  void hide(bool animated, int afterMs);
  bool isHiding() const { return hiding_; }

  QWidget *cancelStrip() const { return cancelStrip_; }

  // What a double tap on any overlay's top strip does (empty: nothing).
  static void setDoubleTapAction(std::function<void(ProgressHUD &)> action);
  // Fade length; tests set 0.
  static void setAnimationDurationMs(int ms);

 protected:
  void paintEvent(QPaintEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void fadeTo(double opacity, std::function<void()> done);

  Mode mode_ = Mode::Indeterminate;
  QString labelText_;
  bool hiding_ = false;
  int spinnerAngle_ = 0;
  QTimer *spinnerTimer_ = nullptr;
  QWidget *cancelStrip_ = nullptr;
};
