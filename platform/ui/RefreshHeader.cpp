#include "platform/ui/RefreshHeader.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {
const QColor kHeaderTextColor(90, 90, 90);
constexpr double kArrowSize = 20;
// Between the wider text line and the arrow's centre.
constexpr double kArrowGap = 24;
constexpr int kArrowTurnMs = 200;
}  // namespace

// The arrow left of the text: points down, turns up once a release would
// refresh. The images' chevron when there is one, else a drawn arrow.
class RefreshArrow : public View {
 public:
  explicit RefreshArrow(QWidget *parent)
      : View(QRectF(0, 0, kArrowSize, kArrowSize), parent), image_(Image::named(QStringLiteral("arrow"))) {
    setUserInteractionEnabled(false);
  }

  double angle() const { return angle_; }
  void setAngle(double degrees) {
    angle_ = degrees;
    update();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(angle_);
    painter.translate(-width() / 2.0, -height() / 2.0);
    if (!image_.isNull()) {
      image_.draw(painter, QRectF(rect()));
      return;
    }
    const double middle = width() / 2.0;
    painter.setPen(QPen(kHeaderTextColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(middle, 2), QPointF(middle, height() - 3));
    QPainterPath head;
    head.moveTo(middle - 5, height() - 8);
    head.lineTo(middle, height() - 3);
    head.lineTo(middle + 5, height() - 8);
    painter.drawPath(head);
  }

 private:
  Image image_;
  double angle_ = 0;
};

RefreshHeader *RefreshHeader::attach(ScrollView *scrollView, QObject *context, std::function<void()> action) {
  return new RefreshHeader(scrollView, context, std::move(action));
}

RefreshHeader::RefreshHeader(ScrollView *scrollView, QObject *context, std::function<void()> action)
    : ScrollViewAttachment(QRectF(0, -kHeight, scrollView->width(), kHeight), scrollView, context,
                           std::move(action)),
      titles_({{State::Idle, QStringLiteral("下拉可以刷新")},
               {State::Pulling, QStringLiteral("松开立即刷新")},
               {State::Refreshing, QStringLiteral("正在刷新数据中...")}}),
      stateLabel_(new Label(this)),
      lastUpdatedTimeLabel_(new Label(this)),
      arrow_(new RefreshArrow(this)),
      activityIndicator_(new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, this)),
      arrowTurn_(new QVariantAnimation(this)) {
  stateLabel_->setFont(Font::boldSystemFont(14));
  lastUpdatedTimeLabel_->setFont(Font::systemFont(12));
  for (Label *label : {stateLabel_, lastUpdatedTimeLabel_}) {
    label->setTextColor(kHeaderTextColor);
    label->setTextAlignment(Qt::AlignHCenter);
  }
  stateLabel_->setText(titles_.value(state_));
  updateLastUpdatedTimeText();
  arrowTurn_->setDuration(kArrowTurnMs);
  connect(arrowTurn_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &value) { arrow_->setAngle(value.toDouble()); });

  startWatching();
  connect(scrollView, &ScrollView::contentOffsetChanged, this, &RefreshHeader::contentOffsetChanged);
  layoutContent();
}

void RefreshHeader::setTitle(const QString &title, State state) {
  titles_.insert(state, title);
  if (state == state_) {
    stateLabel_->setText(title);
    layoutContent();
  }
}

void RefreshHeader::setLastUpdatedTimeKey(const QString &key) {
  lastUpdatedTimeKey_ = key;
  updateLastUpdatedTimeText();
}

QDateTime RefreshHeader::lastUpdatedTime() const {
  return QDateTime::fromString(UserDefaults::standard().stringForKey(lastUpdatedTimeKey_), Qt::ISODateWithMs);
}

void RefreshHeader::beginRefreshing() {
  if (state_ == State::Refreshing || !canAct() || scrollView() == nullptr) return;
  startRefreshing(true);
}

void RefreshHeader::endRefreshing() {
  if (state_ != State::Refreshing) return;
  UserDefaults &defaults = UserDefaults::standard();
  defaults.setObject(Clock::now().toString(Qt::ISODateWithMs), lastUpdatedTimeKey_);
  defaults.synchronize();
  setState(State::Idle);
  if (holdsInset_ && scrollView() != nullptr) {
    holdsInset_ = false;
    EdgeInsets inset = scrollView()->contentInset();
    inset.top -= kHeight;
    scrollView()->setContentInset_animated(inset, true);
  }
}

// While the finger pulls: past the header's height a release refreshes.
void RefreshHeader::contentOffsetChanged() {
  if (state_ == State::Refreshing || !scrollView()->isDragging()) return;
  const double pulled = -(scrollView()->contentOffset().y() + scrollView()->contentInset().top);
  if (state_ == State::Idle && pulled > kHeight && canAct()) {
    setState(State::Pulling);
  } else if (state_ == State::Pulling && pulled <= kHeight) {
    setState(State::Idle);
  }
}

void RefreshHeader::scrollViewDraggingEnded() {
  if (state_ == State::Pulling) startRefreshing(false);
}

void RefreshHeader::startRefreshing(bool scrollIntoView) {
  setState(State::Refreshing);
  if (!holdsInset_) {
    holdsInset_ = true;
    EdgeInsets inset = scrollView()->contentInset();
    inset.top += kHeight;
    scrollView()->setContentInset(inset);
    if (scrollIntoView) {
      scrollView()->setContentOffset_animated(QPointF(scrollView()->contentOffset().x(), -inset.top), true);
    }
  }
  // The last thing done: the action may end the refresh, or the screen.
  if (canAct()) runAction();
}

void RefreshHeader::setState(State state) {
  if (state == state_) return;
  // The arrow turns in view between Idle and Pulling only.
  const bool arrowShown = state_ != State::Refreshing && state != State::Refreshing;
  state_ = state;
  stateLabel_->setText(titles_.value(state));
  const bool refreshing = state == State::Refreshing;
  arrow_->setHidden(refreshing);
  if (refreshing) {
    activityIndicator_->startAnimating();
  } else {
    activityIndicator_->stopAnimating();
  }
  turnArrow(state == State::Pulling ? 180 : 0, arrowShown && !ScrollView::animationsInstant());
  // The day may have changed since the text was made ("今天").
  updateLastUpdatedTimeText();
}

void RefreshHeader::turnArrow(double degrees, bool animated) {
  arrowTurn_->stop();
  if (!animated) {
    arrow_->setAngle(degrees);
    return;
  }
  arrowTurn_->setStartValue(arrow_->angle());
  arrowTurn_->setEndValue(degrees);
  arrowTurn_->start();
}

void RefreshHeader::updateLastUpdatedTimeText() {
  const QDateTime time = lastUpdatedTime();
  QString when = QStringLiteral("无记录");
  if (time.isValid()) {
    const QDate today = Clock::today();
    if (time.date() == today) {
      when = QStringLiteral("今天 ") + time.toString(QStringLiteral("HH:mm"));
    } else if (time.date().year() == today.year()) {
      when = time.toString(QStringLiteral("MM-dd HH:mm"));
    } else {
      when = time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
  }
  lastUpdatedTimeLabel_->setText(QStringLiteral("最后更新：") + when);
  layoutContent();
}

void RefreshHeader::scrollViewResized() { setFrame(QRectF(0, -kHeight, scrollView()->width(), kHeight)); }

void RefreshHeader::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  layoutContent();
}

// Two centred lines; the arrow and the spinner left of the wider one.
void RefreshHeader::layoutContent() {
  const double w = width();
  stateLabel_->setFrame(QRectF(0, 10, w, 20));
  lastUpdatedTimeLabel_->setFrame(QRectF(0, 32, w, 18));
  const double textWidth =
      std::max(Label::textWidth(stateLabel_->text(), stateLabel_->font()),
               Label::textWidth(lastUpdatedTimeLabel_->text(), lastUpdatedTimeLabel_->font()));
  const QPointF center(std::max(kArrowSize / 2, w / 2 - textWidth / 2 - kArrowGap), kHeight / 2);
  arrow_->setCenter(center);
  activityIndicator_->setCenter(center);
}
