#include "shell/GuidePageVC.h"

#include <QMouseEvent>

#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "shell/AppDelegate.h"

namespace {
// A clipping view whose one child slides a page per swipe.
class PagingView : public View {
 public:
  PagingView(const QRectF &frame, std::function<void(double)> onSwipe)
      : View(frame), onSwipe_(std::move(onSwipe)) {}

 protected:
  void mousePressEvent(QMouseEvent *event) override {
    pressX_ = event->position().x();
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent *event) override { onSwipe_(event->position().x() - pressX_); }

 private:
  std::function<void(double)> onSwipe_;
  double pressX_ = 0;
};

// A swipe shorter than this stays on the page.
constexpr double kSwipeThreshold = 40.0;
}  // namespace

GuidePageVC::GuidePageVC(QObject *parent) : ViewController(parent) {}

QString GuidePageVC::imageFileForPage(int page, double screenHeight) {
  const QString format =
      screenHeight == 568 ? QStringLiteral("GuidePage%1@2x") : QStringLiteral("GuidePage4s_%1@2x");
  return format.arg(page) + QStringLiteral(".png");
}

void GuidePageVC::loadView() {
  auto *root = new View(QRectF(0, 0, AppDelegate::sharePhoneWidth(), AppDelegate::sharePhoneHeight()));
  root->setBackgroundColor(Qt::white);
  setView(root);
  initMainView();
}

void GuidePageVC::initMainView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  scrollView_ = new PagingView(QRectF(0, 0, width, height), [this](double dx) {
    if (dx <= -kSwipeThreshold) {
      scrollToPage(currentPage() + 1);
    } else if (dx >= kSwipeThreshold) {
      scrollToPage(currentPage() - 1);
    }
  });
  content_ = new View(QRectF(0, 0, width * kPageCount, height));
  scrollView_->addSubview(content_);
  for (int i = 0; i < kPageCount; ++i) {
    auto *page = new ImageView(QRectF(i * width, 0, width, height));
    page->setUserInteractionEnabled(true);
    page->setTag(i + 1);
    page->setImage(Image::fromResourceFile(imageFileForPage(i + 1, height)));
    content_->addSubview(page);
    if (i == kPageCount - 1) {
      auto *button = new Button(QRectF(0, 0, 120, 44));
      button->setTag(kBeginButtonTag);
      button->setCenter(QPointF(width / 2, height * 0.86));
      connect(button, &Button::touchUpInside, this, &GuidePageVC::begin);
      page->addSubview(button);
    }
  }
  view()->addSubview(scrollView_);
}

int GuidePageVC::currentPage() const {
  const double width = scrollView_->frame().width();
  return width > 0 ? qRound(-content_->frame().x() / width) : 0;
}

void GuidePageVC::scrollToPage(int page) {
  const int clamped = std::clamp(page, 0, kPageCount - 1);
  QRectF frame = content_->frame();
  frame.moveLeft(-clamped * scrollView_->frame().width());
  content_->setFrame(frame);
}

void GuidePageVC::begin() {
  // The frame replaces this screen, which goes with its old view.
  AppDelegate::shareMyApplication().initTabBar();
  UserDefaults::standard().setObject(QStringLiteral("NO"), QStringLiteral("isFirst"));
  UserDefaults::standard().synchronize();
}
