#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "platform/WeakRef.h"
#include "platform/ui/View.h"

class ApplicationWindow;
class Button;
class KXDIVView;

// Told which button of the bottom sheet was pressed.
class KXBottomPopSelctViewDeledge : public virtual Trackable {
 public:
  virtual ~KXBottomPopSelctViewDeledge() = default;
  virtual void whenSelectViewTouchUpInside(int index) = 0;
};

// The bottom sheet: full-width buttons stacked 20 points apart on the
// palette's grey, the caller's titles first and "取消" last. Buttons are
// numbered from 0 in that order (tag 1994 + number), so "取消" has the
// number of the caller's titles. One sheet serves the whole process.
class KXBottomPopSelctView : public View {
  Q_OBJECT

 public:
  static constexpr int kTagBase = 1994;
  static constexpr double kMargin = 20;
  static constexpr double kButtonHeight = 45;
  static constexpr double kAnimationSeconds = 0.3;

  // The process-wide sheet, made on first use and kept for good.
  static KXBottomPopSelctView *share();

  // Replaces the buttons: `titles` then "取消"; each title takes the look
  // named at its index, "取消" the cancel look.
  void ySetAutoSizeWithButtonTitles(const QStringList &titles, const QStringList &styles);
  // "defaultStyle", "successStyle", "cancelStyle" or "DangerStyle"; any
  // other name leaves the button as it is.
  static void setButtonStyle(Button &button, const QString &style);
  void whenButtonTouch(Button &button);

  KXDIVView *yMainDivView() const { return yMainDivView_; }
  QStringList yTitles() const { return yTitles_; }
  std::function<void(int)> whenSelectViewTouchUpInside() const { return whenSelectViewTouchUpInside_; }
  void setWhenSelectViewTouchUpInside(std::function<void(int)> block) {
    whenSelectViewTouchUpInside_ = std::move(block);
  }
  KXBottomPopSelctViewDeledge *deldge() const { return deldge_.get(); }
  // Not owned: the sheet outlives every screen, so one gone since is no
  // longer told.
  void setDeldge(KXBottomPopSelctViewDeledge *delegate) { deldge_ = delegate; }
  // The buttons in number order.
  QList<Button *> buttons() const;

 private:
  KXBottomPopSelctView();

  KXDIVView *yMainDivView_ = nullptr;
  WeakRef<KXBottomPopSelctViewDeledge> deldge_;
  std::function<void(int)> whenSelectViewTouchUpInside_;
  QStringList yTitles_;
  // Set by the first press or overlay touch, cleared when the buttons are
  // built for the next showing: taps while it slides out answer nothing.
  bool answered_ = false;

  friend class KXDarkGlassView;
};

// The black overlay under the sheet; a touch on it answers "取消". One for
// the whole process, transparent while hidden.
class KXDarkGlassView : public View {
  Q_OBJECT

 public:
  static constexpr double kShownAlpha = 0.3;

  static KXDarkGlassView *share();

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  KXDarkGlassView();
};

// The window side of the sheet: showing it over the overlay, sliding it in
// from below the screen and out again.
namespace KXBottomPoper {

// Shows the sheet on `window`; `callBack` hears the pressed button's
// number. Titles and look names should come in equal numbers; a mismatch is
// logged and the sheet shows all the same.
void showPopWithButtonTitles_styles_whenButtonTouchUpInSideCallBack(ApplicationWindow &window,
                                                                    const QStringList &titles,
                                                                    const QStringList &styles,
                                                                    std::function<void(int)> callBack);
// The same with a delegate in place of the block.
void showPopWithButtonTitles_styles_deledge(ApplicationWindow &window, const QStringList &titles,
                                            const QStringList &styles, KXBottomPopSelctViewDeledge *delegate);
// Puts the sheet just below the screen and slides it up over the overlay.
void popSelectView(ApplicationWindow &window, KXBottomPopSelctView &view);
// Slides the sheet down and fades the overlay; both leave the window after.
void disMissPopSelectView(ApplicationWindow &window);

}  // namespace KXBottomPoper
