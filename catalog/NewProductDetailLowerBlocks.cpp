// The foot of the product detail page: the evaluation block, the
// recommendations, the pull-up hint and the picture-and-text web page it
// opens once the page is scrolled past it.
#include "catalog/EvaluationSummary.h"
#include "catalog/NewProductDetailVC.h"
#include "platform/Dispatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Transform.h"
#include "platform/ui/WebView.h"
#include "protocol/ReplyValues.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "shell/UrlParser.h"
#include "tools/InsetsLabel.h"

using namespace ReplyValues;

// ---- evaluation block ----

void NewProductDetailVC::initEvaluateView() {
  // The block starts as one 44-high line holding the title (inset 15 from the left) and the count
  // summary (right-aligned, inset 10), and grows below if there are evaluations.
  const double width = AppDelegate::sharePhoneWidth();
  auto *block = new View(QRectF(0, offset_Y_ + 10, width, 44));
  evaluateBlock_ = block;
  block->setTag(kEvaluateTag);
  block->setBackgroundColor(Qt::white);
  block->setBorderWidth(1);
  block->setBorderColor(detailHex("#eeeeee"));
  mainScroll_->addSubview(block);

  auto *title = new InsetsLabel(QRectF(0, 0, width, 44), EdgeInsets{0, 15, 0, 0});
  title->setFont(Font::boldSystemFont(14));
  title->setText(QStringLiteral("商品评价"));
  block->addSubview(title);
  auto *summary = new InsetsLabel(QRectF(0, 0, width, 44), EdgeInsets{0, 0, 0, 10});
  summary->setFont(Font::systemFont(12));
  summary->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  block->addSubview(summary);
  // 54 is the 44 line plus a 10 gap.
  offset_Y_ += 54;

  const QVariantMap product = productDetailDict_.value(QStringLiteral("productDetail")).toMap();
  const EvaluationSummary counts =
      EvaluationSummary::fromReply(product.value(QStringLiteral("evaluateResult")).toMap());
  // With any evaluations, one evaluation cell as tall as firstframe_'s cell (0 without it) follows
  // the line, then a 33-high "more" button 2 below it. The block grows to the button's bottom. For
  // a cell 80 high: evaluation 44–124, more 126–159, and offset_Y_ grows 54 + 81 + 33 = 168.
  if (counts.total() > 0) {
    // The rate has two decimals; for example 8 evaluations at 87.5 read "共8人评价,好评率87.50%".
    summary->setText(
        QStringLiteral("共%1人评价,好评率%2%").arg(counts.total()).arg(counts.goodPercent(), 0, 'f', 2));
    const double cellHeight = firstframe_ ? firstframe_->cellHeight() : 0;
    auto *evaluation = new Button(QRectF(0, 44, width, cellHeight));
    evaluation->setBackgroundColor(Qt::white);
    evaluation->setBorderWidth(1);
    evaluation->setBorderColor(detailHex("#eeeeee"));
    if (firstframe_) {
      auto *cell = new EvaluateCell(QStringLiteral("cell"));
      cell->setBackgroundColor(Qt::white);
      cell->setUserInteractionEnabled(false);
      cell->setFrame(QRectF(0, 0, width, cellHeight));
      cell->setMyEvaluateCellFrame(firstframe_);
      evaluation->addSubview(cell);
    }
    connect(evaluation, &Button::touchUpInside, this, &NewProductDetailVC::evaluateBtnClicked);
    block->addSubview(evaluation);
    offset_Y_ += cellHeight + 1;

    auto *more = new Button(QRectF(0, evaluation->frame().bottom() + 2, width, 33));
    more->setTitle(QStringLiteral("查看更多评价"));
    more->setTitleFont(Font::systemFont(14));
    more->setTitleColor(Qt::black);
    more->setBackgroundColor(Qt::white);
    connect(more, &Button::touchUpInside, this, &NewProductDetailVC::evaluateBtnClicked);
    block->addSubview(more);
    offset_Y_ += 33;
    block->setFrame(QRectF(0, block->frame().y(), width, more->frame().bottom()));
  } else {
    summary->setText(QStringLiteral("共0人评价,好评率0%"));
  }
  // This button is sized to the block's final bounds, so it covers the header line as well; every
  // button in the block opens the same evaluation screen.
  auto *whole = new Button(block->bounds());
  connect(whole, &Button::touchUpInside, this, &NewProductDetailVC::evaluateBtnClicked);
  block->addSubview(whole);
  setContentHeight();
}

void NewProductDetailVC::evaluateBtnClicked() {
  const QVariantMap product = productDetailDict_.value(QStringLiteral("productDetail")).toMap();
  const QVariantMap arguments{
      {QString::fromLatin1(ScreenRegistry::kParamsArgument),
       QVariantMap{{QStringLiteral("productId"), params_.value(QStringLiteral("productId"))},
                   {QStringLiteral("evaluateResult"), product.value(QStringLiteral("evaluateResult"))}}}};
  // If no evaluation screen is registered, nothing happens. If it is made but there is no
  // navigation controller, it is deleted instead of pushed.
  ViewController *page = ScreenRegistry::create(QStringLiteral("ProductEvaluationVC"), arguments);
  NavigationController *nav = navigationController();
  if (page == nullptr) return;
  if (nav == nullptr) {
    page->deleteLater();
    return;
  }
  page->setHidesBottomBarWhenPushed(true);
  nav->pushViewController(page, true);
}

// ---- recommendations, pull-up hint and the picture-and-text page ----

void NewProductDetailVC::initMayYouLikeView() {
  const double width = AppDelegate::sharePhoneWidth();
  // The block is a 35-high title plus a 100-high strip; offset_Y_ grows by 145, which is that 135
  // plus a 10 gap.
  auto *block = new View(QRectF(0, offset_Y_ + 10, width, 135));
  recommendBlock_ = block;
  block->setTag(kRecommendTag);
  block->setBackgroundColor(Qt::white);
  mainScroll_->addSubview(block);

  auto *title = new InsetsLabel(QRectF(0, 0, width, 35), EdgeInsets{0, 15, 0, 0});
  title->setText(QStringLiteral("猜你喜欢"));
  title->setFont(Font::boldSystemFont(14));
  title->setBackgroundColor(Qt::transparent);
  title->setBorderWidth(1);
  title->setBorderColor(detailHex("#eeeeee"));
  block->addSubview(title);

  auto *strip = new ScrollView(QRectF(15, 35, width - 30, 100));
  strip->setBackgroundColor(Qt::transparent);
  strip->setShowsHorizontalScrollIndicator(false);
  const QVariantMap product = productDetailDict_.value(QStringLiteral("productDetail")).toMap();
  const QList<QVariantMap> records = mapsIn(product.value(QStringLiteral("maybeYourLiker")));
  // The tiles sit side by side, each kSide wide, so the strip's content width is kSide times the
  // record count; for example 4 records give 4 × kSide.
  for (int i = 0; i < records.size(); ++i) {
    auto *tile = new MayYouLikeView(
        QRectF(MayYouLikeView::kSide * i, 0, MayYouLikeView::kSide, MayYouLikeView::kSide));
    tile->setDelegate(this);
    tile->setDataDict(records.at(i));
    strip->addSubview(tile);
  }
  strip->setContentSize(QSizeF(MayYouLikeView::kSide * records.size(), 0));
  block->addSubview(strip);
  offset_Y_ += 145;
  setContentHeight();
}

void NewProductDetailVC::mayYouLikeView_didSelectWithClickUrl(MayYouLikeView &, const QString &clickUrl) {
  UrlParser::gotoNewVCWithUrl(clickUrl);
}

void NewProductDetailVC::initPullForMoreView() {
  const double width = AppDelegate::sharePhoneWidth();
  auto *hint = new View(QRectF(0, offset_Y_ + 10, width, 44));
  pullHint_ = hint;
  hint->setTag(kPullHintTag);
  hint->setBackgroundColor(Qt::white);
  auto *label = new Label(hint->bounds());
  label->setText(QStringLiteral("上拉查看图文详情"));
  label->setFont(Font::systemFont(14));
  label->setTextAlignment(Qt::AlignCenter);
  label->setTextColor(detailHex("#999999"));
  hint->addSubview(label);
  mainScroll_->addSubview(hint);
  // 64 is the 10 gap above, the 44 hint and 10 more below it.
  offset_Y_ += 64;
  setContentHeight();
}

void NewProductDetailVC::scrollViewDidScroll(ScrollView &scrollView) {
  // The web page is built once, only from the main scroll view, and only once the hint exists.
  if (&scrollView != mainScroll_.data() || ifAlreadyHavaWebView_ || !pullHint_) return;
  const double visibleBottom = scrollView.contentOffset().y() + scrollView.frame().height();
  // The hint's bottom includes its transform, so with the gifts closed the shifted position is
  // used.
  const double hintBottom = pullHint_->frame().y() + pullHint_->transform().ty() + 44;
  // The web page is made once the visible bottom passes the hint's bottom by more than
  // kWebThreshold. For example, offset 600 and height 700 give 1300; with the hint bottom at 1200
  // and a threshold of 50, 1300 > 1250 builds it.
  if (visibleBottom <= hintBottom + kWebThreshold) return;

  webView_ = new WebView();
  if (giftsClosed()) webView_->setTransform(Transform::makeTranslation(0, -giftsHeight_));
  const double height = scrollView.frame().height();
  // The frame's y is offset_Y_ minus the translation. With the gifts closed, that is offset_Y_ +
  // giftsHeight_, the open-layout place like the other blocks' frames, and the transform then
  // shows it at offset_Y_.
  webView_->setFrame(
      QRectF(0, offset_Y_ - webView_->transform().ty(), AppDelegate::sharePhoneWidth(), height));
  webView_->setTag(kWebViewTag);
  webView_->setShowsScrollIndicators(false);
  webView_->setDelegate(this);
  followWebHeight_ = true;
  const QString address = textOf(productDetailDict_.value(QStringLiteral("productDetail"))
                                     .toMap()
                                     .value(QStringLiteral("allDetailUrl")));
  const QUrl url(address);
  // Only a valid absolute address is loaded; otherwise the web view stays empty.
  if (url.isValid() && !url.isRelative()) webView_->loadRequest(WebRequest::get(url));
  scrollView.addSubview(webView_);
  // At first the page grows by one screen of scroll-view height; webContentHeightChanged later
  // corrects this by the difference.
  offset_Y_ += height;
  setContentHeight();
  ifAlreadyHavaWebView_ = true;
}

void NewProductDetailVC::scrollViewWillBeginDragging(ScrollView &scrollView) { scrollView.endEditing(true); }

void NewProductDetailVC::webViewDidFinishLoad(WebView &) {
  // Every finished load asks for the page height. Only the first one schedules more asks every 500
  // ms until kFollowWebHeightMs, after which the height is no longer followed.
  askWebHeight();
  if (webFinishedOnce_) return;
  webFinishedOnce_ = true;
  // Pictures of the page still arriving change its height for a while.
  for (int ms = 500; ms < kFollowWebHeightMs; ms += 500)
    Dispatch::after(ms, this, [this] { askWebHeight(); });
  Dispatch::after(kFollowWebHeightMs, this, [this] { followWebHeight_ = false; });
}

void NewProductDetailVC::askWebHeight() {
  if (!webView_ || !followWebHeight_) return;
  QPointer<NewProductDetailVC> self = this;
  webView_->evaluateJavaScript(QStringLiteral("document.documentElement.scrollHeight"), this,
                               [self](const QVariant &height) {
                                 if (self && height.isValid())
                                   self->webContentHeightChanged(height.toDouble());
                               });
}

void NewProductDetailVC::webContentHeightChanged(double height) {
  if (!webView_ || !followWebHeight_ || height <= 0) return;
  const QRectF frame = webView_->frame();
  // offset_Y_ grows by the difference; for example a 700 frame and a 2400 page add 1700 and make
  // the frame 2400 high. Heights of 0 or less are ignored.
  offset_Y_ += height - frame.height();
  webView_->setFrame(QRectF(frame.x(), frame.y(), frame.width(), height));
  setContentHeight();
}

// ---- the broadband user form ----

void NewProductDetailVC::initNewOrOldFitterView(int productDetailType) {
  offset_Y_ += 10;
  auto *form =
      new NewOldUserFiitterView(QRectF(5, offset_Y_, view()->frame().width() - 10, 265), productDetailType);
  form->setTag(kNewOldUserTag);
  form->setBackgroundColor(Qt::white);
  form->setDelegate(this);
  newOldUserView_ = form;
  mainScroll_->addSubview(form);
  // With the 10 added above, offset_Y_ grows by exactly the form's height; for example type 1021
  // adds 125.
  offset_Y_ += form->frame().height() - 10;
}

// Both identity-code buttons are taken and do nothing at page level.
void NewProductDetailVC::didClickGetIdentityBtn(Button * /*sender*/) {}

void NewProductDetailVC::didClickSureIdentityBtn(Button * /*sender*/) {}

void NewProductDetailVC::segmentAction(SegmentedControl *sender) {
  const int index = sender != nullptr ? sender->selectedSegmentIndex() : -1;
  if (index != 0 && index != 1) return;
  // New users (index 0) push the evaluation, recommendation and hint blocks down 44 and grow the
  // content by 44. Existing users (index 1) move them up 44 and shrink it. Other indexes, or no
  // sender, change nothing.
  const double shift = index == 0 ? 44 : -44;
  for (View *block : {evaluateBlock_.data(), recommendBlock_.data(), pullHint_.data()}) {
    if (block == nullptr) continue;
    const QRectF frame = block->frame();
    // Frames are moved here, not transforms, so this shift adds to the gifts-table translation
    // instead of replacing it.
    block->setFrame(frame.translated(0, shift));
  }
  const QSizeF content = mainScroll_->contentSize();
  mainScroll_->setContentSize(QSizeF(content.width(), content.height() + shift));
}
