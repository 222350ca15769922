/*
 * Drives a three-state pull-to-refresh strip from scroll events forwarded by the scroll view's
 * owner. Dragging past kTriggerDistance flips Normal to Pulling, and releasing there tells the
 * delegate and enters Loading, which animates the content inset to keep the strip in view. The
 * finished-loading hook sets loadFinished_ and animates the inset back to 0. Two labels and a
 * spinner show the state and the last-refresh time, and each formatted line is also written to
 * user defaults. The weakly held delegate is asked whether a load runs before the drag hooks
 * change state.
 */
#include "tools/MyOvrRefreshTableHeaderView.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

const QColor kOvrHeaderBackground(226, 231, 237);
const QColor kOvrHeaderText(87, 108, 137);
constexpr double kOvrHeaderPullSeconds = 0.2;
constexpr double kOvrHeaderFinishSeconds = 0.3;

Label *ovrHeaderLine(const QRectF &frame, const QFont &font, QWidget *parent) {
  auto *label = new Label(frame, parent);
  label->setFont(font);
  label->setTextColor(kOvrHeaderText);
  label->setTextShadowColor(QColor::fromRgbF(0.9, 0.9, 0.9, 1.0));
  label->setTextShadowOffset(QPointF(0, 1));
  label->setBackgroundColor(Qt::transparent);
  label->setTextAlignment(Qt::AlignCenter);
  return label;
}

// "yyyy/MM/dd hh:mm:ss" with the hours on the 12-hour clock and no am/pm
// marker, as the line always showed them.
QString ovrHeaderDateText(const QDateTime &date) {
  // Hours 0 and 12 both show as 12, and 15 shows as 03. So 15:04:05 prints as "…/03:04:05" with no
  // marker.
  const int hour = date.time().hour() % 12 == 0 ? 12 : date.time().hour() % 12;
  return date.toString(QStringLiteral("yyyy/MM/dd ")) + QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) +
         date.toString(QStringLiteral(":mm:ss"));
}

void ovrHeaderInsetTop(ScrollView &scrollView, double top, double seconds) {
  QPointer<ScrollView> view(&scrollView);
  // The guard skips the inset change if the scroll view is destroyed before the animation block
  // runs.
  View::animateWithDuration_animations(seconds, [view, top] {
    if (view) view->setContentInset_animated(EdgeInsets{top, 0, 0, 0}, true);
  });
}

}  // namespace

MyOvrRefreshTableHeaderView::MyOvrRefreshTableHeaderView(const QRectF &frame, QWidget *parent)
    : View(frame, parent),
      lastUpdatedLabel_(ovrHeaderLine(QRectF(0, 10, frame.width(), 20), Font::systemFont(12), this)),
      statusLabel_(ovrHeaderLine(QRectF(0, 28, frame.width(), 20), Font::boldSystemFont(13), this)),
      activityView_(new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, this)) {
  setBackgroundColor(kOvrHeaderBackground);
  activityView_->setFrame(QRectF(25, frame.height() - 38, 20, 20));
  activityView_->setHidesWhenStopped(true);
  setLastUpdatedText(ovrHeaderDateText(Clock::now()));
  setState(Normal);
}

QString MyOvrRefreshTableHeaderView::localizedText(const char *text) {
  return QCoreApplication::translate("Localizable", text);
}

void MyOvrRefreshTableHeaderView::setLastUpdatedText(const QString &date) {
  const QString line = QStringLiteral("上次刷新: %1").arg(date);
  lastUpdatedLabel_->setText(line);
  UserDefaults &defaults = UserDefaults::standard();
  // The whole line, prefix included, is stored under kLastRefreshKey and flushed at once.
  defaults.setObject(line, QLatin1String(kLastRefreshKey));
  defaults.synchronize();
}

void MyOvrRefreshTableHeaderView::refreshLastUpdatedDate() {
  MyOvrRefreshTableHeaderDelegate *delegate = delegate_.get();
  const std::optional<QDateTime> date =
      delegate == nullptr ? std::nullopt : delegate->MyOvrRefreshTableHeaderDataSourceLastUpdated(*this);
  // No delegate or no date clears the label but leaves the stored line as it was.
  if (!date) {
    lastUpdatedLabel_->setText(QString());
    return;
  }
  setLastUpdatedText(ovrHeaderDateText(*date));
}

void MyOvrRefreshTableHeaderView::setState(int state) {
  switch (state) {
    case Pulling:
      statusLabel_->setText(localizedText("释放立即刷新"));
      break;
    case Normal:
      statusLabel_->setText(localizedText("下拉刷新..."));
      activityView_->stopAnimating();
      break;
    case Loading:
      // Entering Loading clears loadFinished_, so did-scroll inset tracking runs again for the new
      // load.
      loadFinished_ = false;
      statusLabel_->setText(localizedText("正在刷新..."));
      activityView_->startAnimating();
      refreshLastUpdatedDate();
      break;
    // Other values change no text or spinner but are still stored in state_.
    default:
      break;
  }
  state_ = state;
}

bool MyOvrRefreshTableHeaderView::dataSourceIsLoading() {
  MyOvrRefreshTableHeaderDelegate *delegate = delegate_.get();
  if (delegate == nullptr) return false;
  // An unanswered question counts as not loading.
  return delegate->MyOvrRefreshTableHeaderDataSourceIsLoading(*this).value_or(false);
}

void MyOvrRefreshTableHeaderView::MyOvrRefreshScrollViewWillBeginScroll(ScrollView &) {
  if (dataSourceIsLoading()) return;
  setState(Normal);
}

void MyOvrRefreshTableHeaderView::MyOvrRefreshScrollViewDidScroll(ScrollView &scrollView) {
  const double y = scrollView.contentOffset().y();
  if (state_ == Loading) {
    // Once the owner's load is over the strip closes and stays closed, even
    // if the finish came while a finger or a bounce still moved the list.
    if (loadFinished_) return;
    // While loading, the inset follows the pull, clamped to 0 through kLoadingInset. An offset of
    // -30 gives 30, -90 gives 60, and a positive offset gives 0.
    const double top = std::min(std::max(-y, 0.0), kLoadingInset);
    scrollView.setContentInset(EdgeInsets{top, 0, 0, 0});
    return;
  }
  // Outside Loading, only finger-driven scrolling changes state; deceleration and bounce do not.
  if (!scrollView.isDragging()) return;
  const bool loading = dataSourceIsLoading();
  // Between -65 and 0, a Pulling strip returns to Normal. Beyond -65, a Normal one becomes
  // Pulling. At exactly -65 neither test holds, so the state stays.
  if (state_ == Pulling && y > -kTriggerDistance && y < 0 && !loading) {
    setState(Normal);
  } else if (state_ == Normal && y < -kTriggerDistance && !loading) {
    setState(Pulling);
  }
  // Clears any inset left by an earlier load once the strip is no longer loading.
  if (scrollView.contentInset().top != 0) scrollView.setContentInset(EdgeInsets{});
}

void MyOvrRefreshTableHeaderView::MyOvrRefreshScrollViewDidEndDragging(ScrollView &scrollView) {
  // The pull must reach kTriggerDistance above the top: an offset of -65 triggers, but -64 does
  // not.
  if (scrollView.contentOffset().y() > -kTriggerDistance || dataSourceIsLoading()) return;
  QPointer<MyOvrRefreshTableHeaderView> self(this);
  if (MyOvrRefreshTableHeaderDelegate *delegate = delegate_.get())
    delegate->MyOvrRefreshTableHeaderDidTriggerRefresh(*this);
  // The owner may have dropped the header (and its scroll view) on the news.
  if (self == nullptr) return;
  // Loading starts only after the delegate has been told, and the strip opens to kLoadingInset
  // over 0.2 seconds.
  setState(Loading);
  ovrHeaderInsetTop(scrollView, kLoadingInset, kOvrHeaderPullSeconds);
}

void MyOvrRefreshTableHeaderView::MyOvrRefreshScrollViewDataSourceDidFinishedLoading(ScrollView &scrollView) {
  loadFinished_ = true;
  ovrHeaderInsetTop(scrollView, 0, kOvrHeaderFinishSeconds);
}

void MyOvrRefreshTableHeaderView::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  // Relays out both lines to the new width; the spinner keeps its frame.
  const double width = frame().width();
  lastUpdatedLabel_->setFrame(QRectF(0, 10, width, 20));
  statusLabel_->setFrame(QRectF(0, 28, width, 20));
}
