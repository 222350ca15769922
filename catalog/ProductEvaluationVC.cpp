/*
 * Shows a product's evaluations on four pages in a paging scroll view. Page 0 holds the summary
 * bars with a good rate that counts up, a comment box, a star rating and a submit button. Pages 1
 * to 3 hold EvaluateTableVC lists, each made the first time its page is reached. The tab bar and
 * the paging view follow each other: picking a tab scrolls, and the end of a swipe selects a tab.
 * A post goes through the shared bussineDataService with this screen as its target, and a
 * successful reply redraws the summary from the returned "assess". evaluateDict_ and productId_
 * must be set before the page shows, since viewDidAppear draws the summary and each list reads the
 * product.
 */
#include "catalog/ProductEvaluationVC.h"

#include "catalog/EvaluateTableVC.h"
#include "catalog/EvaluationSummary.h"
#include "platform/Timer.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ProductEvaluateMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"
#include "tools/UIImage+MQT.h"

namespace {

// The pages start at y 97 and fill the rest of the screen height.
constexpr double kTop = 97;
constexpr double kBarX = 155;
constexpr double kBarHeight = 20;
// The rows for good, neutral and bad, used for the tracks, the fills and the icons.
constexpr double kBarYs[3] = {24, 54, 84};
constexpr double kGrowSeconds = 2.0;
// The good rate goes up by one every 0.02 s, so counting up to 75 takes about 1.5 s.
constexpr double kCountStepSeconds = 0.02;
constexpr int kEvaluationHudMs = 2000;

QColor evaluationHex(const char *text) {
  return ComponentsFactory::createColorByHex(QString::fromLatin1(text));
}

// "00", "01" ... "09", then the plain number.
QString rateText(int rate) { return rate < 10 ? QStringLiteral("0%1").arg(rate) : QString::number(rate); }

// The label is added to parent and returned so the caller can style it further.
Label *plainLabel(const QRectF &frame, const QString &text, double fontSize, View *parent) {
  auto *label = new Label(frame);
  label->setText(text);
  label->setFont(Font::systemFont(fontSize));
  parent->addSubview(label);
  return label;
}

}  // namespace

ProductEvaluationVC::ProductEvaluationVC(QObject *parent) : PushedScreen(parent) {}

void ProductEvaluationVC::loadView() {
  setView(newScreenRoot());
  layoutSubViews();
}

void ProductEvaluationVC::layoutSubViews() {
  const double w = AppDelegate::sharePhoneWidth();
  const double h = AppDelegate::sharePhoneHeight();
  View *root = view();

  titleBar_ = addTitleBar(root, this, QStringLiteral("商品评价"), true, false, 2);

  myTabbar_ = new UnderlineTabBar(
      QRectF(0, kTitleBarBottom, w, 33),
      {QStringLiteral("评论"), QStringLiteral("好评"), QStringLiteral("中评"), QStringLiteral("差评")});
  myTabbar_->setBackgroundColor(Qt::white);
  myTabbar_->setDelegate(this);
  root->addSubview(myTabbar_);

  const double pageHeight = h - kTop;
  mainContentView_ = new ScrollView(QRectF(0, kTop, w, pageHeight));
  mainContentView_->setBackgroundColor(evaluationHex("#f0eff4"));
  mainContentView_->setBounces(false);
  mainContentView_->setPagingEnabled(true);
  mainContentView_->setShowsHorizontalScrollIndicator(false);
  // There are four pages side by side: the comment page, then the good, neutral and bad lists.
  mainContentView_->setContentSize(QSizeF(4 * w, pageHeight));
  mainContentView_->setDelegate(this);
  root->addSubview(mainContentView_);

  auto *page = new View(QRectF(0, 0, w, pageHeight));
  mainContentView_->addSubview(page);
  buildSummary(page, w);

  myTextView_ = new TextView(QRectF(0, 135, w, 100));
  myTextView_->setFont(Font::systemFont(16));
  myTextView_->setBackgroundColor(Qt::white);
  myTextView_->setDelegate(this);
  page->addSubview(myTextView_);
  // The placeholder sits inside the text view and takes no touches, so taps reach the text view
  // beneath it.
  placeholder_lable_ = new Label(QRectF(10, 10, w - 20, 20));
  placeholder_lable_->setText(QStringLiteral("服务评价，限100字以内"));
  placeholder_lable_->setFont(Font::systemFont(16));
  placeholder_lable_->setTextColor(Qt::lightGray);
  placeholder_lable_->setUserInteractionEnabled(false);
  myTextView_->addSubview(placeholder_lable_);

  auto *ratingRow = new View(QRectF(0, 240, w, 40));
  ratingRow->setBackgroundColor(Qt::white);
  page->addSubview(ratingRow);
  plainLabel(QRectF(15, 10, 100, 21), QStringLiteral("满意度评分"), 16, ratingRow);
  starView_ = new StarView(QRectF(180, 10, 100, 21));
  starView_->setDelegate(this);
  ratingRow->addSubview(starView_);

  // In page coordinates the bar's bottom is at h − 97, and with the page starting at 97 that is
  // the screen's bottom.
  auto *submitBar = new View(QRectF(0, h - 147, w, 50));
  submitBar->setBackgroundColor(Qt::white);
  page->addSubview(submitBar);
  submitBtn_ = new Button(QRectF(10, 7, w - 20, 36));
  submitBtn_->setTitle(QStringLiteral("提交"));
  submitBtn_->setBackgroundImage(MQT::resizedImage(QStringLiteral("bnt_content_primary_n")));
  // Submit stays disabled until textViewDidChange sees some text.
  submitBtn_->setEnabled(false);
  submitBtn_->addTarget(
      Button::Event::TouchUpInside, [this] { submitEvaluation(); }, this);
  submitBar->addSubview(submitBtn_);
}

void ProductEvaluationVC::buildSummary(View *page, double width) {
  summaryHeader_ = new View(QRectF(0, 0, width, 130));
  summaryHeader_->setBackgroundColor(Qt::white);
  summaryHeader_->addGestureRecognizer(
      new TapGestureRecognizer([this](GestureRecognizer &) { Taped(); }, this));
  page->addSubview(summaryHeader_);

  evaNumLable_G_ = plainLabel(QRectF(0, 30, 95, 50), QStringLiteral("00"), 55, summaryHeader_);
  evaNumLable_G_->setTextAlignment(Qt::AlignCenter);
  evaNumLable_G_->setTextColor(evaluationHex("#f96c00"));
  plainLabel(QRectF(87, 70, 30, 20), QStringLiteral("%"), 20, summaryHeader_);
  plainLabel(QRectF(20, 90, 75, 20), QStringLiteral("好评率"), 20, summaryHeader_)
      ->setTextAlignment(Qt::AlignCenter);

  const char *fills[3] = {"#e61515", "#ffae00", "#3598dd"};
  const char *icons[3] = {"red", "yellow", "blue"};
  // Pointers to the members let the loop store each fill in its own field.
  View **lines[3] = {&evaLine_G_, &evaLine_N_, &evaLine_B_};
  for (int i = 0; i < 3; ++i) {
    auto *track = new View(QRectF(kBarX, kBarYs[i], kBarWidth, kBarHeight));
    track->setBackgroundColor(evaluationHex("#f2f0eb"));
    summaryHeader_->addSubview(track);
    // Each fill starts 0 wide over its track of kBarWidth and grows in setEvaluationLine.
    auto *fill = new View(QRectF(kBarX, kBarYs[i], 0, kBarHeight));
    fill->setBackgroundColor(evaluationHex(fills[i]));
    summaryHeader_->addSubview(fill);
    *lines[i] = fill;
    auto *icon = new ImageView(QRectF(115.5, kBarYs[i], 22.5, 23));
    icon->setImage(Image::named(QString::fromLatin1(icons[i])));
    summaryHeader_->addSubview(icon);
  }
}

void ProductEvaluationVC::viewDidLoad() { starCount_ = 5; }

void ProductEvaluationVC::viewDidAppear(bool animated) {
  Q_UNUSED(animated);
  // This runs on every appearance, so the bars grow and the rate counts up again each time.
  setEvaluationLine(evaluateDict_);
}

// ---- the good rate ----

void ProductEvaluationVC::setEvaluationLine(const QVariantMap &summary) {
  const EvaluationSummary counts = EvaluationSummary::fromReply(summary);
  // With no evaluations, nothing changes: the bars keep their widths and the label keeps its text.
  if (counts.total() < 1) return;
  const qint64 shown[3] = {counts.good(), counts.neutral(), counts.bad()};
  View *fills[3] = {evaLine_G_, evaLine_N_, evaLine_B_};
  View::animateWithDuration_animations(kGrowSeconds, [&] {
    for (int i = 0; i < 3; ++i)
      fills[i]->setFrame(QRectF(kBarX, kBarYs[i], counts.share(shown[i], kBarWidth), kBarHeight));
  });

  // The percentage is truncated to a whole number before counting.
  const int rate = static_cast<int>(counts.goodPercent());
  // One count-up at a time: showing the page again starts it afresh.
  if (countTimer_) countTimer_->invalidate();
  countedRate_ = 0;
  // The target rate travels in the repeating timer's userInfo.
  countTimer_ = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      kCountStepSeconds, this, [this](Timer &timer) { setEvaluationNum(timer); }, rate, true);
}

void ProductEvaluationVC::setEvaluationNum(Timer &timer) {
  const int rate = timer.userInfo().toInt();
  // Each tick shows the current number and then steps it. A rate of 3 shows 00, 01 and 02, and the
  // next tick shows 03 and stops the timer. A rate of 0 stops on the first tick.
  if (countedRate_ <= rate - 1) {
    evaNumLable_G_->setText(rateText(countedRate_));
    ++countedRate_;
    return;
  }
  evaNumLable_G_->setText(rateText(rate));
  timer.invalidate();
  countedRate_ = 0;
}

// ---- tabs and pages ----

void ProductEvaluationVC::tabBar_itemDidSelectedWithIndex(UnderlineTabBar & /*tabBar*/, qint64 index) {
  lazyAddEvaListView(static_cast<int>(index));
  // Page n begins at n times the view's width.
  mainContentView_->setContentOffset_animated(QPointF(index * mainContentView_->width(), 0), true);
  if (myTextView_->isEditing()) endCommentEditing();
}

void ProductEvaluationVC::scrollViewDidEndDecelerating(ScrollView &scrollView) {
  // Scroll events from a TableView are ignored, so only the paging view picks a page.
  if (qobject_cast<TableView *>(&scrollView) != nullptr) return;
  const double width = scrollView.width();
  if (width <= 0) return;
  // An offset of 2 × width gives page 2.
  const int page = static_cast<int>(scrollView.contentOffset().x() / width);
  myTabbar_->setCurrentItemIndex(page);
  lazyAddEvaListView(page);
}

void ProductEvaluationVC::scrollViewWillBeginDragging(ScrollView & /*scrollView*/) { endCommentEditing(); }

void ProductEvaluationVC::lazyAddEvaListView(int index) {
  // Page 0 has no list.
  QPointer<EvaluateTableVC> *slot = nullptr;
  switch (index) {
    case 1:
      slot = &tableVC_G_;
      break;
    case 2:
      slot = &tableVC_N_;
      break;
    case 3:
      slot = &tableVC_B_;
      break;
    default:
      return;
  }
  // A list already made is kept. Because the slot is a QPointer, it empties if the list is
  // destroyed, and a later visit makes a new one.
  if (*slot) return;
  auto *list = new EvaluateTableVC(this);
  list->setEvaluateId(index);
  list->setProductId(productId_);
  *slot = list;
  const double w = mainContentView_->width();
  // Using the view loads the list, which asks its first page.
  View *listView = list->view();
  listView->setFrame(QRectF(index * w, 0, w, mainContentView_->height()));
  mainContentView_->addSubview(listView);
}

// ---- the comment ----

void ProductEvaluationVC::endCommentEditing() {
  if (myTextView_->isEditing()) myTextView_->resignFirstResponder();
}

void ProductEvaluationVC::showEmptyComment() {
  placeholder_lable_->setHidden(false);
  submitBtn_->setEnabled(false);
}

void ProductEvaluationVC::Taped() {
  // The placeholder comes back only when nothing is written.
  if (myTextView_->text().isEmpty()) showEmptyComment();
  endCommentEditing();
}

// Starting to edit clears the box, so earlier text is lost.
void ProductEvaluationVC::textViewDidBeginEditing(TextView &textView) { textView.setText(QString()); }

void ProductEvaluationVC::textViewDidChange(TextView &textView) {
  const bool written = !textView.text().isEmpty();
  placeholder_lable_->setHidden(written);
  submitBtn_->setEnabled(written);
}

bool ProductEvaluationVC::textView_shouldChangeTextInRange_replacementText(TextView &textView,
                                                                           int /*location*/, int /*length*/,
                                                                           const QString &text) {
  // The Return key ends editing instead of adding a line.
  if (text == QStringLiteral("\n")) {
    textView.resignFirstResponder();
    return false;
  }
  return true;
}

void ProductEvaluationVC::textViewDidEndEditing(TextView &textView) {
  const QString text = textView.text();
  // Text is trimmed only when editing ends, so 120 characters typed keep only the first 100.
  if (text.size() > kMaxCommentLength) textView.setText(text.left(kMaxCommentLength));
}

void ProductEvaluationVC::starView_score(StarView & /*starView*/, int score) { starCount_ = score; }

// ---- posting ----

void ProductEvaluationVC::submitEvaluation() {
  // Replies come back to this screen's HttpBackDelegate methods.
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.ProductEvaluate({{QStringLiteral("productId"), productId_},
                           {QStringLiteral("evaluateContent"), myTextView_->text()},
                           {QStringLiteral("evaluatesStar"), QString::number(starCount_)}});
  // After the post, submit is disabled until the text changes again.
  showEmptyComment();
}

void ProductEvaluationVC::requestDidFinished(const QVariantMap &result) {
  // The HUD on the window is hidden first, whatever the reply.
  ProgressHUD::hideHUDForView(&ApplicationWindow::shared(), true);
  // Replies for other business codes from the shared service are ignored.
  if (result.value(QStringLiteral("bussineCode")).toString() != ProductEvaluateMessage::getBizCode()) return;
  // On "0000" the comment is cleared, and the new summary is read from the service's rspInfo.
  if (result.value(QStringLiteral("errorCode")).toString() == QStringLiteral("0000")) {
    myTextView_->setText(QString());
    const QVariant assess =
        bussineDataService::sharedDataService().rspInfo().toMap().value(QStringLiteral("assess"));
    // Only a summary sent as JSON null is skipped.
    if (!ReplyValues::isJsonNull(assess)) {
      setEvaluationLine(assess.toMap());
      ShowProgressHUDwithMessage(QStringLiteral("评价成功"));
    }
    return;
  }
  const QVariant message = result.value(QStringLiteral("MSG"));
  // The server's "MSG" is shown, or "评价失败！" when it is absent or null.
  ShowProgressHUDwithMessage(ReplyValues::isNothing(message) ? QStringLiteral("评价失败！")
                                                             : message.toString());
}

void ProductEvaluationVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(&ApplicationWindow::shared(), true);
  if (result.value(QStringLiteral("bussineCode")).toString() != ProductEvaluateMessage::getBizCode()) return;
  const QVariant message = result.value(QStringLiteral("MSG"));
  ShowProgressHUDwithMessage(ReplyValues::isNothing(message) ? QStringLiteral("评价失败！")
                                                             : message.toString());
}

void ProductEvaluationVC::cancelTimeOutAndLinkError() {
  ShowProgressHUDwithMessage(QStringLiteral("网络超时"));
}

void ProductEvaluationVC::ShowProgressHUDwithMessage(const QString &text) {
  // The HUD shows over this screen for two seconds.
  ProgressHUD::showText(view(), text, kEvaluationHudMs);
}
