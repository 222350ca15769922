// The product detail page: its fixed frame (title bar, scroll view, buy bar),
// the requests and their replies, the building order of the blocks and their
// stacking when a row comes or goes, and the title bar's actions. The blocks
// themselves live in the other NewProductDetail*.cpp files.
#include "catalog/NewProductDetailVC.h"

#include <algorithm>

#include "catalog/EvaluateModel.h"
#include "catalog/ProductModule.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/GetEvaluateMessage.h"
#include "protocol/requests/ProductDetail.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"
#include "tools/UIImage+MQT.h"

using namespace ReplyValues;

namespace {

// This is how long each text HUD stays, in milliseconds.
constexpr int kDetailHudMs = 1000;

}  // namespace

NewProductDetailVC::NewProductDetailVC(QObject *parent) : PushedScreen(parent) {}

NewProductDetailVC::~NewProductDetailVC() = default;

QColor NewProductDetailVC::detailHex(const char *text) {
  return ComponentsFactory::createColorByHex(QString::fromLatin1(text));
}

// The record carries the two fields the row builder reads. propertyValue is set only when given,
// otherwise button titles get empty text.
QVariantMap NewProductDetailVC::propertyRecord(const char *name, const char *value) {
  QVariantMap record{{QStringLiteral("propertyName"), QString::fromUtf8(name)}};
  if (value != nullptr) record.insert(QStringLiteral("propertyValue"), QString::fromUtf8(value));
  return record;
}

// ---- the fixed frame ----

void NewProductDetailVC::loadView() {
  // This order fixes the frame: the scroll view is sized to fit between the title bar and the buy
  // bar. Content blocks are added only when the detail reply arrives.
  setView(newScreenRoot());
  initTitleBar();
  initMainContView();
  initBuyBtn();
}

void NewProductDetailVC::initTitleBar() {
  titleBar_ = addTitleBar(view(), this, QStringLiteral("商品详情"), true, false, 2);
}

void NewProductDetailVC::initMainContView() {
  // The scroll view spans from kTitleBarBottom down to the top of the buy bar.
  const double top = kTitleBarBottom;
  mainScroll_ = new ScrollView(
      QRectF(0, top, AppDelegate::sharePhoneWidth(), AppDelegate::sharePhoneHeight() - top - kBuyBarHeight));
  mainScroll_->setTag(kMainScrollTag);
  mainScroll_->setBackgroundColor(detailHex("#eeeeee"));
  mainScroll_->setShowsVerticalScrollIndicator(false);
  mainScroll_->setDelegate(this);
  view()->addSubview(mainScroll_);
}

void NewProductDetailVC::initBuyBtn() {
  const double width = AppDelegate::sharePhoneWidth();
  auto *bar = new View(QRectF(0, AppDelegate::sharePhoneHeight() - kBuyBarHeight, width, kBuyBarHeight));
  bar->setBackgroundColor(Qt::white);
  view()->addSubview(bar);

  auto *shareButton = new Button(QRectF(7, 8, 104, 33));
  shareButton->setBackgroundImage(MQT::resizedImage(QStringLiteral("bnt_content_second_n")));
  shareButton->setTitle(QStringLiteral("一键分享"));
  shareButton->setTitleColor(detailHex("#333333"));
  shareButton->setTitleFont(Font::systemFont(15));
  connect(shareButton, &Button::touchUpInside, this, &NewProductDetailVC::share);
  bar->addSubview(shareButton);

  buyButton_ = new Button(QRectF(118, 8, 195, 33));
  buyButton_->setTag(kBuyButtonTag);
  buyButton_->setBackgroundImage(MQT::resizedImage(QStringLiteral("bnt_content_primary_n")));
  buyButton_->setTitle(QStringLiteral("立即购买"));
  buyButton_->setTitleColor(Qt::white);
  buyButton_->setTitleFont(Font::systemFont(15));
  // The buy button hands itself to submitOrder.
  connect(buyButton_, &Button::touchUpInside, this, [this] { submitOrder(buyButton_); });
  bar->addSubview(buyButton_);
}

View *NewProductDetailVC::blockWithTag(int tag) const {
  // Maps a known tag to the view held for it, and passes other tags on to optionRow. An unknown
  // tag, or a view already deleted, gives null through the QPointer.
  switch (tag) {
    case kMainScrollTag:
      return mainScroll_;
    case kBuyButtonTag:
      return buyButton_;
    case kPriceLabelTag:
      return priceLabel_;
    case kListPriceLabelTag:
      return listPriceLabel_;
    case kStockBadgeTag:
      return stockBadge_;
    case kGiftsTableTag:
      return giftsTable_;
    case kInsuranceTag:
      return insuranceRow_;
    case kEvaluateTag:
      return evaluateBlock_;
    case kRecommendTag:
      return recommendBlock_;
    case kPullHintTag:
      return pullHint_;
    case kWebViewTag:
      return webView_;
    case kNewOldUserTag:
      return newOldUserView_;
    case kZoomTag:
      return zoomView_;
    default:
      break;
  }
  // optionRow is non-const only because it hands out a writable slot; nothing is changed here.
  const QPointer<View> *row = const_cast<NewProductDetailVC *>(this)->optionRow(tag);
  return row != nullptr ? row->data() : nullptr;
}

QPointer<View> *NewProductDetailVC::optionRow(int tag) {
  // Returns the slot that holds the row of a kind, so a caller can read it or fill it. A tag that
  // is not an option row gives null.
  switch (tag) {
    case kColourRowTag:
      return &colourRow_;
    case kSecondOptionRowTag:
      return &secondOptionRow_;
    case kWayRowTag:
      return &wayRow_;
    case kNumberRowTag:
      return &numberRow_;
    case kSimPackageRowTag:
      return &simPackageRow_;
    case kBroadbandRowTag:
      return &broadbandRow_;
    default:
      return nullptr;
  }
}

// Only the height counts. offset_Y_ is the running bottom of all blocks.
void NewProductDetailVC::setContentHeight() { mainScroll_->setContentSize(QSizeF(0, offset_Y_)); }

// ---- requests ----

void NewProductDetailVC::viewDidLoad() {
  sendHttpRequest();
  sendOneGoodevaRequest(QStringLiteral("1"));
  // 1 marks that the first evaluate query uses product type "1". requestDidFinished retries once
  // with an empty type.
  pingjiaFlag_ = 1;
  ifNeedCheckPhoneNumber_ = false;
  joinVixDrennic_ = false;
}

void NewProductDetailVC::sendHttpRequest() {
  bussineDataService &service = bussineDataService::sharedDataService();
  // The shared service has a single target, which receives the reply, so it is set before each
  // request.
  service.setTarget(this);
  // The page params travel whole under expand.params. The product id goes at top level, and
  // developId is sent as developerId only when present.
  httpRequestDict_ = {{QStringLiteral("expand"), QVariantMap{{QStringLiteral("params"), params_}}},
                      {QStringLiteral("id"), params_.value(QStringLiteral("productId"))}};
  if (params_.contains(QStringLiteral("developId")))
    httpRequestDict_.insert(QStringLiteral("developerId"), params_.value(QStringLiteral("developId")));
  service.getProductDetail(httpRequestDict_);
}

void NewProductDetailVC::sendOneGoodevaRequest(const QString &productType) {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // This asks for one evaluate only: page 1 with a page size of 1.
  service.getEvaluate({{QStringLiteral("productId"), params_.value(QStringLiteral("productId"))},
                       {QStringLiteral("productType"), productType},
                       {QStringLiteral("pageIndex"), QStringLiteral("1")},
                       {QStringLiteral("pageCount"), QStringLiteral("1")}});
}

bool NewProductDetailVC::onStack() const {
  NavigationController *nav = navigationController();
  return nav != nullptr && nav->viewControllers().contains(const_cast<NewProductDetailVC *>(this));
}

void NewProductDetailVC::viewDidDisappear(bool animated) {
  Q_UNUSED(animated);
  // Gone from the stack: a reply still under way must reach nothing.
  if (onStack()) return;
  bussineDataService &service = bussineDataService::sharedDataService();
  // The target is cleared only when it is this page, so a target set by another page stays.
  if (service.target() == this) service.setTarget(nullptr);
  followWebHeight_ = false;
}

void NewProductDetailVC::requestDidFinished(const QVariantMap &result) {
  // Every reply hides the window HUD, even a reply that arrives after this page has left the
  // stack.
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (!isViewLoaded() || !onStack()) return;
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  // Only errorCode "0000" counts as success.
  const bool ok = result.value(QStringLiteral("errorCode")).toString() == QStringLiteral("0000");
  bussineDataService &service = bussineDataService::sharedDataService();
  if (code == ProductDetail::getBizCode()) {
    if (ok) {
      const QVariant body = service.rspInfo();
      // A body that is not a map builds from an empty reply. initDetailWithData then stops before
      // any block.
      initDetailWithData(isMap(body) ? body.toMap() : QVariantMap());
    } else {
      ShowProgressHUDwithMessage(QStringLiteral("没有找到产品信息！"));
      initNoProductImageView();
    }
    return;
  }
  if (code != GetEvaluateMessage::getBizCode() || !ok) return;
  service.setTarget(this);
  const QVariant body = service.rspInfo();
  const QVariant evaluates = isMap(body) ? body.toMap().value(QStringLiteral("evaluates")) : QVariant();
  // A null evaluates list on the first query triggers one retry with an empty product type.
  // Setting pingjiaFlag_ to 2 stops any further retry.
  if (isJsonNull(evaluates)) {
    if (pingjiaFlag_ == 1) {
      pingjiaFlag_ = 2;
      sendOneGoodevaRequest(QString());
    }
    return;
  }
  const QList<QVariantMap> records = mapsIn(evaluates);
  if (records.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("没有更多评论了！"));
    return;
  }
  // Each record is wrapped in a cell frame. firstframe_ ends up holding the last one, which with a
  // page size of 1 is the only one.
  for (const QVariantMap &record : records) {
    auto frame = std::make_shared<EvaluateCellFrame>();
    frame->setEvaluateModel(EvaluateModel::initWithDict(record));
    firstframe_ = frame;
  }
}

void NewProductDetailVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (!isViewLoaded() || !onStack()) return;
  // Only a failed detail request shows a message and the empty picture; a failed evaluate request
  // is dropped. The reply's MSG is shown when present.
  if (result.value(QStringLiteral("bussineCode")).toString() != ProductDetail::getBizCode()) return;
  const QVariant message = result.value(QStringLiteral("MSG"));
  ShowProgressHUDwithMessage(isNothing(message) ? QStringLiteral("没有找到产品信息！") : message.toString());
  initNoProductImageView();
}

void NewProductDetailVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(view(), text, kDetailHudMs);
}

void NewProductDetailVC::initNoProductImageView() {
  // The empty picture is made once and centred within the scroll view's frame size.
  if (noProductImageView_) return;
  const Image empty = Image::named(QStringLiteral("has_no_content"));
  const QSizeF size = empty.size();
  const QRectF area = mainScroll_->frame();
  noProductImageView_ = new ImageView(QRectF(
      (area.width() - size.width()) / 2, area.height() / 2 - size.height() / 2, size.width(), size.height()));
  noProductImageView_->setImage(empty);
  mainScroll_->addSubview(noProductImageView_);
}

// ---- building the page ----

void NewProductDetailVC::initDetailWithData(const QVariantMap &reply) {
  // Builds the blocks top to bottom, each at offset_Y_ and moving it on, so the call order here is
  // the page order. The page runs: pictures, text and price, gifts, option rows, number row and
  // new/old user view, evaluate, recommendations, pull hint. Without a productDetail map, nothing
  // is built.
  productDetailDict_ = reply;
  const QVariant module = reply.value(QStringLiteral("moduleId"));
  // A reply without moduleId keeps the id the page already had.
  if (!isNothing(module)) moduleId_ = textOf(module);

  const QVariant productValue = reply.value(QStringLiteral("productDetail"));
  if (!isMap(productValue)) return;
  const QVariantMap product = productValue.toMap();

  const QVariant images = product.value(QStringLiteral("imgURLs"));
  if (isList(images)) initProductDetailImagesWithArray(textsIn(images));

  const QString name = textOf(product.value(QStringLiteral("name")));
  const QString desc = textOf(product.value(QStringLiteral("desc")));
  QString text;
  if (!desc.isEmpty()) {
    // Name and description are joined by a comma. For example, name "A" and desc "B" give "A,B".
    // Either one alone is used as it stands.
    text = name.isEmpty() ? desc : QStringLiteral("%1,%2").arg(name, desc);
  } else {
    text = name;
  }
  if (!text.isEmpty()) initProductDescriptionWithDesc(text);
  writePriceTexts();

  const QList<QVariantMap> gifts = mapsIn(product.value(QStringLiteral("gifts")));
  // Only gifts with a non-empty giftDetail are counted, and the table is sized to that count.
  const auto counted = std::count_if(gifts.begin(), gifts.end(), [](const QVariantMap &gift) {
    return !textOf(gift.value(QStringLiteral("giftDetail"))).isEmpty();
  });
  if (counted > 0) initTableViewWithGifts(static_cast<int>(counted));

  const QVariant phone = reply.value(QStringLiteral("phoneDetail"));
  if (isMap(phone)) {
    const QVariantMap phoneDetail = phone.toMap();
    const QList<QVariantMap> properties = mapsIn(phoneDetail.value(QStringLiteral("propertyList")));
    if (!properties.isEmpty()) {
      // This leaves a 10-point gap above the first option row.
      offset_Y_ += 10;
      for (const QVariantMap &property : properties) initViewWithPropetryDict(property);
      if (ProductModule::is(moduleId_, ProductModule::kPhone)) {
        initViewWithPropetryDict_withPropetryOrOptions(propertyRecord("方式"), kWayRowTag);
      } else if (ProductModule::is(moduleId_, ProductModule::kContractPhone)) {
        initViewWithPropetryDict_withPropetryOrOptions(propertyRecord("方式", "请选择套餐"), kWayRowTag);
        initViewWithPropetryDict_withPropetryOrOptions(propertyRecord("号码", "请选择号码"), kNumberRowTag);
      }
    }
    const QVariant skus = phoneDetail.value(QStringLiteral("skuList"));
    // The SKU list is read even when there are no properties. A single SKU is selected at once,
    // since no choice could narrow it.
    skuList_ = isList(skus) ? skus.toList() : QVariantList();
    if (skuList_.size() == 1) makeSureProduct();
  } else if (isMap(reply.value(QStringLiteral("simDetail")))) {
    offset_Y_ += 10;
    initViewWithPropetryDict_withPropetryOrOptions(propertyRecord("套餐", "请选择套餐"), kSimPackageRowTag);
    initViewWithPropetryDict_withPropetryOrOptions(propertyRecord("号码", "请选择号码"), kNumberRowTag);
  } else if (isMap(reply.value(QStringLiteral("netDetail")))) {
    offset_Y_ += 10;
    initViewWithPropetryDict_withPropetryOrOptions(propertyRecord("地址和套餐", "请选择地址和套餐"),
                                                   kBroadbandRowTag);
  }

  // Module "1021" always gets a number row, unless one was already built above.
  if (moduleId_ == QStringLiteral("1021")) {
    if (!numberRow_)
      initViewWithPropetryDict_withPropetryOrOptions(propertyRecord("号码", "请选择号码"), kNumberRowTag);
    initNewOrOldFitterView(1021);
  }

  initEvaluateView();
  // Recommendations are built only when maybeYourLiker holds at least one map. The evaluate block
  // and pull hint are always built.
  if (!mapsIn(product.value(QStringLiteral("maybeYourLiker"))).isEmpty()) initMayYouLikeView();
  initPullForMoreView();
}

// ---- block stacking ----
// A row taken off lifts every block below it by its height (removeBlock); a row
// put in between (the number row here, the insurance row in its own file)
// places the blocks below it with its own gaps.

void NewProductDetailVC::restackBelow(double next) {
  const double width = AppDelegate::sharePhoneWidth();
  if (insuranceRow_) {
    insuranceRow_->setFrame(QRectF(0, next, width, 44));
    next = insuranceRow_->frame().y() + 54;
  }
  if (evaluateBlock_) {
    evaluateBlock_->setFrame(QRectF(0, next, width, evaluateBlock_->frame().height()));
    next = evaluateBlock_->frame().bottom() + 10;
  }
  if (recommendBlock_) {
    recommendBlock_->setFrame(QRectF(0, next, width, recommendBlock_->frame().height()));
    next = recommendBlock_->frame().bottom() + 10;
  }
  if (pullHint_) pullHint_->setFrame(QRectF(0, next, width, 44));
  placeWebUnderHint();
}

void NewProductDetailVC::placeWebUnderHint() {
  // The web view goes 54 below the hint's top, which is the 44-high hint plus a 10 gap.
  if (webView_ && pullHint_)
    webView_->setFrame(
        QRectF(0, pullHint_->frame().y() + 54, AppDelegate::sharePhoneWidth(), webView_->frame().height()));
}

void NewProductDetailVC::removeBlock(QPointer<View> &block) {
  // The slot must hold a view. removePhoneNumberModule checks this before calling.
  View *removed = block;
  // Off the page at once, though the view itself is deleted later.
  block = nullptr;
  const double height = removed->frame().height();
  removed->removeFromSuperview();
  // Each lower block rises by the removed height. For example, a 78-high row moves evaluate from
  // 500 to 422, and offset_Y_ shrinks by the same amount.
  for (View *below :
       {insuranceRow_.data(), evaluateBlock_.data(), recommendBlock_.data(), pullHint_.data()}) {
    if (below != nullptr) below->setFrame(below->frame().translated(0, -height));
  }
  placeWebUnderHint();
  offset_Y_ -= height;
  setContentHeight();
}

// ---- title bar ----

void NewProductDetailVC::backAction() {
  // Clears the stored reply, request, choices and chosen buttons before PushedScreen's own back
  // action runs.
  params_.clear();
  skuId_.clear();
  moduleId_.clear();
  productDetailDict_.clear();
  httpRequestDict_.clear();
  sectionDict_.clear();
  skuList_.clear();
  selectedPropetryList_.clear();
  productInfo_.clear();
  phoneNumberInfoDict_.clear();
  packageInfoDict_.clear();
  broadbandInfoDict_.clear();
  SIMPackageInfoDict_.clear();
  commitOrderDict_.clear();
  selectedColorBtn_ = nullptr;
  selectedMemoryBtn_ = nullptr;
  onlyPhoneBtn_ = nullptr;
  contractBtn_ = nullptr;
  imgUrls_.clear();
  PushedScreen::backAction();
}
