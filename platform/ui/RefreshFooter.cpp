#include "platform/ui/RefreshFooter.h"

#include <QEvent>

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
    : View(QRectF(0, scrollView->contentSize().height(), scrollView->width(), kHeight)),
      scrollView_(scrollView),
      context_(context),
      hasContext_(context != nullptr),
      action_(std::move(action)),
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

  scrollView->addSubview(this);
  scrollView->installEventFilter(this);
  connect(scrollView, &ScrollView::contentSizeChanged, this, &RefreshFooter::placeBelowContent);
  connect(scrollView, &ScrollView::draggingEnded, this, &RefreshFooter::draggingEnded);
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
  if (state_ != State::Idle || hidden() || !canAct() || scrollView_ == nullptr) return;
  setState(State::Refreshing);
  // The last thing done: the action may end the loading, or the screen.
  if (action_) action_();
}

void RefreshFooter::endRefreshing() {
  if (state_ == State::Refreshing) setState(State::Idle);
}

void RefreshFooter::endRefreshingWithNoMoreData() { setState(State::NoMoreData); }

void RefreshFooter::resetNoMoreData() {
  if (state_ == State::NoMoreData) setState(State::Idle);
}

// A release with the whole footer in view past the end of the content loads;
// the scroll view then settles into the grown inset.
void RefreshFooter::draggingEnded() {
  if (state_ != State::Idle || hidden()) return;
  const double offset = scrollView_->contentOffset().y();
  const bool pastEnd = offset > scrollView_->maximumContentOffset().y();
  const bool inView = offset + scrollView_->height() >= frame().bottom();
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
  const QSizeF content = scrollView_->contentSize();
  setFrame(QRectF(0, content.height(), scrollView_->width(), kHeight));
  // An empty list offers nothing to load more of.
  setHidden(content.height() <= 0);
  updateInset();
}

void RefreshFooter::updateInset() {
  const bool wanted = !hidden() && state_ != State::Idle;
  if (wanted == holdsInset_ || scrollView_ == nullptr) return;
  holdsInset_ = wanted;
  EdgeInsets inset = scrollView_->contentInset();
  inset.bottom += wanted ? kHeight : -kHeight;
  scrollView_->setContentInset_animated(inset, true);
}

bool RefreshFooter::eventFilter(QObject *watched, QEvent *event) {
  // The type first: see RefreshHeader::eventFilter.
  if (event->type() == QEvent::Resize && watched == scrollView_) placeBelowContent();
  return View::eventFilter(watched, event);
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
