/*
 * One sheet and one dark overlay live for the whole process. Each show rebuilds the sheet's
 * buttons, lays the overlay over the window, puts the sheet just below the screen and slides it up
 * while the overlay darkens. A button press or an overlay touch answers once, through the flag
 * answered_; the dismissal then slides the sheet back down and fades the overlay, and only a
 * finished animation takes both off the window. Titles become buttons numbered by tag, and a press
 * reports its number to the delegate and to the block.
 */
#include "tools/KXBottomPopSelctView.h"

#include <QMouseEvent>
#include <utility>

#include "platform/Log.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLooks.h"
#include "platform/ui/Retained.h"
#include "tools/KXDIVView.h"
#include "tools/UIColor+KXColor.h"

namespace {

double screenWidth() { return ApplicationWindow::screenSize().width(); }
double screenHeight() { return ApplicationWindow::screenSize().height(); }

// The window the sheet shows on, or the key window while it shows nowhere.
ApplicationWindow &windowOf(const QWidget &view) {
  // putOnTop places the sheet directly on the window, so its parent is the window while it shows.
  if (auto *window = qobject_cast<ApplicationWindow *>(view.parentWidget())) return *window;
  return ApplicationWindow::keyWindow();
}

// Puts a view on the window, above everything there.
void putOnTop(ApplicationWindow &window, View &view) {
  view.setParent(&window);
  view.setHidden(false);
  view.raise();
}

}  // namespace

KXBottomPopSelctView *KXBottomPopSelctView::share() {
  // Held for good: taking the sheet off the window must not end it.
  static auto *held = new Retained<KXBottomPopSelctView>(new KXBottomPopSelctView);
  return held->get();
}

KXBottomPopSelctView::KXBottomPopSelctView() {
  setBackgroundColor(KXColor::MainViewbackGroundColor());
  yMainDivView_ = new KXDIVView(QRectF(kMargin, kMargin, screenWidth() - 2 * kMargin, 0), this);
  yMainDivView_->setBackgroundColor(KXColor::MainViewbackGroundColor());
}

void KXBottomPopSelctView::ySetAutoSizeWithButtonTitles(const QStringList &titles,
                                                        const QStringList &styles) {
  answered_ = false;  // new buttons: a new showing
  yTitles_ = titles;
  yTitles_.append(QStringLiteral("取消"));
  const qsizetype count = yTitles_.size();
  const double width = screenWidth();
  // The height holds each button plus the gap above it, then the bottom gap: two titles and "取消"
  // give (45 + 20) × 3 + 20 = 215.
  setFrame(QRectF(0, 0, width, (kButtonHeight + kMargin) * count + kMargin));
  yMainDivView_->setFrame(QRectF(kMargin, kMargin, width - 2 * kMargin, yMainDivView_->frame().height()));

  QList<View *> buttons;
  for (qsizetype i = 0; i < count; ++i) {
    auto *button = new Button(QRectF(0, 0, width - 2 * kMargin, kButtonHeight));
    button->setTitle(yTitles_.at(i));
    // Titles "A" and "B" get tags 1994 and 1995 and "取消" gets 1996, so the cancel press reports 2,
    // the caller's title count.
    button->setTag(kTagBase + static_cast<int>(i));
    // The last button is always "取消" and takes the cancel look whatever styles holds; styles
    // beyond the titles are never read.
    if (i == count - 1) {
      ButtonLooks::apply(*button, ButtonLooks::Look::Cancel);
    } else if (i < styles.size()) {
      setButtonStyle(*button, styles.at(i));
    }
    // A title without a look name keeps the plain button.
    button->addTarget(
        Button::Event::TouchUpInside, [this, button] { whenButtonTouch(*button); }, button);
    buttons.append(button);
  }
  // Each button is as wide as the container, so the flow puts one per row, 20 apart.
  yMainDivView_->setViews(buttons, 0, static_cast<float>(kMargin), 0);
}

void KXBottomPopSelctView::setButtonStyle(Button &button, const QString &style) {
  if (style == QLatin1String("defaultStyle")) {
    ButtonLooks::apply(button, ButtonLooks::Look::Default);
  } else if (style == QLatin1String("successStyle")) {
    ButtonLooks::apply(button, ButtonLooks::Look::Success);
  } else if (style == QLatin1String("cancelStyle")) {
    ButtonLooks::apply(button, ButtonLooks::Look::Cancel);
  } else if (style == QLatin1String("DangerStyle")) {
    ButtonLooks::apply(button, ButtonLooks::Look::Danger);
  }
}

void KXBottomPopSelctView::whenButtonTouch(Button &button) {
  // std::exchange sets the flag and returns its earlier value, so a second press finds true and
  // stops here.
  if (std::exchange(answered_, true)) return;
  const int index = button.tag() - kTagBase;
  // Both listeners hear the press when both are set; a delegate gone since leaves the WeakRef
  // empty.
  if (KXBottomPopSelctViewDeledge *delegate = deldge_.get()) delegate->whenSelectViewTouchUpInside(index);
  if (whenSelectViewTouchUpInside_) whenSelectViewTouchUpInside_(index);
  KXBottomPoper::disMissPopSelectView(windowOf(*this));
}

QList<Button *> KXBottomPopSelctView::buttons() const {
  QList<Button *> found;
  for (View *view : yMainDivView_->viewsArray()) {
    if (auto *button = qobject_cast<Button *>(view)) found.append(button);
  }
  return found;
}

KXDarkGlassView *KXDarkGlassView::share() {
  static auto *held = new Retained<KXDarkGlassView>(new KXDarkGlassView);
  return held->get();
}

KXDarkGlassView::KXDarkGlassView() : View(QRectF(0, 0, screenWidth(), screenHeight())) {
  setBackgroundColor(Qt::black);
  setAlpha(0);
}

void KXDarkGlassView::mousePressEvent(QMouseEvent *event) {
  event->accept();
  KXBottomPopSelctView *sheet = KXBottomPopSelctView::share();
  // The overlay checks and sets the sheet's own flag, so an overlay touch and a button press
  // cannot both answer one showing.
  if (std::exchange(sheet->answered_, true)) return;
  // Only the block hears of it, with the number of "取消".
  if (const auto block = sheet->whenSelectViewTouchUpInside())
    block(static_cast<int>(sheet->yTitles().size()) - 1);
  KXBottomPoper::disMissPopSelectView(windowOf(*this));
}

// Accepting the release as well keeps it from propagating to the overlay's parent.
void KXDarkGlassView::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

namespace KXBottomPoper {

namespace {

void showWithTitles(ApplicationWindow &window, const QStringList &titles, const QStringList &styles) {
  KXBottomPopSelctView *sheet = KXBottomPopSelctView::share();
  KXDarkGlassView *glass = KXDarkGlassView::share();
  // Made once, so it follows a screen size set since.
  glass->setFrame(QRectF(0, 0, screenWidth(), screenHeight()));
  putOnTop(window, *glass);
  // Taken off first; popSelectView puts it back on the window after the overlay, so the sheet lies
  // above it.
  sheet->removeFromSuperview();
  sheet->ySetAutoSizeWithButtonTitles(titles, styles);
  popSelectView(window, *sheet);
}

}  // namespace

void showPopWithButtonTitles_styles_whenButtonTouchUpInSideCallBack(ApplicationWindow &window,
                                                                    const QStringList &titles,
                                                                    const QStringList &styles,
                                                                    std::function<void(int)> callBack) {
  KXBottomPopSelctView *sheet = KXBottomPopSelctView::share();
  if (sheet == nullptr) return;
  if (titles.size() != styles.size()) Log::info(QStringLiteral("######注意:标题个数必须要和样式个数相同!"));
  // Replaces the block from any earlier show.
  sheet->setWhenSelectViewTouchUpInside(std::move(callBack));
  showWithTitles(window, titles, styles);
}

void showPopWithButtonTitles_styles_deledge(ApplicationWindow &window, const QStringList &titles,
                                            const QStringList &styles,
                                            KXBottomPopSelctViewDeledge *delegate) {
  KXBottomPopSelctView *sheet = KXBottomPopSelctView::share();
  sheet->setDeldge(delegate);
  putOnTop(window, *KXDarkGlassView::share());
  sheet->ySetAutoSizeWithButtonTitles(titles, styles);
  popSelectView(window, *sheet);
}

void popSelectView(ApplicationWindow &window, KXBottomPopSelctView &view) {
  const double height = screenHeight();
  putOnTop(window, view);
  // Starts with its top at the screen's bottom edge and ends with its bottom there: on a 667-high
  // screen, a 215-high sheet moves from y 667 to 452.
  view.setFrame(QRectF(0, height, view.frame().width(), view.frame().height()));
  View::animateWithDuration_animations(KXBottomPopSelctView::kAnimationSeconds, [&view, height] {
    KXDarkGlassView::share()->setAlpha(KXDarkGlassView::kShownAlpha);
    view.setFrame(QRectF(0, height - view.frame().height(), view.frame().width(), view.frame().height()));
  });
}

void disMissPopSelectView(ApplicationWindow & /*window*/) {
  KXBottomPopSelctView *sheet = KXBottomPopSelctView::share();
  KXDarkGlassView *glass = KXDarkGlassView::share();
  const double height = screenHeight();
  // The slide and the fade run in one animation, whatever window is passed; the sheet and overlay
  // are found through share().
  View::animateWithDuration_animations_completion(
      KXBottomPopSelctView::kAnimationSeconds,
      [sheet, glass, height] {
        sheet->setFrame(QRectF(0, height, sheet->frame().width(), sheet->frame().height()));
        glass->setAlpha(0);
      },
      [sheet, glass](bool finished) {
        // A show meanwhile took the sheet over: it stays.
        if (!finished) return;
        glass->removeFromSuperview();
        sheet->removeFromSuperview();
      });
}

}  // namespace KXBottomPoper
