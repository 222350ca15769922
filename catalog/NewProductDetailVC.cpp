#include "catalog/NewProductDetailVC.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "catalog/EvaluationSummary.h"
#include "catalog/OrderCheck.h"
#include "catalog/PackManager.h"
#include "catalog/ProductDetailShare.h"
#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Transform.h"
#include "platform/ui/WebView.h"
#include "protocol/PictureFetcher.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/GetEvaluateMessage.h"
#include "protocol/requests/ProductDetail.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "shell/UrlParser.h"
#include "tools/ComponentsFactory.h"
#include "tools/CrossLineLable.h"
#include "tools/InsetsLabel.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"
#include "tools/UIImage+MQT.h"

using namespace ReplyValues;

namespace {

constexpr int kDetailHudMs = 1000;
const char *const kGiftCellId = "CustomCell";
const char *const kHeaderId = "HeaderIdentifier";

QColor detailHex(const char *text) { return ComponentsFactory::createColorByHex(QString::fromLatin1(text)); }

// The records of a detail reply that make a product the agent can buy.
constexpr const char *kDetailKinds[] = {"netDetail", "phoneDetail", "productDetail", "simDetail"};

QVariantMap row(const char *name, const char *value = nullptr) {
  QVariantMap record{{QStringLiteral("propertyName"), QString::fromUtf8(name)}};
  if (value != nullptr) record.insert(QStringLiteral("propertyValue"), QString::fromUtf8(value));
  return record;
}

}  // namespace

NewProductDetailVC::NewProductDetailVC(QObject *parent) : ViewController(parent) {}

NewProductDetailVC::~NewProductDetailVC() = default;

// ---- the fixed frame ----

void NewProductDetailVC::loadView() {
  setView(newScreenRoot());
  initTitleBar();
  initMainContView();
  initBuyBtn();
}

void NewProductDetailVC::initTitleBar() {
  titleBar_ = addTitleBar(view(), this, QStringLiteral("商品详情"), true, false, 2);
}

void NewProductDetailVC::initMainContView() {
  const double top = AppDelegate::sharePhoneBarHeight() + kTitleBarHeight;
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
  connect(buyButton_, &Button::touchUpInside, this, [this] { submitOrder(buyButton_); });
  bar->addSubview(buyButton_);
}

View *NewProductDetailVC::blockWithTag(int tag) const {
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
    case kZoomTag:
      return zoomView_;
    default:
      break;
  }
  const QPointer<View> *row = const_cast<NewProductDetailVC *>(this)->optionRow(tag);
  return row != nullptr ? row->data() : nullptr;
}

QPointer<View> *NewProductDetailVC::optionRow(int tag) {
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

void NewProductDetailVC::setContentHeight() { mainScroll_->setContentSize(QSizeF(0, offset_Y_)); }

// ---- requests ----

void NewProductDetailVC::viewDidLoad() {
  sendHttpRequest();
  sendOneGoodevaRequest(QStringLiteral("1"));
  pingjiaFlag_ = 1;
  ifNeedCheckPhoneNumber_ = false;
  joinVixDrennic_ = false;
}

void NewProductDetailVC::sendHttpRequest() {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  httpRequestDict_ = {{QStringLiteral("expand"), QVariantMap{{QStringLiteral("params"), params_}}},
                      {QStringLiteral("id"), params_.value(QStringLiteral("productId"))}};
  if (params_.contains(QStringLiteral("developId")))
    httpRequestDict_.insert(QStringLiteral("developerId"), params_.value(QStringLiteral("developId")));
  service.getProductDetail(httpRequestDict_);
}

void NewProductDetailVC::sendOneGoodevaRequest(const QString &productType) {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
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
  if (service.target() == this) service.setTarget(nullptr);
  followWebHeight_ = false;
}

void NewProductDetailVC::requestDidFinished(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (!isViewLoaded() || !onStack()) return;
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  const bool ok = result.value(QStringLiteral("errorCode")).toString() == QStringLiteral("0000");
  bussineDataService &service = bussineDataService::sharedDataService();
  if (code == ProductDetail::getBizCode()) {
    if (ok) {
      const QVariant body = service.rspInfo();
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
  if (evaluates.isValid() && evaluates.isNull()) {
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
  for (const QVariantMap &record : records) {
    auto frame = std::make_shared<EvaluateCellFrame>();
    frame->setEvaluateModel(EvaluateModel::initWithDict(record));
    firstframe_ = frame;
  }
}

void NewProductDetailVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (!isViewLoaded() || !onStack()) return;
  if (result.value(QStringLiteral("bussineCode")).toString() != ProductDetail::getBizCode()) return;
  const QVariant message = result.value(QStringLiteral("MSG"));
  ShowProgressHUDwithMessage(isNothing(message) ? QStringLiteral("没有找到产品信息！") : message.toString());
  initNoProductImageView();
}

void NewProductDetailVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(view(), text, kDetailHudMs);
}

void NewProductDetailVC::initNoProductImageView() {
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
  productDetailDict_ = reply;
  const QVariant module = reply.value(QStringLiteral("moduleId"));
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
    text = name.isEmpty() ? desc : QStringLiteral("%1,%2").arg(name, desc);
  } else {
    text = name;
  }
  if (!text.isEmpty()) initProductDescriptionWithDesc(text);
  writePriceTexts();

  const QList<QVariantMap> gifts = mapsIn(product.value(QStringLiteral("gifts")));
  const auto counted = std::count_if(gifts.begin(), gifts.end(), [](const QVariantMap &gift) {
    return !textOf(gift.value(QStringLiteral("giftDetail"))).isEmpty();
  });
  if (counted > 0) initTableViewWithGifts(static_cast<int>(counted));

  const QVariant phone = reply.value(QStringLiteral("phoneDetail"));
  if (isMap(phone)) {
    const QVariantMap phoneDetail = phone.toMap();
    const QList<QVariantMap> properties = mapsIn(phoneDetail.value(QStringLiteral("propertyList")));
    if (!properties.isEmpty()) {
      offset_Y_ += 10;
      for (const QVariantMap &property : properties) initViewWithPropetryDict(property);
      if (moduleId_ == QStringLiteral("1004")) {
        initViewWithPropetryDict_withPropetryOrOptions(row("方式"), kWayRowTag);
      } else if (moduleId_ == QStringLiteral("1001")) {
        initViewWithPropetryDict_withPropetryOrOptions(row("方式", "请选择套餐"), kWayRowTag);
        initViewWithPropetryDict_withPropetryOrOptions(row("号码", "请选择号码"), kNumberRowTag);
      }
    }
    const QVariant skus = phoneDetail.value(QStringLiteral("skuList"));
    skuList_ = isList(skus) ? skus.toList() : QVariantList();
    if (skuList_.size() == 1) makeSureProduct();
  } else if (isMap(reply.value(QStringLiteral("simDetail")))) {
    offset_Y_ += 10;
    initViewWithPropetryDict_withPropetryOrOptions(row("套餐", "请选择套餐"), kSimPackageRowTag);
    initViewWithPropetryDict_withPropetryOrOptions(row("号码", "请选择号码"), kNumberRowTag);
  } else if (isMap(reply.value(QStringLiteral("netDetail")))) {
    offset_Y_ += 10;
    initViewWithPropetryDict_withPropetryOrOptions(row("地址和套餐", "请选择地址和套餐"), kBroadbandRowTag);
  }

  if (moduleId_ == QStringLiteral("1021")) {
    if (!numberRow_) initViewWithPropetryDict_withPropetryOrOptions(row("号码", "请选择号码"), kNumberRowTag);
    // The new or old broadband user form of this module is not built yet.
    Log::info(QStringLiteral("NewProductDetailVC: new or old broadband user form not built yet"));
  }

  initEvaluateView();
  if (!mapsIn(product.value(QStringLiteral("maybeYourLiker"))).isEmpty()) initMayYouLikeView();
  initPullForMoreView();
}

void NewProductDetailVC::writePriceTexts() {
  Label *price = priceLabel_;
  Label *listPrice = listPriceLabel_;
  const QVariantMap product = productDetailDict_.value(QStringLiteral("productDetail")).toMap();
  const QString sail = textOf(product.value(QStringLiteral("sailPrice")));
  const QString discount = textOf(product.value(QStringLiteral("discountPrice")));
  auto setPrice = [price](const QString &text) {
    if (price != nullptr) price->setText(text);
  };
  auto hideListPrice = [listPrice] {
    if (listPrice != nullptr) listPrice->setHidden(true);
  };
  switch (moduleId_.toInt()) {
    case 1001:
    case 1005:
      setPrice(QStringLiteral("折扣价:¥%1元").arg(discount));
      if (listPrice != nullptr) listPrice->setText(QStringLiteral("原价:¥%1元").arg(sail));
      break;
    case 1002:
      setPrice(QStringLiteral("预存款:¥%1元").arg(sail));
      hideListPrice();
      break;
    case 1004:
      setPrice(QStringLiteral("裸机价:¥%1元").arg(sail));
      hideListPrice();
      break;
    case 1010:
    case 1011:
      setPrice(QStringLiteral("价格:¥%1～1800元").arg(sail));
      hideListPrice();
      break;
    case 1021:
      setPrice(QStringLiteral("价格:¥%1元").arg(sail));
      break;
    default:
      break;
  }
}

// ---- pictures, description and prices ----

void NewProductDetailVC::initProductDetailImagesWithArray(const QStringList &addresses) {
  imgUrls_ = addresses;
  const double width = AppDelegate::sharePhoneWidth();
  auto *pager = new ScrollView(QRectF(0, 0, width, kPagerHeight));
  pager->setBackgroundColor(Qt::white);
  pager->setPagingEnabled(true);
  pager->setShowsHorizontalScrollIndicator(false);
  for (int i = 0; i < addresses.size(); ++i) {
    auto *picture = new ImageView(QRectF(width * i, 0, width, kPagerHeight));
    picture->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    picture->setUserInteractionEnabled(true);
    picture->addGestureRecognizer(
        new TapGestureRecognizer([this](GestureRecognizer &recognizer) { tap(recognizer); }, this));
    pager->addSubview(picture);
    QPointer<ImageView> target = picture;
    PictureFetcher::load(addresses.at(i), picture, [target](const QImage &image) {
      if (target && !image.isNull()) target->setImage(Image(image, 1));
    });
  }
  pager->setContentSize(QSizeF(width * addresses.size(), kPagerHeight));
  mainScroll_->addSubview(pager);
  offset_Y_ += kPagerHeight;
  setContentHeight();
}

void NewProductDetailVC::tap(GestureRecognizer &recognizer) {
  View *tapped = recognizer.view();
  if (tapped == nullptr) return;
  if (tapped == zoomView_) {
    tapped->setHidden(true);
    return;
  }
  auto *picture = qobject_cast<ImageView *>(tapped);
  if (picture == nullptr || picture->image().isNull()) return;
  showImageDetailWithImage(picture->image().bitmap());
}

void NewProductDetailVC::showImageDetailWithImage(const QImage &image) {
  if (!zoomView_) {
    zoomView_ = new View(QRectF(QPointF(0, 0), ApplicationWindow::screenSize()));
    zoomView_->setTag(kZoomTag);
    QColor dim(Qt::black);
    dim.setAlphaF(0.8);
    zoomView_->setBackgroundColor(dim);
    zoomView_->addGestureRecognizer(
        new TapGestureRecognizer([this](GestureRecognizer &recognizer) { tap(recognizer); }, this));
    zoomImage_ = new ImageView(QRectF());
    zoomView_->addSubview(zoomImage_);
    view()->addSubview(zoomView_);
  } else {
    zoomView_->raise();
  }
  const Image picture(image, 1);
  const QSizeF size = picture.size();
  const QPointF centre = zoomView_->bounds().center();
  zoomImage_->setImage(picture);
  zoomImage_->setFrame(
      QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
  zoomView_->setHidden(false);
}

void NewProductDetailVC::initProductDescriptionWithDesc(const QString &text) {
  const QFont font = Font::systemFont(15);
  const double height = std::ceil(Label::textSize(text, font, QSizeF(310, 100000)).height());
  auto *label = new Label(QRectF(5, offset_Y_ + 5, 310, height));
  label->setFont(font);
  label->setTextColor(detailHex("#000000"));
  label->setNumberOfLines(0);
  label->setBackgroundColor(Qt::transparent);
  label->setText(text);
  mainScroll_->addSubview(label);
  offset_Y_ += height + 10;
  initPriceAndShareView();
}

void NewProductDetailVC::initPriceAndShareView() {
  const double width = AppDelegate::sharePhoneWidth();
  auto *block = new View(QRectF(0, offset_Y_, width, kPriceBlockHeight));
  block->setBackgroundColor(Qt::white);

  priceLabel_ = new Label(QRectF(10, 10, 200, 20));
  priceLabel_->setTag(kPriceLabelTag);
  priceLabel_->setFont(Font::systemFont(20));
  priceLabel_->setTextColor(detailHex("#d73902"));
  // A long price shrinks rather than being cut short.
  priceLabel_->setAdjustsFontSizeToFitWidth(true);
  priceLabel_->setMinimumFontSize(12);
  block->addSubview(priceLabel_);

  listPriceLabel_ = new CrossLineLable(QRectF(10, 30, 180, 20));
  listPriceLabel_->setTag(kListPriceLabelTag);
  listPriceLabel_->setFont(Font::systemFont(14));
  listPriceLabel_->setTextColor(detailHex("#999999"));
  block->addSubview(listPriceLabel_);

  if (moduleId_ == QStringLiteral("1011")) {
    auto *fee = new Label(QRectF(10, 30, 180, 20));
    fee->setFont(Font::systemFont(14));
    fee->setTextColor(QColor(255, 128, 0));
    fee->setText(QStringLiteral("手续费:宽带新装手续费10元"));
    block->addSubview(fee);
  }

  stockBadge_ = new ImageView(QRectF(width - 37, (kPriceBlockHeight - 13) / 2, 27, 13));
  stockBadge_->setTag(kStockBadgeTag);
  stockBadge_->setImage(Image::named(QStringLiteral("lable_content_sku_y")));
  block->addSubview(stockBadge_);

  mainScroll_->addSubview(block);
  offset_Y_ += kPriceBlockHeight;
  setContentHeight();
}

// ---- gifts ----

void NewProductDetailVC::initTableViewWithGifts(int giftCount) {
  giftsHeight_ = giftCount * kGiftRowHeight;
  giftsTable_ = new TableView(
      QRectF(0, offset_Y_ + 10, AppDelegate::sharePhoneWidth(), giftsHeight_ + MyHeader::kHeight),
      TableViewStyle::Plain);
  giftsTable_->setTag(kGiftsTableTag);
  giftsTable_->setBackgroundColor(Qt::transparent);
  giftsTable_->setScrollEnabled(false);
  giftsTable_->setSeparatorStyle(TableViewSeparatorStyle::None);
  giftsTable_->setTableFooterView(new View(QRectF()));
  giftsTable_->setDataSource(this);
  giftsTable_->setDelegate(this);
  mainScroll_->addSubview(giftsTable_);
  offset_Y_ += giftsHeight_ + MyHeader::kHeight + 10;
  setContentHeight();
}

MyHeader *NewProductDetailVC::giftsHeader() const { return sectionDict_.value(0).data(); }

bool NewProductDetailVC::giftsClosed() const {
  MyHeader *header = giftsHeader();
  return header != nullptr && !header->isOpen();
}

int NewProductDetailVC::tableView_numberOfRowsInSection(TableView &, int section) {
  MyHeader *header = sectionDict_.value(section).data();
  if (header != nullptr && !header->isOpen()) return 0;
  return static_cast<int>(shownGifts().size());
}

QList<QVariantMap> NewProductDetailVC::shownGifts() const {
  // The table is as high as the gifts with a description: only those get a
  // row, so none is cut off below it.
  const QVariantMap product = productDetailDict_.value(QStringLiteral("productDetail")).toMap();
  QList<QVariantMap> gifts = mapsIn(product.value(QStringLiteral("gifts")));
  gifts.removeIf(
      [](const QVariantMap &gift) { return textOf(gift.value(QStringLiteral("giftDetail"))).isEmpty(); });
  return gifts;
}

TableViewCell *NewProductDetailVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                   const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(QString::fromLatin1(kGiftCellId));
  if (cell == nullptr) {
    cell = new TableViewCell(TableViewCellStyle::Default, QString::fromLatin1(kGiftCellId));
    cell->setBackgroundColor(Qt::white);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    Label *label = cell->textLabel();
    label->setFont(Font::systemFont(14));
    label->setTextColor(detailHex("#4a4a4a"));
    label->setNumberOfLines(0);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(8);
  }
  const QString detail = textOf(shownGifts().value(indexPath.row()).value(QStringLiteral("giftDetail")));
  cell->textLabel()->setText(detail.isEmpty() ? QStringLiteral("暂无赠品信息") : detail);
  return cell;
}

double NewProductDetailVC::tableView_heightForRowAtIndexPath(TableView &, const IndexPath &) {
  return kGiftRowHeight;
}

double NewProductDetailVC::tableView_heightForHeaderInSection(TableView &, int) { return MyHeader::kHeight; }

View *NewProductDetailVC::tableView_viewForHeaderInSection(TableView &, int section) {
  MyHeader *header = sectionDict_.value(section).data();
  if (header == nullptr) {
    header = new MyHeader(QString::fromLatin1(kHeaderId));
    header->setDelegate(this);
    header->setIsOpen(true);
    Label *label = header->textLabel();
    label->setFont(Font::systemFont(14));
    label->setTextColor(detailHex("#000000"));
    sectionDict_.insert(section, header);
  }
  header->setSection(section);
  const QString heading = textOf(productDetailDict_.value(QStringLiteral("giftOrInstruction")));
  header->textLabel()->setText(heading.isEmpty() ? QStringLiteral("赠品") : heading);
  return header;
}

void NewProductDetailVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
}

void NewProductDetailVC::myHeaderDidSelectedHeader(MyHeader &header) {
  const bool wasOpen = header.isOpen();
  header.setIsOpen(!wasOpen);
  if (wasOpen) {
    offset_Y_ -= giftsHeight_;
    setContentHeight();
    moveAnimationWithDirection_duration(1, kMoveDuration);
    if (giftsTable_) giftsTable_->reloadSections_withRowAnimation({0}, TableViewRowAnimation::Fade);
  } else {
    offset_Y_ += giftsHeight_;
    setContentHeight();
    moveAnimationWithDirection_duration(2, kMoveDuration);
    if (giftsTable_) giftsTable_->reloadSections_withRowAnimation({0}, TableViewRowAnimation::Automatic);
  }
}

QList<View *> NewProductDetailVC::blocksBelowGifts() const {
  QList<View *> blocks;
  for (View *block : {colourRow_.data(), secondOptionRow_.data(), wayRow_.data(), numberRow_.data(),
                      evaluateBlock_.data(), pullHint_.data(), insuranceRow_.data(), recommendBlock_.data(),
                      broadbandRow_.data(), simPackageRow_.data(), static_cast<View *>(webView_.data())}) {
    if (block != nullptr) blocks.append(block);
  }
  return blocks;
}

void NewProductDetailVC::moveAnimationWithDirection_duration(int direction, double seconds) {
  if (direction != 1 && direction != 2) return;
  const Transform shift = direction == 1 ? Transform::makeTranslation(0, -giftsHeight_) : Transform();
  QList<QPointer<View>> blocks;
  for (View *block : blocksBelowGifts()) blocks.append(block);
  View::animateWithDuration_animations(seconds, [blocks, shift] {
    for (const QPointer<View> &block : blocks) {
      if (block) block->setTransform(shift);
    }
  });
}

// ---- option rows ----

Button *NewProductDetailVC::createPropetrtButton() {
  auto *button = new Button();
  button->setBackgroundImage(MQT::resizedImage(QStringLiteral("bg_content_select_n")));
  const Image hover = MQT::resizedImage_xPos_yPos(QStringLiteral("bg_content_select_hover"), 0.1, 0.2);
  button->setBackgroundImage(hover, Button::Selected);
  button->setBackgroundImage(hover, Button::Highlighted);
  button->setBackgroundImage(hover, Button::Selected | Button::Highlighted);
  button->setTitleFont(Font::boldSystemFont(16));
  button->setTitleColor(detailHex("#333333"));
  return button;
}

void NewProductDetailVC::initViewWithPropetryDict(const QVariantMap &property) {
  const bool colour = textOf(property.value(QStringLiteral("propertyName"))) == QStringLiteral("颜色");
  initViewWithPropetryDict_withPropetryOrOptions(property, colour ? kColourRowTag : kSecondOptionRowTag);
}

void NewProductDetailVC::initViewWithPropetryDict_withPropetryOrOptions(const QVariantMap &record, int code) {
  if (ifNeedCheckPhoneNumber_) return;
  const double width = AppDelegate::sharePhoneWidth();
  const bool insertedNumber = code == kNumberRowTag && moduleId_ == QStringLiteral("1004");
  const double y = insertedNumber ? lastpropetryLocation_ : offset_Y_;

  auto *rowView = new View(QRectF(0, y, width, kMinRowHeight));
  rowView->setTag(code);
  // A second row of the same kind is shown but not kept: the first one stays the row of its kind.
  if (QPointer<View> *kept = optionRow(code); kept != nullptr && !*kept) *kept = rowView;
  rowView->setBackgroundColor(Qt::white);
  if (insertedNumber && giftsClosed()) rowView->setTransform(Transform::makeTranslation(0, -giftsHeight_));
  mainScroll_->addSubview(rowView);

  auto *title = new InsetsLabel(QRectF(0, 0, width, 35), EdgeInsets{0, 15, 0, 5});
  title->setBorderWidth(1);
  title->setBorderColor(detailHex("#eeeeee"));
  title->setFont(Font::boldSystemFont(14));
  title->setText(textOf(record.value(QStringLiteral("propertyName"))));
  rowView->addSubview(title);

  const QString value = textOf(record.value(QStringLiteral("propertyValue")));
  double need = 0;
  auto addButton = [&](const QRectF &frame, const QString &text,
                       void (NewProductDetailVC::*action)(Button *)) {
    Button *button = createPropetrtButton();
    button->setFrame(frame);
    button->setTitle(text);
    connect(button, &Button::touchDown, this, [this, button, action] { (this->*action)(button); });
    rowView->addSubview(button);
    need = std::max(need, frame.bottom());
    return button;
  };

  switch (code) {
    case kColourRowTag:
    case kSecondOptionRowTag: {
      const QList<QVariantMap> values = mapsIn(record.value(QStringLiteral("propertyValueList")));
      const auto action = code == kColourRowTag ? &NewProductDetailVC::colorBtnClicked
                                                : &NewProductDetailVC::memoryBtnClicked;
      for (int i = 0; i < values.size(); ++i) {
        const QString id = textOf(values.at(i).value(QStringLiteral("propertyValueId")));
        Button *button = addButton(QRectF(20 + 70 * (i % 4), 45 + 43 * (i / 4), 60, 33),
                                   textOf(values.at(i).value(QStringLiteral("propertyValue"))), action);
        button->setTag(id.toInt());
        if (values.size() == 1) {
          button->setSelected(true);
          button->setUserInteractionEnabled(false);
          (code == kColourRowTag ? selectedColorBtn_ : selectedMemoryBtn_) = button;
          selectedPropetryList_.append(id);
        }
      }
      const auto lines = (values.size() + 3) / 4;
      if (lines > 0) need = 45 + 43 * lines;
      break;
    }
    case kWayRowTag:
      if (moduleId_ == QStringLiteral("1004")) {
        onlyPhoneBtn_ = addButton(QRectF(20, 45, 70, 33), QStringLiteral("裸机"),
                                  &NewProductDetailVC::phoneBuyTypeChoose);
        onlyPhoneBtn_->setSelected(true);
        contractBtn_ = addButton(QRectF(100, 45, 70, 33), QStringLiteral("合约机"),
                                 &NewProductDetailVC::phoneBuyTypeChoose);
      } else {
        addButton(QRectF(20, 45, 120, 33), value, &NewProductDetailVC::chooseContract);
      }
      break;
    case kNumberRowTag:
      ifNeedCheckPhoneNumber_ = true;
      addButton(QRectF(20, 45, 120, 33), value, &NewProductDetailVC::choosePhoneNumber);
      break;
    case kSimPackageRowTag: {
      const QVariant bsui =
          productDetailDict_.value(QStringLiteral("simDetail")).toMap().value(QStringLiteral("bsuiPkg"));
      const QVariant types = isMap(bsui) ? bsui.toMap().value(QStringLiteral("packageType")) : QVariant();
      if (!isList(types)) break;
      const QList<QVariantMap> packages = mapsIn(types);
      if (packages.size() == 1) {
        const QVariantMap &package = packages.first();
        const QVariant modes = package.value(QStringLiteral("packageModes"));
        PackManager::shareInstance().setPackageModes(isList(modes) ? modes.toList() : QVariantList());
        const QString joined = QStringLiteral("%1+%2+%3+%4")
                                   .arg(textOf(package.value(QStringLiteral("packageName"))),
                                        textOf(package.value(QStringLiteral("packageInlandVoice"))),
                                        textOf(package.value(QStringLiteral("packageInlandFlow"))),
                                        textOf(package.value(QStringLiteral("packageInlandMessage"))));
        Button *button = addButton(QRectF(20, 45, view()->frame().width() - 40, 33), joined,
                                   &NewProductDetailVC::chooseSIMPackage);
        button->setTitleFont(Font::systemFont(12));
        button->setContentEdgeInsets(EdgeInsets{0, 10, 0, 10});
        button->setSelected(true);
        SIMPackageInfoDict_ = package;
      } else {
        addButton(QRectF(20, 45, 120, 33), value, &NewProductDetailVC::chooseSIMPackage);
      }
      break;
    }
    case kBroadbandRowTag:
      addButton(QRectF(20, 45, 140, 33), value, &NewProductDetailVC::chooseAreaAndPackage);
      break;
    default:
      break;
  }

  const double height = std::max(kMinRowHeight, need);
  rowView->setFrame(QRectF(0, y, width, height));
  if (insertedNumber) restackBelow(y + height + 10);

  offset_Y_ += height;
  if (textOf(record.value(QStringLiteral("propertyName"))) == QStringLiteral("方式"))
    lastpropetryLocation_ = offset_Y_;
  setContentHeight();
}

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
  if (webView_ && pullHint_)
    webView_->setFrame(
        QRectF(0, pullHint_->frame().y() + 54, AppDelegate::sharePhoneWidth(), webView_->frame().height()));
}

void NewProductDetailVC::removeBlock(QPointer<View> &block) {
  View *removed = block;
  // Off the page at once, though the view itself is deleted later.
  block = nullptr;
  const double height = removed->frame().height();
  removed->removeFromSuperview();
  for (View *below :
       {insuranceRow_.data(), evaluateBlock_.data(), recommendBlock_.data(), pullHint_.data()}) {
    if (below != nullptr) below->setFrame(below->frame().translated(0, -height));
  }
  placeWebUnderHint();
  offset_Y_ -= height;
  setContentHeight();
}

void NewProductDetailVC::removePhoneNumberModule() {
  if (!numberRow_) return;
  removeBlock(numberRow_);
  ifNeedCheckPhoneNumber_ = false;
}

// ---- evaluation block ----

void NewProductDetailVC::initEvaluateView() {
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
  offset_Y_ += 54;

  const QVariantMap product = productDetailDict_.value(QStringLiteral("productDetail")).toMap();
  const EvaluationSummary counts =
      EvaluationSummary::fromReply(product.value(QStringLiteral("evaluateResult")).toMap());
  if (counts.total() > 0) {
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
  offset_Y_ += 64;
  setContentHeight();
}

void NewProductDetailVC::scrollViewDidScroll(ScrollView &scrollView) {
  if (&scrollView != mainScroll_.data() || ifAlreadyHavaWebView_ || !pullHint_) return;
  const double visibleBottom = scrollView.contentOffset().y() + scrollView.frame().height();
  const double hintBottom = pullHint_->frame().y() + pullHint_->transform().ty() + 44;
  if (visibleBottom <= hintBottom + kWebThreshold) return;

  webView_ = new WebView();
  if (giftsClosed()) webView_->setTransform(Transform::makeTranslation(0, -giftsHeight_));
  const double height = scrollView.frame().height();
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
  if (url.isValid() && !url.isRelative()) webView_->loadRequest(WebRequest::get(url));
  scrollView.addSubview(webView_);
  offset_Y_ += height;
  setContentHeight();
  ifAlreadyHavaWebView_ = true;
}

void NewProductDetailVC::scrollViewWillBeginDragging(ScrollView &scrollView) { scrollView.endEditing(true); }

void NewProductDetailVC::webViewDidFinishLoad(WebView &) {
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
  offset_Y_ += height - frame.height();
  webView_->setFrame(QRectF(frame.x(), frame.y(), frame.width(), height));
  setContentHeight();
}

// ---- the SKU ----

void NewProductDetailVC::colorBtnClicked(Button *sender) { chooseValue(selectedColorBtn_, sender); }

void NewProductDetailVC::memoryBtnClicked(Button *sender) { chooseValue(selectedMemoryBtn_, sender); }

void NewProductDetailVC::chooseValue(QPointer<Button> &chosen, Button *touched) {
  if (touched == nullptr) return;
  const QString id = QString::number(touched->tag());
  if (chosen) {
    if (chosen->tag() == touched->tag()) return;
    // One id of each row in the list, never two.
    selectedPropetryList_.removeAll(QString::number(chosen->tag()));
    if (!selectedPropetryList_.contains(id)) selectedPropetryList_.append(id);
    chosen->setSelected(false);
  } else {
    selectedPropetryList_.append(id);
  }
  touched->setSelected(true);
  chosen = touched;
  makeSureProductByPropetrys();
}

QVariantList NewProductDetailVC::SelectProductsByPropetrys(const QStringList &ids) const {
  QVariantList left = skuList_;
  for (const QString &id : ids) {
    left.removeIf([&id](const QVariant &sku) {
      const QList<QVariantMap> values = mapsIn(sku.toMap().value(QStringLiteral("propertyList")));
      return std::none_of(values.begin(), values.end(), [&id](const QVariantMap &value) {
        return textOf(value.value(QStringLiteral("propertyId"))) == id;
      });
    });
  }
  return left;
}

void NewProductDetailVC::makeSureProductByPropetrys() {
  const QVariantList found = SelectProductsByPropetrys(selectedPropetryList_);
  // Until the values name one SKU, the one chosen before stays.
  if (found.size() != 1) return;
  productInfo_ = found.first().toMap();
  skuId_ = textOf(productInfo_.value(QStringLiteral("skuId")));
  reViewProductInfo();
}

void NewProductDetailVC::makeSureProduct() {
  if (skuList_.isEmpty()) return;
  productInfo_ = skuList_.first().toMap();
  skuId_ = textOf(productInfo_.value(QStringLiteral("skuId")));
  reViewProductInfo();
}

std::optional<QString> NewProductDetailVC::makeSureSkuId(const QStringList &ids) const {
  const QVariantList found = SelectProductsByPropetrys(ids);
  if (found.size() != 1) return std::nullopt;
  return textOf(found.first().toMap().value(QStringLiteral("skuId")));
}

void NewProductDetailVC::reViewProductInfo() {
  const qint64 inventory = integerValueOf(productInfo_.value(QStringLiteral("inventory")));
  if (stockBadge_) {
    const char *name = inventory >= 11  ? "lable_content_sku_y"
                       : inventory >= 1 ? "lable_content_sku_s"
                                        : "lable_content_sku_w";
    stockBadge_->setImage(Image::named(QString::fromLatin1(name)));
  }
  if (inventory <= 0) ShowProgressHUDwithMessage(QStringLiteral("该商品已售罄！"));

  if (priceLabel_)
    priceLabel_->setText(
        QStringLiteral("折扣价:¥%1元").arg(textOf(productInfo_.value(QStringLiteral("discountPrice")))));
  if (listPriceLabel_)
    listPriceLabel_->setText(
        QStringLiteral("原价:¥%1元").arg(textOf(productInfo_.value(QStringLiteral("sailPrice")))));

  if (integerValueOf(productInfo_.value(QStringLiteral("ginsengPremium"))) != 0) {
    initAccidentInsuranceView();
  } else {
    removeAccidentInsuranceView();
  }
}

// ---- accident insurance ----

void NewProductDetailVC::initAccidentInsuranceView() {
  // A row already shown keeps its fee and the agent's tick.
  if (insuranceRow_) return;
  const double width = AppDelegate::sharePhoneWidth();
  auto *insurance = new View(QRectF(0, 0, width, 44));
  insuranceRow_ = insurance;
  insurance->setTag(kInsuranceTag);
  insurance->setBackgroundColor(Qt::white);
  mainScroll_->addSubview(insurance);

  if (!evaluateBlock_) {
    // The page is still being built: the evaluation block comes below.
    insurance->setFrame(QRectF(0, offset_Y_ + 10, width, 44));
  } else {
    if (giftsClosed()) insurance->setTransform(Transform::makeTranslation(0, -giftsHeight_));
    insurance->setFrame(QRectF(insurance->frame().x(), evaluateBlock_->frame().y() - 2, width, 44));
    const QRectF evaluation = evaluateBlock_->frame();
    evaluateBlock_->setFrame(
        QRectF(evaluation.x(), insurance->frame().bottom() + 2, evaluation.width(), evaluation.height()));
    if (recommendBlock_) {
      recommendBlock_->setFrame(QRectF(0, evaluateBlock_->frame().bottom() + 5, width, 135));
      if (pullHint_) pullHint_->setFrame(QRectF(0, recommendBlock_->frame().y() + 135 + 5, width, 44));
    } else if (pullHint_) {
      pullHint_->setFrame(QRectF(0, evaluateBlock_->frame().bottom() + 10, width, 44));
    }
    placeWebUnderHint();
  }

  auto *title = new InsetsLabel(QRectF(0, 0, width, 44), EdgeInsets{0, 15, 0, 0});
  title->setText(QStringLiteral("参加意外保险"));
  title->setFont(Font::boldSystemFont(14));
  title->setBackgroundColor(Qt::transparent);
  insurance->addSubview(title);

  auto *fee = new Label(QRectF(105, 0, 100, 44));
  // "元/年": per year, as the older detail page writes it.
  fee->setText(
      QStringLiteral("服务费%1元/年").arg(textOf(productInfo_.value(QStringLiteral("ginsengPremium")))));
  fee->setFont(Font::systemFont(13));
  fee->setTextColor(detailHex("#0066cc"));
  fee->setBackgroundColor(Qt::transparent);
  insurance->addSubview(fee);

  auto *box = new Button(QRectF(width - 90, 9, 76, 25));
  box->setImage(Image::named(QStringLiteral("btn_content_ywb_p")));
  box->setImage(Image::named(QStringLiteral("btn_content_ywb_n")), Button::Selected);
  connect(box, &Button::touchUpInside, this, [this, box] { insurancebtnClicked(box); });
  insurance->addSubview(box);

  offset_Y_ += 54;
  setContentHeight();
}

void NewProductDetailVC::removeAccidentInsuranceView() {
  if (!insuranceRow_) return;
  removeBlock(insuranceRow_);
  joinVixDrennic_ = false;
  ginsengPremium_ = 0;
}

void NewProductDetailVC::insurancebtnClicked(Button *sender) {
  if (sender == nullptr) return;
  sender->setSelected(!sender->isSelected());
  joinVixDrennic_ = sender->isSelected();
  ginsengPremium_ =
      joinVixDrennic_ ? floatValueOf(productInfo_.value(QStringLiteral("ginsengPremium"))) : 0.0f;
}

// ---- choosers, order check and hand-over ----

void NewProductDetailVC::pushScreen(ViewController *screen, const char *what) {
  if (screen == nullptr) {
    Log::info(QStringLiteral("NewProductDetailVC: no %1 installed").arg(QLatin1String(what)));
    return;
  }
  NavigationController *nav = navigationController();
  if (nav == nullptr) {
    delete screen;
    return;
  }
  nav->pushViewController(screen, true);
}

OrderChoosers::Chosen NewProductDetailVC::whenChosen(Button *sender,
                                                     void (NewProductDetailVC::*store)(Button *,
                                                                                       const QVariantMap &)) {
  // The chooser may answer after the page or its row has gone.
  return [page = QPointer<NewProductDetailVC>(this), button = QPointer<Button>(sender),
          store](const QVariantMap &choice) {
    if (page) (page->*store)(button, choice);
  };
}

void NewProductDetailVC::phoneBuyTypeChoose(Button *sender) {
  if (sender == nullptr) return;
  if (sender == onlyPhoneBtn_) {
    sender->setSelected(true);
    if (contractBtn_) {
      contractBtn_->setSelected(false);
      contractBtn_->setFrame(QRectF(100, 50, 60, 28));
      contractBtn_->setTitle(QStringLiteral("合约机"));
    }
    packageInfoDict_.clear();
    removePhoneNumberModule();
  } else if (sender == contractBtn_) {
    chooseContract(sender);
  }
}

void NewProductDetailVC::chooseContract(Button *sender) {
  if (skuId_.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("请先选择商品属性"));
    return;
  }
  const auto &make = OrderChoosers::makers().contractPackage;
  QVariantMap attributes{{QStringLiteral("skuId"), skuId_}};
  if (params_.contains(QStringLiteral("productId")))
    attributes.insert(QStringLiteral("productId"), params_.value(QStringLiteral("productId")));
  if (!moduleId_.isEmpty()) attributes.insert(QStringLiteral("moduleId"), moduleId_);
  pushScreen(
      make ? make(attributes, whenChosen(sender, &NewProductDetailVC::contractPackageChosen)) : nullptr,
      "contract package chooser");
}

void NewProductDetailVC::contractPackageChosen(Button *sender, const QVariantMap &package) {
  packageInfoDict_ = package;
  if (sender != nullptr) {
    sender->setSelected(false);
    const QString text = QStringLiteral("%1【%2】")
                             .arg(textOf(package.value(QStringLiteral("_lowCost"))),
                                  textOf(package.value(QStringLiteral("packTypeName"))));
    const double width = Label::textSize(text, sender->titleFont(), QSizeF(1e6, 33), 1).width();
    sender->setFrame(QRectF(sender->frame().topLeft(), QSizeF(width > 100 ? width + 20 : 120, 33)));
    sender->setTitle(text);
    sender->setSelected(true);
  }
  if (moduleId_ == QStringLiteral("1004")) {
    initViewWithPropetryDict_withPropetryOrOptions(row("号码", "请选择号码"), kNumberRowTag);
    if (onlyPhoneBtn_) onlyPhoneBtn_->setSelected(false);
  }
}

void NewProductDetailVC::choosePhoneNumber(Button *sender) {
  if (sender != nullptr) sender->setSelected(false);
  const auto &make = OrderChoosers::makers().phoneNumber;
  QVariantMap params;
  if (params_.contains(QStringLiteral("productId")))
    params.insert(QStringLiteral("productId"), params_.value(QStringLiteral("productId")));
  pushScreen(make ? make(params, whenChosen(sender, &NewProductDetailVC::phoneNumberChosen)) : nullptr,
             "phone number chooser");
}

void NewProductDetailVC::phoneNumberChosen(Button *sender, const QVariantMap &number) {
  phoneNumberInfoDict_ = number;
  if (sender == nullptr) return;
  sender->setTitle(textOf(number.value(QStringLiteral("phoneNum"))));
  sender->setSelected(true);
}

void NewProductDetailVC::chooseSIMPackage(Button *sender) {
  const QVariant bsui =
      productDetailDict_.value(QStringLiteral("simDetail")).toMap().value(QStringLiteral("bsuiPkg"));
  const QVariant types = isMap(bsui) ? bsui.toMap().value(QStringLiteral("packageType")) : QVariant();
  const auto &make = OrderChoosers::makers().simPackage;
  pushScreen(make ? make(isList(types) ? types.toList() : QVariantList(),
                         whenChosen(sender, &NewProductDetailVC::simPackageChosen))
                  : nullptr,
             "SIM package chooser");
}

void NewProductDetailVC::simPackageChosen(Button *sender, const QVariantMap &package) {
  const QVariant modes = package.value(QStringLiteral("packageModes"));
  PackManager::shareInstance().setPackageModes(isList(modes) ? modes.toList() : QVariantList());
  SIMPackageInfoDict_ = package;
  if (sender == nullptr) return;
  const QString text = QStringLiteral("%1,%2,%3,%4")
                           .arg(textOf(package.value(QStringLiteral("packageName"))),
                                textOf(package.value(QStringLiteral("packageInlandVoice"))),
                                textOf(package.value(QStringLiteral("packageInlandFlow"))),
                                textOf(package.value(QStringLiteral("packageInlandMessage"))));
  sender->setTitle(text, Button::Selected);
  sender->setTitleFont(Font::systemFont(14));
  sender->setFrame(QRectF(20, 50, view()->frame().width() - 40, 28));
  sender->setSelected(true);
}

void NewProductDetailVC::chooseAreaAndPackage(Button *sender) {
  const QVariant cities = productDetailDict_.value(QStringLiteral("netDetail"))
                              .toMap()
                              .value(QStringLiteral("cardOrderKeyValuelist"));
  const auto &make = OrderChoosers::makers().broadband;
  pushScreen(make ? make(moduleId_, isList(cities) ? cities.toList() : QVariantList(),
                         whenChosen(sender, &NewProductDetailVC::areaAndPackageChosen))
                  : nullptr,
             "broadband chooser");
}

void NewProductDetailVC::areaAndPackageChosen(Button *sender, const QVariantMap &choice) {
  broadbandInfoDict_ = choice;
  const QVariantMap package = choice.value(QStringLiteral("broadBandPkg")).toMap();
  if (priceLabel_) {
    priceLabel_->setText(QString::asprintf(
        "折扣价¥:%.2f元", static_cast<double>(floatValueOf(package.value(QStringLiteral("packCost"))))));
  }
  if (sender == nullptr) return;
  sender->setSelected(false);
  const QString text = textOf(package.value(QStringLiteral("packDesc")));
  sender->setTitle(text, Button::Selected);
  sender->setTitleFont(Font::systemFont(14));
  const double width = Label::textSize(text, Font::boldSystemFont(14), QSizeF(1e6, 28), 1).width();
  sender->setFrame(QRectF(20, 50, width + 20, 28));
  sender->setSelected(true);
}

bool NewProductDetailVC::checkData() {
  OrderChoices choices;
  choices.params = params_;
  choices.moduleId = moduleId_;
  choices.detail = productDetailDict_;
  choices.productInfo = productInfo_;
  choices.packageInfo = packageInfoDict_;
  choices.phoneNumberInfo = phoneNumberInfoDict_;
  choices.simPackageInfo = SIMPackageInfoDict_;
  choices.broadbandInfo = broadbandInfoDict_;
  choices.contract = contractBtn_ && contractBtn_->isSelected();
  choices.needsNumber = ifNeedCheckPhoneNumber_;
  choices.insured = joinVixDrennic_;
  choices.premium = joinVixDrennic_ ? ginsengPremium_ : 0.0f;
  const QString missing = OrderCheck::check(choices, commitOrderDict_);
  if (missing.isEmpty()) return true;
  ShowProgressHUDwithMessage(missing);
  return false;
}

void NewProductDetailVC::submitOrder(Button *) {
  const bool anyDetail = std::any_of(
      std::begin(kDetailKinds), std::end(kDetailKinds),
      [this](const char *kind) { return !isNothing(productDetailDict_.value(QString::fromLatin1(kind))); });
  if (!anyDetail || !checkData()) return;
  commitOrderDict_.insert(QStringLiteral("moduleDetail"),
                          productDetailDict_.value(QStringLiteral("moduleDetail")));
  const QString form = QStringLiteral("CommitVC");
  if (!ScreenRegistry::contains(form)) {
    Log::info(QStringLiteral("NewProductDetailVC: order checked; no order form installed to hand it to"));
    return;
  }
  const QVariantMap receiveData{{QStringLiteral("ProductInfo"), commitOrderDict_}};
  pushScreen(ScreenRegistry::create(
                 form, {{QString::fromLatin1(ScreenRegistry::kReceiveDataArgument), receiveData}}),
             "order form");
}

void NewProductDetailVC::share() {
  const QString link = textOf(
      productDetailDict_.value(QStringLiteral("productDetail")).toMap().value(QStringLiteral("productUrl")));
  ProductDetailShare::share(link, this);
}

// ---- title bar ----

void NewProductDetailVC::backAction() {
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
  if (NavigationController *nav = navigationController()) nav->popViewControllerAnimated(true);
}

void NewProductDetailVC::homeAction() {
  if (NavigationController *nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}
