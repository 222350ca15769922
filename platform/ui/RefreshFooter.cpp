#include "platform/ui/RefreshFooter.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {
const QColor kFooterTextColor(90, 90, 90);
// Between the text and the spinner's centre.
constexpr double kSpinnerGap = 24;
}  // namespace

RefreshFooter *RefreshFooter::attach(ScrollView *scrollView, QObject *context, std::function<void()> action) {
  return new RefreshFooter(scrollView, context, std::move(action));
}

RefreshFooter::RefreshFooter(ScrollView *scrollView, QObject *context, std::function<void()> action)
    : ScrollViewAttachment(QRectF(0, scrollView->contentSize().height(), scrollView->width(), kHeight),
                           scrollView, context, std::move(action)),
      titles_({{State::Idle, QStringLiteral("点击或上拉加载更多")},
               {State::Refreshing, QStringLiteral("正在加载更多的数据...")},
               {State::NoMoreData, QStringLiteral("已经全部加载完毕")}}),
      stateButton_(new Button(this)),
      activityIndicator_(new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, this)) {
  stateButton_->setTitleFont(Font::boldSystemFont(14));
  stateButton_->setTitleColor(kFooterTextColor);
  stateButton_->setTitle(titles_.value(state_));
  stateButton_->addTarget(
      Button::Event::TouchUpInside, [this] { beginRefreshing(); }, this);

  startWatching();
  connect(scrollView, &ScrollView::contentSizeChanged, this, &RefreshFooter::placeBelowContent);
  placeBelowContent();
}

void RefreshFooter::setTitle(const QString &title, State state) {
  titles_.insert(state, title);
  if (state == state_) {
    stateButton_->setTitle(title);
    layoutContent();
  }
}

void RefreshFooter::beginRefreshing() {
  if (state_ != State::Idle || hidden() || !canAct() || scrollView() == nullptr) return;
  setState(State::Refreshing);
  // The last thing done: the action may end the loading, or the screen.
  runAction();
}

void RefreshFooter::endRefreshing() {
  if (state_ == State::Refreshing) setState(State::Idle);
}

void RefreshFooter::endRefreshingWithNoMoreData() { setState(State::NoMoreData); }

void RefreshFooter::resetNoMoreData() {
  if (state_ == State::NoMoreData) setState(State::Idle);
}

void RefreshFooter::scrollViewDraggingEnded() {
  if (state_ != State::Idle || hidden()) return;
  const double offset = scrollView()->contentOffset().y();
  const bool pastEnd = offset > scrollView()->maximumContentOffset().y();
  const bool inView = offset + scrollView()->height() >= frame().bottom();
  if (pastEnd && inView) beginRefreshing();
}

void RefreshFooter::setState(State state) {
  if (state == state_) return;
  state_ = state;
  stateButton_->setTitle(titles_.value(state));
  if (state == State::Refreshing) {
    activityIndicator_->startAnimating();
  } else {
    activityIndicator_->stopAnimating();
  }
  updateInset();
  layoutContent();
}

void RefreshFooter::placeBelowContent() {
  const QSizeF content = scrollView()->contentSize();
  setFrame(QRectF(0, content.height(), scrollView()->width(), kHeight));
  // An empty list offers nothing to load more of.
  setHidden(content.height() <= 0);
  updateInset();
}

void RefreshFooter::updateInset() {
  const bool wanted = !hidden() && state_ != State::Idle;
  if (wanted == holdsInset_ || scrollView() == nullptr) return;
  holdsInset_ = wanted;
  EdgeInsets inset = scrollView()->contentInset();
  inset.bottom += wanted ? kHeight : -kHeight;
  scrollView()->setContentInset_animated(inset, true);
}

void RefreshFooter::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  layoutContent();
}

// The line across the footer; the spinner left of its text.
void RefreshFooter::layoutContent() {
  stateButton_->setFrame(bounds());
  const double textWidth = Label::textWidth(stateButton_->currentTitle(), stateButton_->titleFont());
  activityIndicator_->setCenter(
      QPointF(std::max(10.0, width() / 2 - textWidth / 2 - kSpinnerGap), kHeight / 2));
}
