/*
 * Runs a table that is its own delegate and shows a pull-down refresh header above its content.
 * Scroll callbacks drive a small state machine on isDragging_ and isLoading_: a drag flips the
 * header text and arrow, and letting go far enough calls startLoading, which holds the header open
 * and calls askRefresh. The owner ends the refresh with stopLoading. Row taps and heights are
 * passed on to the subclass's ask* hooks.
 */
#include "tools/PullRefreshHeaderTable.h"

#include <QPointer>
#include <cmath>

#include "platform/Clock.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// Used by both startLoading and stopLoading.
constexpr double kPullHeaderAnimationSeconds = 0.3;
// The phone's default for an animation block without a duration.
constexpr double kPullArrowTurnSeconds = 0.2;

// Builds one of the two header labels; the caller adds it to the header.
Label *pullHeaderLabel(const QRectF &frame) {
  auto *label = new Label(frame);
  label->setBackgroundColor(Qt::transparent);
  label->setFont(Font::systemFont(12));
  label->setTextAlignment(Qt::AlignHCenter);
  label->setTextColor(Qt::lightGray);
  return label;
}

}  // namespace

PullRefreshHeaderTable::PullRefreshHeaderTable(const QRectF &frame, TableViewStyle style, QWidget *parent)
    : TableView(frame, style, parent),
      textPull_(QStringLiteral("拖动来更新...")),
      textRelease_(QStringLiteral("松开来更新...")),
      textLoading_(QStringLiteral("加载中...")),
      textUpdateTime_(QStringLiteral("最后更新于: ")) {
  // Being its own delegate routes scroll and row callbacks through this class and on to the ask*
  // hooks.
  setDelegate(this);
}

void PullRefreshHeaderTable::addPullToRefreshHeader() {
  // At y = -52 the header sits just above the content origin, so it shows only while the content
  // is pulled below its top.
  refreshHeaderView_ = new View(QRectF(0, -kRefreshHeaderHeight, 320, kRefreshHeaderHeight));
  refreshHeaderView_->setBackgroundColor(Qt::transparent);

  refreshLabel_ = pullHeaderLabel(QRectF(0, 12, 320, 15));
  lastRefreshTime_ = pullHeaderLabel(QRectF(0, 30, 320, 15));
  // Filled at once with the current time, before any refresh has run.
  showLastRefreshTime();

  refreshArrow_ = new ImageView(QRectF(26, 6.5, 22, 39));
  refreshArrow_->setImage(Image::named(QStringLiteral("arrow.png")));

  refreshSpinner_ = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray);
  refreshSpinner_->setFrame(QRectF(21, 16, 20, 20));
  // Together with stopAnimating, this keeps the spinner hidden except while loading.
  refreshSpinner_->setHidesWhenStopped(true);

  refreshHeaderView_->addSubview(refreshLabel_);
  refreshHeaderView_->addSubview(lastRefreshTime_);
  refreshHeaderView_->addSubview(refreshArrow_);
  refreshHeaderView_->addSubview(refreshSpinner_);
  addSubview(refreshHeaderView_);
}

QString PullRefreshHeaderTable::formatDate(const QString &prefix, const QDateTime &moment) {
  return QStringLiteral("%1%2").arg(prefix, moment.toString(QStringLiteral("MM/dd/yyyy HH:mm")));
}

void PullRefreshHeaderTable::showLastRefreshTime() {
  lastRefreshTime_->setText(formatDate(textUpdateTime_, Clock::now()));
}

void PullRefreshHeaderTable::scrollViewWillBeginDragging(ScrollView & /*scrollView*/) {
  // A drag that starts during a load leaves isDragging_ false, so the arrow and text stay as they
  // are.
  if (isLoading_) return;
  isDragging_ = true;
}

void PullRefreshHeaderTable::scrollViewDidScroll(ScrollView & /*scrollView*/) {
  const double y = contentOffset().y();
  // While loading, the top inset follows the offset: y > 0 clears it so rows scroll normally, and
  // y = -30 gives a top inset of 30. Beyond -52 the 52 set by startLoading is kept.
  if (isLoading_) {
    if (y > 0) {
      setContentInset(EdgeInsets{});
    } else if (y >= -kRefreshHeaderHeight) {
      setContentInset(EdgeInsets{-y, 0, 0, 0});
    }
    return;
  }
  // Only a user drag that pulls the content below its top changes the header.
  if (!isDragging_ || y >= 0) return;
  // For example, y = -60 shows the release text and turns the arrow by π, while y = -40 shows the
  // pull text with a -2π turn, which looks unturned.
  const bool release = y < -kRefreshHeaderHeight;
  // The animation block may outlive the table, so it checks the guarded pointer first.
  QPointer<PullRefreshHeaderTable> self(this);
  View::animateWithDuration_animations(kPullArrowTurnSeconds, [self, release] {
    if (!self) return;
    self->refreshLabel_->setText(release ? self->textRelease_ : self->textPull_);
    self->refreshArrow_->setTransform(Transform::makeRotation(release ? M_PI : -2 * M_PI));
  });
}

void PullRefreshHeaderTable::scrollViewDidEndDragging_willDecelerate(ScrollView & /*scrollView*/,
                                                                     bool /*decelerate*/) {
  if (isLoading_) return;
  isDragging_ = false;
  // At or beyond 52 points the release starts a refresh; anything less goes to the subclass hook.
  if (contentOffset().y() <= -kRefreshHeaderHeight) {
    startLoading();
  } else {
    releasedWithoutRefresh();
  }
}

void PullRefreshHeaderTable::startLoading() {
  // Set before the inset animates, so scroll callbacks during the animation take the loading
  // branch.
  isLoading_ = true;
  QPointer<PullRefreshHeaderTable> self(this);
  View::animateWithDuration_animations(kPullHeaderAnimationSeconds, [self] {
    if (!self) return;
    // A top inset of 52 keeps the header visible while loading.
    self->setContentInset_animated(EdgeInsets{kRefreshHeaderHeight, 0, 0, 0}, true);
    self->refreshLabel_->setText(self->textLoading_);
    self->refreshArrow_->setHidden(true);
    self->refreshSpinner_->startAnimating();
  });
  // The refresh is requested at once, not after the animation; the header stays open until
  // stopLoading.
  askRefresh();
}

void PullRefreshHeaderTable::stopLoading() {
  // Cleared first, so scroll callbacks while the inset collapses take the normal branch.
  isLoading_ = false;
  showLastRefreshTime();
  QPointer<PullRefreshHeaderTable> self(this);
  View::animateWithDuration_animations_completion(
      kPullHeaderAnimationSeconds,
      [self] {
        if (!self) return;
        self->setContentInset_animated(EdgeInsets{}, true);
        // A turn of 2π leaves the arrow pointing as it did before the pull.
        self->refreshArrow_->setTransform(Transform::makeRotation(2 * M_PI));
      },
      [self](bool finished) {
        // The texts and spinner are reset only if the table still exists; `finished` is not used.
        if (self) self->stopLoadingComplete_finished_context(finished);
      });
}

void PullRefreshHeaderTable::stopLoadingComplete_finished_context(bool /*finished*/) {
  refreshLabel_->setText(textPull_);
  refreshArrow_->setHidden(false);
  // Hidden again, because hidesWhenStopped is set.
  refreshSpinner_->stopAnimating();
}

void PullRefreshHeaderTable::tableView_didSelectRowAtIndexPath(TableView & /*tableView*/,
                                                               const IndexPath &indexPath) {
  // Taps, section header heights and row heights all go to the subclass, which asks its own
  // delegate.
  askRowTapped(indexPath);
}

double PullRefreshHeaderTable::tableView_heightForHeaderInSection(TableView & /*tableView*/, int section) {
  return askHeaderHeight(section);
}

double PullRefreshHeaderTable::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                                 const IndexPath &indexPath) {
  return askRowHeight(indexPath);
}
